/*
 * Checks a DDS file against a tile grid and the limits, then hands out its blocks, still
 * compressed, one tile at a time. ReadDds does the refusing and copies the top level into a
 * DdsImage. The two tile functions make no checks of their own, so they rely on an image it
 * accepted and on tile sides that fit the grid.
 */
#include "render/dds_reader.h"

#include <algorithm>
#include <cstring>

namespace tarvo {

namespace {

uint32_t U32(std::span<const uint8_t> b, size_t at) {
    return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 |
           static_cast<uint32_t>(b[at + 2]) << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

constexpr size_t kHeaderEnd = 128;

bool CodeIs(std::span<const uint8_t> b, const char *code) {
    return std::memcmp(b.data() + 84, code, 4) == 0;
}

} // namespace

std::optional<DdsImage> ReadDds(std::span<const uint8_t> file, int32_t columns, int32_t rows,
                                const DdsLimits &limits) {
    // The size test comes first, because the fixed header offsets read below all lie under 128.
    if (file.size() < kHeaderEnd || std::memcmp(file.data(), "DDS ", 4) != 0)
        return std::nullopt;
    if (columns < 1 || rows < 1)
        return std::nullopt;
    // A stored value of 2^31 or more turns negative in the cast, so the test for less than 1
    // refuses it too.
    const int32_t height = static_cast<int32_t>(U32(file, 12));
    const int32_t width = static_cast<int32_t>(U32(file, 16));
    const int32_t linear = static_cast<int32_t>(U32(file, 20));
    if (height < 1 || width < 1 || linear < 1)
        return std::nullopt;
    DdsImage image;
    if (CodeIs(file, "DXT1")) {
        image.Format = kDxt1Format;
        image.BlockBytes = 8;
    } else if (CodeIs(file, "DXT3")) {
        image.Format = kDxt3Format;
        image.BlockBytes = 16;
    } else if (CodeIs(file, "DXT5")) {
        image.Format = kDxt5Format;
        image.BlockBytes = 16;
    } else {
        return std::nullopt;
    }
    if (width > limits.MaxWidth || height > limits.MaxHeight)
        return std::nullopt;
    if (width % (4 * static_cast<int64_t>(columns)) != 0 ||
        height % (4 * static_cast<int64_t>(rows)) != 0)
        return std::nullopt;
    // In 64 bits, since large sides overflow 32: 1024 x 512 in DXT1 needs 256 * 128 * 8 = 262144
    // bytes, and 65536 x 65536 in DXT5 needs 2^32.
    const int64_t needed = static_cast<int64_t>(width / 4) * (height / 4) * image.BlockBytes;
    if (linear < needed || needed > limits.MaxBytes)
        return std::nullopt;
    const int64_t present = static_cast<int64_t>(file.size() - kHeaderEnd);
    if (present * 2 < needed)
        return std::nullopt;

    image.Width = width;
    image.Height = height;
    image.Data.assign(static_cast<size_t>(needed), 0);
    std::memcpy(image.Data.data(), file.data() + kHeaderEnd,
                static_cast<size_t>(std::min(needed, present)));
    return image;
}

size_t DdsTileBytes(const DdsImage &image, int32_t tileWidth, int32_t tileHeight) {
    return static_cast<size_t>(tileWidth / 4) * static_cast<size_t>(tileHeight / 4) *
           static_cast<size_t>(image.BlockBytes);
}

// Copies one block row per pass, as a tile's rows are not adjacent in the image. For tile (1, 1)
// of 256 x 256 in a 1024-wide DXT1 image, the first source row is 64 and the offset (64 * 256 +
// 64) * 8 = 131584, with 512 bytes copied per row.
void CopyDdsTile(const DdsImage &image, int32_t column, int32_t row, int32_t tileWidth,
                 int32_t tileHeight, uint8_t *tile) {
    const size_t blocksAcross = static_cast<size_t>(image.Width / 4);
    const size_t tileBlocks = static_cast<size_t>(tileWidth / 4);
    const size_t length = tileBlocks * static_cast<size_t>(image.BlockBytes);
    for (int32_t b = 0; b < tileHeight / 4; ++b) {
        const size_t sourceRow =
            static_cast<size_t>(row) * static_cast<size_t>(tileHeight / 4) + static_cast<size_t>(b);
        const size_t source =
            (sourceRow * blocksAcross + static_cast<size_t>(column) * tileBlocks) *
            static_cast<size_t>(image.BlockBytes);
        std::memcpy(tile + static_cast<size_t>(b) * length, image.Data.data() + source, length);
    }
}

} // namespace tarvo
