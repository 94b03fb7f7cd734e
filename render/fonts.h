// Bitmap fonts and point markers of the views, as display lists.
//
// Each of the 256 codes (Windows-1252) is printed into a hidden picture box, read back as
// white-on-black coverage, tinted with the font's fore and back colours and kept as one display
// list: glDrawPixels cells by default, textured quads over one texture with FontTextures.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

class QFont;

namespace tarvo {

class PictureBox;

struct GLFont {
    int32_t ListBase = 0; // first of 256 lists; 0 = not built
    int32_t Texture = 0;
    int32_t ForeColor = 0;
    int32_t BackColor = 0;
    std::array<int32_t, 256> Widths{};
    int32_t CellWidth = 0;
    int32_t LineHeight = 0;
    // Bitmap mode: the tinted cells as the lists hold them, so that a line of text can go to GL
    // as one picture.
    std::vector<uint8_t> Strip;
    // New with every build and deletion, so that images made from the cells know them stale.
    uint32_t Serial = 0;
};

extern GLFont MainGLFont, ReportGLFont, ModelGLFont;

// The Main window's ForeColor: the 3D viewer text colour, the colour of the "ViewerFont" setting
// (a system colour is resolved when the font is built). MainGLFont's glyphs take it.
extern int32_t MainForeColor;

extern int32_t WhiteDotMarker, GreenDotMarker, RedDotMarker, SmallGreenDotMarker, SmallRedDotMarker;

// The hidden box the glyphs are printed into; start-up points it at the main window's box. While
// null the fonts use a box of their own.
extern PictureBox *FontGlyphBox;
// The sources of ReportGLFont and ModelGLFont; while null, boxes of their own with "Arial" 14.25
// bold and "Arial" 11.25 bold in black.
extern PictureBox *ReportFontSource;
extern PictureBox *ModelFontSource;

// The textured quad of code c, w wide, from pen x: its top at y 0 and its bottom at h, for a
// 2D frame whose y grows downward. Between glBegin(GL_QUADS) and glEnd.
void GlyphQuad(int c, float x, int32_t w, int32_t cellWidth, float h);
// The same with its top at y.
void GlyphQuad(int c, float x, float y, int32_t w, int32_t cellWidth, float h);

// The smallest multiple of 4 not below the widest advance.
int32_t FontCellWidth(int32_t widest);
// The strip pixel (bytes red, green, blue, alpha) of a coverage s (0 black paper .. 255 white
// ink) between the back and fore colours (alpha, blue, green, red from the high byte down).
std::array<uint8_t, 4> TintGlyphPixel(int s, int32_t fore, int32_t back);
// The glyph strip of a white-on-black image of cellWidth x 256 * lineHeight pixels (rows of
// cell 0 first, top row first in each cell): cells bottom row first, pixels past each advance
// transparent.
std::vector<uint8_t> TintGlyphStrip(const std::vector<uint8_t> &rgbTopDown, int32_t cellWidth,
                                    int32_t lineHeight, const std::array<int32_t, 256> &widths,
                                    int32_t fore, int32_t back);

// Fills the font from the source's font and fore colour (null: the main window's font and
// MainForeColor) and compiles
// its lists; a font that cannot be read keeps list base 0.
void BuildFont(GLFont &font, PictureBox *source);
void BuildFont(GLFont &font, const QFont &face, int32_t foreColour);
void DeleteFont(GLFont &font);
void RebuildFont(GLFont &font, PictureBox *source);
// Builds MainGLFont from the main window's font.
void InitFonts();
// Deletes the three fonts.
void DeleteFonts();
// Rebuilds MainGLFont and drops the two others (rebuilt on their next use).
void ReloadFonts(bool redraw, bool status);
// Builds the lazily made fonts when their list base is 0.
void EnsureReportFont();
void EnsureModelFont();

// The 5 x 5 and 3 x 3 dot patterns (colour Longs, rows from the bottom).
std::array<int32_t, 25> LargeDotPattern(int32_t colour);
std::array<int32_t, 9> SmallDotPattern(int32_t colour);
// One display list moving the raster position by (xMove, yMove) and drawing the RGBA pixels;
// 0 when GL gives no list.
int32_t BuildMarkerList(const int32_t *pixels, int32_t width, int32_t height, int32_t xMove,
                        int32_t yMove);
// The pixels and raster move of a marker list, for drawing it among a batch of labels; null for
// a list BuildMarkerList did not make (or has been deleted).
struct MarkerImage {
    std::vector<int32_t> Pixels;
    int32_t Width = 0, Height = 0, XMove = 0, YMove = 0;
};
const MarkerImage *FindMarkerImage(int32_t list);
int32_t BuildLargeDotMarker(int32_t colour, int32_t xMove, int32_t yMove);
int32_t BuildSmallDotMarker(int32_t colour, int32_t xMove, int32_t yMove);
// Builds and deletes the five marker lists (while OpenGL runs).
void BuildMarkers();
void DeleteMarkers();
void RebuildMarkers(bool redraw);

} // namespace tarvo
