// The Graph panel's painting after a frame while the flight records (goal: under 1 ms with every
// line and the stripes on, 360 chart columns, in the toolkit's picture box offscreen), into the
// recorder and into that picture box; and the frame call once the record is complete, which is
// skipped (goal: under 1 µs).
#include <benchmark/benchmark.h>

#include "panels/graph_painter.h"
#include "panels/panel_canvas.h"
#include "platform/toolkit/picture_box.h"
#include "state/paths.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "ui/panels/picture_canvas.h"

#include <QApplication>

#include <cmath>

namespace tarvo {
namespace {

constexpr double kLegend = 22 * 7; // the legend of a 7-pixel column

// A record of 361 samples with stations and airspaces, cursor at the newest (recording).
void Record() {
    GraphPointsTime = 361;
    GraphSamples.assign(361, GraphSample{});
    for (int k = 0; k < 361; ++k) {
        GraphSample &s = GraphSamples[size_t(k)];
        s = {10.0 * k, 9.0 * k, 50.0 * k * k, 5000 - 10.0 * k, 9.8, 80000, 20 + 0.01 * k,
             std::exp(-k / 60.0), 300, k % 7 == 0 ? 0 : 2, k % 5 == 0 ? 1 : 0};
    }
    GraphIndex = 361;
    GraphCursor = 360;
    GraphOffset = 0;
    GraphLines = 0xFFF | 0x63000; // every line, grid, label and the stripes
    GraphScale = 1;
    StationVisibility = AirspaceDetection = 255;
    RunState = -1;
}

void BM_GraphRecordingRecorder(benchmark::State &state) {
    Record();
    CanvasRecorder canvas(kLegend + 360, 164, 7, 13);
    for (auto _ : state) {
        SimTime = 360; // still recording: every frame call paints
        PaintGraphPanel(canvas, 0, 0, 0, 0);
        benchmark::DoNotOptimize(canvas.lines);
    }
}
BENCHMARK(BM_GraphRecordingRecorder)->Unit(benchmark::kMicrosecond);

void BM_GraphRecordingPictureBox(benchmark::State &state) {
    static int argc = 1;
    static char name[] = "bench", *argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    Record();
    PictureBox box;
    box.SetScaleMode(ScalePixels);
    QFont f("Tahoma");
    f.setPointSizeF(8.25);
    box.SetFont(f);
    box.resize(int(box.TextWidth("\t\t\t")) + 360, int(12 * box.TextHeight("")) + 8);
    PictureCanvas canvas(box);
    for (auto _ : state) {
        SimTime = 360;
        PaintGraphPanel(canvas, 0, 0, 0, 0);
    }
}
BENCHMARK(BM_GraphRecordingPictureBox)->Unit(benchmark::kMicrosecond);

void BM_GraphCompleteFrameCall(benchmark::State &state) {
    Record();
    CanvasRecorder canvas(kLegend + 360, 164, 7, 13);
    GraphCanvas = [&canvas] { return static_cast<PanelCanvas *>(&canvas); };
    SimTime = 400;
    UpdateGraphPanel(0, 0); // the last painting, complete
    for (auto _ : state) {
        UpdateGraphPanel(0, 0);
        benchmark::DoNotOptimize(canvas.clears);
    }
    GraphCanvas = nullptr;
}
BENCHMARK(BM_GraphCompleteFrameCall)->Unit(benchmark::kNanosecond);

} // namespace
} // namespace tarvo
