// Text in a GL font drawn a line at a time: the quads (texture mode) or the pixels (bitmap mode)
// that the font's lists would draw, with one GL call per line instead of one list per character
// (under llvmpipe every list call is a draw of its own).
#pragma once

#include "render/fonts.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tarvo {

// Draws the Windows-1252 bytes in the font from the state the lists expect (texture mode: the
// font's texture bound and the inner matrix pushed; bitmap mode: the line start pushed with
// GL_CURRENT_BIT). A font that was never built draws nothing.
void CallText(const GLFont &font, const uint8_t *bytes, size_t count);
void CallText(const GLFont &font, const std::string &ansi);
// Framed text: the 2 px margin (code 9), the characters, the 1 px margin (code 8).
std::string FramedText(const std::string &ansi);

// Textured text in the window-pixel frame at (x, y): the frame, the inner push that the
// line-break list pops back to, opaque white and the font texture; End undoes it all.
void BeginTexturedText(const GLFont &font, float x, float y);
void EndTexturedText();
// The same inside a pixel frame the caller has loaded.
void TexturedAt(const GLFont &font, float x, float y);

// One line of bitmap text as its lists would draw it: every cell at its pen (a later cell over
// the transparent columns of an earlier one), the line's last cell whole. Rows bottom first,
// four bytes red, green, blue, alpha.
struct LineImage {
    std::vector<uint8_t> Pixels;
    size_t Width = 0, Height = 0;
    size_t Advance = 0; // the pen after the line: where the lists leave the raster position
};
// The bytes of one line (a line break, when there, last: its own empty cell is drawn too).
// False when the font holds no cells.
bool ComposeLine(const GLFont &font, const uint8_t *bytes, size_t count, LineImage &out);

} // namespace tarvo
