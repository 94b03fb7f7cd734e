// The 3D graph tables: a ".csv" of the Graphs folder read into a window's PlotData, the scaling
// pass that derives ranges, centre, size, value scale and value grid from it, and the clear.
//
// A table's rows are the X axis and its columns the Y axis; a table value x or y is stored at
// index floor(value × 10 + 0.5), so the grid (1001 × 1001) covers 0 … 100 in steps of 0.1.
// The record's own names for the table's quantities:
//   X index limit, step, range, centre   ColumnLimit, ColumnStep, FirstColumn … LastColumn,
//                                        ColumnSpan, HomeColumn
//   Y index (the same)                   RowLimit, RowStep, FirstRow … LastRow, RowSpan, HomeRow
//   the values, indexed [X][Y]           Values (0: no data), values held within 0 … 10000
//   lowest / highest scaled value        MinValue, MaxValue, ValueSpan, HomeHeight (their mean)
//   cell of the highest value            PeakColumn, PeakRow
//   Z exaggeration                       ValueScale
//   plot size (the camera distance)      HomeDistance
//   Z grid                               FirstTick, TickStep (scaled)
//   corner text, first header's name     ColumnTitle, RowTitle
//   value label ("Isp" by default)       ValueTitle
//   column header texts by Y index       RowCaptions (element 0 the corner text)
// While a table is read the steps hold the value-to-index factor 10; afterwards they are the
// index steps between rows (X) and columns (Y).
//
// The first line: an optional "label:" and the corner text, then the column headers, each a
// name followed by its number. A first line with ";" and no "," means the whole text uses ";"
// between cells and "," as the decimal point.
#pragma once

#include "state/settings.h"
#include "state/views.h"

#include <functional>
#include <string>

namespace tarvo {

inline constexpr int32_t kGraph3DGridLimit = 1000;

// What the scaler needs of the window above it.
struct Graph3DHookTable {
    // The window's automatic rotation runs (the camera is left alone then).
    std::function<bool(const ViewData &view)> Rotating;
    // Drops the plot's display lists.
    std::function<void(PlotData &plot)> DropLists;
    // Redraws a shown window (ResizeView, DrawAuxView) or opens a hidden one (ToggleView).
    std::function<void(ViewData &view)> ShowPlot;
    // Redraws the window as it is (DrawAuxView).
    std::function<void(ViewData &view)> DrawPlot;
};
extern Graph3DHookTable Graph3DHooks;

// Reads GraphsFolder + name + ".csv" into plot. False (plot untouched) for an empty name or a
// file that cannot be read or is empty; false (after the reset and a scaling pass) for a
// refused header. Bad rows end the table early without failing it.
bool LoadGraph3DTable(ViewData &view, PlotData &plot, const std::string &name, bool redraw,
                      bool resetCamera, bool centre, bool autoScale);
// The same on a table's text (the loader's body; name the table's name).
bool ReadGraph3DTable(ViewData &view, PlotData &plot, const std::string &name, std::string text,
                      bool redraw, bool resetCamera, bool centre, bool autoScale);
void ScaleGraph3D(ViewData &view, PlotData &plot, bool redraw, bool resetCamera, bool centre,
                  bool autoScale);
void ClearGraph3D(ViewData &view, PlotData &plot);

} // namespace tarvo
