// The mixing-ratio graph's two-component sweep of "LO2/LH2" at 0.1 % steps over a range of 100 %
// (981 points: field texts written and read back, drawing, grid and table) against the same
// number of bare ExecuteCP calls on exactly the problems the sweep builds, in the same run
// through the same library. The sweep draws on the recorder and on the toolkit's picture box
// offscreen (the editor's own picture). The three run in alternating rounds so that a load
// change on the machine hits every side; the sweep's own work is the difference of the times,
// and the last line states each sweep's time over the bare calls' over all rounds (goal: at most
// 1.10).
#include <benchmark/benchmark.h>

#include "common/computation_library.h"
#include "common/number_format.h"
#include "panels/panel_canvas.h"
#include "platform/toolkit/picture_box.h"
#include "ui/panels/picture_canvas.h"
#include "motors/editor_fields.h"
#include "motors/mix_graph.h"
#include "motors/propellant_chemistry.h"
#include "motors/propellant_performance.h"
#include "motors/propellant_rows.h"
#include "propulsion/propellant_table.h"
#include "propulsion/propulsion_hooks.h"
#include "startup/startup.h"
#include "state/settings.h"
#include "tests/computation/library_link.h"
#include "tests/platform/qt_app.h"
#include "tests/ui/fake_note_host.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <utility>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace tarvo;

constexpr int Rounds = 3;

struct Setup {
    fs::path folder;
    PropellantEditorFields fields;
    test::FakeNote note;
    test::FakeNoteHost host;
    std::vector<CPProblem> problems; // those of the sweep's points
    bool ready = false;

    Setup() {
        folder = fs::temp_directory_path() / ("tarvo-mix-bench-" + std::to_string(::getpid()));
        fs::create_directories(folder / "Graphs");
        const fs::path thermo = fs::path(TARVO_PROGRAM_DIR) / "Propellants/Thermo.dat";
        if (!fs::exists(thermo))
            return;
        fs::copy_file(fs::path(TARVO_SOURCE_DIR) / "data/Propellants/Propellant.dat",
                      folder / "Propellant.dat", fs::copy_options::overwrite_existing);
        fs::copy_file(thermo, folder / "Thermo.dat", fs::copy_options::overwrite_existing);
        test::LinkComputationLibrary();
        PropulsionHooks.PropellantsFolder = [this] { return folder.string() + "/"; };
        InitPropellantEngine();
        fields.Species = ComponentList;
        DefaultPropellants();
        fields.SetText("Fuel", "LO2/LH2");
        if (!LoadPropellantRow(fields, "LO2/LH2"))
            return;
        GraphsFolder = (folder / "Graphs").string() + "/";
        PropellantRangeH = 100;
        PropellantStepH = 0.1;
        BindStatusNote(&note, nullptr, &host);
        // The sweep's problems, each as the sweep writes its shares.
        const std::string o2 = fields.Text("Mix(1)"), h2 = fields.Text("Mix(2)");
        for (int h = 10; h <= 990; ++h) {
            fields.SetText("Mix(1)", FormatNumber(h / 10.0, "0.0") + "%");
            fields.SetText("Mix(2)", FormatNumber(100 - h / 10.0, "0.0") + "%");
            problems.push_back(PropellantProblem(fields, true));
        }
        fields.SetText("Mix(1)", o2);
        fields.SetText("Mix(2)", h2);
        ready = true;
    }
    ~Setup() {
        BindStatusNote(nullptr, nullptr, nullptr);
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
};

// The shared set-up, or nullptr with the benchmark skipped.
Setup *Ready(benchmark::State &state) {
    static Setup setup;
    if (setup.ready)
        return &setup;
    state.SkipWithError("propellant data not found (scripts/prepare-thermo)");
    return nullptr;
}

// Seconds of each side over all rounds, for the ratios of the last line. Values the timed code
// must not drop are handed to DoNotOptimize as const: with GCC its writable form on a global
// double compiles to a store of a stack slot that never held the value (it wrote stack bits
// over the bare total before the ratios were taken).
struct Totals {
    double recorder = 0, pictureBox = 0, bare = 0;
};
Totals totals;

double Since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void SweepOn(benchmark::State &state, PanelCanvas &picture, double &total) {
    Setup *ready = Ready(state);
    if (!ready)
        return;
    Setup &s = *ready;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        DrawMixGraph(s.fields, picture);
        benchmark::DoNotOptimize(std::as_const(Graph3DPlots[0].Values[780][0]));
        total += Since(start);
    }
    state.counters["points"] = static_cast<double>(s.problems.size());
}

void Sweep(benchmark::State &state) {
    CanvasRecorder picture(400, 300, 7, 13);
    SweepOn(state, picture, totals.recorder);
}

// As the propellant editor's picture: pixel scale, 400 x 300.
void SweepPictureBox(benchmark::State &state) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    test::App();
    PictureBox box;
    box.SetScaleMode(ScalePixels);
    box.resize(400, 300);
    PictureCanvas picture(box);
    // The first text of the process loads the font engine (as the program's windows have done
    // long before a sweep): done here, outside the timed sweeps.
    picture.Print("0", false);
    picture.Cls();
    SweepOn(state, picture, totals.pictureBox);
}

void BareExecuteCP(benchmark::State &state) {
    Setup *ready = Ready(state);
    if (!ready)
        return;
    Setup &s = *ready;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (const CPProblem &problem : s.problems) {
            CPProblem p = problem;
            libtarvo::ExecuteCP(&p);
            benchmark::DoNotOptimize(p.ExitPerformance[4]);
        }
        totals.bare += Since(start);
    }
    state.counters["points"] = static_cast<double>(s.problems.size());
}

// The ratios over all rounds: each sweep's time over the bare calls'.
void Overhead(benchmark::State &state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(std::as_const(totals.bare));
    if (totals.bare > 0) {
        state.counters["recorder"] = totals.recorder / totals.bare;
        state.counters["picture_box"] = totals.pictureBox / totals.bare;
    }
}

// Where the difference goes: building the problems from the field texts alone.
void ProblemsFromFields(benchmark::State &state) {
    Setup *ready = Ready(state);
    if (!ready)
        return;
    Setup &s = *ready;
    for (auto _ : state)
        for (size_t i = 0; i < s.problems.size(); ++i)
            benchmark::DoNotOptimize(PropellantProblem(s.fields, true));
}
BENCHMARK(ProblemsFromFields)->UseRealTime()->Iterations(2)->Unit(benchmark::kMillisecond);

[[maybe_unused]] const int Registered = [] {
    for (int round = 1; round <= Rounds; ++round) {
        const std::string suffix = "/round:" + std::to_string(round);
        benchmark::RegisterBenchmark(("MixGraphSweep" + suffix).c_str(), Sweep)
            ->UseRealTime()
            ->Iterations(2)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("MixGraphSweepPictureBox" + suffix).c_str(),
                                     SweepPictureBox)
            ->UseRealTime()
            ->Iterations(2)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BareExecuteCP" + suffix).c_str(), BareExecuteCP)
            ->UseRealTime()
            ->Iterations(2)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("SweepOverBareExecuteCP", Overhead)->Iterations(1);
    return 0;
}();

} // namespace
