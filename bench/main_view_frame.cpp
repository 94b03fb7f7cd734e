// Frame time of the main view: one RedrawViews(-2) with its swap, at 1280 x 720 with the
// default options, the Earth filling the view, under whatever GL the display offers (llvmpipe
// under Xvfb). Goal: at least 60 frames per second. BM_MainViewFrameWorldData draws the same
// view with the catalogues the build makes (stars, cities, country boundaries) loaded, as the
// program starts with them.
//
//   xvfb-run -a -s "-screen 0 1920x1080x24" env QT_QPA_PLATFORM=xcb LIBGL_ALWAYS_SOFTWARE=1
//       build/bench/main_view_frame
#include "main_view_support.h"

#include "frame/redraw.h"
#include "scene/map_layers.h"
#include "startup/boundaries.h"
#include "startup/places.h"
#include "startup/stars.h"
#include "startup/startup.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "state/views.h"

#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <filesystem>
#include <string>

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

void BM_MainViewFrameWorldData(benchmark::State &state) {
    const std::string program = TARVO_PROGRAM_DIR;
    if (!std::filesystem::exists(program + "/Airways/City.csv") ||
        !std::filesystem::exists(program + "/Planets/Stars.ini")) {
        state.SkipWithError("the build has not made its world data (scripts/make-world-data, "
                            "scripts/make-star-catalogue)");
        return;
    }
    bench::MainViewSurface surface;
    if (!surface.ok()) {
        state.SkipWithError("no GL context (needs an X display with GLX)");
        return;
    }
    bench::PlaceBenchScene(400000);
    PlanetsFolder = program + "/Planets/";
    AirwaysFolder = program + "/Airways/";
    LoadStars(false);
    LoadCities(true, false);
    LoadCountryBoundaries(false);
    MainView.Follow = CodeEarth;
    MainView.Distance = 1.1e7;
    MainView.Pitch = -60;
    bench::TimeMainViewFrames(state);
    ClearCities();
    DeleteBoundaryLayerLists();
    FreeCountryBoundaries(false);
}

BENCHMARK(BM_MainViewFrameWorldData)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
