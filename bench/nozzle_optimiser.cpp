// Burn.AdjustParams on the default motor with a burst pressure of 60 atm, against the same
// number of bare SimulateBurn runs on the same field texts, in the same program. The search's
// own work (field texts, sweeps, sorting, the forced redraws on recorder pictures) should add
// at most 5 % to the simulations: the ratio of the two figures is the goal (at most 1.05).
#include "motors/nozzle_optimiser.h"
#include "motors/burn_drawing.h"
#include "motors/burn_hooks.h"
#include "motors/burn_pictures.h"
#include "motors/burn_simulation.h"
#include "motors/nozzle_sweeps.h"
#include "startup/burn_presets.h"
#include "startup/status_note.h"
#include "tests/ui/fake_note_host.h"

#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using namespace tarvo;

// The Throat and Exit texts of every run of one search.
std::vector<std::pair<std::string, std::string>> SearchRuns() {
    static std::vector<std::pair<std::string, std::string>> runs;
    if (runs.empty()) {
        BurnFields = DefaultBurnFields();
        test::FakeNote note;
        test::FakeHost host;
        BindStatusNote(&note, nullptr, &host);
        BurnHooks.Visible = [] { return true; };
        BurnHooks.Draw = [](int32_t mode, int32_t, bool) {
            if (mode == -2)
                runs.emplace_back(BurnFields.Text("NozzleThroat"), BurnFields.Text("NozzleExit"));
        };
        BurnAdjustParams();
        BurnHooks = BurnHookTable();
        BindStatusNote(nullptr, nullptr, nullptr);
    }
    return runs;
}

void BM_AdjustParams(benchmark::State &state) {
    const size_t runs = SearchRuns().size();
    test::FakeNote note;
    test::FakeHost host;
    BindStatusNote(&note, nullptr, &host);
    BurnRecorder pic(320, 150), h(85, 85), v(60, 85), panel(155, 58);
    const BurnPictures pictures{&pic, &h, &v, &panel};
    BurnHooks.Visible = [] { return true; };
    BurnHooks.Draw = [&](int32_t mode, int32_t pos, bool relative) {
        DrawBurnPictures(pictures, mode, pos, relative);
    };
    for (auto _ : state) {
        BurnFields = DefaultBurnFields();
        BurnAdjustParams();
        benchmark::DoNotOptimize(ExitSweepCount);
    }
    state.counters["runs"] = static_cast<double>(runs);
    state.counters["sweeps"] = HasSweeps ? 1 : 0;
    BurnHooks = BurnHookTable();
    BindStatusNote(nullptr, nullptr, nullptr);
}
BENCHMARK(BM_AdjustParams)->Unit(benchmark::kMillisecond);

void BM_BareSimulations(benchmark::State &state) {
    const auto runs = SearchRuns();
    for (auto _ : state) {
        BurnFields = DefaultBurnFields();
        for (const auto &[throat, exit] : runs) {
            BurnFields.SetText("NozzleThroat", throat);
            BurnFields.SetText("NozzleExit", exit);
            benchmark::DoNotOptimize(SimulateBurn());
        }
    }
    state.counters["runs"] = static_cast<double>(runs.size());
}
BENCHMARK(BM_BareSimulations)->Unit(benchmark::kMillisecond);

} // namespace
