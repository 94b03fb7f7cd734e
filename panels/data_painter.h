// The Data panel painted as lines of text on a canvas in one of three layouts: 1 Compact (three
// lines), 2 Wide (one line per selected row), 3 Large (54 lines in a narrow column).
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>

namespace tarvo {

class PanelCanvas;
struct BodyRecord;

// The Data window's picture box while it is shown, else nullptr; bound by the window.
extern std::function<PanelCanvas *()> DataCanvas;

// A tab stop: cols times the fraction, halves to the even neighbour.
inline int32_t DataTabStop(double cols, double fraction) {
    return static_cast<int32_t>(std::nearbyint(cols * fraction));
}

// Paints the layout of mode (DataMode) on the canvas with the pair (B, T); a mode outside 1 to
// 3 leaves it cleared.
void PaintDataPanel(PanelCanvas &canvas, int32_t mode, BodyRecord &b, BodyRecord &t);
// The same on the Data window's canvas; nothing while it is hidden.
void UpdateDataPanel(BodyRecord &b, BodyRecord &t);
// Chooses the pair from the main view and paints.
void RefreshDataPanel();

} // namespace tarvo
