// One tick of sync mode: SyncCommand(7) at a rate of 3600 s per tick with the default mission
// stopped at time 0 — the launch time written, the simulation re-initialised at the new date
// and one main-view frame drawn, at 1280 x 720 under whatever GL the display offers (llvmpipe
// under Xvfb). Goal: under 10 ms, the Sync timer's interval, so the clock keeps its rate.
//
//   xvfb-run -a -s "-screen 0 1920x1080x24" env QT_QPA_PLATFORM=xcb LIBGL_ALWAYS_SOFTWARE=1
//       build/bench/sync_tick
#include "computation/gl_context.h"
#include "engine/frontend.h"
#include "engine/launch_fields.h"
#include "engine/launch_time.h"
#include "engine/reset.h"
#include "frame/redraw.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/gl_surface.h"
#include "render/view_windows.h"
#include "state/paths.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "state/views.h"
#include "world/bodies.h"

// The sync mode and the services table it calls, built into this program (the benchmarks
// link the layers below the windows only).
#include "ui/main/services.cpp"
#include "ui/main/sync_mode.cpp"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QWindow>

#include <GL/gl.h>

#include "main_view_support.h"

#include <algorithm>
#include <memory>

namespace tarvo {
bool AutoPan = false; // beside the keyboard map in the program
double PanRate = 0.1;
} // namespace tarvo

namespace {

using namespace tarvo;

void SyncTick(benchmark::State &state, bool draw) {
    bench::MainViewSurface surface;
    if (!surface.ok()) {
        state.SkipWithError("no GL context (needs an X display with GLX)");
        return;
    }
    PlanetsFolder = TARVO_SOURCE_DIR;
    PlanetsFolder += "/bench/no-body-files/"; // none: the built-in data
    LoadPlanets(0);
    static int64_t frames = 0;
    EngineFrontend.RedrawViews = [draw](int32_t first) {
        ++frames;
        if (!draw)
            return;
        RedrawViews(first);
        glFinish();
    };
    MissionFields = DefaultMissionFields();
    RunState = 0;
    SimTime = 0;
    ResetSimulationFull();
    SyncTime = 3600;
    SyncCommand(3); // the clock runs at the rate
    frames = 0;
    for (auto _ : state) {
        SyncCommand(7);
        if (!SyncActive) {
            state.SkipWithError("sync mode left: the reset did not stay at time 0");
            break;
        }
    }
    state.counters["ticks"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["frames_per_tick"] =
        static_cast<double>(frames) / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    SyncCommand(5);
}

void BM_SyncTick(benchmark::State &state) {
    SyncTick(state, true);
}
// The same tick without the frame: the launch time and the re-initialisation alone.
void BM_SyncTickWithoutFrame(benchmark::State &state) {
    SyncTick(state, false);
}

BENCHMARK(BM_SyncTick)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SyncTickWithoutFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
