// The BMP reader on the quadrant map behind each accepted header, and on malformed files, which
// must be refused without reading outside the file.
#include "render/bmp_reader.h"
#include "texture_fixtures.h"

#include <gtest/gtest.h>

#include <cstring>

namespace tarvo {
namespace {

using test::QuadrantColour;
using test::TextureFixtureBytes;

// Every pixel against the map's colours: the rows come bottom first and the fill bytes of the
// 66-pixel rows are skipped.
void ExpectQuadrantMap(const BmpImage &image) {
    ASSERT_EQ(image.Width, 66);
    ASSERT_EQ(image.Height, 34);
    ASSERT_EQ(image.BytesPerPixel, 3);
    for (int y = 0; y < 34; ++y)
        for (int x = 0; x < 66; ++x) {
            const auto want = QuadrantColour(x, 33 - y, 66, 34);
            const uint8_t *px = image.Pixel(x, y);
            ASSERT_EQ(px[2], want[0]) << x << "," << y;
            ASSERT_EQ(px[1], want[1]) << x << "," << y;
            ASSERT_EQ(px[0], want[2]) << x << "," << y;
        }
}

void SetU32(std::vector<uint8_t> &b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

TEST(BmpReader, ReadsThePixelsFromTheOffsetBehindEachHeaderSize) {
    const auto plain = TextureFixtureBytes("quadrant.bmp");
    const auto v5 = TextureFixtureBytes("quadrant_v5.bmp"); // 124-byte header, 4 gap bytes
    // A 108-byte header: the V5 file with its header size changed and its offset kept.
    auto v4 = v5;
    SetU32(v4, 14, 108);
    for (const std::vector<uint8_t> *file : {&plain, &v5, static_cast<const decltype(v4) *>(&v4)}) {
        const auto image = ReadBmp(*file);
        ASSERT_TRUE(image);
        ExpectQuadrantMap(*image);
    }
}

TEST(BmpReader, ThirtyTwoBitsKeepTheirAlpha) {
    const auto file = TextureFixtureBytes("quadrant32.bmp");
    const auto image = ReadBmp(file);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->BytesPerPixel, 4);
    // The file's own bytes: row 0 (bottom) starts at the pixel offset, no fill in 32-bit rows.
    const uint32_t offset = file[10] | file[11] << 8;
    EXPECT_EQ(std::memcmp(image->Pixels.data(), file.data() + offset, 66 * 34 * 4), 0);
    EXPECT_NE(image->Pixel(0, 1)[3], image->Pixel(65, 1)[3]); // the fixture varies its alpha
}

TEST(BmpReader, RefusesMalformedFiles) {
    for (const char *name : {"bad_huge.bmp", "bad_short.bmp", "bad_offset.bmp", "bad_topdown.bmp",
                             "bad_16bit.bmp", "bad_header.bmp", "bad_rle.bmp"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(ReadBmp(TextureFixtureBytes(name)));
    }
}

TEST(BmpReader, EveryCutOfAFileIsSafe) {
    const auto file = TextureFixtureBytes("quadrant_v5.bmp");
    const size_t pixels = 66 * 34 * 3 + 34 * 2; // rows with their fill
    const size_t start = file.size() - pixels;
    for (size_t n = 0; n <= file.size(); ++n) {
        const auto image = ReadBmp(std::span(file.data(), n));
        if (n < start + pixels / 2) {
            ASSERT_FALSE(image) << n;
            continue;
        }
        ASSERT_TRUE(image) << n;
        // Bytes past the end read as zero (the last pixel's blue is 5 bytes from the end).
        if (n + 5 <= file.size()) {
            EXPECT_EQ(image->Pixel(65, 33)[0], 0);
        }
    }
}

TEST(BmpReader, CapsEachSide) {
    const auto file = TextureFixtureBytes("quadrant.bmp");
    EXPECT_TRUE(ReadBmp(file, {66, 34}));
    EXPECT_FALSE(ReadBmp(file, {65, 34}));
    EXPECT_FALSE(ReadBmp(file, {66, 33}));
    EXPECT_TRUE(ReadBmp(file, {66, 34, 66 * 34 * 3}));
    EXPECT_FALSE(ReadBmp(file, {66, 34, 66 * 34 * 3 - 1}));
}

TEST(BmpReader, RefusesOffsetsInsideTheHeaders) {
    auto file = TextureFixtureBytes("quadrant.bmp");
    SetU32(file, 10, 53);
    EXPECT_FALSE(ReadBmp(file));
    SetU32(file, 10, 54);
    EXPECT_TRUE(ReadBmp(file));
}

} // namespace
} // namespace tarvo
