// ArrangePanels with 24 docked stand-in panels round a 1100 x 800 main window, without the final
// redraw (no views bound). Goal: under 2 ms per call, since it runs on every move message of
// the main window.
//
//   xvfb-run -a -s "-screen 0 1920x1080x24 -dpi 96" env QT_QPA_PLATFORM=xcb build/bench/arrange_panels
//
// Steady: the panels already sit where they belong (every move message after the first).
// Moving: the main window alternates between two positions, so every panel moves each call.
// Compute: the arrangement alone on a snapshot.
//
// The benchmark programs do not link the main window's library; its docking sources and what
// they need of it are compiled in here.
#include "ui/main/docking.cpp"
#include "ui/main/placement.cpp"
#include "ui/main/services.cpp"
#include "ui/main/windows.cpp"

#include "startup/window_model.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>
#include <vector>

namespace {

using namespace tarvo;

QApplication &App() {
    static int argc = 1;
    static char name[] = "arrange_panels";
    static char *argv[] = {name, nullptr};
    static QApplication *app = [] {
        QApplication::setAttribute(Qt::AA_Use96Dpi);
        return new QApplication(argc, argv);
    }();
    return *app;
}

void Pump() {
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
}

// The main window and one visible stand-in per docked panel (the View and 3D graph records
// hold theirs).
struct Desk {
    Form main;
    std::vector<std::unique_ptr<Form>> panels;

    Desk() {
        SetMainForm(&main);
        main.Move(40 * 15, 30 * 15, 1100 * 15, 800 * 15);
        main.Show();
        Views.assign(1, {});
        Graph3Ds.assign(1, {});
        for (int i = 0; i < DockPanelCount; ++i) {
            const auto p = static_cast<DockPanel>(i);
            std::unique_ptr<Form> f = p == DockPanel::View || p == DockPanel::Graph3D
                                          ? std::make_unique<Form>(&main)
                                          : std::make_unique<PanelForm>(&main);
            f->resize(120 + 7 * i, 60 + 5 * i);
            f->Show();
            if (p == DockPanel::View)
                Views[0].Form = f.get();
            else if (p == DockPanel::Graph3D)
                Graph3Ds[0].Form = f.get();
            else
                RegisterWindow(DockPanelName(p), static_cast<PanelForm *>(f.get()));
            panels.push_back(std::move(f));
        }
        Check("Options.SnapPanels").SetChecked(true);
        Pump();
        ArrangePanels();
        Pump();
    }
};

Desk &TheDesk() {
    static Desk *d = (App(), new Desk);
    return *d;
}

void BM_ArrangePanelsSteady(benchmark::State &state) {
    TheDesk();
    for (auto _ : state)
        ArrangePanels();
}
BENCHMARK(BM_ArrangePanelsSteady)->Unit(benchmark::kMicrosecond);

void BM_ArrangePanelsMoving(benchmark::State &state) {
    Desk &d = TheDesk();
    int step = 0;
    for (auto _ : state) {
        state.PauseTiming();
        d.main.move(40 + (step ^= 1) * 20, 30);
        state.ResumeTiming();
        ArrangePanels();
    }
    Pump();
}
BENCHMARK(BM_ArrangePanelsMoving)->Unit(benchmark::kMicrosecond);

void BM_ComputeArrangement(benchmark::State &state) {
    TheDesk();
    const DockGeometry g = ReadDockGeometry();
    for (auto _ : state) {
        int32_t skip = 0;
        benchmark::DoNotOptimize(ComputeArrangement(g, skip));
    }
}
BENCHMARK(BM_ComputeArrangement)->Unit(benchmark::kMicrosecond);

} // namespace
