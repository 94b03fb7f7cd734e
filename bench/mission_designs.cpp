// The long calculations of the Trajectory editor besides the low Earth orbit: one aim trial of
// the Moon mission (the coast to the Moon's distance, at the default 50 ms step, in steps per
// second to set against engine_steps), and the balloon prediction on a filled weather grid, a
// one-year float (about 525 600 points, five million samples) and a flight of a few hours, with
// the share of the weather sampling.
#include "engine/events.h"
#include "engine/launch_fields.h"
#include "engine/reset.h"
#include "engine/run_loop.h"
#include "mission/balloon_flight.h"
#include "startup/startup.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "state/tracks.h"
#include "world/weather_grid.h"
#include "world/weather_sampling.h"

#include "bench/engine_world.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

namespace {

using namespace tarvo;

double Seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void BM_MoonAimTrial(benchmark::State &state) {
    bench::LoadEngineWorld();
    GravityMode = 3;
    double steps = 0, seconds = 0;
    bool reached = true;
    for (auto _ : state) {
        state.PauseTiming();
        MissionFields = DefaultMissionFields();
        LoadDemoMission(MissionFields, "Moon");
        EventFlags = {};
        SetAllEventsSave(true, false);
        SetAllEventsLog(true, false);
        SetEventPause(EventFlag(EventKind::MoonDistance), true, false, false);
        SilentEnd = 255;
        TimeScale = 1e9;
        RunState = 0;
        ResetSimulation(0, -1, -1, -1, 0, 0, 0, 0, 0);
        state.ResumeTiming();
        const double start = Seconds();
        Run(0);
        seconds += Seconds() - start;
        steps += SimTime / TimeStep;
        reached = reached && FlightPhase >= 0 && SimTime > 86400;
    }
    SilentEnd = 0;
    state.counters["steps_per_s"] = seconds > 0 ? steps / seconds : 0;
    state.counters["sim_days"] = SimTime / 86400;
    state.counters["reached"] = reached ? 1 : 0;
}
BENCHMARK(BM_MoonAimTrial)->Unit(benchmark::kSecond)->Iterations(1);

// Twelve levels from 1000 to 10 hPa, heights and temperatures varying over the cells, winds
// of 8 m/s east and 3 m/s north.
void MakeGrid() {
    SizeWeatherGrid({1000, 925, 850, 700, 500, 300, 250, 200, 100, 50, 20, 10});
    const float heights[] = {0,     110,   760,   1460,  3010,  5570, 9160,
                             10360, 11790, 16180, 20580, 26480, 31060};
    for (int l = 0; l <= GridRecordCount; ++l) {
        for (int i = 0; i < kGridCells; ++i) {
            const size_t k = GridOffset(l, 0, 0) + i;
            Weather.Hgt[k] = heights[l] + static_cast<float>(i % 97);
            Weather.Tmp[k] = 288 - 6.5f * std::min(heights[l], 11000.0f) / 1000;
            Weather.Ugrd[k] = 8;
            Weather.Vgrd[k] = 3;
        }
    }
    BuildLevelIndex();
    Weather.Date = MissionFields.Text("Date");
    Weather.Time = MissionFields.Text("Time");
}

void Balloon(benchmark::State &state, const char *mission) {
    bench::LoadEngineWorld();
    MissionFields = DefaultMissionFields();
    MakeGrid();
    AtmosphereMode = 3;
    TestSwitch = true;
    PlanetCollision = 255;
    MissionFields.SetText("Burst", "25km");
    MissionFields.SetText("Mission", mission);
    int64_t points = 0;
    for (auto _ : state) {
        TrackCount = 0;
        LoadedTrack.clear();
        MissionFields.SetText("Date", Weather.Date);
        MissionFields.SetText("Time", Weather.Time);
        MissionFields.SetText("Lat", "28.2N");
        MissionFields.SetText("Lon", "16.6W");
        MissionFields.SetText("Alt", "");
        PredictBalloonFlight();
        points += TrackCount;
    }
    // The sampling alone: ten samples per point along a similar path.
    const int64_t samples = 10 * (points / std::max<int64_t>(1, state.iterations()));
    TrackAir air;
    const double start = Seconds();
    for (int64_t i = 0; i < samples; ++i)
        SampleAtmosphericModel(0.49 + 1e-9 * double(i), -0.29 + 1e-8 * double(i),
                               double(i % 250000) / 10, air);
    const double sampling = Seconds() - start;
    state.counters["points"] = benchmark::Counter(double(points), benchmark::Counter::kAvgIterations);
    state.counters["sampling_s"] = sampling;
}

void BM_BalloonYearFloat(benchmark::State &state) { Balloon(state, "1y"); }
BENCHMARK(BM_BalloonYearFloat)->Unit(benchmark::kSecond)->Iterations(1);

void BM_BalloonFewHours(benchmark::State &state) { Balloon(state, ""); }
BENCHMARK(BM_BalloonFewHours)->Unit(benchmark::kMillisecond);

} // namespace
