// The burn simulation at the High quality, for the editor's default core burner and a five-fin
// star, against the same lumped chamber written plainly here: the same equations and the same
// grain geometry over the same number of steps, into a plain array, without the finite checks,
// the progress points, the sample table's growth and the bookkeeping of the maxima. The ratio
// of the two times is what those cost.
#include "motors/burn_simulation.h"
#include "motors/burn_motor.h"
#include "motors/grain_geometry.h"
#include "startup/burn_presets.h"
#include "state/settings.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using namespace tarvo;

void SetMotor(int64_t grainClass) {
    BurnFields = DefaultBurnFields();
    BurnFields.SelectClass(static_cast<int32_t>(grainClass));
    BurnQuality = 0.00001;
}

// The plain loop of count steps for the motor ReadMotor left; returns the total impulse.
double PlainBurn(const BurnMotorRecord &m, int32_t count, double dt,
                 std::vector<BurnSample> &rows) {
    const double k = m.K2ph, km = m.Kmix, pa = m.ExternalPressure;
    const double R = 8314.462175 / m.MolarMass, RT = R * m.ChamberTemperature;
    const double cstar = std::sqrt(RT / km) / std::pow(2 / (km + 1), (km + 1) / (2 * (km - 1)));
    const GrainShape shape = MotorGrain(m);
    GrainState grain = NewGrainState(shape);
    double F = 0, P = pa, eps = 1, r = 0, V = m.PropellantVolume, mass = m.PropellantMass, G = 0;
    double impulse = 0;
    for (int32_t i = 0; i < count; ++i) {
        rows[i] = {F, P, grain.Regression, r, eps};
        if (V > 0) {
            r = m.BurnRate * std::pow(P / 101325, m.BurnExponent);
            AdvanceGrain(grain, shape, r * dt);
            V = GrainVolume(grain, shape, m.PropellantVolume);
            if (V == 0)
                r = 0;
        }
        const double m0 = mass;
        mass = m.PropellantDensity * V;
        const double flow = (P - pa) * m.ThroatArea / cstar;
        G += (m0 - mass) - flow * dt;
        P = std::max(G / (m.ChamberVolume - V) * RT + pa, pa);
        const double M = std::sqrt((std::pow(P / pa, (k - 1) / k) - 1) * 2 / (k - 1));
        eps = M > 1
                  ? std::min(std::pow(((k - 1) * M * M + 2) / (k + 1), (k + 1) / (2 * (k - 1))) / M,
                             1000.0)
                  : 1;
        const double Te = m.ChamberTemperature / (1 + (k - 1) / 2 * M * M);
        F = std::max(flow * m.Efficiency * M * std::sqrt(k * R * Te), 0.0);
        impulse += F * dt;
    }
    return impulse;
}

void BM_SimulateBurn(benchmark::State &state) {
    SetMotor(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(SimulateBurn());
    state.counters["steps"] = BurnSampleCount;
    state.counters["impulse"] = BurnResults.TotalImpulse;
}

void BM_PlainLoop(benchmark::State &state) {
    SetMotor(state.range(0));
    SimulateBurn(); // the motor, the step and the number of steps of the real run
    const BurnMotorRecord motor = BurnMotor;
    const int32_t count = BurnSampleCount;
    const double dt = BurnTimeStep;
    std::vector<BurnSample> rows(count);
    double impulse = 0;
    for (auto _ : state) {
        impulse = PlainBurn(motor, count, dt, rows);
        benchmark::DoNotOptimize(rows.data());
    }
    state.counters["steps"] = count;
    state.counters["impulse"] = impulse;
}

// 0 the default core burner, 2 the five-fin star of the same fields.
BENCHMARK(BM_SimulateBurn)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainLoop)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace
