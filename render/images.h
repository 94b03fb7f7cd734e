// The six overlay pictures of the views (logo, flare, crosshair, info, list, cursor).
//
// Their loader comes with the image reader; until then every picture stays unloaded (display
// list 0) and draws nothing.
#pragma once

#include <cstdint>

namespace tarvo {

struct GLImage {
    int32_t XOffset = 0, YOffset = 0; // added to every DrawImage position
    int32_t Width = 0, Height = 0;    // pixels
    int32_t List = 0;                 // display list; 0 = not loaded
    int16_t Visible = 0;              // -1 / 0
};

extern GLImage LogoImage, FlareImage, CrosshairImage, InfoImage, ListImage, CursorImage;

// Loads the six pictures from the Images folder.
void LoadImages();
// Deletes their display lists.
void DeleteImages();
// Draws the picture at window pixel (x, y) of the current overlay projection; nothing when it is
// not loaded.
void DrawImage(const GLImage &image, int32_t x, int32_t y);

} // namespace tarvo
