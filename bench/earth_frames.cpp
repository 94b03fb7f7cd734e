// Frame costs of the Earth up close, at 1280 x 720 under whatever GL the display offers
// (llvmpipe under Xvfb):
// - BM_TerrainFrame: one whole main-view frame (RedrawViews(-2), swap and glFinish) with the
//   Earth's relief patch drawn in place of the sphere, the vehicle 100 km above 28.5 N 80.6 W,
//   TerrainQuality 2 (High), Simul follow, on synthetic height tiles in every cell. Goal: at
//   least 30 frames per second.
// - BM_SatellitePoints: the satellites' part of a frame, 5,000 satellites of one group drawn as
//   one batch of points (no labels, no orbits) under the frame's camera, with glFinish. Goal:
//   under 5 ms per frame.
// - BM_SatellitePositions: the same 5,000 positions without GL, the arithmetic share of it.
//
//   xvfb-run -a -s "-screen 0 1920x1080x24" env QT_QPA_PLATFORM=xcb LIBGL_ALWAYS_SOFTWARE=1
//       build/bench/earth_frames
#include "computation/gl_context.h"
#include "engine/catalogue_refs.h"
#include "frame/redraw.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/gl_surface.h"
#include "render/view_windows.h"
#include "scene/satellites_draw.h"
#include "startup/satellites.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "state/views.h"
#include "world/bodies.h"
#include "world/environment.h"
#include "world/ephemeris.h"
#include "world/geodesy.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QWindow>

#include <GL/gl.h>

#include <cmath>
#include <memory>
#include "main_view_support.h"

#include <random>
#include <vector>

namespace {

using namespace tarvo;


// Every cell holds one of eight tiles of rolling hills; the geoid undulates by a few metres.
void SyntheticTerrain() {
    Earth.TileIndex.resize(360 * 180);
    for (size_t i = 0; i < Earth.TileIndex.size(); ++i)
        Earth.TileIndex[i] = int32_t(1 + i % 8);
    Earth.TileCount = 8;
    Earth.Heights.assign(size_t(9) * 120 * 120, 0);
    for (int t = 1; t <= 8; ++t)
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 120; ++x)
                Earth.Heights[(size_t(t) * 120 + size_t(y)) * 120 + size_t(x)] =
                    int16_t(800 + 600 * std::sin(x * 0.05 * t) * std::cos(y * 0.07));
    Earth.Geoid.resize(size_t(8640) * 4320);
    for (size_t i = 0; i < Earth.Geoid.size(); ++i)
        Earth.Geoid[i] = uint8_t(128 + (i / 97) % 20);
}

void BM_TerrainFrame(benchmark::State &state) {
    bench::MainViewSurface window;
    if (!window.ok()) {
        state.SkipWithError("no GL context (needs an X display with GLX)");
        return;
    }
    bench::PlaceBenchScene(100000);
    SyntheticTerrain();
    TerrainMode = 2;
    TerrainQuality = 2;
    TerrainScale = 1;
    RenderTools |= ToolFlags::Terrain;
    MainView.Follow = FollowSimul;
    MainView.Distance = 1000;
    MainView.Pitch = -30;
    bench::TimeMainViewFrames(state);
    Earth.TileIndex.clear();
    Earth.Heights.clear();
    Earth.Geoid.clear();
}

void BM_SatellitePoints(benchmark::State &state) {
    bench::MainViewSurface window;
    if (!window.ok()) {
        state.SkipWithError("no GL context (needs an X display with GLX)");
        return;
    }
    bench::PlaceBenchScene(400000);
    // The whole camera is set here: the terrain benchmark before it leaves its own.
    MainView.Follow = CodeEarth;
    MainView.Distance = 1.1e8;
    MainView.Pitch = 0;
    MainView.Yaw = 0;
    MainView.Roll = 0;
    RenderTools &= ~ToolFlags::Terrain;
    TerrainMode = 0;
    ResizeView(MainView);
    std::mt19937 random(7);
    std::uniform_real_distribution<double> unit(0, 1);
    Satellites.resize(5000);
    for (SatelliteRecord &s : Satellites) {
        s.SemiMajorAxis = 6.7e6 + unit(random) * 3.6e7;
        s.Eccentricity = unit(random) * 0.1;
        s.Inclination = unit(random) * 3.1;
        s.Node = unit(random) * 6.28;
        s.Periapsis = unit(random) * 6.28;
        s.MeanAnomaly = unit(random) * 6.28;
        s.MeanMotion = std::sqrt(3.986e14 / std::pow(s.SemiMajorAxis, 3));
    }
    SatelliteCount = 5000;
    SatelliteFirst = 0, SatelliteLast = 4999;
    RedrawViews(-2); // leaves the frame's camera and state in the context
    for (auto _ : state) {
        DrawSatellites(false, false);
        glFinish();
    }
    Satellites.clear();
    SatelliteCount = 0;
}

// The same 5,000 positions alone, without GL: the share of the batch that is arithmetic.
void BM_SatellitePositions(benchmark::State &state) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<SatelliteRecord> list(5000);
    for (SatelliteRecord &s : list) {
        s.SemiMajorAxis = 6.7e6 + unit(random) * 3.6e7;
        s.Eccentricity = unit(random) * 0.1;
        s.Inclination = unit(random) * 3.1;
        s.MeanMotion = std::sqrt(3.986e14 / std::pow(s.SemiMajorAxis, 3));
    }
    for (auto _ : state)
        for (const SatelliteRecord &s : list) {
            double x = 0, y = 0, z = 0, r = 0;
            SatellitePosition(Earth, s, 1e8, x, y, z, r);
            benchmark::DoNotOptimize(x + y + z + r);
        }
}

BENCHMARK(BM_TerrainFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SatellitePoints)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SatellitePositions)->Unit(benchmark::kMillisecond);

} // namespace
