/*
 * Applies one navigation action to the shared InputGraph state and paints the result.
 * DrawInputGraph clears the canvas, has Painter measure font and surface into InputGraphDrawn, and
 * only then runs ApplyMode, which needs those measures to turn pointer positions into rows.
 * KeepCursorShown next brings cursor and window back inside the table, which the painting relies
 * on when it indexes Samples. Lines or Histogram then prints the label column and paints the plot,
 * mapping values to pixels through an Axis.
 */
#include "panels/input_graph_drawing.h"

#include "common/calendar.h"
#include "common/number_format.h"
#include "common/value_helpers.h"
#include "panels/input_graph.h"
#include "panels/panel_canvas.h"
#include "startup/link_settings.h"
#include "startup/named_colours.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace tarvo {

std::function<PanelCanvas *()> InputGraphCanvas;
InputGraphLayout InputGraphDrawn;

namespace {

constexpr int kSolid = 0, kDotted = 2;
constexpr int32_t kValueColumn = 10;
// More grid lines than this mean a step that makes no sense for the picture.
constexpr int64_t kMostGridLines = 10000;

bool Finite(double a, double b, double c, double d) {
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d);
}

// A line that cannot be a pixel line is skipped, the drawing goes on.
void SafeLine(PanelCanvas &c, double x1, double y1, double x2, double y2, int32_t colour) {
    if (Finite(x1, y1, x2, y2))
        c.Line(x1, y1, x2, y2, colour);
}

// The polyline in runs of finite points: a point that cannot be a pixel is skipped with its
// two lines.
void StrokeRuns(PanelCanvas &c, const std::vector<PanelCanvas::Point> &points, int32_t colour) {
    const auto finite = [](const PanelCanvas::Point &p) {
        return std::isfinite(p.x) && std::isfinite(p.y);
    };
    if (std::all_of(points.begin(), points.end(), finite)) {
        c.Polyline(points, colour); // one run: no copy of it
        return;
    }
    // A bad point ends the run before it: A, B, NaN, C, D gives the strokes AB and CD. Runs of no
    // or one point may be passed on, since the base Polyline joins pairs and draws nothing for
    // them.
    std::vector<PanelCanvas::Point> run;
    for (const PanelCanvas::Point &p : points) {
        if (std::isfinite(p.x) && std::isfinite(p.y)) {
            run.push_back(p);
            continue;
        }
        c.Polyline(run, colour);
        run.clear();
    }
    c.Polyline(run, colour);
}

void Vertical(PanelCanvas &c, double x, double top, double bottom, int32_t colour, int style) {
    // The style goes back to solid because the lines and curves drawn later do not set one
    // themselves.
    c.SetDrawStyle(style);
    SafeLine(c, x, top, x, bottom, colour);
    c.SetDrawStyle(kSolid);
}

// The values Int(from / s + 1) × s … below Int(to / s + 1) × s.
std::vector<double> GridValues(double from, double to, double step) {
    std::vector<double> v;
    // Written as !(step > 0), the test also catches NaN. The 0 that GridStep returns for "no grid"
    // ends here as an empty list.
    if (!(step > 0) || !std::isfinite(from / step) || !std::isfinite(to / step))
        return v;
    // The lower end is left out and the upper end kept: 0 to 10 by 5 gives k = 1 and 2, so 5 and
    // 10.
    const double first = std::floor(from / step + 1), end = std::floor(to / step + 1);
    if (end - first > kMostGridLines)
        return v;
    // Multiplying afresh each time keeps rounding errors from adding up along the grid.
    for (double k = first; k < end; ++k)
        v.push_back(k * step);
    return v;
}

// Maps a value to a y pixel, with y growing downwards and low lying on bottom: with low 0, scale 2
// and bottom 300, the value 50 lands at 200.
struct Axis {
    double low, scale;
    int32_t bottom;
    double Y(double v) const { return bottom - (v - low) * scale; }
};

// Paints one picture. It holds canvas and layout by reference, so both must outlive it, and
// Measure must run before the other methods, which take their positions from l_.
class Painter {
public:
    Painter(PanelCanvas &c, InputGraphLayout &l) : c_(c), l_(l), text_(c.ForeColor()) {}

    // From x = 0, Tab(2) stops one text column in, so CurrentX is the column width: 8 pixels make
    // LabelWidth 8 × 22 = 176. The print position is left at (0, 2) for the first label. On a
    // narrow canvas PlotWidth can be zero or negative.
    void Measure() {
        c_.SetCurrentX(0);
        c_.SetCurrentY(0);
        c_.Tab(2);
        l_.column = c_.CurrentX();
        l_.LabelWidth = static_cast<int32_t>(std::lround(l_.column * (DoublePrecision ? 30 : 22)));
        l_.LineHeight = static_cast<int32_t>(std::lround(c_.TextHeight("0")));
        l_.PlotBottom = static_cast<int32_t>(std::lround(c_.Height())) - 2;
        l_.PlotWidth = static_cast<int32_t>(std::lround(c_.Width())) - l_.LabelWidth - 1;
        c_.SetCurrentX(0);
        c_.SetCurrentY(2);
    }

    void Label(const std::string &caption, const std::string &value) {
        c_.Print(caption, false);
        c_.Tab(kValueColumn);
        c_.Print(value, true);
    }

    // "•" in the channel's colour, its name and its value (or "-" while hidden).
    void ChannelLabels(const std::function<std::string(int32_t)> &value) {
        // Both plots print four labels first, which puts channel n on text row n + 3, the row
        // ApplyMode computes for a press. Colours count from 0, names from 1, as name 0 belongs to
        // the time.
        const InputGraphState &g = InputGraph;
        for (int32_t n = 1; n <= g.ChannelCount; ++n) {
            c_.SetForeColor(g.ChannelColors[n - 1]);
            c_.Print("•", false);
            c_.SetForeColor(text_);
            Label(g.ChannelNames[n], InputGraphHidden(n) ? "-" : value(n));
        }
    }

    // The step of the data (count) grid, 0 when the flags or the picture leave it out.
    double GridStep(const Axis &a) const {
        if ((InputGraphLines & 2) == 0 || l_.PlotBottom <= 25 || !(a.scale > 0))
            return 0;
        // The value span of 50 pixels: at 2 pixels per unit, 25 goes into the rounding.
        return RoundToDecadeStep(50 / a.scale);
    }

    // Solid lines across width pixels at the grid values.
    void GridLines(const Axis &a, double step, int32_t width, double from, double to) {
        for (double v : GridValues(from, to, step))
            SafeLine(c_, l_.LabelWidth, a.Y(v), l_.LabelWidth + width - 1, a.Y(v), ColorGraphLine);
    }

    void GridLabels(const Axis &a, double step, double from, double to) {
        if ((InputGraphLines & 8) == 0)
            return;
        for (double v : GridValues(from, to, step)) {
            const double y = a.Y(v);
            // Text hangs down from y, so a label needs a full line height above the axis.
            if (y > 0 && y < l_.PlotBottom - l_.LineHeight) {
                c_.SetCurrentX(l_.LabelWidth + 2);
                c_.SetCurrentY(y);
                c_.Print(NumberText(RoundToStep(v, step)), false);
            }
        }
    }

    void RightFrame(int32_t width) {
        if (width > 0)
            Vertical(c_, l_.LabelWidth + width - 1, 2, l_.PlotBottom + 1, ColorGraphLine, kSolid);
    }

    void Cursor(double x) {
        Vertical(c_, x, 2, l_.PlotBottom + 1, kInputGraphCursorColour, kSolid);
    }

    void TimeGrid(int32_t drawn) {
        const InputGraphState &g = InputGraph;
        if ((InputGraphLines & 1) == 0 || drawn <= 35)
            return;
        const int32_t last = std::min(g.FirstRow + drawn - 1, g.RowCount - 1);
        const auto time = [&g](int32_t row) { return g.Samples[static_cast<size_t>(row)][0]; };
        // Time per column times 50: 100 s over 500 columns puts 10 s into the rounding. The lower
        // limit of 0.1 suits the label's single decimal and keeps the divisor above zero when the
        // times are equal.
        const double step =
            std::max(RoundToDecadeStep((time(last) - time(g.FirstRow)) / drawn * 50), 0.1);
        double t = std::floor(time(g.FirstRow) / step);
        int32_t lastLine = 1;
        for (int32_t col = 1; col < drawn; ++col) {
            // A line belongs where the number of whole steps changes between columns: with a step
            // of 10, the times 9.9 and 10.1 give 0 and 1, so the second column gets the line
            // labelled 10.0.
            const double tc = std::floor(time(g.FirstRow + col) / step);
            if (tc == t || !std::isfinite(tc))
                continue;
            // Taken over before the distance check, so a crossing too close to the last line is
            // dropped for good, not drawn late at a wrong column.
            t = tc;
            if (col <= lastLine + 20 && lastLine != 1)
                continue;
            lastLine = col;
            Vertical(c_, l_.LabelWidth + col, l_.PlotBottom, 0, ColorGraphLine, kDotted);
            if ((InputGraphLines & 4) != 0) {
                c_.SetCurrentX(l_.LabelWidth + col + 2);
                c_.SetCurrentY(2);
                c_.Print(FormatNumber(t * step, "0.0"), false);
            }
        }
    }

    void Lines(int32_t drawn) {
        const InputGraphState &g = InputGraph;
        double low = InputGraphMin(), high = InputGraphMax();
        // Equal extremes leave no span to divide by: all values at 5 give an axis from 3 to 7 with
        // the curve in the middle.
        if (low == high) {
            low -= 2;
            high += 2;
        }
        // One text line stays free at the top: with PlotBottom 400, LineHeight 20 and values 0 to
        // 10 the scale is 38, so 10 lands at y = 20. A plot lower than a text line gets scale 0,
        // and GridStep then leaves the grid out.
        const Axis a{low, std::max((l_.PlotBottom - l_.LineHeight) / (high - low), 0.0),
                     l_.PlotBottom};
        l_.yLow = low;
        l_.yHigh = high;
        l_.yScale = a.scale;
        const auto &cursor = g.Samples[static_cast<size_t>(g.CursorRow)];
        Label("  " + g.ChannelNames[0], FormatTimeOfDay(g.StartTimes[0] + cursor[0], true));
        Label("", FormatNumber(cursor[0], DoublePrecision ? "0.000000" : "0.000") + "s");
        Label("  Max", Number(InputGraphMax()));
        Label("  Min", Number(InputGraphMin()));
        ChannelLabels([&cursor](int32_t n) { return Number(cursor[n]); });
        const double step = GridStep(a);
        GridLines(a, step, drawn, low, high);
        TimeGrid(drawn);
        RightFrame(drawn);
        if (l_.LineHeight < l_.PlotBottom) {
            c_.SetDrawWidth(2);
            for (int32_t n = 1; n <= g.ChannelCount; ++n) {
                if (InputGraphHidden(n))
                    continue;
                const int32_t colour = g.ChannelColors[n - 1];
                std::vector<PanelCanvas::Point> points;
                points.reserve(static_cast<size_t>(drawn));
                points.push_back({double(l_.LabelWidth), a.Y(g.Samples[g.FirstRow][n]) - 1});
                // Leaves a mark even when a single row is shown, for which a polyline draws
                // nothing.
                c_.PSet(points[0].x, points[0].y, colour);
                for (int32_t col = 1; col < drawn; ++col)
                    points.push_back({double(l_.LabelWidth + col),
                                      a.Y(g.Samples[static_cast<size_t>(g.FirstRow + col)][n])});
                Stroke(points, colour);
            }
            c_.SetDrawWidth(1);
        }
        // Labels and cursor come after the curves, which would otherwise cover them.
        GridLabels(a, step, low, high);
        if (g.CursorRow >= g.FirstRow)
            Cursor(l_.LabelWidth + g.CursorRow - g.FirstRow);
    }

    void Histogram() {
        InputGraphState &g = InputGraph;
        InputGraphSteps = std::clamp(InputGraphSteps, 5, 1000);
        const int32_t width = l_.PlotWidth;
        if (width < 10 || l_.PlotBottom < 10)
            return;
        g.CursorColumn = std::clamp(g.CursorColumn, 0, width - 1);
        const double low = InputGraphMin(), high = InputGraphMax();
        double binWidth = RoundToDecadeStep((high - low) / InputGraphSteps);
        if (!(binWidth > 0) || !std::isfinite(binWidth))
            binWidth = 1;
        // Bin edges are multiples of binWidth: extremes 3 and 47 with bins of 10 give lo = 0 and
        // hi = 5, five bins from 0 to 50. Because of the + 1, a maximum of exactly 50 still gets a
        // bin, the sixth.
        const double lo = std::floor(low / binWidth);
        double hi = std::floor(high / binWidth) + 1;
        if (hi <= lo)
            hi = lo + 1;
        // Extremes so far apart that the bins cannot be counted: the axes only.
        if (!(hi - lo <= 1e6)) {
            // No bins of an older drawing may be exported as this one's.
            g.BinCount = 0;
            g.HistogramCounts.clear();
            return;
        }
        g.BinWidth = binWidth;
        g.BinCount = static_cast<int32_t>(hi - lo);
        g.BinStart = lo * binWidth;
        const double binTop = hi * binWidth;
        // Count reads BinWidth, BinCount and BinStart from the state, so they must be set by now.
        Count();
        int32_t countHigh = 0;
        for (int32_t b = 0; b <= g.BinCount; ++b)
            countHigh = std::max(countHigh, g.HistogramCounts[0][b]);
        // With nothing counted the scale below would divide by zero.
        if (countHigh == 0)
            countHigh = 10;

        // Column 150 of 600 with 8 bins is bin 2. The product needs 64 bits, as 3000 columns times
        // a million bins exceed 32. CursorColumn was clamped below width, which keeps the bin
        // below BinCount.
        g.CursorBin = static_cast<int32_t>(int64_t{g.CursorColumn} * g.BinCount / width);
        const double lower = g.BinWidth * g.CursorBin + g.BinStart;
        Label("  Range", Number(lower));
        Label("  to", Number(lower + g.BinWidth));
        Label("  Max", Number(high));
        Label("  Min", Number(low));
        ChannelLabels(
            [&g](int32_t n) { return std::to_string(g.HistogramCounts[n][g.CursorBin]); });

        BinGrid(binTop);
        RightFrame(width);
        const Axis a{0, std::max((l_.PlotBottom - l_.LineHeight) / double(countHigh), 0.0),
                     l_.PlotBottom};
        l_.yLow = 0;
        l_.yHigh = countHigh;
        l_.yScale = a.scale;
        const double step = GridStep(a);
        GridLines(a, step, width, 0, countHigh);
        Bars(a);
        SafeLine(c_, l_.LabelWidth, l_.PlotBottom, l_.LabelWidth + width - 1, l_.PlotBottom,
                 ColorGraphLine);
        GridLabels(a, step, 0, countHigh);
        Cursor(l_.LabelWidth + g.CursorColumn);
    }

private:
    static std::string Number(double v) { return InputGraphNumber(v); }
    void Stroke(const std::vector<PanelCanvas::Point> &points, int32_t colour) {
        StrokeRuns(c_, points, colour);
    }

    // Every row of every shown channel into its bin; row 0 the largest count per bin. The
    // counts of the last drawing are reused in place.
    void Count() {
        // The tables are sized and zeroed before pointers into them are taken; a resize in between
        // would leave those dangling. Hidden channels keep zero counts and so do not raise row 0,
        // from which the axis height comes.
        InputGraphState &g = InputGraph;
        const size_t bins = static_cast<size_t>(g.BinCount) + 1;
        const int32_t channels = std::min(g.ChannelCount, kInputGraphChannels);
        g.HistogramCounts.resize(static_cast<size_t>(g.ChannelCount) + 1);
        for (std::vector<int32_t> &counts : g.HistogramCounts)
            counts.assign(bins, 0);
        std::array<int32_t, kInputGraphChannels> shown{};
        std::array<int32_t *, kInputGraphChannels> into{};
        int32_t shownCount = 0;
        for (int32_t n = 1; n <= channels; ++n)
            if (!InputGraphHidden(n)) {
                shown[size_t(shownCount)] = n;
                into[size_t(shownCount++)] = g.HistogramCounts[size_t(n)].data();
            }
        // Held in locals: the counts are written through pointers that could be the state's
        // own fields as far as the compiler knows, which would reload them on every value.
        // A value's bin is floor(q) of q = (value - start) / width, counted when it is one of
        // 0 … BinCount: that is 0 <= q < BinCount + 1 (false for NaN), where the truncation
        // is the floor.
        const double start = g.BinStart, width = g.BinWidth, end = g.BinCount + 1.0;
        const auto *row = g.Samples.data();
        // Rows outside, channels inside: one pass over the table.
        for (int32_t r = 0; r < g.RowCount; ++r, ++row)
            for (int32_t k = 0; k < shownCount; ++k) {
                const double q = ((*row)[size_t(shown[size_t(k)])] - start) / width;
                if (q >= 0 && q < end)
                    ++into[size_t(k)][static_cast<size_t>(q)];
            }
        int32_t *most = g.HistogramCounts[0].data();
        for (int32_t k = 0; k < shownCount; ++k)
            for (size_t b = 0; b < bins; ++b)
                most[b] = std::max(most[b], into[size_t(k)][b]);
    }

    // The value grid along x ("Time scale"), a line about every 100 pixels.
    void BinGrid(double binTop) {
        const InputGraphState &g = InputGraph;
        const int32_t width = l_.PlotWidth;
        if ((InputGraphLines & 1) == 0 || width <= 100)
            return;
        // Pixels per unit of value: 600 pixels over 50 units are 12, so 100 / 12 = 8.33 units go
        // into the rounding.
        const double xScale = std::max(width / (binTop - g.BinStart), 0.0);
        if (!(xScale > 0))
            return;
        for (double t : GridValues(g.BinStart, binTop, RoundToDecadeStep(100 / xScale))) {
            const double x = (t - g.BinStart) * xScale + l_.LabelWidth;
            Vertical(c_, x, l_.PlotBottom, 0, ColorGraphLine, kDotted);
            if ((InputGraphLines & 4) != 0 && x + 2 < l_.LabelWidth + width - 20) {
                c_.SetCurrentX(x + 2);
                c_.SetCurrentY(2);
                c_.Print(Number(t), false);
            }
        }
    }

    // One outlined staircase per shown channel over the whole width.
    void Bars(const Axis &a) {
        const InputGraphState &g = InputGraph;
        const double left = l_.LabelWidth, width = l_.PlotWidth;
        c_.SetDrawWidth(2);
        std::vector<PanelCanvas::Point> points;
        points.reserve(2 * static_cast<size_t>(g.BinCount) + 2);
        for (int32_t n = 1; n <= g.ChannelCount; ++n) {
            if (InputGraphHidden(n))
                continue;
            // Each bin adds both ends of its top and the polyline's joins make the steps: two bins
            // over 100 pixels get tops from 0 to 50 and 50 to 100.
            points.assign(1, {left, l_.PlotBottom - 1.0});
            for (int32_t b = 0; b < g.BinCount; ++b) {
                const double y = a.Y(g.HistogramCounts[n][b]);
                points.push_back({left + width * b / g.BinCount, y});
                points.push_back({left + width * (b + 1) / g.BinCount, y});
            }
            points.push_back({left + width, double(l_.PlotBottom)});
            Stroke(points, g.ChannelColors[n - 1]);
        }
        c_.SetDrawWidth(1);
    }

    PanelCanvas &c_;
    InputGraphLayout &l_;
    int32_t text_;
};

// Only moves things; limits come later, for rows in KeepCursorShown and for the column in
// Histogram. The line plot uses CursorRow and the histogram CursorColumn, so modes 0, -1 and -2
// set both.
void ApplyMode(int32_t amount, int32_t mode, float x, float y, const InputGraphLayout &l) {
    InputGraphState &g = InputGraph;
    const auto toggle = [&] {
        if (x >= l.LabelWidth || l.LineHeight <= 0)
            return false;
        // With a LineHeight of 20, y = 45 is row 2 and flips the bit of value 4.
        const int32_t row = static_cast<int32_t>(std::floor(y / l.LineHeight));
        if (row >= 0 && row < 12)
            InputGraphLines ^= 1 << row;
        // Also true below the last row, so a double click there does not change AutoScroll.
        return true;
    };
    switch (mode) {
    case 0:
        g.CursorRow += amount;
        g.CursorColumn += amount;
        break;
    case -1:
        g.CursorRow = amount;
        g.CursorColumn = amount > 0 ? l.PlotWidth - 1 : 0;
        break;
    case -2:
        // With LabelWidth 176 and FirstRow 1000, x = 226 gives row 1050 and column 50.
        g.CursorRow = static_cast<int32_t>(std::lround(x)) + g.FirstRow - l.LabelWidth;
        g.CursorColumn = static_cast<int32_t>(std::lround(x - l.LabelWidth));
        // A pointer left of the plot must not scroll the window back.
        g.CursorRow = std::max(g.CursorRow, g.FirstRow);
        break;
    case -3:
        toggle();
        break;
    case -4:
        if (!toggle())
            g.AutoScroll = !g.AutoScroll;
        break;
    case -5:
        g.CursorRow += amount;
        g.FirstRow += amount;
        break;
    default:
        break;
    }
}

// The cursor stays inside the window; the window gives way. Returns the drawn width.
int32_t KeepCursorShown(int32_t plotWidth) {
    // With 1000 rows and a width of 400, FirstRow 900 is first cut to 600; a cursor at row 300
    // then pulls the window on to 300. A table of 250 rows starts at 0 and returns 250. With no
    // plot width the result is not positive, and DrawInputGraph skips Lines.
    InputGraphState &g = InputGraph;
    g.FirstRow = std::max(std::min(g.FirstRow, g.RowCount - plotWidth), 0);
    g.CursorRow = std::max(std::min(g.CursorRow, g.RowCount - 1), 0);
    if (g.CursorRow > g.FirstRow + plotWidth - 1)
        g.FirstRow = g.CursorRow - plotWidth + 1;
    if (g.CursorRow < g.FirstRow)
        g.FirstRow = g.CursorRow;
    return std::min(plotWidth, g.RowCount - g.FirstRow);
}

} // namespace

void DrawInputGraph(int32_t amount, int32_t mode, float x, float y) {
    PanelCanvas *canvas = InputGraphCanvas ? InputGraphCanvas() : nullptr;
    if (canvas == nullptr)
        return;
    PanelCanvas &c = *canvas;
    InputGraphLayout &l = InputGraphDrawn;
    // Reset only once there is a canvas, so the last measures survive while the window is hidden.
    l = {};
    c.Cls();
    Painter p(c, l);
    p.Measure();
    ApplyMode(amount, mode, x, y, l);
    const InputGraphState &g = InputGraph;
    l.DrawnWidth = KeepCursorShown(l.PlotWidth);
    Vertical(c, l.LabelWidth, 2, l.PlotBottom + 1, ColorGraphLine, kSolid);
    if (g.RowCount == 0 || g.ChannelCount == 0)
        return;
    SafeLine(c, l.LabelWidth, l.PlotBottom, l.LabelWidth + l.DrawnWidth - 1, l.PlotBottom,
             ColorGraphLine);
    if (InputGraphHistogram) {
        // The histogram spreads its bins over the full width, however few rows there are.
        l.DrawnWidth = l.PlotWidth;
        p.Histogram();
    } else if (l.DrawnWidth > 0) {
        p.Lines(l.DrawnWidth);
    }
}

} // namespace tarvo
