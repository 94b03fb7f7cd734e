// The six overlay pictures of the views (logo, flare, crosshair, info, list, cursor): BMP files
// of the Images folder, each compiled once into a display list that moves the raster position
// and draws the pixels.
#pragma once

#include "render/bmp_reader.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tarvo {

struct GLImage {
    int32_t XOffset = 0, YOffset = 0; // added to every DrawImage position
    int32_t Width = 0, Height = 0;    // pixels
    int32_t List = 0;                 // display list; 0 = not loaded
    int16_t Visible = 0;              // -1 / 0; the logo's flag is the LogoVisible setting
};

extern GLImage LogoImage, FlareImage, CrosshairImage, InfoImage, ListImage, CursorImage;

// RGBA bytes, bottom row first, of a decoded picture. 32 bits keep the file's alpha; 24 bits
// with alpha 0 are opaque; otherwise every pixel is grey with alpha s * (r + g + b) / 765
// (truncated), s = 255 for a negative alpha, else alpha.
std::vector<uint8_t> ImagePixels(const BmpImage &bmp, int32_t alpha, int32_t grey);

// Loads ImagesFolder + name + ".bmp" into the record: size, visible (when not 0) and a display
// list that moves the raster position by (-width / 2, -height / 2) when centred, else by
// (0, -height), then draws the pixels. A missing or refused file leaves the record as it was.
void LoadImageList(const std::string &name, GLImage &image, int16_t visible, bool centred,
                   int32_t alpha, int32_t grey);
void DeleteImage(GLImage &image);

// Loads the six pictures from the Images folder (the logo without touching LogoVisible).
void LoadImages();
// Deletes their display lists.
void DeleteImages();
// Draws the picture at window pixel (x, y) of the current overlay projection plus its offsets;
// nothing when it is not loaded.
void DrawImage(const GLImage &image, int32_t x, int32_t y);

} // namespace tarvo
