/*
 * Sweeps the shares of two or three active rows over a grid in tenths of a percent and records one
 * performance result per grid point. DrawMixGraph checks the shares, takes its ranges from
 * AxisAround, then writes trial shares into the editor, runs CalcPropellant and reads the result
 * back from the fields, so the editor's own texts are the calculator's input and output. A value
 * of 0 stands for no result throughout and is neither drawn nor exported. The plot is moved out of
 * the shared first slot for the sweep and put back afterwards, and the share texts saved at the
 * start are restored before the final drawing.
 */
#include "motors/mix_graph.h"

#include "common/calendar.h"
#include "common/errors.h"
#include "common/field_readers.h"
#include "common/files.h"
#include "common/number_format.h"
#include "common/quantity_parse.h"
#include "common/text.h"
#include "common/value_helpers.h"
#include "panels/graph3d_table.h"
#include "panels/panel_canvas.h"
#include "motors/editor_fields.h"
#include "motors/mix_shares.h"
#include "motors/propellant_performance.h"
#include "startup/startup.h"
#include "startup/status_note.h"
#include "state/settings.h"
#include "state/views.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

namespace tarvo {

namespace {

constexpr int32_t kLightGrey = 0xC0C0C0, kGrey = 0x808080, kGreen = 0x00C000;
constexpr int32_t kSemicolonBit = 0x4000000;
constexpr const char *kLineEnd = "\r\n";
constexpr const char *kDrawing = "Drawing graph, please wait \u2026";
// Indexed by PropellantData, so the order must match the cases of ResultField and ResultValue;
// entry 0 belongs to their default case, the IspV field.
constexpr const char *kDataNames[] = {"Isp", "IspSL", "Temp", "Density", "Ratio"};

// One axis of the sweep in tenths of a percent.
struct Axis {
    // Loops run from start to end inclusive and add step, so step must be at least 1 or they would
    // not end.
    int32_t start = 0, end = 0, step = 1;
};

// Centres an axis on a share rounded to whole percents. For 33.3 %, range 20, step 10 and total
// 1000, hw is 100 and c is 330; lo is 10 and hi 990, so the axis runs from 230 to 430.
Axis AxisAround(double percent, double range, int32_t step, int32_t total) {
    int32_t hw = static_cast<int32_t>(std::floor(range * 10 / 2));
    if (hw < 0)
        hw = 0;
    // A range of 100 or more means the whole axis: 1000 reaches past lo and hi from wherever c
    // lies, and the clamps below cut it back, whereas 500 around 330 would stop at 830.
    if (hw > 499)
        hw = 1000;
    // A half-width that is a multiple of the step keeps c itself on the grid.
    if (step > 1)
        hw = FloorToStep(hw, step);
    const int32_t c = static_cast<int32_t>(RoundHalfUp(percent)) * 10;
    // The grid through c, keeping 1 % for the component and 1 % for the rest.
    const int32_t lo = c - FloorToStep(c - 10, step), hi = c + FloorToStep(total - c - 10, step);
    // Never outside the grid, whatever the shares (one below 0 leaves c beyond it).
    const auto inGrid = [](int32_t x) { return ClampLong(x, 0, kGraph3DGridLimit); };
    return {inGrid(ClampLong(c - hw, lo, hi)), inGrid(ClampLong(c + hw, lo, hi)), step};
}

// The two letters of a row's component.
std::string Letters(const PropellantEditorModel &f, int32_t row) {
    return Left(f.Text(RowField("Component", row)), 2);
}

// Names the field that the sweep blanks before each calculation. It must be the one ResultValue
// reads for the same number, or a failed calculation would show the previous point's result.
const char *ResultField(int32_t data) {
    switch (data) {
    case 1: return "IspSL";
    case 2: return "Temp";
    case 3: return "Density";
    case 4: return "Ratio";
    default: return "IspV";
    }
}

double ResultValue(const PropellantEditorModel &f, int32_t data) {
    // Stays 0 when reading the field throws, which callers take as no result.
    double value = 0;
    SkipOnError([&] {
        switch (data) {
        case 1: value = LeadingNumber(f.Text("IspSL")); break;
        case 2: value = LeadingNumber(f.Text("Temp")); break;
        // Density is scaled by 1000 here, so the picture, the table and the csv file all hold the
        // scaled number.
        case 3: value = LeadingNumber(f.Text("Density")) * 1000; break;
        case 4: value = LeadingNumber(f.Text("Ratio")); break;
        default: value = LeadingNumber(f.Text("IspV")); break;
        }
    });
    // Infinite, NaN and negative results also become 0, so a plotted value is always finite and
    // positive.
    return std::isfinite(value) && value > 0 ? value : 0;
}

// Heights of values on the picture: equal values sit at mid-height.
struct Scale {
    double min, span, height;
    // The vertical coordinate grows downwards, so min lies at height and min + span at 0. With min
    // 200, span 50 and height 300, the value 225 gives 150.
    double Y(double value) const {
        return span > 0 ? height - height * (value - min) / span : height / 2;
    }
};

// A row of the graph: a dot at its first point, lines on from the last drawn one. A horizontal
// range of zero width puts its points at mid-width.
class RowPen {
public:
    // Keeps references to the canvas and the axis, so both must outlive the pen.
    RowPen(PanelCanvas &pic, const Axis &h, int32_t colour) : pic_(pic), h_(h), colour_(colour) {}
    void To(int32_t x, double y) {
        const double span = h_.end - h_.start;
        // Maps tenths of a percent to the picture's width: on an axis from 230 to 430 and a width
        // of 400, x 330 gives 200.
        const double px = span > 0 ? (x - h_.start) / span * pic_.Width() : pic_.Width() / 2;
        // Points without a result never reach the pen, so the first one drawn may lie right of the
        // start; it too needs a dot, as there is no earlier point to draw from. Later gaps are
        // bridged by a straight line.
        if (!drawn_ || x == h_.start)
            pic_.PSet(px, y, colour_);
        else
            pic_.Line(lx_, ly_, px, y, colour_);
        drawn_ = true;
        lx_ = px;
        ly_ = y;
    }

private:
    PanelCanvas &pic_;
    const Axis &h_;
    int32_t colour_;
    bool drawn_ = false;
    double lx_ = 0, ly_ = 0;
};

void DrawRow(PanelCanvas &pic, const PlotData &plot, int32_t v, const Axis &h,
             const Scale &scale, int32_t colour) {
    RowPen pen(pic, h, colour);
    // Reads the stored table and not the editor, so redrawing a row costs no calculation.
    for (int32_t x = h.start; x <= h.end; x += h.step)
        if (const double value = plot.At(x, v); value > 0)
            pen.To(x, scale.Y(value));
}

int32_t MixGridStep(double d) {
    return d > 2000 ? 1000 : d > 500 ? 200 : d > 200 ? 100 : d > 50 ? 20 : d > 20 ? 10 : 5;
}

void LabelAt(PanelCanvas &pic, double y, const std::string &text) {
    pic.SetCurrentX(0);
    pic.SetCurrentY(y);
    pic.Print(text, false);
}

// Adds a default view when there is none. The reference is into a growing list, so fetch it again
// after anything that may add graphs.
ViewData &FirstGraphView() {
    if (Graph3Ds.empty())
        Graph3Ds.push_back(DefaultGraph3DView());
    return Graph3Ds[0];
}

PlotData &FirstGraphPlot() {
    if (Graph3DPlots.empty())
        Graph3DPlots.resize(1);
    return Graph3DPlots[0];
}

// The table the last sweep left in the first slot, known by its name and ranges as scaled:
// while the slot still holds it, every value outside the part the sweep wrote is 0, and only
// that part needs zeroing again.
struct SweptTable {
    std::string name;
    int32_t firstColumn = 0, lastColumn = 0, firstRow = 0, lastRow = 0;
    Axis columns, rows; // written
};
// While this is empty, HoldsLastSweep answers false and the next sweep clears the whole grid.
std::optional<SweptTable> lastSwept;

// Compares the name, the ranges and the table's dimensions, but not the values themselves. Any
// difference means the slot may have been refilled, and then nothing can be assumed about its
// zeros.
bool HoldsLastSweep(const PlotData &plot) {
    if (!lastSwept || plot.TableName != lastSwept->name ||
        plot.FirstColumn != lastSwept->firstColumn || plot.LastColumn != lastSwept->lastColumn ||
        plot.FirstRow != lastSwept->firstRow || plot.LastRow != lastSwept->lastRow ||
        plot.Values.size() != size_t(kGraph3DGridLimit) + 1)
        return false;
    return std::all_of(plot.Values.begin(), plot.Values.end(), [](const auto &column) {
        return column.size() == size_t(kGraph3DGridLimit) + 1;
    });
}

// All values 0, as a new grid: in place, and only over the last sweep's extent when the plot
// is still that sweep's table.
void ZeroGrid(PlotData &plot, bool lastSweep) {
    if (!lastSweep) {
        // One more than the limit, because the limit itself is a valid index.
        plot.Values.resize(kGraph3DGridLimit + 1);
        for (std::vector<double> &column : plot.Values)
            column.assign(kGraph3DGridLimit + 1, 0.0);
        return;
    }
    const auto inGrid = [](int32_t i) { return size_t(ClampLong(i, 0, kGraph3DGridLimit)); };
    const Axis &h = lastSwept->columns, &v = lastSwept->rows;
    const size_t c0 = inGrid(std::min(h.start, h.end)), c1 = inGrid(std::max(h.start, h.end));
    const size_t r0 = inGrid(std::min(v.start, v.end)), r1 = inGrid(std::max(v.start, v.end));
    for (size_t c = c0; c <= c1; ++c)
        std::fill(plot.Values[c].begin() + std::ptrdiff_t(r0),
                  plot.Values[c].begin() + std::ptrdiff_t(r1) + 1, 0.0);
}

// Serves the input checks, which run before the long operation starts and before any share is
// written, so only the Filling flag has to be undone.
void Fail(PropellantEditorModel &f, const char *message) {
    ShowStatus(message, 2000);
    f.Filling = false;
}

} // namespace

void DrawMixGraph(PropellantEditorModel &f, PanelCanvas &pic) {
    // Tested before Filling is set, so a refused call leaves the flag as the running operation has
    // it.
    if (Note().Active)
        return;
    f.Filling = true;
    const ShareTexts saved = SaveShares(f);

    // active lists the checked row numbers in ascending order and k counts them; percent is
    // indexed by row number, so its element 0 is unused.
    int32_t active[6] = {};
    int32_t k = 0;
    int64_t activeSum = 0, inactiveSum = 0;
    double percent[7] = {};
    for (int32_t r = 1; r <= 6; ++r) {
        // A row without a component takes no part, even if it is checked or has a share text.
        if (f.Text(RowField("Component", r)).empty())
            continue;
        const std::string share = f.Text(RowField("Mix", r));
        int64_t points = 0;
        if (!Contains(share, "%") || !SkipOnError([&] { points = SharePoints(share); }))
            return Fail(f, kMixPercentError);
        percent[r] = ShareValue(points);
        if (f.Checked(RowField("Active", r))) {
            active[k++] = r;
            activeSum += points;
        } else {
            inactiveSum += points;
        }
    }
    // The sums are whole billionths of a point, so the comparison is exact. Inactive rows keep
    // their shares; with 20 % inactive, the active ones must add up to exactly 80 % and leave at
    // least 1 % for each.
    const int64_t freePoints = 100 * kSharePoint - inactiveSum;
    if (freePoints < k * kSharePoint || activeSum != freePoints)
        return Fail(f, kMixSumError);
    if (k != 2 && k != 3)
        return Fail(f, kMixCountError);
    const double free = ShareValue(freePoints);

    SetCalcCaption(f, true);
    StartLongOperation(kDrawing);

    // Held apart while the sweep runs: events may add 3D graphs and move the list.
    PlotData plot = std::move(FirstGraphPlot());
    const bool lastSweep = HoldsLastSweep(plot);
    lastSwept.reset();
    // Corrects the setting itself, since the number also indexes kDataNames.
    if (PropellantData < 0 || PropellantData > 4)
        PropellantData = 0;
    // One copy serves the whole sweep, so title and values stay of one quantity even if the
    // setting changes while events run.
    const int32_t data = PropellantData;
    // With three rows the first is swept vertically, the second horizontally and the third takes
    // what remains. With two, the first is swept horizontally and the second takes the remainder.
    const int32_t rowH = k == 2 ? active[0] : active[1], rowV = active[0];
    const int32_t rowRest = active[k - 1];
    // The table name becomes the csv file's name, where a slash would be read as a folder
    // separator.
    plot.TableName = ReplaceAll(f.Text("Fuel"), "/", "-") + "." + NowStamp(true);
    plot.ValueTitle = kDataNames[data];
    plot.RowTitle = Letters(f, active[0]);
    plot.ColumnTitle = Letters(f, rowH) + "-" + Letters(f, rowRest);
    // Settings are in percent and the grid in tenths, so 0.5 becomes 5. The lower bound of 1 keeps
    // the sweep loops advancing.
    const int32_t stepH = std::max(RoundToLong(PropellantStepH * 10), 1);
    const int32_t stepV = std::max(RoundToLong(PropellantStepV * 10), 1);
    plot.ColumnStep = stepH;
    plot.RowStep = stepV;
    plot.ColumnLimit = plot.RowLimit = kGraph3DGridLimit;
    const std::string fv = PropellantStepV < 1 ? "0.0" : "0";
    const std::string fh = PropellantStepH < 1 ? "0.0" : "0";
    // The remainder changes with both axes, so a fractional step on either one gives it a decimal.
    const std::string fr = PropellantStepH < 1 || PropellantStepV < 1 ? "0.0" : "0";

    // An inactive share below 0 would leave more than the grid holds.
    const int32_t total =
        std::min(static_cast<int32_t>(std::floor(free * 10)), kGraph3DGridLimit);
    const Axis h = AxisAround(percent[rowH], PropellantRangeH, stepH, total);
    Axis v{0, 0, stepV};
    int32_t current = 0; // the vertical position of the current mixture
    if (k == 3) {
        v = AxisAround(percent[rowV], PropellantRangeV, stepV, total);
        // Rounded as AxisAround rounds its centre, so that the green curve refers to the row the
        // vertical axis is built around.
        current = ClampLong(static_cast<int32_t>(RoundHalfUp(percent[rowV])) * 10, 0,
                            kGraph3DGridLimit);
    }
    plot.FirstColumn = h.start;
    plot.LastColumn = h.end;
    plot.FirstRow = v.start;
    plot.LastRow = v.end;
    ZeroGrid(plot, lastSweep);
    plot.RowCaptions.assign(kGraph3DGridLimit + 1, std::string());
    // Captions are indexed by the row's tenths of a percent; index 0 holds the column title
    // instead.
    plot.RowCaptions[0] = plot.ColumnTitle;

    const double width = pic.Width(), height = pic.Height();
    pic.Cls();
    // The extent of the results is unknown until the sweep ends, so progress is drawn on a fixed
    // scale from 0 to 500 and the picture is redrawn to scale later.
    for (int32_t i = 0; i <= 500; i += 100) {
        const double y = height - height * i / 500;
        pic.Line(0, y, width, y, kLightGrey);
        LabelAt(pic, y, std::to_string(i));
    }

    double low = 0, high = 0;
    bool any = false, cancelled = false;
    for (int32_t y = v.start; y <= v.end && !cancelled; y += v.step) {
        const double vp = y / 10.0;
        ShowStatus(std::string(kDrawing) + " (" +
                       std::to_string((y - v.start) * 100 / (v.end - v.start + v.step)) + "%)",
                   0, -1);
        RowPen pen(pic, h, kGrey);
        for (int32_t x = h.start; x <= h.end; x += h.step) {
            const double hp = x / 10.0, rp = free - hp - vp;
            // Asked at each point, including those outside the mixture. A refusal leaves this loop
            // at once and the flag ends the outer one.
            if (!ContinueLongOperation()) {
                cancelled = true;
                break;
            }
            double value = 0;
            // Each swept share must lie strictly between 0 and the free amount. With two rows vp
            // is 0 by design, so it is tested against 0 only for three.
            const bool none = (vp <= 0 && k == 3) || vp >= free || hp <= 0 || hp >= free ||
                              rp <= 0 || rp >= free;
            if (!none) {
                SkipOnError([&] {
                    if (k == 2) {
                        WriteShare(f, rowH, hp, fh);
                    } else {
                        WriteShare(f, rowV, vp, fv);
                        WriteShare(f, rowH, hp, fh);
                    }
                    WriteShare(f, rowRest, rp, fr);
                    // A calculation that fails writes nothing: its point is then 0.
                    f.SetText(ResultField(data), "");
                    CalcPropellant(f, true, true, false);
                });
                value = ResultValue(f, data);
            }
            if (value > 0) {
                low = any ? std::min(low, value) : value;
                high = any ? std::max(high, value) : value;
                any = true;
                pen.To(x, height - height * value / 500);
                // The table is indexed directly by tenths of a percent, so 33 % is column 330;
                // AxisAround's clamping keeps both indices inside it.
                plot.Values[x][y] = value;
            }
            // Hidden lines: the row ends where it falls below the row before it.
            if (!PropellantHidden && y - v.step >= 0) {
                const double prev = plot.At(x, y - v.step);
                // The lower point has already been stored; those after it in this row are not
                // calculated and stay without a result.
                if (prev > 0 && value < prev)
                    break;
            }
        }
    }

    // The fields still hold the last trial mixture. The shares go back first and are then
    // recalculated, so that the results shown belong to them, after a cancel as well.
    RestoreShares(f, saved);
    SkipOnError([&] { CalcPropellant(f, true, false, false); });
    if (cancelled) {
        ShowStatus("Graph drawing aborted", 2000);
        ContinueLongOperation();
    } else {
        if (!any) {
            low = 0;
            high = 500;
        }
        const int32_t g = MixGridStep(RoundHalfUp(high - low));
        // Equal values: a band of two grid steps around them, so they lie at mid-height.
        const Scale scale = high > low ? Scale{low, high - low, height}
                                       : Scale{low - g, 2.0 * g, height};
        pic.Cls();
        // Visits the multiples of g up to 5000 and passes on only those that fall inside the
        // picture.
        const auto grid = [&](const std::function<void(double y, int32_t i)> &at) {
            for (int32_t i = 0; i <= 5000; i += g) {
                const double y = std::round(scale.Y(i));
                if (y >= 0 && y < height)
                    at(y, i);
            }
        };
        // Grid lines go first, curves over them, the green current row over the grey ones, and
        // labels last so that nothing covers them.
        grid([&](double y, int32_t) { pic.Line(0, y, width, y, kLightGrey); });
        for (int32_t y = v.start; y <= v.end; y += v.step)
            DrawRow(pic, plot, y, h, scale, kGrey);
        if (k == 3)
            DrawRow(pic, plot, current, h, scale, kGreen);
        grid([&](double y, int32_t i) { LabelAt(pic, y, std::to_string(i)); });

        std::string text = plot.ValueTitle + ":" + plot.ColumnTitle;
        if (k == 2) {
            text += ",None0";
        } else {
            for (int32_t y = v.start; y <= v.end; y += v.step) {
                plot.RowCaptions[y] = plot.RowTitle + FormatNumber(y / 10.0, fv);
                text += "," + plot.RowCaptions[y];
            }
        }
        text += kLineEnd;
        for (int32_t x = h.start; x <= h.end; x += h.step) {
            text += FormatNumber(x / 10.0, fh);
            for (int32_t y = v.start; y <= v.end; y += v.step) {
                text += ",";
                // A point without a result leaves its cell empty, but the comma is still written
                // so that later columns keep their place.
                if (plot.Values[x][y] > 0)
                    text += NumberText(plot.Values[x][y]);
            }
            text += kLineEnd;
        }
        if ((LogToFile & kSemicolonBit) != 0)
            text = ToCommaDecimal(text);
        const std::string file = plot.TableName + ".csv";
        bool written = false;
        // An exception leaves written false and is reported in the same way as a failed write.
        SkipOnError([&] { written = WriteTextIfChanged(GraphsFolder + file, text); });
        if (written)
            ShowStatus("");
        else
            ShowStatus("Error writing the graph table " + file, 5000, 0, -1);
    }
    // The slot is looked up again here because the list may have moved during the sweep. A
    // cancelled sweep also hands back the points it finished.
    FirstGraphPlot() = std::move(plot);
    SkipOnError([&] { ScaleGraph3D(FirstGraphView(), FirstGraphPlot(), true, true, true, true); });
    const PlotData &left = FirstGraphPlot();
    // Recorded after scaling, because HoldsLastSweep compares the ranges that scaling leaves in
    // the plot.
    lastSwept = SweptTable{left.TableName, left.FirstColumn, left.LastColumn, left.FirstRow,
                           left.LastRow, h, v};
    SetCalcCaption(f, false);
    f.Filling = false;
}

} // namespace tarvo
