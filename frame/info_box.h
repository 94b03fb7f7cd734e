// The information box of the selected object in the top right corner of the main view, with
// its two clickable icons, and the two overlay primitives it draws with.
#pragma once

#include "render/selection.h"

#include <cstdint>
#include <string>

namespace tarvo {

// Lower edge of this frame's box in overlay pixels; 0 when none was drawn.
extern float InfoBoxBottom;

// The box text of an object: " name ", an empty line, then one "label value" row per line,
// lines ended by CR. lines is their count. False (text "") when the kind is outside 1..14 or a
// catalogue, class or group lookup fails. Values that an orbit cannot give (open or degenerate
// orbits) read "Unknown".
bool ObjectInfoText(const ObjectRef &ref, std::string &text, std::string &title, int32_t &lines);

// "1,234,567": thousands grouped with "," whatever the locale.
std::string GroupThousands(double value);

struct InfoBoxRect {
    int32_t X = 0, Y = 0, W = 0, H = 0;
};
// Where the box goes: text and title widths in pixels, the font's line height, the widths of
// the two icons, the view's width; with the logo shown it goes below it, else below a snapped
// toolbar that reaches past its left edge (toolbarRight, toolbarBottom in view pixels; pass a
// negative toolbarRight for none), else 15 px from the top.
InfoBoxRect InfoBoxPlace(int32_t lines, int32_t textWidth, int32_t titleWidth, int32_t lineHeight,
                         int32_t iconWidths, int32_t viewWidth, bool logoShown, int32_t logoBottom,
                         int32_t toolbarRight, int32_t toolbarBottom);

// Draws the box of Selected (nothing for a failed lookup) and sets InfoBoxBottom and the icon
// offsets that PickObject tests.
void DrawObjectInfo();
// A filled rectangle with a one-pixel border (colours as Longs, bytes red first).
void DrawOverlayBox(float x, float y, float width, float height, int32_t fill, int32_t border);
// A line from (x, y) over (dx, dy); with relative false a zero-length line at (x, y).
void DrawOverlayLine(int32_t x, int32_t y, int32_t dx, int32_t dy, int32_t colour, bool relative);

} // namespace tarvo
