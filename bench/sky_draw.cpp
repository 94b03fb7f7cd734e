// Per-frame costs of the sky drawers under llvmpipe at 1280 x 720 (needs xvfb-run): the full
// trajectory prediction of 100001 points (goal: under 5 ms) and 100,000 asteroids in point mode
// (goal: under 16 ms).
#include <benchmark/benchmark.h>

#include "engine/catalogue_refs.h"
#include "scene/orbits.h"
#include "scene/small_bodies.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "state/views.h"
#include "world/bodies.h"

// X11 last: its macros clash with names in the headers above.
#include "gl_window.h"

#include <GL/gl.h>

#include <chrono>
#include <cmath>

namespace tarvo {
namespace {

constexpr int kWidth = 1280, kHeight = 720;

bool StartGL() {
    return bench::StartGLWindow(kWidth, kHeight) != nullptr;
}

// A camera d metres out along +z looking at the origin.
void Camera(double d) {
    glViewport(0, 0, kWidth, kHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    const double h = d / 1000 * std::tan(22.5 * 3.14159265358979 / 180);
    glFrustum(-h * kWidth / kHeight, h * kWidth / kHeight, -h, h, d / 1000, d * 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslated(0, 0, -d);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void BM_TrajectoryPrediction(benchmark::State &state) {
    if (!StartGL()) {
        state.SkipWithError("no X server or GL context");
        return;
    }
    // A low orbit started on the x axis: x / y is infinite there, so the revolution guard
    // never fires and the prediction runs its full 100001 points.
    BodyRecord b;
    b.Code = CodeEarth;
    b.GM = 3.986004418e14;
    b.EquatorialRadius = 6378137;
    const double r = b.EquatorialRadius + 400e3;
    b.X = -r, b.Y = 0, b.Z = 0;
    b.RelVY = std::sqrt(b.GM / r);
    b.Distance = r;
    b.PreviousDistance = r;
    Statistics = 255;
    PlanetCollision = 0;
    size_t points = 0;
    for (auto _ : state) {
        Camera(3e7);
        DrawTrajectoryPrediction(b, 0.5, false);
        glFinish();
    }
    const Prediction p = PredictTrajectory(b, 0.5, false);
    points = p.vertices.size();
    state.counters["points"] = static_cast<double>(points);
    state.counters["labels"] = static_cast<double>(p.labels.size());
    state.counters["compute_ms"] = [&] {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < 10; ++i)
            benchmark::DoNotOptimize(PredictTrajectory(b, 0.5, false));
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                   .count() / 10;
    }();
}
BENCHMARK(BM_TrajectoryPrediction)->Unit(benchmark::kMillisecond);

// The frame's fixed costs alone, to read the drawers' share: clear and finish.
void BM_EmptyFrame(benchmark::State &state) {
    if (!StartGL()) {
        state.SkipWithError("no X server or GL context");
        return;
    }
    for (auto _ : state) {
        Camera(3e7);
        glFinish();
    }
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);

void BM_AsteroidPoints(benchmark::State &state) {
    if (!StartGL()) {
        state.SkipWithError("no X server or GL context");
        return;
    }
    Asteroids.clear();
    for (int i = 0; i < 100000; ++i) {
        SmallBodyRecord a;
        a.SemiMajorAxis = (2.1 + 1.2 * (i % 997) / 997.0) * 1.495978707e11;
        a.Eccentricity = 0.2 * (i % 89) / 89.0;
        a.Inclination = 0.3 * (i % 61) / 61.0;
        a.Node = 0.001 * i;
        a.Periapsis = 0.0007 * i;
        a.MeanAnomaly = 0.0013 * i;
        a.MeanMotion = 4e-8;
        a.Class = static_cast<int16_t>(1 + i % 12);
        Asteroids.push_back(a);
    }
    AsteroidCount = 100000;
    AsteroidGroup = 0;
    Sun.X = Sun.Y = Sun.Z = 0;
    RenderTools |= ToolFlags::HiddenPoints;
    for (auto _ : state) {
        Camera(2e12);
        DrawAsteroids(false, false);
        glFinish();
    }
}
BENCHMARK(BM_AsteroidPoints)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tarvo
