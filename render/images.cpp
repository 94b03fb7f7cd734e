/*
 * Turns BMP files into display lists and draws them as overlay pictures. Loading decodes a file,
 * converts it to RGBA and compiles a raster move followed by the pixels; drawing sets the raster
 * position and calls that list. One table drives both bulk loading and bulk deletion, so a picture
 * added there is covered by both. Loading needs a current GL context.
 */
#include "render/images.h"

#include "common/files.h"
#include "platform/toolkit/application.h"
#include "startup/startup.h"
#include "startup/status_note.h"

#include <GL/gl.h>

namespace tarvo {

GLImage LogoImage, FlareImage, CrosshairImage, InfoImage, ListImage, CursorImage;

namespace {

constexpr GLubyte NoBits[4] = {0, 0, 0, 0};

// The pictures in their loading order with their arguments.
struct ImageRow {
    GLImage *image;
    const char *name;
    int16_t visible;
    bool centred;
    int32_t alpha;
};

const ImageRow ImageTable[] = {
    // 0: the logo's flag is the saved LogoVisible setting, which loading must not turn on.
    {&LogoImage, "Logo", 0, false, 0},
    {&FlareImage, "Flare", -1, true, -1},
    {&CrosshairImage, "Crosshair", -1, true, 128},
    {&InfoImage, "Info", -1, false, 0},
    {&ListImage, "List", -1, false, 0},
    {&CursorImage, "Cursor", -1, true, 0},
};

} // namespace

std::vector<uint8_t> ImagePixels(const BmpImage &bmp, int32_t alpha, int32_t grey) {
    std::vector<uint8_t> out(static_cast<size_t>(bmp.Width) * static_cast<size_t>(bmp.Height) * 4);
    const int32_t s = alpha < 0 ? 255 : alpha;
    const auto g = static_cast<uint8_t>(grey);
    uint8_t *dst = out.data();
    for (int32_t y = 0; y < bmp.Height; ++y)
        for (int32_t x = 0; x < bmp.Width; ++x, dst += 4) {
            const uint8_t *p = bmp.Pixel(x, y);
            if (bmp.BytesPerPixel == 4) {
                dst[0] = p[2], dst[1] = p[1], dst[2] = p[0], dst[3] = p[3];
            } else if (alpha == 0) {
                dst[0] = p[2], dst[1] = p[1], dst[2] = p[0], dst[3] = 255;
            } else {
                // Brightness becomes opacity, 765 being 3 * 255. With alpha 128, a white pixel
                // gets 128, a pixel of (100, 100, 100) gets 128 * 300 / 765 = 50, and black
                // vanishes.
                dst[0] = dst[1] = dst[2] = g;
                dst[3] = static_cast<uint8_t>(s * (p[0] + p[1] + p[2]) / 765);
            }
        }
    return out;
}

void LoadImageList(const std::string &name, GLImage &image, int16_t visible, bool centred,
                   int32_t alpha, int32_t grey) {
    const auto bytes = ReadFileBytes(ResolvePath(ImagesFolder + name + ".bmp"));
    if (!bytes)
        return;
    const auto bmp = ReadBmp(*bytes);
    if (!bmp)
        return;
    const std::vector<uint8_t> pixels = ImagePixels(*bmp, alpha, grey);
    // The new list is obtained before the old one is deleted, so a failure up to here leaves the
    // previous picture usable.
    const GLuint list = glGenLists(1);
    if (list == 0)
        return;
    DeleteImage(image);
    image.Width = bmp->Width;
    image.Height = bmp->Height;
    // Zero means "leave the flag alone", not "hide".
    if (visible != 0)
        image.Visible = visible;
    // Halves are truncated: a centred picture 33 wide moves left by 16. Uncentred, the move down
    // by the full height puts the top left corner at the requested point, since glDrawPixels
    // builds upwards from the raster position.
    const float dx = centred ? static_cast<float>(-(bmp->Width / 2)) : 0.0f;
    const float dy = static_cast<float>(centred ? -(bmp->Height / 2) : -bmp->Height);
    glNewList(list, GL_COMPILE);
    // Takes effect at once instead of being stored in the list, and stays set afterwards.
    // glDrawPixels copies the pixels while compiling, so the local vector may go when the function
    // returns.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glBitmap(1, 1, 0, 0, dx, dy, NoBits);
    glDrawPixels(bmp->Width, bmp->Height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glEndList();
    image.List = static_cast<int32_t>(list);
}

void DeleteImage(GLImage &image) {
    if (image.List != 0)
        glDeleteLists(static_cast<GLuint>(image.List), 1);
    // Zero marks the picture as not loaded, which makes DrawImage skip it and a repeated delete do
    // nothing.
    image.List = 0;
}

void LoadImages() {
    ShowStatus("Loading images \xE2\x80\xA6");
    DoEvents();
    for (const ImageRow &row : ImageTable)
        LoadImageList(row.name, *row.image, row.visible, row.centred, row.alpha, 255);
    ShowStatus("");
}

void DeleteImages() {
    for (const ImageRow &row : ImageTable)
        DeleteImage(*row.image);
}

void DrawImage(const GLImage &image, int32_t x, int32_t y) {
    if (image.List == 0)
        return;
    // Has to precede the list, whose move is relative to this position. If the point falls outside
    // the clip volume, GL marks the raster position invalid and the picture is not drawn at all.
    glRasterPos2f(static_cast<float>(x + image.XOffset), static_cast<float>(y + image.YOffset));
    glCallList(static_cast<GLuint>(image.List));
}

} // namespace tarvo
