// The Graph panel's view step and painter on a recorder: the cursor and view clamps, the legend
// switches, the skip once the record is complete, the time grid, and the lines that leave out
// what cannot be computed.
#include "panels/graph_painter.h"
#include "panels/graph_view.h"
#include "panels/panel_canvas.h"
#include "startup/named_colours.h"
#include "state/paths.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "state/tracks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace tarvo {
namespace {

constexpr double kChar = 6, kLine = 13;
// With kChar 6 this is 132, so sample column n of the chart is drawn at x = 132 + n. The expected
// x values below are written as kLegend plus a column.
constexpr double kLegend = 22 * kChar; // the chart's left edge L

// A recorder that keeps every stroke with its colour, width and style.
class StrokeRecorder : public CanvasRecorder {
public:
    // A dot from PSet is stored as a stroke of no length with point set, so dots and segments stay
    // in one list in drawing order and Of counts them together.
    struct Stroke {
        double x1, y1, x2, y2;
        int32_t colour;
        int width, style;
        bool point;
    };
    std::vector<Stroke> strokes;
    StrokeRecorder(double chartWidth, double height)
        : CanvasRecorder(kLegend + chartWidth, height, kChar, kLine) {}
    void Cls() override {
        CanvasRecorder::Cls();
        strokes.clear();
    }
    void Line(double x1, double y1, double x2, double y2, int32_t colour) override {
        strokes.push_back({x1, y1, x2, y2, colour, width_, style_, false});
    }
    void PSet(double x, double y, int32_t colour) override {
        strokes.push_back({x, y, x, y, colour, width_, style_, true});
    }
    void SetDrawWidth(int w) override { width_ = w; }
    void SetDrawStyle(int s) override { style_ = s; }

    std::vector<Stroke> Of(int32_t colour, int style = -1) const {
        std::vector<Stroke> out;
        for (const Stroke &s : strokes)
            if (s.colour == colour && (style < 0 || s.style == style))
                out.push_back(s);
        return out;
    }
    bool HasTextAt(double x, double y, const std::string &text) const {
        for (const Text &t : texts)
            if (t.x == x && t.y == y && t.text == text)
                return true;
        return false;
    }

private:
    int width_ = 1, style_ = 0;
};

class GraphPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // TearDown relies on this order and reads entries 0 to 4 back by index. The int32_t
        // settings pass through double unchanged, since a double holds 32-bit integers exactly.
        saved_ = {double(GraphLines), GraphScale, double(GraphPointsTime), SimTime, double(RunState)};
        // 409479 is 0x63F87, so the bits 0x100 and 0x1000 that the legend clicks below flip start
        // out set, and a click on either row switches its line off.
        GraphLines = 409479;
        GraphScale = 1;
        GraphPointsTime = 361;
        GraphSamples.assign(361, GraphSample{});
        GraphIndex = GraphCursor = GraphOffset = 0;
        GraphPaintTime = 0;
        SimTime = 0;
        RunState = 0;
        LoadedTrack.clear();
        TrackCount = TrackShown = TrackGraphOffset = TrackIndex = 0;
        // Distinct colours, so the strokes tell the lines apart.
        ColorGraphLine = 1, ColorGraphThrust = 2, ColorGraphAccel = 3, ColorGraphDrag = 4;
        ColorGraphTemp = 5, ColorGraphLink = 6, ColorGraphAirspace = 7;
        ColorGraphLinkAirspace = 8, ColorGraphAltitude = 9, ColorGraphSpeed = 10;
        ColorGraphHumidity = 11;
    }
    void TearDown() override {
        GraphLines = int32_t(saved_[0]), GraphScale = saved_[1];
        GraphPointsTime = int32_t(saved_[2]), SimTime = saved_[3], RunState = int32_t(saved_[4]);
        LoadedTrack.clear();
        TrackCount = TrackShown = 0;
    }
    // A complete record of n samples whose values are their second.
    void Complete(int32_t n) {
        for (int32_t k = 0; k < n; ++k) {
            GraphSample &s = GraphSamples[size_t(k)];
            s.Mass = 1000, s.Thrust = 2000.0 * k, s.Acceleration = k, s.Altitude = 10.0 * k;
        }
        GraphIndex = n;
        // Time 361 equals GraphPointsTime, where recording ends, so GraphRecording is false and
        // frame calls may be skipped.
        SimTime = GraphPointsTime; // past the end
    }
    std::vector<double> saved_;
};

// ---- The view step as one table.

TEST(GraphViewStep, ModesAndClampsAsOneTable) {
    struct Case {
        const char *what;
        // The fields run count, width, cursor, offset, scale, lines. The row for End reads: 361
        // samples in 300 columns, the cursor clamped to 360, and the offset 360 - 299 = 61, so
        // that the last sample sits in the last column.
        GraphViewState in;
        // The fields run amount, mode, mouse x, mouse y, chart left edge, row height and the track
        // view flag. Mode 0 moves the cursor, 1 repaints, -1 serves Home, -2 follows the mouse, -3
        // is a press, -4 a double click, and -5 scrolls cursor and window together.
        GraphInput input;
        GraphViewState out;
    };
    const double L = kLegend, h = kLine;
    // Legend rows come from y divided by the row height, so 1.5 h is row 1 with flag 2, and 8 h is
    // row 8 with flag 0x100. In the track view the bit lies eight places higher: row 4 gives 1 <<
    // 12 = 0x1000, and row 24 would need bit 32, so nothing changes. Under the mouse, x = L + 10.5
    // with offset 30 gives sample 40, and an x over the legend counts as column 0. A NaN scale
    // ends at the lower bound 0.1.
    const Case cases[] = {
        {"300 columns over 361 samples", {361, 300, 0, 0, 1, 0}, {0, 0}, {361, 300, 0, 0, 1, 0}},
        {"End", {361, 300, 0, 0, 1, 0}, {1073741823, 0}, {361, 300, 360, 61, 1, 0}},
        {"Home", {361, 300, 360, 61, 1, 0}, {0, -1}, {361, 300, 0, 0, 1, 0}},
        {"Left at the first sample", {361, 300, 0, 0, 1, 0}, {-1, 0}, {361, 300, 0, 0, 1, 0}},
        {"wheel back", {361, 300, 10, 0, 1, 0}, {60, -5}, {361, 300, 70, 60, 1, 0}},
        {"wheel back an hour", {361, 300, 10, 0, 1, 0}, {3600, -5}, {361, 300, 360, 61, 1, 0}},
        {"cursor under the mouse", {361, 300, 0, 30, 1, 0},
         {0, -2, L + 10.5, 0, L, h}, {361, 300, 40, 30, 1, 0}},
        {"mouse over the legend", {361, 300, 50, 30, 1, 0}, {0, -2, 3, 0, L, h},
         {361, 300, 30, 30, 1, 0}},
        {"empty record", {0, 300, 5, 7, 1, 0}, {0, 0}, {0, 0, 0, 0, 1, 0}},
        {"fewer samples than columns", {100, 300, 99, 50, 1, 0}, {0, 0}, {100, 100, 99, 0, 1, 0}},
        {"scale above 1000", {10, 300, 0, 0, 5000, 0}, {0, 1}, {10, 10, 0, 0, 1000, 0}},
        {"scale below 0.1", {10, 300, 0, 0, 0.05, 0}, {0, 1}, {10, 10, 0, 0, 0.1, 0}},
        {"scale 0.1 stays", {10, 300, 0, 0, 0.1, 0}, {0, 1}, {10, 10, 0, 0, 0.1, 0}},
        {"scale NaN", {10, 300, 0, 0, NAN, 0}, {0, 1}, {10, 10, 0, 0, 0.1, 0}},
        {"legend row 1: data grid", {10, 300, 0, 0, 1, 0}, {0, -3, 5, 1.5 * h, L, h},
         {10, 10, 0, 0, 1, 2}},
        {"legend row 8: acceleration", {10, 300, 0, 0, 1, 0}, {0, -3, 5, 8 * h, L, h},
         {10, 10, 0, 0, 1, 0x100}},
        {"track legend row 4: altitude", {10, 300, 0, 0, 1, 0},
         {0, -3, 5, 4.2 * h, L, h, true}, {10, 10, 0, 0, 1, 0x1000}},
        {"track row beyond the word", {10, 300, 0, 0, 1, 0}, {0, -3, 5, 24 * h, L, h, true},
         {10, 10, 0, 0, 1, 0}},
        {"press in the chart", {10, 300, 0, 0, 5, 0}, {0, -3, L, 0, L, h}, {10, 10, 0, 0, 5, 0}},
        {"double click in the chart", {10, 300, 0, 0, 5, 0}, {0, -4, L + 1, 0, L, h},
         {10, 10, 0, 0, 1, 0}},
        {"repaint moves nothing", {361, 300, 200, 100, 1, 0}, {55, 1}, {361, 300, 200, 61, 1, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        GraphViewState v = c.in;
        StepGraphView(v, c.input);
        EXPECT_EQ(v.count, c.out.count);
        EXPECT_EQ(v.width, c.out.width);
        EXPECT_EQ(v.cursor, c.out.cursor);
        EXPECT_EQ(v.offset, c.out.offset);
        EXPECT_DOUBLE_EQ(v.scale, c.out.scale);
        EXPECT_EQ(v.lines, c.out.lines);
    }
}

TEST(GraphViewStep, DoubleClickOnTheLegendLeavesTheSwitchAsItWas) {
    // The press and the double click each toggle once.
    GraphViewState v{10, 300, 0, 0, 1, 409479};
    const GraphInput press{0, -3, 5, 8 * kLine, kLegend, kLine};
    GraphInput dbl = press;
    dbl.mode = -4;
    StepGraphView(v, press);
    // y is 8 rows down, which is bit 0x100. It starts set in 409479, so the press clears it and
    // leaves 409223.
    EXPECT_EQ(v.lines, 409479 ^ 0x100);
    StepGraphView(v, dbl);
    EXPECT_EQ(v.lines, 409479);
}

TEST(GraphKeys, TheRecordingGateAndTheModifiedSteps) {
    struct Case {
        int key, shift;
        bool recording, moves;
        int32_t amount, mode;
    };
    // The keys are Windows virtual key codes: 37 and 39 are the left and right arrows, 33 and 34
    // Page Up and Page Down, 36 Home, 35 End. Unmodified, an arrow moves by 1 and a page key by
    // 60; a modifier raises these to 60 and 3600. Codes 1 and 2 scroll back and forward with mode
    // -5. Up (38) and C (67) are refused even when nothing is recording.
    const Case cases[] = {
        {37, 0, false, true, -1, 0},     {37, 1, false, true, -60, 0},
        {39, 2, false, true, 60, 0},     {34, 1, false, true, 3600, 0},
        {33, 0, false, true, -60, 0},    {36, 0, false, true, 0, -1},
        {35, 0, false, true, 1073741823, 0}, {1, 0, false, true, -60, -5},
        {2, 4, false, true, 3600, -5},   {37, 0, true, false, 0, 0},
        {1, 0, true, false, 0, 0},       {35, 0, true, false, 0, 0},
        {38, 0, false, false, 0, 0},     {67, 2, false, false, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " " << c.shift << " " << c.recording);
        GraphMove m;
        EXPECT_EQ(GraphKeyMove(c.key, c.shift, c.recording, m), c.moves);
        if (c.moves) {
            EXPECT_EQ(m.amount, c.amount);
            EXPECT_EQ(m.mode, c.mode);
        }
    }
}

TEST_F(GraphPanelTest, RecordingMeansRunningBelowTheRecordsEnd) {
    RunState = -1, SimTime = 100;
    EXPECT_TRUE(GraphRecording());
    RunState = 0; // paused
    EXPECT_FALSE(GraphRecording());
    // The end is exclusive: at SimTime 361, equal to GraphPointsTime, the record counts as
    // complete even though the simulation still runs.
    RunState = -1, SimTime = 361;
    EXPECT_FALSE(GraphRecording());
}

TEST_F(GraphPanelTest, RowTipsOfBothViews) {
    EXPECT_EQ(GraphRowTip(4, false), "Total mass");
    EXPECT_EQ(GraphRowTip(4, true), "Altitude relative to the main level");
    EXPECT_EQ(GraphRowTip(12, false), "");
    EXPECT_EQ(GraphRowTip(-1, true), "");
}

// ---- Painting.

TEST_F(GraphPanelTest, CompleteRecordShowsTheFirst300SamplesAndEndShowsTheLast) {
    Complete(361);
    StrokeRecorder c(300, 200);
    PaintGraphPanel(c, 0, 0, 0, 0);
    EXPECT_EQ(GraphCursor, 0);
    EXPECT_EQ(GraphOffset, 0);
    // The acceleration line: a dot at column 0 and a segment into each further column.
    auto accel = c.Of(ColorGraphAccel);
    ASSERT_EQ(accel.size(), 300u);
    EXPECT_TRUE(accel[0].point);
    EXPECT_EQ(accel[0].width, 2);
    EXPECT_EQ(accel.back().x2, kLegend + 299);
    // The chart's bottom line is y 198 at height 200, and at scale 1 an acceleration unit is half
    // a pixel high: sample 299 ends at 198 - 149.5 = 48.5.
    EXPECT_DOUBLE_EQ(accel.back().y2, 198 - 299.0 / 2);
    // The cursor line at the chart's left edge.
    auto cursor = c.Of(kGraphCursorColour);
    ASSERT_EQ(cursor.size(), 1u);
    EXPECT_EQ(cursor[0].x1, kLegend);
    EXPECT_EQ(cursor[0].width, 1);

    // The amount is far beyond the last index 360, so the result rests on the clamp. The cursor
    // then lands in column 360 - 61 = 299.
    PaintGraphPanel(c, 1073741823, 0, 0, 0);
    EXPECT_EQ(GraphCursor, 360);
    EXPECT_EQ(GraphOffset, 61);
    cursor = c.Of(kGraphCursorColour);
    ASSERT_EQ(cursor.size(), 1u);
    EXPECT_EQ(cursor[0].x1, kLegend + 299);
}

TEST_F(GraphPanelTest, DottedTimeLinesFollowTheOffset) {
    Complete(361);
    struct Case {
        int32_t offset;
        double firstColumn;
        bool leftLabel; // the label of the offset at the chart's left edge
        const char *leftText;
    };
    // The lines stand at full minutes. With offset 30, second 60 is column 30. With offset 120,
    // second 120 falls on the left edge, which gets a label but no dotted line, so the first line
    // is second 180 in column 60.
    const Case cases[] = {{30, 30, false, ""}, {120, 60, true, "2:00"}, {0, 60, true, "0:00"}};
    for (const Case &k : cases) {
        SCOPED_TRACE(k.offset);
        StrokeRecorder c(200, 200);
        GraphOffset = k.offset;
        // The cursor sits in the window's first column; a cursor outside the window would shift
        // the offset under test.
        GraphCursor = k.offset;
        PaintGraphPanel(c, 0, 1, 0, 0);
        ASSERT_EQ(GraphOffset, k.offset);
        const auto dotted = c.Of(ColorGraphLine, 2);
        ASSERT_FALSE(dotted.empty());
        EXPECT_EQ(dotted[0].x1, kLegend + k.firstColumn);
        EXPECT_EQ(dotted[0].y1, 198); // from the bottom line up to 0
        EXPECT_EQ(dotted[0].y2, 0);
        for (size_t i = 1; i < dotted.size(); ++i)
            EXPECT_EQ(dotted[i].x1 - dotted[i - 1].x1, 60);
        EXPECT_EQ(c.HasTextAt(kLegend + 2, 2, k.leftText), k.leftLabel);
    }
}

TEST_F(GraphPanelTest, LineSwitchesAndTheLegendRows) {
    Complete(361);
    GraphCursor = 5;
    // With detection on, the Links row prints the airspace count 2 after the station count 3; with
    // 0 it ends after the 3. SetUp does not set this switch, so the test sets it before each
    // reading.
    AirspaceDetection = 255;
    GraphSamples[5].Stations = 3;
    GraphSamples[5].Airspaces = 2;
    StrokeRecorder c(300, 200);
    PaintGraphPanel(c, 0, 1, 0, 0);
    const auto seen = c.LinesSeen();
    ASSERT_EQ(seen.size(), 12u);
    EXPECT_EQ(seen[0].substr(0, 13), "  Time   0:05");
    EXPECT_EQ(seen[11], "\xE2\x80\xA2 Links  3  -  2");
    AirspaceDetection = 0;
    PaintGraphPanel(c, 0, 1, 0, 0);
    EXPECT_EQ(c.LinesSeen()[11], "\xE2\x80\xA2 Links  3");
    // A click on legend row 8 switches the acceleration line off.
    PaintGraphPanel(c, 0, -3, 5, 8 * kLine + 1);
    // y = 8 * 13 + 1 = 105 lies in row 8. The same call toggles the bit and repaints, so the
    // strokes read next already lack the line.
    EXPECT_EQ(GraphLines & 0x100, 0);
    EXPECT_TRUE(c.Of(ColorGraphAccel).empty());
    EXPECT_FALSE(c.Of(ColorGraphThrust).empty());
}

TEST_F(GraphPanelTest, ScaleIsClampedAtThePainting) {
    Complete(10);
    StrokeRecorder c(100, 100);
    // The clamp is written back to GraphScale, not just applied to the drawing. The inputs 0.1 and
    // 10 lie within the range and must come out as they went in.
    for (auto [in, out] : {std::pair{5000.0, 1000.0}, {0.05, 0.1}, {0.1, 0.1}, {10.0, 10.0}}) {
        GraphScale = in;
        PaintGraphPanel(c, 0, 1, 0, 0);
        EXPECT_DOUBLE_EQ(GraphScale, out) << in;
    }
    // Scale up from 1, as the menu and the Up key do: 10, 100, 1000, then 1000.
    GraphScale = 1;
    std::vector<double> seen;
    for (int i = 0; i < 4; ++i) {
        GraphScale *= 10;
        PaintGraphPanel(c, 0, 1, 0, 0);
        seen.push_back(GraphScale);
    }
    EXPECT_EQ(seen, (std::vector<double>{10, 100, 1000, 1000}));
}

TEST_F(GraphPanelTest, CompleteRecordSkipsTheFrameCallsButNotTheKeys) {
    Complete(361);
    StrokeRecorder c(300, 200);
    PaintGraphPanel(c, 0, 0, 0, 0); // paints once more, complete
    const int32_t clears = c.clears;
    PaintGraphPanel(c, 0, 0, 0, 0);
    PaintGraphPanel(c, 0, 0, 0, 0);
    EXPECT_EQ(c.clears, clears);
    PaintGraphPanel(c, 1, 0, 0, 0); // Right
    EXPECT_EQ(c.clears, clears + 1);
    EXPECT_EQ(GraphCursor, 1);
    PaintGraphPanel(c, 60, -5, 0, 0); // wheel
    EXPECT_EQ(GraphCursor, 61);
    // A reset brings SimTime back: the frame calls paint again.
    SimTime = 0;
    PaintGraphPanel(c, 0, 0, 0, 0);
    // Three paintings since the count was taken: Right, the wheel and the frame call after the
    // reset.
    EXPECT_EQ(c.clears, clears + 3);
}

TEST_F(GraphPanelTest, ZeroMassSamplesAreLeftOutOfTheThrustLine) {
    // A 2 s step: the odd samples keep the zeros of the reset.
    for (int32_t k = 0; k <= 20; k += 2)
        GraphSamples[size_t(k)].Mass = 100, GraphSamples[size_t(k)].Thrust = 1000;
    GraphIndex = 21;
    SimTime = 20;
    StrokeRecorder c(300, 200);
    PaintGraphPanel(c, 0, 0, 0, 0);
    const auto thrust = c.Of(ColorGraphThrust);
    ASSERT_EQ(thrust.size(), 11u); // the dot at column 0 and one segment per even column
    EXPECT_TRUE(thrust[0].point);
    for (size_t i = 1; i < thrust.size(); ++i) {
        // Each segment joins two even columns across the odd one between them, as a sample without
        // mass has no thrust per mass to plot.
        EXPECT_EQ(thrust[i].x2 - thrust[i].x1, 2);
        EXPECT_DOUBLE_EQ(thrust[i].y2, 198 - 1000.0 / 100 / 2);
    }
    // The acceleration line goes through every column, down to the bottom line at the odd ones.
    EXPECT_EQ(c.Of(ColorGraphAccel).size(), 21u);
}

TEST_F(GraphPanelTest, EmptyRecordDrawsTheBorderTheDotsAndTheCursor) {
    StrokeRecorder c(300, 200);
    PaintGraphPanel(c, 0, 0, 0, 0);
    EXPECT_EQ(c.Of(ColorGraphLine).size(), 1u); // the left border, no grid
    // Sample 0 exists with zeros before anything is recorded, so the acceleration line gets its
    // dot; the thrust line does not, as its value would be 0 / 0.
    EXPECT_EQ(c.Of(ColorGraphAccel).size(), 1u);
    EXPECT_TRUE(c.Of(ColorGraphThrust).empty()); // zero mass
    ASSERT_EQ(c.Of(kGraphCursorColour).size(), 1u);
    EXPECT_EQ(c.Of(kGraphCursorColour)[0].x1, kLegend);
    EXPECT_EQ(c.LinesSeen()[0].substr(0, 13), "  Time   0:00");
}

TEST_F(GraphPanelTest, TrackViewBeforeTheStart) {
    LoadedTrack.resize(120);
    for (size_t i = 0; i < LoadedTrack.size(); ++i) {
        LoadedTrack[i].Time = 7.5e8 + 60.0 * double(i);
        LoadedTrack[i].Altitude = 100.0 * double(i);
        LoadedTrack[i].Temperature = 280;
    }
    TrackCount = 120;
    // The track view needs loaded points, this switch and a SimTime of 0; data alone is not
    // enough.
    BalloonTrajectory = 0;
    EXPECT_TRUE(GraphTrackData());
    EXPECT_FALSE(GraphTrackView());
    BalloonTrajectory = 255;
    ASSERT_TRUE(GraphTrackView());
    StrokeRecorder c(100, 200);
    PaintGraphPanel(c, 1073741823, 0, 0, 0);
    EXPECT_EQ(TrackShown, 119);
    // End puts the cursor on point 119, and with 100 columns the window starts at 119 - 99 = 20.
    EXPECT_EQ(TrackGraphOffset, 20);
    EXPECT_EQ(GraphCursor, 0); // the flight view is left alone
    EXPECT_EQ(c.Of(ColorGraphAltitude).size(), 100u);
    // Altitude is divided by 200 where acceleration is divided by 2: 198 - 59.5 = 138.5.
    EXPECT_EQ(c.Of(ColorGraphAltitude).back().y2, 198 - 11900.0 / 200);
    EXPECT_TRUE(c.Of(ColorGraphThrust).empty());
    // Legend row 4 switches the altitude line.
    PaintGraphPanel(c, 0, -3, 5, 4 * kLine);
    EXPECT_EQ(GraphLines & 0x1000, 0);
    EXPECT_TRUE(c.Of(ColorGraphAltitude).empty());
    // Every call paints in the track view.
    const int32_t clears = c.clears;
    PaintGraphPanel(c, 0, 0, 0, 0);
    EXPECT_EQ(c.clears, clears + 1);
    // A start leaves the track view.
    SimTime = 1;
    EXPECT_FALSE(GraphTrackView());
    // TearDown does not restore this switch, so the test clears it itself.
    BalloonTrajectory = 0;
}

} // namespace
} // namespace tarvo
