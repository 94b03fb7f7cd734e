// One low Earth orbit design of the default mission, headless, from Calculate to the verdict,
// with the trials it flew and the time steps per second inside them (to set against
// engine_steps: a design must add nothing to the cost of a step).
#include "engine/events.h"
#include "engine/frontend.h"
#include "engine/launch_fields.h"
#include "engine/reset.h"
#include "engine/run_loop.h"
#include "mission/trajectory_search.h"
#include "propulsion/engines.h"
#include "propulsion/propellant_table.h"
#include "propulsion/propulsion_hooks.h"
#include "state/environment.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "tests/ui/fake_note_host.h"
#include "world/atmosphere_table.h"
#include "world/bodies.h"

#include "bench/engine_world.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <filesystem>
#include <string>

namespace {

using namespace tarvo;

void LoadWorld() {
    bench::LoadEngineWorld();
    GravityMode = 3;
}

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

void BM_LeoDesign(benchmark::State &state) {
    LoadWorld();
    test::FakeNote note;
    test::FakeNoteHost host;
    BindStatusNote(&note, nullptr, &host);
    ShowErrors = false;
    double steps = 0, seconds = 0;
    // The steps of each trial's pass, in processor time as engine_steps counts it.
    TrialRunner = [&] {
        ResetSimulation(0, -1, -1, -1, 0, 0, 0, 0, 0);
        const double start = CpuSeconds();
        Run(0);
        seconds += CpuSeconds() - start;
        steps += SimTime / TimeStep;
    };
    int32_t trials = 0;
    bool success = true;
    for (auto _ : state) {
        state.PauseTiming();
        MissionFields = DefaultMissionFields();
        MissionFields.SetText("Orbit", "300km");
        state.ResumeTiming();
        CalcLeoTrajectory();
        trials += LastDesignRun().trials;
        success = success && LastDesignRun().verdict == Verdict::Success;
    }
    TrialRunner = nullptr;
    BindStatusNote(nullptr, nullptr, nullptr);
    state.counters["trials"] = benchmark::Counter(trials, benchmark::Counter::kAvgIterations);
    state.counters["steps_per_s"] = seconds > 0 ? steps / seconds : 0;
    state.counters["success"] = success ? 1 : 0;
}
BENCHMARK(BM_LeoDesign)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
