// The burn graph and the summary panel on the recorder: the axis scale and its labels, the
// cursor rules of the redraw modes, the depth handed to the section views, the panel's three
// displays, and pictures too small or too empty to draw on.
#include "burn_test_support.h"
#include "../common/restore.h"

#include "common/number_format.h"
#include "motors/burn_drawing.h"
#include "motors/burn_graph.h"
#include "motors/burn_pictures.h"
#include "motors/burn_summary.h"
#include "startup/named_colours.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace tarvo::test {
namespace {

// The recorder's font: 6 pixels a character, 12 a line; " 0.00MM" is 42 wide, so a picture
// 346 wide has a plot 300 wide, and one 138 high a plot 120 high with its baseline at 126.
constexpr double LabelStrip = 7 * 6 + 4, TextRows = 12 + 6;

// Feeds hand-made samples, sweeps and results to the drawing code and reads back what the recorder
// caught, so expected pixels can be worked out from round numbers without simulating a burn.
class BurnGraphTest : public BurnTest {
protected:
    void SetUp() override {
        BurnTest::SetUp();
        BurnGraphMode = 2;
        BurnPreview = 0.3;
        AtmospherePressures = 0;
    }
    void TearDown() override {
        BurnGraphMode = 2;
        BurnTest::TearDown();
    }
    // A member is built before SetUp and destroyed after TearDown, so it spans every change the
    // tests make to these three globals.
    Restore keep_{AtmospherePressures, BurnPreview, BurnGraphMode};
    // A run of count samples over seconds, thrust rising to maxThrust (never 0), regression to
    // the web.
    static void Run(int32_t count, double seconds, double maxThrust) {
        // Count must be at least 2, because the time step and the fraction f both divide by count
        // - 1. With 1001 samples over 2 s the step is 0.002 s.
        BurnSamples.assign(static_cast<size_t>(count), BurnSample());
        BurnSampleCount = BurnSampleCapacity = count;
        BurnTimeStep = seconds / (count - 1);
        BurnMotor.WebThickness = 0.01;
        BurnMotor.ExternalPressure = 101325;
        // Stands for a motor with no burst limit.
        BurnMotor.BurstPressure = 1e308;
        for (int32_t i = 0; i < count; ++i) {
            BurnSample &s = BurnSamples[static_cast<size_t>(i)];
            const double f = static_cast<double>(i) / (count - 1);
            // Counting from i + 1 keeps the first sample above zero: 1234 N over 1001 samples
            // starts at about 1.23 N and ends at exactly 1234.
            s.Thrust = maxThrust * (i + 1) / count;
            s.Pressure = 101325 + 2e6 * f;
            s.Regression = 0.01 * f;
            s.BurnRate = 0.002 + 0.001 * f;
            s.ExpansionRatio = 8;
        }
        // No burn is simulated, so the results are filled in by hand and have to agree with the
        // samples above.
        BurnResults.ThrustTime = BurnResults.BurnTime = seconds;
        BurnResults.MaxThrust = maxThrust;
        BurnResults.MaxThrustTime = seconds;
        BurnResults.MaxPressure = 101325 + 2e6;
        BurnResults.MaxBurnRate = 0.003;
        BurnResults.MaxExpansionRatio = 8;
    }
    // Three sweep rows after row 0, at 1, 2 and 3 mm.
    static void Sweeps() {
        // The loop writes rows 1 to 3 by index, so both sweeps must already have at least four
        // entries at this point.
        ClearSweeps(true);
        for (auto *t : {&ThroatSweep, &ExitSweep}) {
            for (int i = 1; i <= 3; ++i)
                (*t)[static_cast<size_t>(i)] = {i * 0.001, 100.0 * i, 2e6, 150.0 + i, 50.0 * i};
        }
        ThroatSweepCount = ExitSweepCount = 4;
        // These maxima are those of row 3, the largest of the three; the pressure is the same in
        // every row.
        SweepMaxDiameter = 0.003;
        SweepMaxThrust = 300;
        SweepMaxPressure = 2e6;
        SweepMaxIsp = 153;
        SweepMaxImpulse = 150;
        HasSweeps = true;
    }
    static std::vector<BurnRecorder::TextRec> TextsAt(const BurnRecorder &r, double y) {
        std::vector<BurnRecorder::TextRec> out;
        for (const auto &t : r.texts)
            if (t.y == y)
                out.push_back(t);
        return out;
    }
    // Returns the first match, or null when the text was not drawn. The pointer leads into the
    // recorder's own list, so use it before drawing there again.
    static const BurnRecorder::TextRec *Text(const BurnRecorder &r, const std::string &text) {
        for (const auto &t : r.texts)
            if (t.text == text)
                return &t;
        return nullptr;
    }
};

TEST_F(BurnGraphTest, AxisScaleFollowsTheOneTwoFiveSteps) {
    // k is pixels per unit, cut down so that a minor step is a whole number of pixels. For 300 px
    // and 2.1 s there are 142.9 px per second; a step of 0.2 s would take 28.6 px and gets 28, so
    // k is 28 / 0.2 = 140 and a major step, five minor ones, is 140 px.
    struct Case {
        double length, range, k;
        int32_t minor, major;
    } cases[] = {
        {300, 2.1, 140, 28, 140},      // 2 s of thrust
        {120, 1295.7, 0.09, 9, 45},    // 1234 N
        {100, 7.35, 12, 6, 30},        // r >= 5: steps of 0.5 and 2.5
    };
    for (const Case &c : cases) {
        const BurnAxis a = BurnAxisScale(c.length, c.range);
        ASSERT_TRUE(a.ok) << c.range;
        EXPECT_NEAR(a.k, c.k, 1e-9) << c.range;
        EXPECT_EQ(a.minorPixels, c.minor) << c.range;
        EXPECT_EQ(a.majorPixels, c.major) << c.range;
    }
    // A range of zero or NaN gives no scale at all, and callers must look at ok before using the
    // other values.
    EXPECT_FALSE(BurnAxisScale(300, 0).ok);
    EXPECT_FALSE(BurnAxisScale(300, std::nan("")).ok);
    EXPECT_FALSE(BurnAxisScale(5, 1e6).ok); // a minor step below one pixel
}

TEST_F(BurnGraphTest, GridAndLabelsOfTwoSecondsAndTwelveHundredNewtons) {
    Run(1001, 2, 1234);
    BurnRecorder pic(300 + LabelStrip, 120 + TextRows);
    const BurnGraphDrawn d = DrawBurnGraph(pic, -2, 0, true);
    ASSERT_TRUE(d.drawn);
    const double Y0 = 126;
    // Minor vertical lines every 28 px from X0 = 4, in the minor grid colour on white.
    std::vector<double> minorX, minorY;
    for (const auto &l : pic.lines) {
        // Colours on the white background are the given colour XORed with white; this keeps the
        // minor grid lines only.
        if (l.colour != (0xFFFFFF ^ 0x404040))
            continue;
        if (l.x1 == l.x2)
            minorX.push_back(l.x1 - 4);
        else if (l.y1 == l.y2)
            minorY.push_back(Y0 - l.y1);
    }
    ASSERT_GE(minorX.size(), 3u);
    // Only the spacing is compared, so it does not matter which minor line is drawn first or that
    // major lines are missing from the list.
    EXPECT_EQ(minorX[1] - minorX[0], 28);
    ASSERT_GE(minorY.size(), 3u);
    EXPECT_EQ(minorY[1] - minorY[0], 9);
    // A label that was not drawn gives -1, which fails the comparison instead of following a null
    // pointer.
    const auto x = [&](const char *text) { return Text(pic, text) ? Text(pic, text)->x - 4 : -1; };
    EXPECT_EQ(x("0s"), 0);
    EXPECT_EQ(x("1s"), 140);
    EXPECT_EQ(x("2s"), 280);
    // Adds half the 12-pixel line height to get the label's middle, measured up from the baseline.
    // At 0.09 px per newton, 500 N lies 45 px up and 1000 N lies 90 px up.
    const auto y = [&](const char *text) { return Text(pic, text) ? Y0 - Text(pic, text)->y - 6 : -1; };
    EXPECT_EQ(y("500 N"), 45);
    EXPECT_EQ(y("1k N"), 90);
    // The curve at width 2, one point per pixel column: never more segments than columns.
    int32_t curve = 0;
    for (const auto &l : pic.lines)
        curve += l.colour == ColorBurnThrust && l.width == 2;
    // The 2 s of thrust cover 280 columns, so the 1001 samples must shrink to fewer than 300
    // segments; the lower limit shows that the curve still runs across the plot.
    EXPECT_GT(curve, 200);
    EXPECT_LT(curve, 300);
}

TEST_F(BurnGraphTest, AYRangeOfZeroIsOneUnit) {
    Run(101, 2, 0);
    BurnRecorder pic(300 + LabelStrip, 120 + TextRows);
    // The 120 px over 1.05 N are 114 px per newton, so a step of 0.1 N takes 11 whole pixels.
    ASSERT_TRUE(DrawBurnGraph(pic, -2, 0, true).drawn);
    // R = 1.05 N: minor 0.1 N, k = 110 px/N, the first label at 55 px reads 0.5 N.
    EXPECT_NE(Text(pic, NumberTextPrefixed(0.5) + " N"), nullptr);
}

TEST_F(BurnGraphTest, EmptyTimeAxisOrNarrowPlotLeavesTheGraphBlankButDrawsThePanel) {
    struct Case {
        const char *what;
        double seconds, width;
    } cases[] = {{"no thrust time", 0, 346}, {"plot 14 px wide", 2, 14 + LabelStrip}};
    for (const Case &c : cases) {
        // The samples need a real time step, so they are made over 1 s even in the case without
        // thrust time; only the result's ThrustTime is then set to 0.
        Run(101, c.seconds > 0 ? c.seconds : 1, 1000);
        BurnResults.ThrustTime = c.seconds;
        BurnRecorder pic(c.width, 138), h(85, 85), v(60, 85), panel(155, 58);
        h.Line(0, 0, 1, 1, 0); // the last picture stays
        DrawBurnPictures({&pic, &h, &v, &panel}, -2, 0, true);
        EXPECT_TRUE(pic.Blank()) << c.what;
        EXPECT_EQ(h.lines.size(), 1u) << c.what;
        // A line drawn beforehand is still there and no clear was recorded, so this picture was
        // left alone, not wiped and redrawn.
        EXPECT_EQ(h.clears, 0) << c.what;
        EXPECT_FALSE(panel.texts.empty()) << c.what;
    }
}

TEST_F(BurnGraphTest, CursorRulesOfTheRedrawModes) {
    // In mode -4 a relative pos is a step from the present cursor and any other is a place on the
    // graph, where -1 means the last sample and -2 hides the cursor. Results are held within the
    // rows: 3 - 100 becomes 0, and on a sweep the lowest is 1 because row 0 holds no point.
    struct Case {
        const char *what;
        bool sweep;
        int32_t start, mode, pos;
        bool relative;
        int32_t cursor; // -9: the last sample
    } cases[] = {
        {"relative 0, no cursor", false, -1, -4, 0, true, 0},
        {"relative 0 on a sweep", true, -1, -4, 0, true, 1},
        {"Right with no cursor", false, -1, -4, 1, true, 0},
        {"pos -2 hides", false, 5, -4, -2, false, -1},
        {"mode -3 hides", false, 5, -3, 0, false, -1},
        {"left of the first row", true, -1, -4, 0, false, 1},
        {"right of the last sample", false, -1, -4, 100000, false, -9},
        {"End", false, -1, -4, -1, false, -9},
        {"a long step back", false, 3, -4, -100, true, 0},
    };
    for (const Case &c : cases) {
        Run(1001, 2, 1234);
        // Drops any sweeps of the previous case, so that only the cases marked as sweeps have
        // them.
        ClearSweeps(false);
        if (c.sweep)
            Sweeps();
        BurnCursor = c.start;
        BurnRecorder pic(346, 138);
        ASSERT_TRUE(DrawBurnGraph(pic, c.mode, c.pos, c.relative).drawn) << c.what;
        // Run makes 1001 samples, so the last index is 1000.
        EXPECT_EQ(BurnCursor, c.cursor == -9 ? 1000 : c.cursor) << c.what;
        // A shown cursor has its line and readout.
        EXPECT_EQ(pic.labels.size(), BurnCursor >= 0 ? 1u : 0u) << c.what;
    }
}

TEST_F(BurnGraphTest, ReadoutSitsAtTheBottomRightOfTheCursorLine) {
    Run(1001, 2, 1234);
    // Sample 500 at 0.002 s a step is 1 s, which lies 140 px right of the plot's edge at 4; the
    // label starts 2 px further on. Mode -2 draws the cursor where it already is.
    BurnCursor = 500;
    BurnRecorder pic(346, 138);
    DrawBurnGraph(pic, -2, 0, true);
    ASSERT_EQ(pic.labels.size(), 1u);
    const auto &l = pic.labels[0];
    EXPECT_EQ(l.text, " 1.000000s ");
    EXPECT_NEAR(l.x, 4 + 1 * 140 + 2, 1e-9);
    EXPECT_EQ(l.y, 138);
    EXPECT_EQ(l.align, -1);
    EXPECT_EQ(l.frame, 0x4040C0);
    EXPECT_EQ(l.fill, 0xE0E0FF);
}

TEST_F(BurnGraphTest, PreviewDepthFollowsThePreviewOptionAndTheCursor) {
    Run(1001, 2, 1234);
    BurnRecorder pic(346, 138);
    BurnPreview = 0;
    EXPECT_EQ(DrawBurnGraph(pic, -2, 0, true).PreviewDepth, 0);
    BurnPreview = 0.3;
    // Without a cursor the depth is the preview fraction of the web: 0.3 × 0.01 = 0.003.
    EXPECT_DOUBLE_EQ(DrawBurnGraph(pic, -2, 0, true).PreviewDepth, 0.3 * 0.01);
    BurnCursor = 250;
    // A cursor overrides the preview fraction. The depth is then the regression of its sample,
    // 0.01 × 250 / 1000 = 0.0025.
    EXPECT_DOUBLE_EQ(DrawBurnGraph(pic, -2, 0, true).PreviewDepth, 0.0025);
}

TEST_F(BurnGraphTest, UnlimitedBurstDrawsNoBurstLineAndOpensNoBand) {
    Run(1001, 2, 1234);
    BurnGraph = 1;
    BurnRecorder pic(346, 138);
    DrawBurnGraph(pic, -2, 0, true);
    for (const auto &l : pic.lines)
        EXPECT_NE(l.colour, 0xFFFFFF ^ 0xC0C020);
    EXPECT_TRUE(pic.boxes.empty());
    // A burst limit below the run's pressure: one over-burst band, the burst line dotted.
    BurnMotor.BurstPressure = 1e6;
    DrawBurnGraph(pic, -2, 0, true);
    ASSERT_EQ(pic.boxes.size(), 1u);
    EXPECT_EQ(pic.boxes[0].fill, 0xFFFFFF ^ 0x0C1C2C);
    const bool dotted = std::any_of(pic.lines.begin(), pic.lines.end(), [](const auto &l) {
        return l.colour == (0xFFFFFF ^ 0xC0C020) && l.dotted;
    });
    EXPECT_TRUE(dotted);
}

TEST_F(BurnGraphTest, NonFiniteValuesAreLeftOut) {
    Run(1001, 2, 1234);
    BurnResults.AverageThrust = std::numeric_limits<double>::infinity();
    // One bad result and one bad sample: the graph still has to be drawn, with neither value
    // reaching a line's coordinates.
    BurnSamples[10].Thrust = std::nan("");
    BurnRecorder pic(346, 138);
    ASSERT_TRUE(DrawBurnGraph(pic, -2, 0, true).drawn);
    for (const auto &l : pic.lines) {
        EXPECT_TRUE(std::isfinite(l.x1) && std::isfinite(l.y1) && std::isfinite(l.x2) &&
                    std::isfinite(l.y2));
        // A line may leave the picture, but by no more than one picture height above or below.
        EXPECT_GE(l.y1, -138);
        EXPECT_LE(l.y1, 2 * 138);
    }
}

TEST_F(BurnGraphTest, SummaryTotalsAndTheirClassLetter) {
    BurnRecorder panel(155, 58);
    struct Case {
        double impulse;
        const char *line;
    } cases[] = {{79.5, "F  79.500N·s"}, {0, "0.000N·s"}};
    for (const Case &c : cases) {
        Run(101, 2, 100);
        BurnResults.TotalImpulse = c.impulse;
        BurnCursor = 101; // at BurnSampleCount: the totals
        DrawBurnSummary(panel);
        // A cursor at the sample count is past the last sample, so drawing the summary also resets
        // the shared cursor to none.
        EXPECT_EQ(BurnCursor, -1);
        // Four labels, each followed by its value, which puts the values at the odd places. An
        // impulse of 0 has no class letter in front of it.
        ASSERT_EQ(panel.texts.size(), 8u);
        EXPECT_EQ(panel.texts[0].text, "Class");
        EXPECT_EQ(panel.texts[1].text, c.line);
        // 155 / 6 = 25.8 -> 26 columns; the value at column 14 (55 %).
        EXPECT_EQ(panel.texts[1].x, (14 - 1) * 6);
        EXPECT_EQ(panel.texts[6].text, "Max pressure");
    }
}

TEST_F(BurnGraphTest, SummarySampleCarriesTheBulletOfThePlottedLine) {
    Run(101, 2, 100);
    BurnGraph = 2;
    BurnCursor = 0;
    BurnRecorder panel(155, 58);
    // An unusual colour, so that the checks below can tell texts drawn in the panel's own colour
    // from the bullet.
    panel.SetForeColor(0x123456);
    DrawBurnSummary(panel);
    std::vector<std::string> labels;
    int32_t bullets = 0;
    for (const auto &t : panel.texts) {
        if (t.text == "•") {
            ++bullets;
            EXPECT_EQ(t.colour, ColorBurnRate);
            // The third line, counting from 0, which is where the burn rate stands.
            EXPECT_EQ(t.y, 2 * 12);
            continue;
        }
        EXPECT_EQ(t.colour, 0x123456) << t.text;
        // Labels start at the left edge and values in column 12, at 66 px, so any limit between
        // the two separates them.
        if (t.x < 20)
            labels.push_back(t.text);
        else
            EXPECT_EQ(t.x, (12 - 1) * 6) << t.text; // 26 × 0.45 = 11.7 -> column 12
    }
    EXPECT_EQ(bullets, 1);
    EXPECT_EQ(labels, (std::vector<std::string>{"Thrust", "Pressure", "Burn rate", "Exp ratio"}));
    const std::vector<std::string> seen = panel.LinesSeen();
    ASSERT_EQ(seen.size(), 4u);
    // The first sample burns at 0.002 m/s, shown as 2.000 mm/s.
    EXPECT_TRUE(seen[2].ends_with("2.000mm/s")) << seen[2];
    EXPECT_TRUE(seen[3].ends_with("8.000:1")) << seen[3];
}

TEST_F(BurnGraphTest, FailureClearsThePicturesAndShowsTheMessageWithTheIcon) {
    BurnRecorder pic(346, 138), h(85, 85), v(60, 85), panel(155, 58);
    // Gives the picture something to lose: unlike a plot that is too small, a failure has to clear
    // it.
    h.Line(0, 0, 1, 1, 0);
    DrawBurnFailure({&pic, &h, &v, &panel}, "Core diameter out of range");
    EXPECT_TRUE(h.Blank());
    EXPECT_TRUE(panel.Blank());
    // The message goes on the graph picture alone; the summary panel stays blank.
    ASSERT_EQ(pic.labels.size(), 1u);
    const auto &l = pic.labels[0];
    EXPECT_EQ(l.text, "Core diameter out of range");
    EXPECT_EQ(l.align, 4);
    EXPECT_EQ(l.margin, 3);
    EXPECT_EQ(l.frame, 0x4040FF);
    EXPECT_EQ(l.fill, 0xE0E0FF);
    EXPECT_TRUE(l.icon);
}

} // namespace
} // namespace tarvo::test
