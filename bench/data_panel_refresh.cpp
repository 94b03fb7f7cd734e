// The Data panel's repaint after a frame (goal: under 1 ms in Wide with all 40 rows), into the
// recorder and into the toolkit's picture box offscreen, and the shares of the orbit elements
// and of the magnetic query (the rows that need them switched off).
#include <benchmark/benchmark.h>

#include "computation/wmm.h"
#include "panels/data_painter.h"
#include "panels/data_values.h"
#include "panels/panel_canvas.h"
#include "platform/toolkit/picture_box.h"
#include "state/environment.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "state/views.h"
#include "ui/panels/picture_canvas.h"
#include "world/bodies.h"

#include <QApplication>

#include <cmath>
#include <memory>

namespace tarvo {
namespace {

void World() {
    static bool ready = false;
    if (ready)
        return;
    ready = true;
    LoadPlanets(0);
    WMMInit(TARVO_SOURCE_DIR "/data/Data/Wmm.cof");
    DataMagneticElements = [](WMMQuery *q) { return WMMGetElements(q); };
    const double r = Earth.EquatorialRadius + 300e3, v = std::sqrt(Earth.GM / r);
    Earth.X = -r, Earth.Distance = r, Earth.Altitude = 300e3;
    Earth.RelVY = v, Earth.RelSpeed = v, Earth.Gravity = Earth.GM / (r * r);
    Earth.CentripetalAcceleration = v * v / r;
    Mass = StageFullMass = 1000, StageEmptyMass = 400;
    EventName = "512s  Orbit insertion";
    MainView.RelativeTo = 5;
    ReferenceBody = 5;
    FlightPhase = 4;
}

// range(0): layout; range(1): 0 all rows, 1 without the orbit rows, 2 without the magnetic row.
void Rows(int64_t without) {
    DataTools = 0x1FFFFF, DataToolsExt = 0x7FFFF;
    if (without == 1)
        DataTools &= ~DataOrbitRows;
    if (without == 2)
        DataTools &= ~DataMagneticRow;
}

void BM_DataPanelRecorder(benchmark::State &state) {
    World();
    Rows(state.range(1));
    CanvasRecorder canvas(220, 720, 7, 13); // the Wide panel of 40 rows, about
    const auto mode = static_cast<int32_t>(state.range(0));
    for (auto _ : state) {
        PaintDataPanel(canvas, mode, Earth, Moon);
        benchmark::DoNotOptimize(canvas.texts.data());
    }
}
BENCHMARK(BM_DataPanelRecorder)
    ->Args({2, 0})->Args({2, 1})->Args({2, 2})->Args({3, 0})->Args({1, 0})
    ->Unit(benchmark::kMicrosecond);

void BM_DataPanelPictureBox(benchmark::State &state) {
    static int argc = 1;
    static char name[] = "bench", *argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    World();
    Rows(state.range(1));
    PictureBox box;
    box.SetScaleMode(ScalePixels);
    QFont f("Tahoma");
    f.setPointSizeF(8.25);
    box.SetFont(f);
    box.resize(220, 720);
    PictureCanvas canvas(box);
    const auto mode = static_cast<int32_t>(state.range(0));
    for (auto _ : state)
        PaintDataPanel(canvas, mode, Earth, Moon);
}
BENCHMARK(BM_DataPanelPictureBox)
    ->Args({2, 0})->Args({2, 1})->Args({2, 2})->Args({3, 0})->Args({1, 0})
    ->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace tarvo
