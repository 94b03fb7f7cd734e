/*
 * Turns a typeface into 256 GL display lists, one per character code, and draws the small dot
 * markers as lists of their own. BuildFont prints the glyphs white on black into a picture box,
 * reads the image back, tints it into an RGBA strip and compiles lists that use it either as a
 * texture or through glDrawPixels. The main font is built by InitFonts, while the report and model
 * fonts wait for their Ensure functions; a ListBase of 0 marks a font as not built. Building and
 * deleting need a current GL context, and the background colour must be set before a build because
 * it is baked into the pixels.
 */
#include "render/fonts.h"

#include "common/codepage.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/colour.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/picture_box.h"
#include "render/frame_record.h"
#include "render/label_batch.h"
#include "render/view_windows.h"
#include "startup/named_colours.h"
#include "startup/status_note.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "state/views.h"

#include <QApplication>
#include <QFont>
#include <QImage>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>

namespace tarvo {

GLFont MainGLFont, ReportGLFont, ModelGLFont;
int32_t MainForeColor = 0x00FFFFFF;

// List names; 0 means not built.
int32_t WhiteDotMarker = 0, GreenDotMarker = 0, RedDotMarker = 0, SmallGreenDotMarker = 0,
        SmallRedDotMarker = 0;

PictureBox *FontGlyphBox = nullptr;
PictureBox *ReportFontSource = nullptr;
PictureBox *ModelFontSource = nullptr;

namespace {

// An empty 1 x 1 bitmap only moves the raster position; Mesa drops the move for a null one.
constexpr GLubyte NoBits[4] = {0, 0, 0, 0};

// Uses the configured box if there is one, else a private box made on first use and kept, so later
// builds share it.
PictureBox &GlyphBox() {
    if (FontGlyphBox)
        return *FontGlyphBox;
    static std::unique_ptr<PictureBox> own;
    if (!own)
        own = std::make_unique<PictureBox>();
    return *own;
}

QFont ArialBold(double points) {
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPointSizeF(points);
    f.setBold(true);
    return f;
}

// Takes the unique_ptr by reference so that the fallback box is made once and then reused. A
// configured source wins on each call, even after the fallback exists.
PictureBox &OwnSource(PictureBox *&configured, std::unique_ptr<PictureBox> &own, double points) {
    if (configured)
        return *configured;
    if (!own) {
        own = std::make_unique<PictureBox>();
        own->SetFont(ArialBold(points));
        own->SetForeColor(0);
    }
    return *own;
}

std::unique_ptr<PictureBox> OwnReportSource, OwnModelSource;

std::unordered_map<int32_t, MarkerImage> &MarkerImages() {
    static std::unordered_map<int32_t, MarkerImage> images;
    return images;
}

// Forces the top byte to FF, so that a fully covered glyph pixel comes out with alpha 255. The
// background colour does not pass through here and keeps its own top byte as alpha.
int32_t Opaque(int32_t colour) {
    return static_cast<int32_t>(static_cast<uint32_t>(FromQColor(ToQColor(colour))) | 0xFF000000u);
}

} // namespace

void GlyphQuad(int c, float x, int32_t w, int32_t cellWidth, float h) {
    GlyphQuad(c, x, 0, w, cellWidth, h);
}

// The strip holds 256 cells one above the other, so code 65 spans t from 65/256 to 66/256. Its
// lower t edge is the glyph's bottom line and goes to y + h, which suits a projection whose y
// grows downwards. s stops at the glyph's own width: 9 pixels in a cell of 12 give 0.75.
void GlyphQuad(int c, float x, float y, int32_t w, int32_t cellWidth, float h) {
    const float s = static_cast<float>(w) / static_cast<float>(cellWidth);
    const float t0 = static_cast<float>(c) / 256.0f;
    const float t1 = static_cast<float>(c + 1) / 256.0f;
    const float right = x + static_cast<float>(w);
    const float bottom = y + h;
    glTexCoord2f(0, t0);
    glVertex2f(x, bottom);
    glTexCoord2f(s, t0);
    glVertex2f(right, bottom);
    glTexCoord2f(s, t1);
    glVertex2f(right, y);
    glTexCoord2f(0, t1);
    glVertex2f(x, y);
}

// Rounds up to a multiple of 4: 13 becomes 16, 16 stays, and zero or less gives 0, which BuildFont
// takes as a failure.
int32_t FontCellWidth(int32_t widest) {
    return (std::max(widest, 0) + 3) / 4 * 4;
}

// Blends each byte by the coverage s, which must be 0 to 255: 255 gives the foreground, 0 the
// background. With s = 128, a foreground byte of 200 and a background byte of 100 give (25600 +
// 12700) / 255 = 150. The low byte comes out first, as GL_RGBA expects red.
std::array<uint8_t, 4> TintGlyphPixel(int s, int32_t fore, int32_t back) {
    const uint32_t f = static_cast<uint32_t>(fore), b = static_cast<uint32_t>(back);
    const int u = 255 - s;
    std::array<uint8_t, 4> out{};
    for (int i = 0; i < 4; ++i) {
        const int fc = static_cast<int>((f >> (8 * i)) & 0xFF);
        const int bc = static_cast<int>((b >> (8 * i)) & 0xFF);
        out[static_cast<size_t>(i)] = static_cast<uint8_t>((s * fc + u * bc) / 255);
    }
    return out;
}

std::vector<uint8_t> TintGlyphStrip(const std::vector<uint8_t> &rgbTopDown, int32_t cellWidth,
                                    int32_t lineHeight, const std::array<int32_t, 256> &widths,
                                    int32_t fore, int32_t back) {
    const size_t cw = static_cast<size_t>(cellWidth), lh = static_cast<size_t>(lineHeight);
    std::vector<uint8_t> strip(cw * 256 * lh * 4, 0);
    if (rgbTopDown.size() < cw * 256 * lh * 3)
        return strip;
    for (size_t c = 0; c < 256; ++c) {
        const size_t w = std::min(cw, static_cast<size_t>(std::max(widths[c], 0)));
        for (size_t j = 0; j < lh; ++j) {
            const uint8_t *src = &rgbTopDown[((c * lh + j) * cw) * 3];
            uint8_t *dst = &strip[((c * lh + (lh - 1 - j)) * cw) * 4];
            for (size_t k = 0; k < w; ++k) {
                // White on black makes brightness the coverage; the mean also turns coloured edge
                // smoothing into grey.
                const int s = (src[k * 3] + src[k * 3 + 1] + src[k * 3 + 2]) / 3;
                const auto px = TintGlyphPixel(s, fore, back);
                std::copy(px.begin(), px.end(), dst + k * 4);
            }
        }
    }
    return strip;
}

// Works in two passes: the first measures the glyphs in a 1 x 1 box, the second prints them once
// the cell size is known. The old font is deleted first, so a return before the lists are
// generated leaves ListBase at 0 and an Ensure function tries again on its next call.
void BuildFont(GLFont &font, const QFont &face, int32_t foreColour) {
    DeleteFont(font);
    PictureBox &box = GlyphBox();
    box.SetScaleMode(ScalePixels);
    box.SetFont(face);
    box.SetForeColor(RGB(255, 255, 255));
    box.SetFontTransparent(true);
    box.move(0, 0);
    box.resize(1, 1);
    box.SetBackColor(0);

    box.SetCurrentY(0);
    // An empty print that ends its line moves CurrentY down by one line, which gives the line
    // height.
    box.Print("");
    const int32_t lineHeight = static_cast<int32_t>(std::lround(box.CurrentY()));
    font.Widths.fill(0);
    // Codes 8 and 9 have no glyph but advance by 1 and 2 pixels; the other codes below 32 keep
    // width 0.
    font.Widths[8] = 1;
    font.Widths[9] = 2;
    std::array<std::string, 256> glyphs;
    int32_t widest = 0;
    for (int c = 32; c < 256; ++c) {
        glyphs[static_cast<size_t>(c)] = Cp1252ToUtf8(std::string(1, static_cast<char>(c)));
        box.SetCurrentX(0);
        box.Print(glyphs[static_cast<size_t>(c)], false);
        font.Widths[static_cast<size_t>(c)] = static_cast<int32_t>(std::lround(box.CurrentX()));
        widest = std::max(widest, font.Widths[static_cast<size_t>(c)]);
    }
    const int32_t cellWidth = FontCellWidth(widest);
    if (lineHeight <= 0 || cellWidth <= 0)
        return;
    box.resize(cellWidth, 256 * lineHeight);
    box.Cls();
    // Each glyph at its own row: a fractional line pitch would otherwise drift the later codes
    // out of their cells.
    for (int c = 32; c < 256; ++c) {
        box.SetCurrentX(0);
        box.SetCurrentY(static_cast<double>(c) * lineHeight);
        box.Print(glyphs[static_cast<size_t>(c)], false);
    }

    const QImage image = box.Image().convertToFormat(QImage::Format_RGB888);
    // A smaller image would make the copy below read past its scan lines. Rows are copied singly
    // because QImage pads them to 4 bytes and the image may be wider than a cell.
    if (image.width() < cellWidth || image.height() < 256 * lineHeight)
        return;
    std::vector<uint8_t> rgb(static_cast<size_t>(cellWidth) * 256 * lineHeight * 3);
    for (int y = 0; y < 256 * lineHeight; ++y)
        std::copy_n(image.constScanLine(y), static_cast<size_t>(cellWidth) * 3,
                    rgb.begin() + static_cast<ptrdiff_t>(y) * cellWidth * 3);

    font.ForeColor = Opaque(foreColour);
    const std::vector<uint8_t> strip =
        TintGlyphStrip(rgb, cellWidth, lineHeight, font.Widths, font.ForeColor, font.BackColor);
    font.CellWidth = cellWidth;
    font.LineHeight = lineHeight;
    // The 256 names are consecutive, so the list for code c is base + c.
    const GLuint base = glGenLists(256);
    if (base == 0)
        return;
    font.ListBase = static_cast<int32_t>(base);
    const bool textures = FontTextures;
    if (textures) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        GLuint name = 0;
        glGenTextures(1, &name);
        font.Texture = static_cast<int32_t>(name);
        if (name == 0)
            return;
        glBindTexture(GL_TEXTURE_2D, name);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        // Modulating multiplies the tinted texels by the current GL colour, so they show unchanged
        // only under white.
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glTexImage2D(GL_TEXTURE_2D, 0, 4, cellWidth, 256 * lineHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     strip.data());
    }
    // Kept only without textures; otherwise the pixels live in the GL texture.
    if (!textures)
        font.Strip = strip;
    const float h = static_cast<float>(lineHeight);
    const size_t cellBytes = static_cast<size_t>(cellWidth) * lineHeight * 4;
    for (int c = 0; c < 256; ++c) {
        const int32_t w = font.Widths[static_cast<size_t>(c)];
        glNewList(base + static_cast<GLuint>(c), GL_COMPILE);
        if (textures) {
            // Code 13 starts a new line: it returns to the matrix saved at the line start, steps
            // down by h and saves that. The caller must therefore push the matrix before the text
            // and pop it afterwards.
            if (c == 13) {
                glPopMatrix();
                glTranslatef(0, h, 0);
                glPushMatrix();
            } else if (w != 0) {
                glBegin(GL_QUADS);
                GlyphQuad(c, 0, w, cellWidth, h);
                glEnd();
                glTranslatef(static_cast<float>(w), 0, 0);
            }
        } else {
            // The list takes its own copy of the pixels when compiled. glDrawPixels leaves the
            // raster position alone, so the glBitmap after it makes the advance.
            glDrawPixels(cellWidth, lineHeight, GL_RGBA, GL_UNSIGNED_BYTE,
                         strip.data() + static_cast<size_t>(c) * cellBytes);
            glBitmap(1, 1, 0, 0, static_cast<float>(w), 0, NoBits);
            if (c == 13) {
                // The same line start for raster text: GL_CURRENT_BIT covers the raster position,
                // so the caller must push that attribute group first. The step is -h because
                // window y grows upwards.
                glPopAttrib();
                glBitmap(1, 1, 0, 0, 0, -h, NoBits);
                glPushAttrib(GL_CURRENT_BIT);
            }
        }
        glEndList();
    }
}

// Without a source, the face comes from the main window, or from the application before that
// window exists, and the colour from MainForeColor.
void BuildFont(GLFont &font, PictureBox *source) {
    if (source) {
        BuildFont(font, source->Font(), source->ForeColor());
        return;
    }
    const QFont face = MainWindowForm ? MainWindowForm->font() : QApplication::font();
    BuildFont(font, face, MainForeColor);
}

// Gives the font a new serial on each call, from one counter shared by all fonts, so data kept
// under an old serial can be told apart. Widths and cell sizes keep their last values. Calling it
// on a font that is not built is harmless to GL.
void DeleteFont(GLFont &font) {
    static uint32_t serial = 0;
    font.Serial = ++serial;
    if (font.ListBase != 0)
        glDeleteLists(static_cast<GLuint>(font.ListBase), 256);
    if (font.Texture != 0) {
        const GLuint name = static_cast<GLuint>(font.Texture);
        glDeleteTextures(1, &name);
    }
    font.ListBase = 0;
    font.Texture = 0;
    font.Strip.clear();
}

void RebuildFont(GLFont &font, PictureBox *source) {
    DeleteFont(font);
    BuildFont(font, source);
}

void InitFonts() {
    ShowStatus("Loading fonts \xE2\x80\xA6");
    // Lets the status text be painted before the build holds up the event loop.
    DoEvents();
    MainGLFont.BackColor = ColorViewerBackground;
    BuildFont(MainGLFont, nullptr);
    ShowStatus("");
}

void DeleteFonts() {
    for (GLFont *font : {&MainGLFont, &ReportGLFont, &ModelGLFont})
        DeleteFont(*font);
    ReleaseLabelImages();
}

// Builds on first use and is cheap to call again. The size of 14.25 points is 19 pixels at 96 dpi.
void EnsureReportFont() {
    if (ReportGLFont.ListBase != 0)
        return;
    ReportGLFont.BackColor = ColorReportBackground;
    BuildFont(ReportGLFont, &OwnSource(ReportFontSource, OwnReportSource, 14.25));
}

void EnsureModelFont() {
    if (ModelGLFont.ListBase != 0)
        return;
    ModelGLFont.BackColor = ColorModelBackground;
    BuildFont(ModelGLFont, &OwnSource(ModelFontSource, OwnModelSource, 11.25));
}

// Rebuilds only the main font; the other two are just deleted and return through their Ensure
// functions. The main view is made current first, because list and texture names belong to a
// context.
void ReloadFonts(bool redraw, bool status) {
    if (!MainView.GLContext)
        return;
    if (status) {
        ShowStatus("Loading fonts \xE2\x80\xA6");
        DoEvents();
    }
    MakeViewCurrent(MainView);
    DeleteFont(ModelGLFont);
    DeleteFont(ReportGLFont);
    MainGLFont.BackColor = ColorViewerBackground;
    RebuildFont(MainGLFont, nullptr);
    if (redraw && RunState == 0)
        RequestRedraw(-2);
    if (status)
        ShowStatus("");
}

// A round 5 x 5 dot: solid centre, softer edge pixels at alpha A0 (160 of 255), and corners with
// the colour's own top byte, so invisible under blending if that is 0. The OR can only add bits,
// so a colour already at FF gives a solid square. The pattern is symmetric, so row order does not
// matter.
std::array<int32_t, 25> LargeDotPattern(int32_t colour) {
    const int32_t c = colour;
    const int32_t a = static_cast<int32_t>(static_cast<uint32_t>(colour) | 0xA0000000u);
    const int32_t f = static_cast<int32_t>(static_cast<uint32_t>(colour) | 0xFF000000u);
    return {c, a, f, a, c, a, f, f, f, a, f, f, f, f, f, a, f, f, f, a, c, a, f, a, c};
}

std::array<int32_t, 9> SmallDotPattern(int32_t colour) {
    const int32_t b = static_cast<int32_t>(static_cast<uint32_t>(colour) | 0xC0000000u);
    const int32_t f = static_cast<int32_t>(static_cast<uint32_t>(colour) | 0xFF000000u);
    return {b, f, b, f, f, f, b, f, b};
}

// Records the raster move and the image in one list, and keeps a copy of both under the list name
// for FindMarkerImage. The pixels must hold width * height values. Returns 0 and stores nothing
// when GL has no list to give.
int32_t BuildMarkerList(const int32_t *pixels, int32_t width, int32_t height, int32_t xMove,
                        int32_t yMove) {
    const GLuint list = glGenLists(1);
    if (list == 0)
        return 0;
    glNewList(list, GL_COMPILE);
    glBitmap(1, 1, 0, 0, static_cast<float>(xMove), static_cast<float>(yMove), NoBits);
    glDrawPixels(width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glEndList();
    MarkerImage &image = MarkerImages()[static_cast<int32_t>(list)];
    image.Pixels.assign(pixels,
                        pixels + static_cast<ptrdiff_t>(std::max(width, 0)) * std::max(height, 0));
    image.Width = width;
    image.Height = height;
    image.XMove = xMove;
    image.YMove = yMove;
    return static_cast<int32_t>(list);
}

// The pointer stays valid while other markers are added, but not after DeleteMarkers erases this
// one.
const MarkerImage *FindMarkerImage(int32_t list) {
    const auto it = MarkerImages().find(list);
    return it == MarkerImages().end() ? nullptr : &it->second;
}

int32_t BuildLargeDotMarker(int32_t colour, int32_t xMove, int32_t yMove) {
    const auto p = LargeDotPattern(colour);
    return BuildMarkerList(p.data(), 5, 5, xMove, yMove);
}

int32_t BuildSmallDotMarker(int32_t colour, int32_t xMove, int32_t yMove) {
    const auto p = SmallDotPattern(colour);
    return BuildMarkerList(p.data(), 3, 3, xMove, yMove);
}

// The moves place the dot around the raster position: the 5 x 5 one covers columns -3 to 1 and
// rows -2 to 2, the 3 x 3 one columns -2 to 0 and rows -1 to 1. Old names are overwritten, so
// DeleteMarkers must run first, as in RebuildMarkers.
void BuildMarkers() {
    if (!MainView.GLContext)
        return;
    WhiteDotMarker = BuildLargeDotMarker(ColorWhiteDot, -3, -2);
    GreenDotMarker = BuildLargeDotMarker(ColorGreenDot, -3, -2);
    RedDotMarker = BuildLargeDotMarker(ColorRedDot, -3, -2);
    SmallGreenDotMarker = BuildSmallDotMarker(ColorSmallGreenDot, -2, -1);
    SmallRedDotMarker = BuildSmallDotMarker(ColorSmallRedDot, -2, -1);
}

void DeleteMarkers() {
    for (int32_t *list : {&WhiteDotMarker, &GreenDotMarker, &RedDotMarker, &SmallGreenDotMarker,
                          &SmallRedDotMarker}) {
        // Without a context there is nothing to delete in GL, but the stored image and the name
        // are still dropped. Erasing 0 does nothing, as no image is stored under it.
        if (*list != 0 && MainView.GLContext)
            glDeleteLists(static_cast<GLuint>(*list), 1);
        MarkerImages().erase(*list);
        *list = 0;
    }
}

void RebuildMarkers(bool redraw) {
    DeleteMarkers();
    BuildMarkers();
    if (redraw && RunState == 0)
        RequestRedraw(-2);
}

} // namespace tarvo
