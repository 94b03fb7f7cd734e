// The tile canvas's drawing surface on a picture box: the box's persistent image holds the
// canvas, and the box is moved under its window.
#pragma once

#include "tools/tile_canvas.h"

namespace tarvo {

class PictureBox;

class PictureTileSurface : public TileSurface {
public:
    explicit PictureTileSurface(PictureBox &box) : box_(box) {}
    int32_t Width() const override;
    int32_t Height() const override;
    void ResizeKeep(int32_t width, int32_t height) override;
    void CopyBlock(int32_t sx, int32_t sy, int32_t width, int32_t height, int32_t dx,
                   int32_t dy) override;
    bool DrawTileFile(const std::string &path, int32_t x, int32_t y, int32_t size) override;
    void FillSquare(int32_t x, int32_t y, int32_t size) override;
    void Refresh() override;
    void Place(int64_t left, int64_t top) override;

private:
    PictureBox &box_;
};

} // namespace tarvo
