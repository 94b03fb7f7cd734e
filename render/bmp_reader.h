// The program's own BMP reader: uncompressed Windows bitmaps of 24 or 32 bits per pixel, rows
// stored bottom-up. No GL, no Qt: bytes in, pixels out.
//
// Accepted: magic "BM"; an info header of 40, 108 or 124 bytes (the extra fields of the longer
// headers are not read); width and height at least 1 (a negative height, top-down rows, is
// refused); 24 or 32 bits per pixel; compression 0. The pixel rows are taken from the pixel-data
// offset the file header gives, which must lie past the headers. Each side is capped by the
// caller's limits, and so is the size of the decoded pixels; sizes are computed in 64 bits. A file
// that ends early has its missing bytes read as zero, but one holding less than half of the pixel
// data it claims is refused, so that a short file can never ask for a huge buffer.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tarvo {

struct BmpLimits {
    int32_t MaxWidth = 65536;
    int32_t MaxHeight = 65536;
    int64_t MaxBytes = int64_t{1} << 30; // of the decoded pixels
};

struct BmpImage {
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t BytesPerPixel = 0; // 3 or 4
    // Rows from the bottom row up, Width * BytesPerPixel bytes each without fill; every pixel
    // blue, green, red (and alpha) as in the file.
    std::vector<uint8_t> Pixels;

    // Pixel x from the left of row y counted from the bottom.
    const uint8_t *Pixel(int32_t x, int32_t y) const {
        return Pixels.data() + (static_cast<size_t>(y) * static_cast<size_t>(Width) + x) *
                                   static_cast<size_t>(BytesPerPixel);
    }
};

// The decoded picture, or nothing when the file is refused (see above).
std::optional<BmpImage> ReadBmp(std::span<const uint8_t> file, const BmpLimits &limits = {});

// The whole file's bytes; nothing when it cannot be opened or read. The path is used as given.
std::optional<std::vector<uint8_t>> ReadFileBytes(const std::string &path);

} // namespace tarvo
