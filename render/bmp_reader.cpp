/*
 * Turns the bytes of a BMP into a tightly packed pixel buffer, and reads whole files into memory.
 * ReadBmp checks the header fields, then the sizes they imply, and allocates only when both pass;
 * the rows are then copied without their fill bytes. ReadFileBytes stands apart from it and can
 * supply its input.
 */
#include "render/bmp_reader.h"

#include <algorithm>
#include <cstring>
#include <fstream>

namespace tarvo {

namespace {

// Built byte by byte, so the result does not depend on the machine's byte order or on alignment;
// the caller must have checked that at + 3 lies inside the span.
uint32_t U32(std::span<const uint8_t> b, size_t at) {
    return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 |
           static_cast<uint32_t>(b[at + 2]) << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

uint16_t U16(std::span<const uint8_t> b, size_t at) {
    return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}

constexpr size_t kFileHeader = 14;

} // namespace

std::optional<BmpImage> ReadBmp(std::span<const uint8_t> file, const BmpLimits &limits) {
    if (file.size() < kFileHeader + 40 || file[0] != 'B' || file[1] != 'M')
        return std::nullopt;
    const uint32_t offset = U32(file, 10);
    const uint32_t headerSize = U32(file, 14);
    const int32_t width = static_cast<int32_t>(U32(file, 18));
    const int32_t height = static_cast<int32_t>(U32(file, 22));
    const uint16_t bits = U16(file, 28);
    const uint32_t compression = U32(file, 30);
    if (headerSize != 40 && headerSize != 108 && headerSize != 124)
        return std::nullopt;
    if (width < 1 || height < 1 || width > limits.MaxWidth || height > limits.MaxHeight)
        return std::nullopt;
    if ((bits != 24 && bits != 32) || compression != 0)
        return std::nullopt;
    if (offset < kFileHeader + headerSize)
        return std::nullopt;

    const int64_t bytesPerPixel = bits / 8;
    const int64_t rowBytes = width * bytesPerPixel;
    // Rows are filled up to a multiple of 4 bytes: 5 pixels of 24 bits take 15 bytes, so the
    // stride is 16.
    const int64_t stride = (rowBytes + 3) / 4 * 4;
    const int64_t claimed = stride * height;
    const int64_t present =
        offset < file.size() ? static_cast<int64_t>(file.size()) - static_cast<int64_t>(offset) : 0;
    // Three rows of stride 16 claim 48 bytes: with 24 present the file passes, with 23 it is
    // refused.
    if (present * 2 < claimed || rowBytes * height > limits.MaxBytes)
        return std::nullopt;

    BmpImage image;
    image.Width = width;
    image.Height = height;
    image.BytesPerPixel = static_cast<int32_t>(bytesPerPixel);
    image.Pixels.assign(static_cast<size_t>(rowBytes * height), 0);
    const uint8_t *data = file.data() + std::min<size_t>(offset, file.size());
    for (int64_t y = 0; y < height; ++y) {
        const int64_t start = y * stride;
        if (start >= present)
            break;
        const int64_t n = std::min(rowBytes, present - start);
        std::memcpy(image.Pixels.data() + y * rowBytes, data + start, static_cast<size_t>(n));
    }
    return image;
}

std::optional<std::vector<uint8_t>> ReadFileBytes(const std::string &path) {
    // Opened at its end so that tellg gives the size; seekg goes back before the read.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return std::nullopt;
    const std::streamoff size = in.tellg();
    if (size < 0)
        return std::nullopt;
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    in.seekg(0);
    if (size > 0 && !in.read(reinterpret_cast<char *>(bytes.data()), size))
        return std::nullopt;
    return bytes;
}

} // namespace tarvo
