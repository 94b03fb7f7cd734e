// Labels drawn together: the text and markers of a family of labels collected while the family
// is drawn and sent to GL at its end, in their order, in as few draws as the state allows.
//
// Under a software rasteriser every glDrawPixels, and every raster position set between draws,
// made it finish the frame so far: a label cost about 0.3 ms. Inside a batch the labels' raster
// positions are set with nothing drawn in between, the visibility tests read one copy of the
// depth buffer (render/raster.h), and the pixels of bitmap text and markers, composed once and
// kept in texture pages while their bytes stay the same, go out as textured quads on whole
// pixels: the pixels glDrawPixels would write there. A label whose raster position lies within
// 1/256 pixel of a pixel's half, where glDrawPixels' own rounding decides, is drawn with
// glDrawPixels itself. Texture-mode text is drawn by the very calls it would be drawn with at
// once, later.
#pragma once

#include "render/fonts.h"

#include <cstdint>
#include <string>

namespace tarvo {

// Opens a batch for its lifetime (batches nest; the outermost draws). Whatever else the family
// draws while one is open comes after DrawBetweenLabels. Inside a batch the raster position
// stays where the caller set it: the moves of the markers and the text are not made.
class LabelBatch {
public:
    LabelBatch();
    ~LabelBatch();
    LabelBatch(const LabelBatch &) = delete;
    LabelBatch &operator=(const LabelBatch &) = delete;
};

// Draws what the open batch holds and lets the next visibility test read the depth buffer
// afresh: what is drawn next may write depth.
void DrawBetweenLabels();

// The marker list (0 none) at the current raster position: collected while a batch is open,
// else called at once.
void DrawMarker(int32_t list);

// For the label drawers. Whether text and markers drawn now can join the open batch: one is open
// and the state is one its drawing reproduces (no depth test, fog or texturing). When they cannot,
// the batch is drawn first and the depth copy forgotten, so that the caller draws at once.
bool Batching();
// The framed bytes in bitmap mode, the first line's lists starting at window position (x, y).
// False when the font draws them with its lists (then draw them at once).
bool BatchBitmapText(const GLFont &font, const std::string &bytes, float x, float y);
// The framed bytes in texture mode in the window-pixel frame at (tx, ty).
void BatchTexturedText(const GLFont &font, const std::string &bytes, float tx, float ty);
// One of the five point markers at raster position (x, y), before its move; false for another
// list (then call it at once).
bool BatchMarker(int32_t list, float x, float y);

// Drops the kept images and their textures; OpenGL stops.
void ReleaseLabelImages();

} // namespace tarvo
