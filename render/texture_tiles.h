// The tile grid of a body texture and the texel order of its tiles. No GL.
//
// A texture of width x height pixels in a grid of columns x rows tiles has tiles of
// (width / columns) x (height / rows) texels (pixels beyond the last whole tile are not used).
// BMP and JPEG pictures are mirrored left to right and rise from the bottom: texel (j, i) of
// tile (c, r) is the pixel x = width - 1 - (c * tile width + j) from the left in the row
// y = r * tile height + i counted from the bottom. DDS data is used in file order (see
// dds_reader.h).
#pragma once

#include <cstddef>
#include <cstdint>

namespace tarvo {

struct TileGrid {
    int32_t Columns = 0;
    int32_t Rows = 0;
};

// From the TileTextures setting: DDS takes 1 to 4 columns (any other value gives 4) and one row
// for 1 or 2 columns, else columns / 2.
TileGrid DdsTileGrid(int32_t tileTextures);
// BMP and JPEG take any setting of at least 1 (else 4) and columns / 2 rows, at least 1.
TileGrid PictureTileGrid(int32_t tileTextures);

// Pixels of a decoded picture as rows in memory.
struct PixelRows {
    const uint8_t *Data = nullptr;
    int32_t Width = 0;
    int32_t Height = 0;
    ptrdiff_t RowStride = 0;   // bytes from one stored row to the next
    int32_t BytesPerPixel = 3; // 3 or 4
    bool BottomUp = true;      // the first stored row is the bottom row of the picture
    bool Bgr = true;           // blue, green, red (, alpha) rather than red, green, blue
};

// Fills `out` with tile (column, row) of tileWidth x tileHeight texels in the mirrored texel
// order above, texels red, green, blue and, with channels 4, alpha (255 where the source has
// none), rows from the first passed to GL. The tile must lie inside the picture.
void FillPictureTile(const PixelRows &source, int32_t column, int32_t row, int32_t tileWidth,
                     int32_t tileHeight, int32_t channels, uint8_t *out);

} // namespace tarvo
