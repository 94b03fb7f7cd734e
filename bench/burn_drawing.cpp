// Burn.Update(-4) drawing the burn graph, the grain views and the summary panel on a 320 x 150
// recorder picture, for a run of 1,024,000 samples and for one of 1,000 samples. The curve and
// the bands are sampled once per pixel column, so the two should take the same time: the ratio
// of the two figures is the goal (at most 1.2).
#include "motors/burn_drawing.h"
#include "motors/burn_hooks.h"
#include "motors/burn_motor.h"
#include "motors/burn_pictures.h"
#include "motors/burn_simulation.h"
#include "motors/burn_update.h"
#include "state/settings.h"

#include <benchmark/benchmark.h>

namespace {

using namespace tarvo;

// A synthetic run of count samples over 2 s with a star grain's motor.
void Run(int32_t count) {
    BurnSamples.assign(static_cast<size_t>(count), BurnSample());
    BurnSampleCount = BurnSampleCapacity = count;
    BurnTimeStep = 2.0 / (count - 1);
    for (int32_t i = 0; i < count; ++i) {
        const double f = static_cast<double>(i) / (count - 1);
        BurnSamples[static_cast<size_t>(i)] = {1000 * f * (1 - f), 101325 + 4e6 * f * (1 - f),
                                               0.02 * f, 0.003, 8};
    }
    BurnMotorRecord &m = BurnMotor;
    m.GrainClass = 2;
    m.Exposed = 1;
    m.SegmentCount = 2;
    m.SegmentLength = 0.05;
    m.PropellantLength = 0.1;
    m.ChamberLength = 0.11;
    m.PropellantDiameter = 0.05;
    m.CoreDiameter = 0.01;
    m.CoreLength = 0.05;
    m.FinCount = 5;
    m.FinDepth = 0.0125;
    m.FinWidth = 0.0025;
    m.WebThickness = 0.02;
    m.ExternalPressure = 101325;
    m.BurstPressure = 2e6;
    BurnResults.ThrustTime = BurnResults.BurnTime = 2;
    BurnResults.MaxThrust = 250;
    BurnResults.MaxThrustTime = 1;
    BurnResults.MaxPressure = 101325 + 1e6;
}

void BM_BurnUpdateRedraw(benchmark::State &state) {
    Run(static_cast<int32_t>(state.range(0)));
    BurnRecorder pic(320, 150), h(85, 85), v(60, 85), panel(155, 58);
    const BurnPictures pictures{&pic, &h, &v, &panel};
    BurnHooks.Visible = [] { return true; };
    BurnHooks.Draw = [&](int32_t mode, int32_t pos, bool relative) {
        DrawBurnPictures(pictures, mode, pos, relative);
    };
    BurnGraph = 1; // pressure: the over-burst band is scanned too
    int32_t x = 0;
    for (auto _ : state) {
        BurnUpdate(-4, 4 + x, false, false);
        x = (x + 7) % 300;
        benchmark::DoNotOptimize(pic.lines.size());
    }
    BurnHooks = BurnHookTable();
}
BENCHMARK(BM_BurnUpdateRedraw)->Arg(1000)->Arg(1024000)->Unit(benchmark::kMicrosecond);

} // namespace
