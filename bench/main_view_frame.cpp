// Frame time of the main view: one RedrawViews(-2) with its swap, at 1280 x 720 with the
// default options, the Earth filling the view, under whatever GL the display offers (llvmpipe
// under Xvfb). Goal: at least 60 frames per second.
//
//   xvfb-run -a -s "-screen 0 1920x1080x24" env QT_QPA_PLATFORM=xcb LIBGL_ALWAYS_SOFTWARE=1
//       build/bench/main_view_frame
#include "computation/gl_context.h"
#include "engine/paths.h"
#include "engine/state.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/gl_surface.h"
#include "render/frame.h"
#include "render/render_state.h"
#include "render/view_windows.h"
#include "startup/settings_state.h"
#include "world/bodies.h"
#include "world/environment.h"
#include "world/ephemeris.h"
#include "world/geodesy.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QWindow>

#include <GL/gl.h>

#include <memory>
#include <string>

namespace {

using namespace tarvo;

QApplication &App() {
    static int argc = 1;
    static char name[] = "main_view_frame";
    static char *argv[] = {name, nullptr};
    static QApplication *app = new QApplication(argc, argv);
    return *app;
}

// The bodies at a fixed date, the vehicle 400 km above 28.5 N 80.6 W.
void PlaceScene() {
    PlanetsFolder = TARVO_SOURCE_DIR;
    PlanetsFolder += "/bench/no-body-files/"; // none: the built-in data
    LoadPlanets(0);
    GravityMode = 3;
    LaunchTime = 637416000;
    SimTime = 0;
    BodyStateAt(Earth, Sun, LaunchTime, 3600, 1);
    BodyStateAt(Moon, Earth, LaunchTime, 3600, 1);
    double x, y, z, axis;
    GeodeticToCartesian(Earth, 28.5 * 3.14159265358979 / 180, -80.6 * 3.14159265358979 / 180,
                        400000, x, y, z, axis, true, true, true);
    UpdateEphemerides(true);
    ShipVelocityX = Earth.VX + 7670;
    ShipVelocityY = Earth.VY;
    ShipVelocityZ = Earth.VZ;
    UpdateEnvironment();
}

void BM_MainViewFrame(benchmark::State &state) {
    App();
    auto surface = std::make_unique<GlSurface>();
    surface->resize(1280, 720);
    surface->show();
    QElapsedTimer clock;
    clock.start();
    while (!(surface->windowHandle() && surface->windowHandle()->isExposed() &&
             surface->width() == 1280) &&
           clock.elapsed() < 5000)
        DoEvents();
    MainWindowSurface = surface.get();
    InitGLOverride = &::InitGL;
    if (!StartOpenGL(true)) {
        state.SkipWithError("no GL context (needs an X display with GLX)");
        return;
    }
    PlaceScene();
    // The Earth filling the view: followed from 1.1e7 m off its centre.
    MainView.Follow = CodeEarth;
    MainView.Distance = 1.1e7;
    MainView.Pitch = -60;
    ResizeView(MainView);
    RedrawViews(-2);
    for (auto _ : state) {
        RedrawViews(-2);
        glFinish();
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    StopOpenGL();
    MainWindowSurface = nullptr;
}

BENCHMARK(BM_MainViewFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
