#include "render/glyph_runs.h"

#include "render/gl_state.h"
#include "state/settings.h"

#include <GL/gl.h>

#include <algorithm>

namespace tarvo {

namespace {

// An empty 1 x 1 bitmap only moves the raster position.
constexpr GLubyte NoBits[4] = {0, 0, 0, 0};

// The quads that the texture-mode lists of the bytes would draw, one GL_QUADS run per line. The
// matrix moves as the lists move it (the advance after each line's run, and the line break's
// pop, translate and push), so the vertices are the same numbers.
void TexturedRun(const GLFont &font, const GLubyte *bytes, size_t count) {
    const float h = static_cast<float>(font.LineHeight);
    size_t i = 0;
    while (i < count) {
        float x = 0;
        glBegin(GL_QUADS);
        for (; i < count && bytes[i] != 13; ++i) {
            const int c = bytes[i];
            const int32_t w = font.Widths[static_cast<size_t>(c)];
            if (w == 0)
                continue;
            GlyphQuad(c, x, w, font.CellWidth, h);
            x += static_cast<float>(w);
        }
        glEnd();
        if (x != 0)
            glTranslatef(x, 0, 0);
        if (i < count) { // the line break
            glPopMatrix();
            glTranslatef(0, h, 0);
            glPushMatrix();
            ++i;
        }
    }
}

// The pixels that the bitmap-mode lists of the bytes would draw, one glDrawPixels per line; the
// raster position ends where the lists leave it.
void BitmapRun(const GLFont &font, const GLubyte *bytes, size_t count) {
    static LineImage line;
    size_t i = 0;
    while (i < count) {
        size_t end = i;
        while (end < count && bytes[end] != 13)
            ++end;
        const bool lineBreak = end < count;
        const size_t last = lineBreak ? end + 1 : end;
        if (!ComposeLine(font, bytes + i, last - i, line))
            return;
        glDrawPixels(static_cast<GLsizei>(line.Width), static_cast<GLsizei>(line.Height), GL_RGBA,
                     GL_UNSIGNED_BYTE, line.Pixels.data());
        glBitmap(1, 1, 0, 0, static_cast<float>(line.Advance), 0, NoBits);
        if (lineBreak) {
            glPopAttrib();
            glBitmap(1, 1, 0, 0, 0, -static_cast<float>(line.Height), NoBits);
            glPushAttrib(GL_CURRENT_BIT);
        }
        i = last;
    }
}

} // namespace

bool ComposeLine(const GLFont &font, const uint8_t *bytes, size_t count, LineImage &out) {
    const size_t cw = static_cast<size_t>(std::max(font.CellWidth, 0));
    const size_t h = static_cast<size_t>(std::max(font.LineHeight, 0));
    const size_t cellBytes = cw * h * 4;
    if (cellBytes == 0 || font.Strip.size() < cellBytes * 256 || count == 0)
        return false;
    auto advance = [&](uint8_t c) { return static_cast<size_t>(std::max(font.Widths[c], 0)); };
    size_t pen = 0;
    for (size_t k = 0; k + 1 < count; ++k)
        pen += advance(bytes[k]);
    out.Width = pen + cw;
    out.Height = h;
    out.Pixels.assign(out.Width * h * 4, 0);
    pen = 0;
    for (size_t k = 0; k < count; ++k) {
        const uint8_t *cell = font.Strip.data() + bytes[k] * cellBytes;
        for (size_t row = 0; row < h; ++row)
            std::copy_n(cell + row * cw * 4, cw * 4, out.Pixels.data() + (row * out.Width + pen) * 4);
        pen += advance(bytes[k]);
    }
    out.Advance = pen;
    return true;
}

// A font that was never built draws nothing (its base 0 would run whatever lists 0 to 255 are).
// The list base is set only when it differs, and put back: the frame keeps the main font's.
void CallText(const GLFont &font, const uint8_t *bytes, size_t count) {
    if (font.ListBase == 0 || count == 0)
        return;
    if (FontTextures && font.Texture != 0 && font.CellWidth > 0) {
        TexturedRun(font, bytes, count);
        return;
    }
    if (!FontTextures && !font.Strip.empty()) {
        BitmapRun(font, bytes, count);
        return;
    }
    GLint base = 0;
    glGetIntegerv(GL_LIST_BASE, &base);
    if (base != font.ListBase)
        glListBase(static_cast<GLuint>(font.ListBase));
    glCallLists(static_cast<GLsizei>(count), GL_UNSIGNED_BYTE, bytes);
    if (base != font.ListBase)
        glListBase(static_cast<GLuint>(base));
}

void CallText(const GLFont &font, const std::string &ansi) {
    CallText(font, reinterpret_cast<const uint8_t *>(ansi.data()), ansi.size());
}

std::string FramedText(const std::string &ansi) {
    std::string framed;
    framed.reserve(ansi.size() + 2);
    framed += '\x09';
    framed += ansi;
    framed += '\x08';
    return framed;
}

void TexturedAt(const GLFont &font, float x, float y) {
    glTranslatef(x, y, 0);
    glPushMatrix();
    glColor4ub(255, 255, 255, 255);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(font.Texture));
    glEnable(GL_TEXTURE_2D);
}

void BeginTexturedText(const GLFont &font, float x, float y) {
    BeginOverlay2D();
    TexturedAt(font, x, y);
}

void EndTexturedText() {
    glDisable(GL_TEXTURE_2D);
    glPopMatrix();
    EndOverlay2D();
}

} // namespace tarvo
