// What the main-view benchmarks share: the Qt application, a 1280 x 720 surface standing in for
// the main window with OpenGL started on it, the scene of the default mission's launch site and
// the timed frame loop.
#pragma once

#include "computation/gl_context.h"
#include "frame/redraw.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/gl_surface.h"
#include "render/view_windows.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "world/bodies.h"
#include "world/environment.h"
#include "world/ephemeris.h"
#include "world/geodesy.h"

#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QWindow>

#include <memory>

namespace tarvo::bench {

inline QApplication &BenchApp() {
    static int argc = 1;
    static char name[] = "bench";
    static char *argv[] = {name, nullptr};
    static QApplication *app = new QApplication(argc, argv);
    return *app;
}

// The main window's surface, shown and exposed, with OpenGL started on it; stops OpenGL when it
// goes. ok() is false without an X display with GLX (run the benchmarks under xvfb-run).
class MainViewSurface {
public:
    explicit MainViewSurface(int width = 1280, int height = 720) {
        BenchApp();
        surface_ = std::make_unique<GlSurface>();
        surface_->resize(width, height);
        surface_->show();
        QElapsedTimer clock;
        clock.start();
        while (!(surface_->windowHandle() && surface_->windowHandle()->isExposed() &&
                 surface_->width() == width) &&
               clock.elapsed() < 5000)
            DoEvents();
        MainWindowSurface = surface_.get();
        InitGLOverride = &::InitGL;
        ok_ = StartOpenGL(true);
    }
    ~MainViewSurface() {
        if (ok_)
            StopOpenGL();
        MainWindowSurface = nullptr;
    }
    MainViewSurface(const MainViewSurface &) = delete;
    MainViewSurface &operator=(const MainViewSurface &) = delete;
    bool ok() const { return ok_; }

private:
    std::unique_ptr<GlSurface> surface_;
    bool ok_ = false;
};

// The built-in bodies (no body files) at a fixed date, the vehicle at the altitude above 28.5 N
// 80.6 W moving east at orbital speed.
inline void PlaceBenchScene(double altitude) {
    PlanetsFolder = TARVO_SOURCE_DIR;
    PlanetsFolder += "/bench/no-body-files/";
    LoadPlanets(0);
    GravityMode = 3;
    LaunchTime = 637416000;
    SimTime = 0;
    BodyStateAt(Earth, Sun, LaunchTime, 3600, 1);
    BodyStateAt(Moon, Earth, LaunchTime, 3600, 1);
    const double degree = 3.14159265358979323846 / 180;
    double x, y, z, axis;
    GeodeticToCartesian(Earth, 28.5 * degree, -80.6 * degree, altitude, x, y, z, axis, true, true,
                        true);
    UpdateEphemerides(true);
    ShipVelocityX = Earth.VX + 7670;
    ShipVelocityY = Earth.VY;
    ShipVelocityZ = Earth.VZ;
    UpdateEnvironment();
}

// The main view drawn for each iteration once its size is set, finished every time, with the
// frame rate as a counter. A first frame outside the timing builds what the frame caches.
inline void TimeMainViewFrames(benchmark::State &state) {
    ResizeView(MainView);
    RedrawViews(-2);
    for (auto _ : state) {
        RedrawViews(-2);
        glFinish();
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

} // namespace tarvo::bench
