// DDS files with S3TC-compressed data (DXT1, DXT3, DXT5): the header, the top-level image as it
// is stored (4 x 4 blocks in rows from the first row of the file), and the copy of one tile's
// blocks for upload. No GL: the data stays compressed and the driver decodes it.
//
// Accepted: magic "DDS "; height, width and linear size at least 1; four-character code "DXT1",
// "DXT3" or "DXT5". For a grid of columns x rows tiles the width must be a multiple of
// 4 x columns and the height of 4 x rows (whole blocks per tile), each side and the size of the
// top level within the limits, and the linear size must cover the whole top level,
// (width / 4) x (height / 4) blocks. Only the top level is kept (mipmaps are ignored). A file
// that ends early has its missing bytes read as zero, but one holding less than half of the top
// level is refused.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tarvo {

// GL internal formats of the three codes (GL_COMPRESSED_RGBA_S3TC_DXTn_EXT).
constexpr uint32_t kDxt1Format = 0x83F1;
constexpr uint32_t kDxt3Format = 0x83F2;
constexpr uint32_t kDxt5Format = 0x83F3;

struct DdsLimits {
    int32_t MaxWidth = 65536;
    int32_t MaxHeight = 65536;
    int64_t MaxBytes = int64_t{1} << 30; // of the top level
};

struct DdsImage {
    int32_t Width = 0;
    int32_t Height = 0;
    uint32_t Format = 0;       // one of the k…Format values
    int32_t BlockBytes = 0;    // 8 for DXT1, 16 for DXT3 and DXT5
    std::vector<uint8_t> Data; // (Width / 4) x (Height / 4) blocks, rows of blocks from the first
};

// The top level for a grid of columns x rows tiles, or nothing when the file is refused.
std::optional<DdsImage> ReadDds(std::span<const uint8_t> file, int32_t columns, int32_t rows,
                                const DdsLimits &limits = {});

// Bytes of one tile of the given size: (tileWidth / 4) x (tileHeight / 4) blocks.
size_t DdsTileBytes(const DdsImage &image, int32_t tileWidth, int32_t tileHeight);

// Copies the blocks of tile (column, row) of a grid of tiles of tileWidth x tileHeight texels
// into `tile` (DdsTileBytes long), block rows from the first. The tile must lie inside the
// image and its sides be multiples of 4.
void CopyDdsTile(const DdsImage &image, int32_t column, int32_t row, int32_t tileWidth,
                 int32_t tileHeight, uint8_t *tile);

} // namespace tarvo
