// The Graph panel's painter: the legend with the values at the cursor and the strip chart, one
// pixel column per second of the flight record or per point of the loaded track. It is also
// the one place where the panel's cursor, view and line switches change.
#pragma once

#include <cstdint>
#include <functional>

namespace tarvo {

class PanelCanvas;

// The cursor line's colour (0x00BBGGRR).
constexpr int32_t kGraphCursorColour = 12615744;

// The Graph window's picture box while it is shown, else nullptr; bound by the window.
extern std::function<PanelCanvas *()> GraphCanvas;

// (amount, mode): 1 (or any mode outside -5 to 0) repaints, 0 moves the cursor by amount, -1
// puts it at amount, -2 under the mouse's x, -3 a button press and -4 a double click at (x, y),
// -5 scrolls view and cursor by amount. In the flight view, once the record is complete and was
// painted complete, the plain call (0, 0) returns at once.
void PaintGraphPanel(PanelCanvas &canvas, int32_t amount, int32_t mode, double x, double y);
// The same on the Graph window's canvas; nothing while it is hidden.
void UpdateGraphPanel(int32_t amount, int32_t mode, double x = 0, double y = 0);

} // namespace tarvo
