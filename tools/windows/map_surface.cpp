/*
 * Draws map tiles into the image a picture box keeps, so tiles once drawn can be shifted instead
 * of read again. The drawing calls work on that image; Refresh then asks the box to repaint, and
 * Place slides the whole box under its window.
 */
#include "tools/windows/map_surface.h"

#include "platform/image/picture_qimage.h"
#include "platform/toolkit/colour.h"
#include "platform/toolkit/picture_box.h"

#include <QPainter>

namespace tarvo {

int32_t PictureTileSurface::Width() const { return box_.width(); }
int32_t PictureTileSurface::Height() const { return box_.height(); }

void PictureTileSurface::ResizeKeep(int32_t width, int32_t height) {
    box_.resize(width, height);
    box_.Image(); // the image follows the size at once, keeping its pixels
}

void PictureTileSurface::CopyBlock(int32_t sx, int32_t sy, int32_t width, int32_t height,
                                   int32_t dx, int32_t dy) {
    QImage &image = box_.Image();
    // Through a copy: source and destination may overlap.
    const QImage block = image.copy(sx, sy, width, height);
    QPainter p(&image);
    // Source mode replaces the pixels, alpha included; blending would let the old picture show
    // through transparent parts of the block.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(dx, dy, block);
}

bool PictureTileSurface::DrawTileFile(const std::string &path, int32_t x, int32_t y,
                                      int32_t size) {
    const QImage tile = ReadPictureOfSize(path, size, size);
    // A file that yields no picture is reported before any painting, so the square keeps what it
    // had.
    if (tile.isNull())
        return false;
    QPainter p(&box_.Image());
    p.drawImage(x, y, tile);
    return true;
}

void PictureTileSurface::FillSquare(int32_t x, int32_t y, int32_t size) {
    QPainter p(&box_.Image());
    p.fillRect(x, y, size, size, ToQColor(box_.BackColor()));
}

void PictureTileSurface::Refresh() { box_.update(); }

void PictureTileSurface::Place(int64_t left, int64_t top) {
    box_.move(static_cast<int>(left), static_cast<int>(top));
}

} // namespace tarvo
