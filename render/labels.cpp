/*
 * Puts text into the scene and over it, and decides from the depth buffer which points may be
 * labelled or picked. Scene text starts from a GL raster position: the point is projected, tested
 * if the mode asks for it, and the text then joins the open label batch or is drawn at once,
 * textured or as bitmaps by FontTextures. The tests leave the position they read in RasterPos,
 * which PickNearest compares with the mouse, so a successful read has to come before a pick.
 * Overlay text is aligned or wrapped in pixels with y down.
 */
#include "render/labels.h"

#include "common/codepage.h"
#include "platform/toolkit/font_measure.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/picture_box.h"
#include "render/frame_record.h"
#include "render/gl_state.h"
#include "render/glyph_runs.h"
#include "render/label_batch.h"
#include "render/raster.h"
#include "render/view_windows.h"
#include "startup/names.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "state/views.h"
#include "world/bodies.h"
#include "world/ephemeris.h"

#include <QApplication>
#include <QFont>
#include <QRegularExpression>
#include <QString>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace tarvo {

int32_t RasterValid = 0;
// Keeps its old value when ReadRaster finds the raster position invalid, so use it only after a
// read that returned true.
std::array<float, 4> RasterPos{};
float DepthSample = 0;
float MouseDownX = 0, MouseDownY = 0;
// Pixels from the mouse to the best candidate so far; the huge start lets the first one inside the
// pick box win.
float PickDistance = 1e38f;

namespace {

// An empty 1 x 1 bitmap: glBitmap with it draws nothing and only moves the raster position, which
// stays valid even when moved out of the view. Four bytes, as a row is padded to four under GL's
// default unpack alignment.
constexpr GLubyte NoBits[4] = {0, 0, 0, 0};
const GLubyte LineBreak = 13;

bool HiddenPointsOn() {
    return (RenderTools & ToolFlags::HiddenPoints) != 0;
}

// Reads GL_CURRENT_RASTER_POSITION_VALID and, when valid, the position.
bool ReadRaster() {
    GLint valid = 0;
    glGetIntegerv(GL_CURRENT_RASTER_POSITION_VALID, &valid);
    RasterValid = valid;
    if (valid == 0)
        return false;
    glGetFloatv(GL_CURRENT_RASTER_POSITION, RasterPos.data());
    return true;
}

// Steps shared by the point tests: valid and not behind the depth buffer.
bool RasterNotHidden() {
    if (!ReadRaster())
        return false;
    DepthSample = DepthAt(static_cast<int>(std::floor(RasterPos[0])),
                          static_cast<int>(std::floor(RasterPos[1])));
    const float difference = DepthSample - RasterPos[2];
    // The margin absorbs depth rounding: a point 0.00005 behind the stored depth still counts as
    // visible, one 0.0002 behind is hidden. The negated form lets a NaN through as visible.
    return !(difference <= -0.0001f);
}

// Bitmap text at overlay pixel (x, y): the raster position at the bottom of the first line and
// the line start kept for the line-break list.
void BeginBitmapOverlayText(const GLFont &font, int32_t x, int32_t y) {
    glRasterPos2i(x, y + font.LineHeight);
    // The caller must match this push with one glPopAttrib.
    glPushAttrib(GL_CURRENT_BIT);
}

QFont MainWindowFont() {
    return MainWindowForm ? MainWindowForm->font() : QApplication::font();
}

// Width of the widest line and height of all lines, in whole pixels, as the window's TextWidth
// and TextHeight give them.
void MeasureText(const QFont &face, const std::string &text, int32_t &width, int32_t &height) {
    const FontMeasure &measure = CurrentFontMeasure();
    // CR LF stands first in the pattern so that it counts as one break, not two. Empty text still
    // gives one line, hence a height of one line.
    const QStringList lines =
        QString::fromStdString(text).split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    double widest = 0;
    for (const QString &line : lines)
        widest = std::max(widest, measure.TextWidth(face, line));
    width = static_cast<int32_t>(std::lround(widest));
    // Rounded after multiplying, so fractions add up: three lines of 12.4 give 37, not 36.
    height = static_cast<int32_t>(std::lround(measure.LineHeight(face) * lines.size()));
}

// -1 puts the right edge at x, -2 the bottom edge at y, -3 both; other values leave the point
// alone and skip the measuring. With x = 100 and a width of 40, -1 gives 60.
void AlignText(const QFont &face, const std::string &text, int32_t align, int32_t &x, int32_t &y) {
    if (align != -1 && align != -2 && align != -3)
        return;
    int32_t width = 0, height = 0;
    MeasureText(face, text, width, height);
    if (align == -1 || align == -3)
        x -= width;
    if (align == -2 || align == -3)
        y -= height;
}

void DrawOverlayWith(const GLFont &font, const QFont &face, const std::string &text, int32_t x,
                     int32_t y, int32_t align, bool framed, bool ownProjection) {
    // Alignment measures with the window font, while the drawing uses the GL font.
    AlignText(face, text, align, x, y);
    const std::string ansi = Utf8ToCp1252(text);
    const bool textured = FontTextures;
    const bool pushed = textured || ownProjection;
    // In bitmap mode without ownProjection nothing is set up here, so the caller's matrices must
    // already map overlay pixels.
    if (pushed)
        BeginOverlay2D();
    if (textured) {
        TexturedAt(font, static_cast<float>(x), static_cast<float>(y));
    } else {
        BeginBitmapOverlayText(font, x, y);
    }
    CallText(font, framed ? FramedText(ansi) : ansi);
    if (textured) {
        glDisable(GL_TEXTURE_2D);
        glPopMatrix();
    } else {
        glPopAttrib();
    }
    if (pushed)
        EndOverlay2D();
}

} // namespace

void RasterAt(double x, double y, double z) {
    // Goes through the current matrices; a point clipped by the view volume makes the raster
    // position invalid, which ReadRaster reports.
    glRasterPos3f(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
}

void MeasureMainText(const std::string &text, int32_t &width, int32_t &height) {
    MeasureText(MainWindowFont(), text, width, height);
}

// Greedy wrapping in one pass. With every width 10 and a limit of 50, "ab cd ef" reaches 70 at
// "e", breaks at the space before it and gives "ab cd" and "ef". A word with no space before it in
// its line is never split and runs past the limit.
std::vector<WrapSegment> WrapTextLines(const std::string &ansi,
                                       const std::array<int32_t, 256> &widths, int32_t width) {
    const size_t n = ansi.size();
    if (width <= 0)
        return n ? std::vector<WrapSegment>{{0, n, false}} : std::vector<WrapSegment>{};
    std::vector<WrapSegment> lines;
    size_t start = 0;
    int64_t lineWidth = 0, widthToSpace = 0;
    size_t lastSpace = 0;
    bool spaceInLine = false;
    for (size_t i = 0; i < n; ++i) {
        const auto c = static_cast<unsigned char>(ansi[i]);
        if (i < start)
            continue; // the LF after a CR
        lineWidth += widths[c];
        if (c == ' ') {
            lastSpace = i;
            // Includes the space itself, so subtracting it at a wrap leaves just the width of the
            // characters after the space. A space that passes the limit does not wrap; the next
            // character does.
            widthToSpace = lineWidth;
            spaceInLine = true;
        } else if (c == 13) {
            // The CR itself goes with the line: its list breaks it.
            lines.push_back({start, i + 1 - start, false});
            start = i + 1;
            if (start < n && ansi[start] == '\n')
                ++start;
            lineWidth = 0;
            spaceInLine = false;
        } else if (lineWidth > width && spaceInLine) {
            // The space belongs to neither segment; the true flag asks the drawer for a break in
            // its place.
            lines.push_back({start, lastSpace - start, true});
            start = lastSpace + 1;
            lineWidth -= widthToSpace;
            spaceInLine = false;
        }
    }
    // Text ending in a break adds no empty last segment.
    if (start < n)
        lines.push_back({start, n - start, false});
    return lines;
}

namespace {

// The pixel-frame origin of texture-mode text from a raster position (y down).
std::array<float, 2> TexturedOrigin(const std::array<float, 4> &pos, int32_t dx, int32_t dy,
                                    int32_t half) {
    // Rounds to whole pixels and turns GL's upward y over. With FrameHeight 600, pos y 200.3, dy 4
    // and half 8, the result is 600 - 200 + (4 - 8 - 1) = 395.
    return {std::floor(pos[0] + 0.5f) + static_cast<float>(dx),
            static_cast<float>(FrameHeight) - std::floor(pos[1] + 0.5f) +
                static_cast<float>(dy - half - 1)};
}

// DrawText3DFont inside a batch: what GL would do computed from the raster position in single
// precision, as glBitmap moves it, and collected.
void BatchText3D(const GLFont &font, const std::string &ansi, int32_t dx, int32_t dy,
                 int32_t markerList) {
    GLint valid = 0;
    glGetIntegerv(GL_CURRENT_RASTER_POSITION_VALID, &valid);
    if (valid == 0)
        return; // GL ignores what is drawn there
    std::array<float, 4> pos{};
    glGetFloatv(GL_CURRENT_RASTER_POSITION, pos.data());
    const MarkerImage *batchedMarker = nullptr;
    if (markerList != 0) {
        if (const MarkerImage *m = FindMarkerImage(markerList);
            m && BatchMarker(markerList, pos[0], pos[1])) {
            // Only the local copy moves; GL's own raster position stays at the point, which the
            // fallback below has to make up for.
            pos[0] += static_cast<float>(m->XMove);
            pos[1] += static_cast<float>(m->YMove);
            batchedMarker = m;
        } else {
            // What was collected earlier must be drawn before this list to keep the order. The
            // list may move the real raster position, so it is read again.
            DrawBetweenLabels();
            glCallList(static_cast<GLuint>(markerList));
            glGetFloatv(GL_CURRENT_RASTER_POSITION, pos.data());
        }
    }
    const std::string framed = FramedText(ansi);
    const int32_t half = font.LineHeight / 2;
    if (FontTextures) {
        // Stored as ReadRaster would on the direct path, after the marker's move.
        RasterValid = valid;
        RasterPos = pos;
        const auto [tx, ty] = TexturedOrigin(pos, dx, dy, half);
        BatchTexturedText(font, framed, tx, ty);
        return;
    }
    const float x = pos[0] + static_cast<float>(dx);
    // Window y grows upward, so a positive dy lowers the text: dy 4 and half 8 move it 12 pixels
    // down.
    const float y = pos[1] + static_cast<float>(-dy - half);
    if (!BatchBitmapText(font, framed, x, y)) {
        DrawBetweenLabels();
        // GL's raster position has not made the batched marker's move.
        if (batchedMarker)
            glBitmap(1, 1, 0, 0, static_cast<float>(batchedMarker->XMove),
                     static_cast<float>(batchedMarker->YMove), NoBits);
        glBitmap(1, 1, 0, 0, static_cast<float>(dx), static_cast<float>(-dy - half), NoBits);
        // Saved after the moves, so that line breaks return to the start of this text and not to
        // the marker.
        glPushAttrib(GL_CURRENT_BIT);
        CallText(font, framed);
        glPopAttrib();
    }
}

} // namespace

void DrawText3DFont(const GLFont &font, const std::string &text, double x, double y, double z,
                    int32_t dx, int32_t dy, int32_t markerList, int32_t mode) {
    // Mode 0 draws at the raster position already set; any other mode sets it, and only 1 also
    // tests visibility, which can record a pick.
    if (mode != 0) {
        RasterAt(x, y, z);
        if (mode == 1 && !IsRasterVisible())
            return;
    }
    const std::string ansi = Utf8ToCp1252(text);
    if (Batching()) {
        BatchText3D(font, ansi, dx, dy, markerList);
        return;
    }
    if (markerList != 0)
        glCallList(static_cast<GLuint>(markerList));
    const int32_t half = font.LineHeight / 2;
    if (FontTextures) {
        // Read after the marker, as the bitmap path starts from where the marker left it.
        if (!ReadRaster())
            return;
        const auto [tx, ty] = TexturedOrigin(RasterPos, dx, dy, half);
        BeginTexturedText(font, tx, ty);
        CallText(font, FramedText(ansi));
        EndTexturedText();
        return;
    }
    glBitmap(1, 1, 0, 0, static_cast<float>(dx), static_cast<float>(-dy - half), NoBits);
    glPushAttrib(GL_CURRENT_BIT);
    CallText(font, FramedText(ansi));
    glPopAttrib();
}

void DrawText3D(const std::string &text, double x, double y, double z, int32_t dx, int32_t dy,
                int32_t markerList, int32_t mode) {
    DrawText3DFont(MainGLFont, text, x, y, z, dx, dy, markerList, mode);
}

void DrawOverlayText(const std::string &text, int32_t x, int32_t y, int32_t align, bool framed,
                     bool ownProjection) {
    DrawOverlayWith(MainGLFont, MainWindowFont(), text, x, y, align, framed, ownProjection);
}

void DrawOverlayTextFont(const GLFont &font, PictureBox *measure, const std::string &text,
                         int32_t x, int32_t y, int32_t align, bool framed) {
    // A null measure falls back to the main window's font.
    const QFont face = measure ? measure->Font() : MainWindowFont();
    DrawOverlayWith(font, face, text, x, y, align, framed, false);
}

void DrawWrappedText(const std::string &text, const GLFont &font, int32_t x, int32_t y,
                     int32_t width) {
    const std::string ansi = Utf8ToCp1252(text);
    // A negative x counts from the right edge of the area: x = -10, width 200 and a text 60 wide
    // start at 130. The width is that of the whole text, not of its widest line.
    if (x < 0)
        x = x + width - TextWidthGL(text, font);
    const bool textured = FontTextures;
    if (textured)
        BeginTexturedText(font, static_cast<float>(x), static_cast<float>(y));
    else
        BeginBitmapOverlayText(font, x, y);
    const auto *bytes = reinterpret_cast<const GLubyte *>(ansi.data());
    for (const WrapSegment &line : WrapTextLines(ansi, font.Widths, width)) {
        // Segments are offsets into ansi. One that ended at a CR still holds it and breaks by
        // itself; only a wrapped one needs the extra break.
        CallText(font, bytes + line.Start, line.Length);
        if (line.BreakAfter)
            CallText(font, &LineBreak, 1);
    }
    if (textured)
        EndTexturedText();
    else
        glPopAttrib();
}

int32_t TextWidthGL(const std::string &text, const GLFont &font) {
    int32_t width = 0;
    // Without the unsigned cast a byte such as 0xE9 could index at -23 instead of 233.
    for (const char c : Utf8ToCp1252(text))
        width += font.Widths[static_cast<unsigned char>(c)];
    return width;
}

// Takes a copy of the matrices and viewport, so build it after they are set; later changes do not
// reach it.
WindowProjection::WindowProjection() {
    GLdouble mv[16], pr[16];
    GLint v[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, mv);
    glGetDoublev(GL_PROJECTION_MATRIX, pr);
    glGetIntegerv(GL_VIEWPORT, v);
    for (size_t c = 0; c < 4; ++c)
        for (size_t r = 0; r < 4; ++r) {
            double sum = 0;
            for (size_t k = 0; k < 4; ++k)
                sum += pr[k * 4 + r] * mv[c * 4 + k];
            // Projection times modelview, stored by columns as GL does, so At needs one product
            // per point.
            m_[c * 4 + r] = sum;
        }
    viewport_ = {v[0], v[1], v[2], v[3]};
}

bool WindowProjection::At(double x, double y, double z, double &wx, double &wy) const {
    double clip[4];
    for (size_t r = 0; r < 4; ++r)
        clip[r] = m_[r] * x + m_[4 + r] * y + m_[8 + r] * z + m_[12 + r];
    // Points at or behind the eye plane are refused and wx and wy left untouched. Points outside
    // the view's sides still get a position, beyond the viewport.
    if (!(clip[3] > 0))
        return false;
    wx = viewport_[0] + (clip[0] / clip[3] + 1) * viewport_[2] / 2;
    wy = viewport_[1] + (clip[1] / clip[3] + 1) * viewport_[3] / 2;
    return true;
}

bool IsRasterVisible() {
    // With hidden points shown the answer is true even for an invalid raster position;
    // RecordPickPoint makes its own check before picking.
    if (HiddenPointsOn()) {
        if (Picking)
            RecordPickPoint();
        return true;
    }
    if (!RasterNotHidden())
        return false;
    if (Picking)
        PickNearest();
    return true;
}

bool IsPointVisible(double x, double y, double z) {
    // This early return leaves the raster position unmoved; the path below moves it to the point.
    if (HiddenPointsOn())
        return true;
    RasterAt(x, y, z);
    return RasterNotHidden();
}

bool IsBodyVisible(const BodyRecord &body) {
    const double r = body.EquatorialRadius;
    // Tests two opposite corners of the cube around the body, each about 1.73 radii from the
    // centre and so clear of a sphere of that radius. One visible corner is enough.
    if (!IsPointVisible(body.X - r, body.Y - r, body.Z - r) &&
        !IsPointVisible(body.X + r, body.Y + r, body.Z + r))
        return false;
    // The centre lies inside the body and would fail the depth test itself.
    RasterAt(body.X, body.Y, body.Z);
    // Fails when the centre is out of view, even if a corner was visible. On success RasterPos
    // holds the centre, which the pick measures from.
    if (!ReadRaster())
        return false;
    if (Picking)
        PickNearest();
    return true;
}

void RecordPickPoint() {
    if (ReadRaster())
        PickNearest();
}

void PickNearest() {
    if (DrawnObject.Kind == 0)
        return;
    const float dx = RasterPos[0] - MouseDownX;
    // The box is open at 15 pixels each way, and the negated form also rejects a NaN.
    if (!(dx > -15 && dx < 15))
        return;
    const float dy = RasterPos[1] - MouseDownY;
    if (!(dy > -15 && dy < 15))
        return;
    const float d = std::sqrt(dx * dx + dy * dy);
    // On equal distances the object drawn later wins. The corners of the box count too: 14 by 14
    // pixels away is a distance of about 19.8 and is accepted.
    if (d <= PickDistance) {
        PickDistance = d;
        Selected = DrawnObject;
    }
}

void SetShowLogo(int32_t mode) {
    // 1 toggles, 0 hides and any other value shows the logo.
    if (mode == 1)
        LogoVisible = !LogoVisible;
    else
        LogoVisible = mode != 0;
    if (RunState == 0)
        RequestRedraw(-2);
}

} // namespace tarvo
