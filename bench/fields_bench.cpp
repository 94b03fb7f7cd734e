// The field displays under llvmpipe (run under Xvfb, as the GL tests do):
// - the gravity zone at "Far" and "High" with all planets, one frame each (goal: at least
//   20 frames per second, so at most 50 ms);
// - GravityAt alone with eleven bodies (goal: under 50 ns a call);
// - compiling the atmosphere list of a 26-level model: the default style and "All layers",
//   "High" with all four quantities (goal for the default: under 0.5 s); the list's memory is
//   the growth of the process's resident size while it is compiled ("list_MiB").
#include <benchmark/benchmark.h>

#include "computation/gl_context.h"
#include "frame/redraw.h"
#include "platform/toolkit/gl_surface.h"
#include "render/body_textures.h"
#include "render/view_windows.h"
#include "scene/atmosphere_layers.h"
#include "scene/gravity_field.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "state/views.h"
#include "world/bodies.h"
#include "world/ephemeris.h"
#include "world/weather_grid.h"

#include <QApplication>
#include <QWindow>

#include <GL/gl.h>

#include <fstream>
#include <memory>
#include <string>

namespace {

using namespace tarvo;

// One shown surface with the main context current, made at the first use.
bool Context() {
    static bool ok = [] {
        static int argc = 1;
        static char name[] = "fields_bench";
        static char *argv[] = {name, nullptr};
        new QApplication(argc, argv);
        auto *surface = new GlSurface;
        surface->resize(640, 480);
        surface->show();
        for (int i = 0;
             i < 200 && !(surface->windowHandle() && surface->windowHandle()->isExposed()); ++i)
            QApplication::processEvents();
        MainWindowSurface = surface;
        InitGLOverride = &::InitGL;
        StartOpenGL(true);
        return MainView.GLContext != nullptr;
    }();
    return ok;
}

// The built-in bodies at a fixed date with the vehicle at the Earth's surface.
void Bodies() {
    static bool done = [] {
        PlanetsFolder = TARVO_SOURCE_DIR "/tests/render/no-body-files/";
        LoadPlanets(0);
        LaunchTime = 637416000;
        SimTime = 0;
        UpdateEphemerides(true);
        ShiftAllBodies(-Earth.X - Earth.EquatorialRadius, -Earth.Y, -Earth.Z);
        return true;
    }();
    (void)done;
}

double ResidentMiB() {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stod(line.substr(6)) / 1024;
    return 0;
}

void BM_GravityZoneFarHigh(benchmark::State &state) {
    if (!Context()) {
        state.SkipWithError("no GL context (run under xvfb-run)");
        return;
    }
    Bodies();
    GravityMode = 4;
    GravityScale = 1;
    GravityField = FieldFlags::GravityZone | FieldFlags::FieldDistance | FieldFlags::FieldDensity;
    for (auto _ : state) {
        DrawGravityField(0.6 * 3e7, 0, 0, 0);
        glFinish();
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GravityZoneFarHigh)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GravityAtAllBodies(benchmark::State &state) {
    Bodies();
    GravityMode = 4;
    double x = 0, ax, ay, az, g;
    for (auto _ : state) {
        GravityAt(x, 2e7, -3e6, ax, ay, az, g);
        benchmark::DoNotOptimize(g);
        x += 1000;
    }
}
BENCHMARK(BM_GravityAtAllBodies);

// 26 isobaric levels 1000 .. 10 hPa with smooth fields.
void Grid() {
    static bool done = [] {
        std::vector<float> levels;
        for (int k = 0; k < 26; ++k)
            levels.push_back(1000.0f * std::pow(0.83f, static_cast<float>(k)));
        SizeWeatherGrid(levels);
        for (int k = 0; k <= 26; ++k)
            for (int r = 0; r <= 180; ++r)
                for (int c = 0; c < 360; ++c) {
                    const size_t i = GridOffset(k, r, c);
                    Weather.Hgt[i] = 800.0f * k;
                    Weather.Tmp[i] = 300 - 2.5f * k - 0.2f * std::abs(r - 90);
                    Weather.Rh[i] = 40 + 60 * std::abs(std::sin(0.05f * c + 0.1f * r));
                    Weather.Clwmr[i] = 1e-4f;
                    Weather.Ugrd[i] = 10 + 0.1f * k;
                    Weather.Vgrd[i] = -3;
                }
        BuildLevelIndex();
        return true;
    }();
    (void)done;
}

void BuildList(benchmark::State &state, int32_t style, int32_t layer, int32_t field) {
    if (!Context()) {
        state.SkipWithError("no GL context (run under xvfb-run)");
        return;
    }
    Bodies();
    Grid();
    AtmosphereStyle = style;
    AtmosphereLayer = layer;
    GravityField = field;
    double grown = 0;
    for (auto _ : state) {
        DeleteLists(Earth.LayerList);
        glFinish();
        const double before = ResidentMiB();
        DrawAtmosphereLayers();
        glFinish();
        grown = ResidentMiB() - before;
    }
    state.counters["list_MiB"] = grown;
    DeleteLists(Earth.LayerList);
}

void BM_AtmosphereListDefault(benchmark::State &state) {
    BuildList(state, LayerFlags::LayerHumidity, -1, 0);
}
BENCHMARK(BM_AtmosphereListDefault)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_AtmosphereListAllHighFour(benchmark::State &state) {
    BuildList(state,
              LayerFlags::LayerTemp | LayerFlags::LayerHumidity | LayerFlags::LayerClouds |
                  LayerFlags::LayerWind,
              -3, FieldFlags::FieldDensity);
}
BENCHMARK(BM_AtmosphereListAllHighFour)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

} // namespace
