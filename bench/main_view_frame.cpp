// Frame time of the main view: one RedrawViews(-2) with its swap, at 1280 x 720 with the
// default options, the Earth filling the view, under whatever GL the display offers (llvmpipe
// under Xvfb). Goal: at least 60 frames per second.
//
//   xvfb-run -a -s "-screen 0 1920x1080x24" env QT_QPA_PLATFORM=xcb LIBGL_ALWAYS_SOFTWARE=1
//       build/bench/main_view_frame
#include "main_view_support.h"

#include "frame/redraw.h"
#include "state/simulation.h"
#include "state/views.h"

#include <benchmark/benchmark.h>

#include <GL/gl.h>

namespace {

using namespace tarvo;

void BM_MainViewFrame(benchmark::State &state) {
    bench::MainViewSurface surface;
    if (!surface.ok()) {
        state.SkipWithError("no GL context (needs an X display with GLX)");
        return;
    }
    bench::PlaceBenchScene(400000);
    // The Earth filling the view: followed from 1.1e7 m off its centre.
    MainView.Follow = CodeEarth;
    MainView.Distance = 1.1e7;
    MainView.Pitch = -60;
    bench::TimeMainViewFrames(state);
}

BENCHMARK(BM_MainViewFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
