/*
 * Turns the tile setting into a grid and copies one tile at a time out of a picture in memory; the
 * caller works out the tile size from picture and grid and supplies the output buffer.
 */
#include "render/texture_tiles.h"

namespace tarvo {

TileGrid DdsTileGrid(int32_t tileTextures) {
    const int32_t columns = tileTextures >= 1 && tileTextures <= 4 ? tileTextures : 4;
    return {columns, columns <= 2 ? 1 : columns / 2};
}

TileGrid PictureTileGrid(int32_t tileTextures) {
    const int32_t columns = tileTextures >= 1 ? tileTextures : 4;
    return {columns, columns / 2 >= 1 ? columns / 2 : 1};
}

void FillPictureTile(const PixelRows &source, int32_t column, int32_t row, int32_t tileWidth,
                     int32_t tileHeight, int32_t channels, uint8_t *out) {
    const int32_t red = source.Bgr ? 2 : 0;
    const int32_t blue = source.Bgr ? 0 : 2;
    const bool alpha = source.BytesPerPixel == 4;
    for (int32_t i = 0; i < tileHeight; ++i) {
        const int64_t y = static_cast<int64_t>(row) * tileHeight + i;
        // For a top-down picture the row is counted back: with height 512, y 0 reads stored row
        // 511.
        const int64_t stored = source.BottomUp ? y : source.Height - 1 - y;
        const uint8_t *line = source.Data + stored * source.RowStride;
        // Column 0 starts at the right edge: with width 1024 and tiles of 256, column 1 runs from
        // x 767 down to 512.
        const int64_t x0 =
            static_cast<int64_t>(source.Width) - 1 - static_cast<int64_t>(column) * tileWidth;
        for (int32_t j = 0; j < tileWidth; ++j) {
            const uint8_t *px = line + (x0 - j) * source.BytesPerPixel;
            out[0] = px[red];
            out[1] = px[1];
            out[2] = px[blue];
            if (channels == 4)
                out[3] = alpha ? px[3] : 255;
            out += channels;
        }
    }
}

} // namespace tarvo
