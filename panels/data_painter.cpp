/*
 * Paints the Data panel's lines top to bottom until the canvas height is used up. RefreshDataPanel
 * picks the pair of bodies, UpdateDataPanel asks DataCanvas for a canvas and does nothing without
 * one, and PaintDataPanel computes the values, clears the canvas and hands line after line to
 * PaintLine. The values have to be computed first, since the lines are built from them.
 */
#include "panels/data_painter.h"

#include "panels/data_lines.h"
#include "panels/panel_canvas.h"
#include "state/settings.h"
#include "state/views.h"

namespace tarvo {

std::function<PanelCanvas *()> DataCanvas;

namespace {

struct Stops {
    int32_t c33, c42, c59, c67, c77, c83, c45;
    int32_t Of(DataStop s) const {
        switch (s) {
        case DataStop::C33: return c33;
        case DataStop::C42: return c42;
        case DataStop::C59: return c59;
        case DataStop::C67: return c67;
        case DataStop::C77: return c77;
        case DataStop::C83: return c83;
        case DataStop::C45: return c45;
        default: return 0;
        }
    }
};

// One line after the budget test; false when the box is full.
bool PaintLine(PanelCanvas &c, const DataLine &line, const Stops &stops, double h,
               double &budget) {
    // The budget starts at the canvas height and loses h per line: with height 100 and h 30, three
    // lines are painted and the fourth, at -20, ends the panel.
    budget -= h;
    if (budget < 0)
        return false;
    c.SetCurrentX(4);
    for (const DataPiece &p : line) {
        if (p.stop != DataStop::None)
            c.Tab(stops.Of(p.stop));
        if (!p.text.empty())
            c.Print(p.text, false);
    }
    // The line break without printing: the same position a printed break leaves.
    c.SetCurrentX(0);
    c.SetCurrentY(c.CurrentY() + h);
    return true;
}

} // namespace

void PaintDataPanel(PanelCanvas &c, int32_t mode, BodyRecord &b, BodyRecord &t) {
    DataValues v;
    ComputeDataValues(v, b, t, DataNeedsFor(mode, DataTools, DataToolsExt));
    c.Cls();
    if (mode < 1 || mode > 3)
        return;
    // The position after Tab(2) serves as the width of one column. With a canvas 600 wide and cw
    // 10 there are 60 columns, so the 0.33 stop is 19.8, rounded to 20. A cw of 0 puts the stops
    // at 0 instead of dividing by it.
    c.Tab(2);
    const double cw = c.CurrentX();
    const double cols = cw > 0 ? c.Width() / cw : 0;
    const double h = c.TextHeight("");
    const Stops stops{DataTabStop(cols, 0.33), DataTabStop(cols, 0.42), DataTabStop(cols, 0.59),
                      DataTabStop(cols, 0.67), DataTabStop(cols, 0.77), DataTabStop(cols, 0.83),
                      DataTabStop(cols, 0.45)};
    double budget = c.Height();
    c.SetCurrentY(2);
    if (mode == 2) {
        for (int32_t row = 1; row <= DataRowTotal; ++row)
            if (DataRowSelected(row, DataTools, DataToolsExt) &&
                !PaintLine(c, DataWideLine(row, v, b, t), stops, h, budget))
                return;
        return;
    }
    for (const DataLine &line : mode == 1 ? DataCompactLines(v) : DataLargeLines(v, b, t))
        if (!PaintLine(c, line, stops, h, budget))
            return;
}

void UpdateDataPanel(BodyRecord &b, BodyRecord &t) {
    PanelCanvas *c = DataCanvas ? DataCanvas() : nullptr;
    if (c)
        PaintDataPanel(*c, DataMode, b, t);
}

void RefreshDataPanel() {
    const DataPair pair = ChooseDataPair();
    UpdateDataPanel(*pair.b, *pair.t);
}

} // namespace tarvo
