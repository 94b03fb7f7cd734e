/*
 * Parses a table's text into a plot's value grid and derives what the 3D view needs: index ranges,
 * centre, camera distance, value scale and Z grid. The header goes first, because its run of
 * column numbers decides where ReadRows puts each cell. An accepted and a refused header both end
 * in ScaleGraph3D, which measures the grid, may change the scale and measure again, and sets the
 * camera when asked and not rotating. Drawing goes out through Graph3DHooks, whose empty entries
 * are skipped.
 */
#include "panels/graph3d_table.h"

#include "common/errors.h"
#include "common/field_readers.h"
#include "common/files.h"
#include "common/quantity_parse.h"
#include "common/text.h"
#include "startup/startup.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace tarvo {

Graph3DHookTable Graph3DHooks;

namespace {

constexpr int32_t kAutoScale = 0x800, kAdjustAxes = 0x1000, kAdjustZAxis = 0x2000;
constexpr double kMaxValue = 10000;

// Rounds to the nearest tenth: 12.34 gives floor(123.9) = 123. Close numbers can share an index,
// as 0.01 and 0.04 both give 0, and Run then refuses the second for its step of 0.
int32_t IndexOf(double value) {
    return static_cast<int32_t>(std::floor(value * 10 + 0.5));
}
bool InTable(double value) {
    return value >= 0 && value <= 100;
}

// ";" between cells and "," as the decimal point, told by a first line without ",".
void RewriteSemicolons(std::string &text) {
    const std::string first = text.substr(0, text.find_first_of("\r\n"));
    if (first.find(',') != std::string::npos || first.find(';') == std::string::npos)
        return;
    // One pass decides each character once, so a comma made from a semicolon is not turned into a
    // point: "1,5;2,5" becomes "1.5,2.5".
    for (char &c : text)
        c = c == ',' ? '.' : c == ';' ? ',' : c;
}

// An index run with a start and a step; index 0 is a valid start.
struct Run {
    // The second value fixes the step, and each later one must land exactly on it. Indices 100,
    // 150, 200 pass with step 50; 210 after 150 fails, because index has moved to 200. As index
    // moves before the test, it may stand past the last accepted value once Next has returned
    // false.
    bool started = false, stepped = false;
    int32_t index = 0, step = 0;
    // Takes the next value's index; false ends the run.
    bool Next(int32_t at, int32_t limit) {
        if (!started) {
            // A refused first value leaves the run unstarted, so nothing is stored for it.
            if (at < 0 || at > limit)
                return false;
            started = true;
            index = at;
        } else {
            if (!stepped) {
                stepped = true;
                step = at - index;
                if (step < 1)
                    return false;
            }
            index += step;
        }
        return at == index && index >= 0 && index <= limit;
    }
    int32_t Step() const { return stepped ? step : 1; }
};

// The header's column cells into the plot; false when no column was accepted.
bool ReadHeader(PlotData &plot, std::string_view cells, Run &columns) {
    std::string corner = Trim(NextField(cells));
    const size_t colon = corner.find(':');
    if (colon != std::string::npos) {
        plot.ValueTitle = corner.substr(0, colon);
        corner = corner.substr(colon + 1);
    }
    plot.ColumnTitle = corner;
    plot.RowCaptions[0] = corner;
    while (!cells.empty()) {
        const std::string cell = Trim(NextField(cells));
        const double y = LeadingNumber(TrailingNumber(cell));
        const std::string name = TextBeforeDigits(cell);
        if (!InTable(y) || name.empty())
            break;
        const bool first = !columns.started;
        // The limit here is 999, one less than for the rows, so a column at Y 100 (index 1000)
        // ends the header although InTable lets it pass.
        if (!columns.Next(IndexOf(y), plot.RowLimit - 1))
            break;
        if (first) {
            plot.FirstRow = columns.index;
            plot.RowTitle = name;
        }
        // Element 0 keeps the corner text; a column at Y 0 has only its index.
        if (columns.index > 0)
            plot.RowCaptions[static_cast<size_t>(columns.index)] = cell;
        plot.LastRow = columns.index;
    }
    return columns.started && !plot.ColumnTitle.empty() && plot.FirstRow <= plot.LastRow;
}

// The rows until the first empty line, a row off the step or a cell outside the grid.
void ReadRows(PlotData &plot, const std::string &text, int32_t pos, int32_t columnStep, Run &rows) {
    while (pos > 0) {
        const std::string line = NextLine(text, pos);
        if (line.empty())
            return;
        // A cursor over the line: taking a cell never moves the rest of it.
        std::string_view cells = line;
        const double x = LeadingNumber(Trim(NextField(cells)));
        const bool first = !rows.started;
        if (!InTable(x)) // also keeps the index inside an integer
            return;
        if (!rows.Next(IndexOf(x), plot.ColumnLimit))
            return;
        if (first)
            plot.FirstColumn = rows.index;
        plot.LastColumn = rows.index;
        // Cells carry no position of their own; they follow the columns' start and step. With
        // columns from index 100 in steps of 50 the third cell lands at 200.
        for (int32_t t = plot.FirstRow; !cells.empty(); t += columnStep) {
            double v = LeadingNumber(Trim(NextField(cells)));
            // NaN is replaced first, since std::clamp would pass it on. Values below 0 become 0
            // and so count as no data; 12000 is held at 10000.
            v = std::isnan(v) ? 0 : std::clamp(v, 0.0, kMaxValue);
            if (t < 0 || t > plot.RowLimit)
                return;
            plot.Values[static_cast<size_t>(rows.index)][static_cast<size_t>(t)] = v;
        }
    }
}

// The Z grid step for an unscaled value range.
double ValueGridStep(double range) {
    const struct {
        double above, step;
    } steps[] = {{3500, 1000}, {1500, 500}, {600, 200}, {350, 100}, {150, 50},
                 {60, 20},     {35, 10},    {15, 5},    {6, 2}};
    // The first threshold exceeded wins, so the list must stay in falling order. A range of 400
    // passes 350 and gets step 100; exactly 350 goes on to 150 and gets 50.
    for (const auto &s : steps)
        if (range > s.above)
            return s.step;
    return 1;
}

// Starts each range inverted so that the first cell with data replaces both ends. A grid without
// data leaves them inverted, which Measure looks for and turns into zeros. Of equal highest values
// the first one found keeps the peak, because the comparison is strict.
void Scan(PlotData &p) {
    p.CursorColumn = p.CursorRow = -1;
    p.CursorValue = 0;
    p.FirstColumn = p.FirstRow = INT_MAX;
    p.LastColumn = p.LastRow = -INT_MAX;
    p.MinValue = 1e308;
    p.MaxValue = -1e308;
    const int32_t sx = std::clamp(p.ColumnStep, 1, 10), sy = std::clamp(p.RowStep, 1, 10);
    for (int32_t i = 0; i <= p.ColumnLimit; i += sx)
        for (int32_t t = 0; t <= p.RowLimit; t += sy) {
            const double cell = p.At(i, t);
            if (cell == 0)
                continue;
            const double v = cell * p.ValueScale;
            p.FirstColumn = std::min(p.FirstColumn, i);
            p.LastColumn = std::max(p.LastColumn, i);
            p.FirstRow = std::min(p.FirstRow, t);
            p.LastRow = std::max(p.LastRow, t);
            p.MinValue = std::min(p.MinValue, v);
            if (v > p.MaxValue) {
                p.MaxValue = v;
                p.PeakColumn = i;
                p.PeakRow = t;
            }
        }
}

// Steps 1 to 6 of the pass: the ranges, centre and size from the values.
void Measure(PlotData &p) {
    Scan(p);
    if (p.ColumnStep > 10 || p.RowStep > 10)
        p.PlotStyle |= kAdjustAxes;
    if ((p.PlotStyle & kAdjustAxes) == 0) {
        p.FirstColumn = p.FirstRow = 0;
        p.LastColumn = p.ColumnLimit;
        p.LastRow = p.RowLimit;
        p.ColumnStep = std::clamp(p.ColumnStep, 1, 10);
        p.RowStep = std::clamp(p.RowStep, 1, 10);
    }
    // The lowest value is kept as the Z base when both flags are set; the Z flag alone still
    // starts the axis at 0.
    if ((p.PlotStyle & (kAdjustAxes | kAdjustZAxis)) != (kAdjustAxes | kAdjustZAxis))
        p.MinValue = 0;
    if (p.LastColumn < p.FirstColumn)
        p.FirstColumn = p.LastColumn = 0;
    if (p.LastRow < p.FirstRow)
        p.FirstRow = p.LastRow = 0;
    const int32_t sx = std::max(p.ColumnStep, 1), sy = std::max(p.RowStep, 1);
    // Integer division snaps the centre down to a multiple of the step: 100 to 350 with step 50
    // has the middle 225 and gives 200.
    p.HomeColumn = (p.FirstColumn + p.LastColumn) / 2 / sx * sx;
    p.HomeRow = (p.FirstRow + p.LastRow) / 2 / sy * sy;
    p.ColumnSpan = p.LastColumn - p.FirstColumn;
    p.RowSpan = p.LastRow - p.FirstRow;
    // Without data MaxValue is still -1e308, below even a MinValue set to 0 above, so this test
    // must come after that line.
    if (p.MinValue > p.MaxValue)
        p.MinValue = p.MaxValue = 0;
    p.HomeHeight = std::floor((p.MinValue + p.MaxValue) / 2);
    p.ValueSpan = p.MaxValue - p.MinValue;
    p.HomeDistance = std::max(p.ColumnSpan > 0 ? p.ColumnSpan : 0, p.RowSpan);
}

} // namespace

bool LoadGraph3DTable(ViewData &view, PlotData &plot, const std::string &name, bool redraw,
                      bool resetCamera, bool centre, bool autoScale) {
    if (name.empty())
        return false;
    std::string text = ReadAllText(GraphsFolder + name + ".csv");
    if (text.empty())
        return false;
    return ReadGraph3DTable(view, plot, FileNameOf(name), std::move(text), redraw, resetCamera,
                            centre, autoScale);
}

bool ReadGraph3DTable(ViewData &view, PlotData &plot, const std::string &name, std::string text,
                      bool redraw, bool resetCamera, bool centre, bool autoScale) {
    plot.FirstColumn = plot.LastColumn = plot.FirstRow = plot.LastRow = 0;
    plot.MinValue = plot.MaxValue = 0;
    plot.TableName = name;
    plot.ValueTitle = "Isp";
    plot.ColumnStep = plot.RowStep = 10;
    plot.ColumnLimit = plot.RowLimit = kGraph3DGridLimit;
    plot.RowCaptions.assign(kGraph3DGridLimit + 1, "");
    plot.RowTitle.clear();
    RewriteSemicolons(text);
    int32_t pos = 1;
    const std::string header = NextLine(text, pos);
    Run columns, rows;
    bool ok = false;
    try {
        ok = !header.empty() && ReadHeader(plot, header, columns);
    } catch (const OverflowError &) {
        ok = false; // a header number beyond a double: no table
    }
    if (ok) {
        plot.Values.assign(kGraph3DGridLimit + 1, std::vector<double>(kGraph3DGridLimit + 1, 0));
        try {
            ReadRows(plot, text, pos, columns.Step(), rows);
        } catch (const OverflowError &) {
            // A cell beyond a double is a bad row: the table ends there.
        }
        ok = plot.FirstColumn <= plot.LastColumn && plot.FirstColumn >= 0 &&
             plot.LastColumn <= plot.ColumnLimit;
        if (ok) {
            // Crossed because table rows run along X, which the plot counts in columns.
            plot.ColumnStep = rows.Step();
            plot.RowStep = columns.Step();
        }
    }
    ScaleGraph3D(view, plot, redraw, resetCamera, centre, autoScale);
    return ok;
}

void ScaleGraph3D(ViewData &view, PlotData &plot, bool redraw, bool resetCamera, bool centre,
                  bool autoScale) {
    Measure(plot);
    // r compares the plot's extent with the scaled value span. At scale 1, an extent of 1000 with
    // values from 0 to 250 gives r = 4, so the scale becomes 3 and the span 750; the next call
    // finds r = 1.33 and leaves it. A span of 0 is kept out of the division.
    if (autoScale && (plot.PlotStyle & kAutoScale) != 0 && plot.ValueSpan > 0) {
        const double r = plot.HomeDistance / plot.ValueSpan;
        const double scale = r > 3 ? 3 : r < 1 ? 1 : plot.ValueScale;
        if (scale != plot.ValueScale) {
            plot.ValueScale = scale;
            Measure(plot); // once only: a second difference is not applied
        }
    }
    if (plot.ValueSpan > plot.HomeDistance)
        plot.HomeDistance = std::floor(plot.ValueSpan);
    if (plot.HomeDistance == 0)
        plot.HomeDistance = 1000;
    // Measure assigns HomeDistance afresh, so the factor does not pile up over repeated calls.
    plot.HomeDistance *= 2.5;
    // A scale of 0 (only an edited settings file gives one) draws the grid unscaled.
    const double scale = plot.ValueScale != 0 ? plot.ValueScale : 1;
    const double step = ValueGridStep(plot.ValueSpan / scale);
    // The first line lies above MinValue, not on it. With MinValue 0, a scaled span of 750 and
    // scale 3, the range is 250, the step 50, and both FirstTick and TickStep are 150.
    plot.FirstTick = std::floor(plot.MinValue / scale / step + 1) * step * scale;
    plot.TickStep = step * scale;

    const bool rotating = Graph3DHooks.Rotating && Graph3DHooks.Rotating(view);
    if (!rotating && resetCamera) {
        view.Yaw = view.Pitch = 45;
        view.Roll = 0;
    }
    if (!rotating && centre) {
        view.OffsetX = plot.HomeColumn;
        view.OffsetY = plot.HomeRow;
        view.OffsetZ = plot.HomeHeight;
        view.Distance = plot.HomeDistance;
    }
    if (!redraw)
        return;
    if (Graph3DHooks.DropLists)
        Graph3DHooks.DropLists(plot);
    if (view.Form && Graph3DHooks.ShowPlot)
        Graph3DHooks.ShowPlot(view);
}

// Empties the plot before dropping its lists and drawing, so that DrawPlot finds it cleared. No
// scaling pass runs, so the camera stays where it was.
void ClearGraph3D(ViewData &view, PlotData &plot) {
    plot.CursorValue = 0;
    plot.CursorColumn = plot.CursorRow = -1;
    plot.FirstColumn = plot.LastColumn = plot.FirstRow = plot.LastRow = 0;
    plot.TableName.clear();
    plot.ColumnTitle.clear();
    plot.RowTitle.clear();
    plot.ValueTitle.clear();
    plot.RowCaptions = {};
    plot.Values = {};
    if (Graph3DHooks.DropLists)
        Graph3DHooks.DropLists(plot);
    if (Graph3DHooks.DrawPlot)
        Graph3DHooks.DrawPlot(view);
}

} // namespace tarvo
