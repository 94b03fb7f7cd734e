// One link poll of the input graph: 100 received lines of eight values appended to a data set of
// 100 000 rows, then the redraw DrawInputGraph(0, 0) on a 360-pixel plot. Goals: under 2 ms for
// the line plot (its cost follows the width) and for the histogram of eight channels, which
// recounts every row. Into the recorder and into the toolkit's picture box offscreen; the goals
// hold for the picture box.
#include <benchmark/benchmark.h>

#include "panels/input_graph.h"
#include "panels/input_graph_drawing.h"
#include "panels/panel_canvas.h"
#include "platform/toolkit/picture_box.h"
#include "state/settings.h"
#include "ui/panels/picture_canvas.h"

#include <QApplication>

#include <memory>
#include <string>
#include <vector>

namespace tarvo {
namespace {

constexpr int kRows = 100000, kPollLines = 100;
constexpr double kLabelWidth = 22 * 7;

std::string Line(int r) {
    std::string s;
    for (int n = 1; n <= 8; ++n)
        s += (n > 1 ? "," : "") + std::to_string(30 * n - 20 + (r * 7 + n * 3) % 21);
    return s;
}

// A data set of kRows rows; the same lines every time.
void Fill(bool histogram) {
    static double clock = 0;
    InputGraphClock = [] { return clock += 0.01; };
    InputGraphLines = 15;
    InputGraphSteps = 20;
    InputGraphHistogram = histogram;
    ResetInputGraph(false);
    for (int r = 0; r < kRows; ++r)
        AddInputGraphData(Line(r));
}

void Poll(benchmark::State &state, PanelCanvas &canvas) {
    Fill(state.range(0) != 0);
    InputGraphCanvas = [&canvas] { return &canvas; };
    std::vector<std::string> lines;
    for (int r = 0; r < kPollLines; ++r)
        lines.push_back(Line(r));
    for (auto _ : state) {
        for (const std::string &l : lines)
            AddInputGraphData(l);
        DrawInputGraph(0, 0);
        state.PauseTiming();
        InputGraph.RowCount = kRows; // the next poll appends to 100 000 rows again
        state.ResumeTiming();
    }
    InputGraphCanvas = nullptr;
}

void BM_InputGraphPollRecorder(benchmark::State &state) {
    CanvasRecorder canvas(kLabelWidth + 361, 164, 7, 13);
    Poll(state, canvas);
}
BENCHMARK(BM_InputGraphPollRecorder)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_InputGraphPollPictureBox(benchmark::State &state) {
    static int argc = 1;
    static char name[] = "bench", *argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    PictureBox box;
    box.SetScaleMode(ScalePixels);
    QFont f("Tahoma");
    f.setPointSizeF(8.25);
    box.SetFont(f);
    PictureCanvas canvas(box);
    // The plot 360 pixels wide beside the label column of this font.
    box.resize(600, 164);
    box.SetCurrentX(0);
    box.Tab(2);
    box.resize(static_cast<int>(box.CurrentX() * 22 + 361), 164);
    Poll(state, canvas);
}
BENCHMARK(BM_InputGraphPollPictureBox)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tarvo
