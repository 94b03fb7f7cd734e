// The input graph's picture: a label column with the readout at the cursor, and either the
// channels as lines against their rows (one pixel column per row, newest at the right) or one
// value histogram per channel. The same call applies one navigation action first.
//
// Modes: 1 repaint only; 0 cursor moved by amount (0: plain redraw); -1 cursor to row amount;
// -2 cursor under the pointer's x; -3 a press at (x, y): in the label column the text row under
// it toggles bit 2^row of InputGraphLines (rows 0 to 11: grids, labels, channels 1 to 8); -4 a
// double click: the same toggle, in the plot AutoScroll inverted; -5 view and cursor scrolled
// together by amount. Afterwards the window gives way to the cursor, never the other way round.
#pragma once

#include <cstdint>
#include <functional>

namespace tarvo {

class PanelCanvas;

// The window's picture while the window is shown, nullptr while it is hidden (nothing is drawn
// and no action applied then).
extern std::function<PanelCanvas *()> InputGraphCanvas;

// What the last drawing measured, in pixels.
struct InputGraphLayout {
    double column = 0;      // one text column of the font
    int32_t LabelWidth = 0; // 30 columns with DoublePrecision, else 22; the plot starts here
    int32_t LineHeight = 0;
    int32_t PlotBottom = 0;                 // the horizontal axis
    int32_t PlotWidth = 0;                  // columns of the plot, rows shown in the line plot
    int32_t DrawnWidth = 0;                 // PlotWidth cut to the rows left in the line plot
    double yLow = 0, yHigh = 0, yScale = 0; // the value (or count) axis
};
extern InputGraphLayout InputGraphDrawn;

void DrawInputGraph(int32_t amount, int32_t mode, float x = 0, float y = 0);

// The cursor line's colour (red 64, green 128, blue 192).
inline constexpr int32_t kInputGraphCursorColour = 0x00C08040;

} // namespace tarvo
