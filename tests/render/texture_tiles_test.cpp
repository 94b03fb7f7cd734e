// The tile grid of the TileTextures setting, and the mirrored texel order of picture tiles.
#include "render/texture_tiles.h"

#include <gtest/gtest.h>

#include <vector>

namespace tarvo {
namespace {

TEST(TextureTiles, GridOfEachSetting) {
    struct Case {
        int32_t setting;
        TileGrid dds, picture;
    };
    // Settings 1 to 4 give the same grid for both kinds of texture. At 5 and 8 only the picture
    // grid grows while the DDS grid stays at 4 x 2, and 0 and -3 fall back to 4 x 2 for both.
    for (const Case c : {Case{1, {1, 1}, {1, 1}}, Case{2, {2, 1}, {2, 1}}, Case{3, {3, 1}, {3, 1}},
                         Case{4, {4, 2}, {4, 2}}, Case{5, {4, 2}, {5, 2}}, Case{8, {4, 2}, {8, 4}},
                         Case{0, {4, 2}, {4, 2}}, Case{-3, {4, 2}, {4, 2}}}) {
        SCOPED_TRACE(c.setting);
        const TileGrid dds = DdsTileGrid(c.setting), picture = PictureTileGrid(c.setting);
        EXPECT_EQ(dds.Columns, c.dds.Columns);
        EXPECT_EQ(dds.Rows, c.dds.Rows);
        EXPECT_EQ(picture.Columns, c.picture.Columns);
        EXPECT_EQ(picture.Rows, c.picture.Rows);
    }
}

// A 5 x 4 picture whose pixel at x from the left, y from the bottom holds (10x + y, 100 + y,
// 200 + x), stored in the given order.
std::vector<uint8_t> Picture(bool bottomUp, bool bgr, int bytesPerPixel, int stride) {
    // Bytes that no pixel covers keep 0xEE. With 3 bytes per pixel and a stride of 16, a row has
    // 15 bytes of pixels and one of padding, so a reader that steps by the width instead of the
    // stride picks up wrong values.
    std::vector<uint8_t> data(static_cast<size_t>(stride) * 4, 0xEE);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) {
            // A bottom-up picture keeps y = 0 in its first stored row, a top-down one in its last,
            // hence 3 - y.
            uint8_t *px = data.data() + (bottomUp ? y : 3 - y) * stride + x * bytesPerPixel;
            const uint8_t r = static_cast<uint8_t>(10 * x + y), g = static_cast<uint8_t>(100 + y),
                          b = static_cast<uint8_t>(200 + x);
            px[0] = bgr ? b : r;
            px[1] = g;
            px[2] = bgr ? r : b;
            if (bytesPerPixel == 4)
                px[3] = static_cast<uint8_t>(50 + x + y);
        }
    return data;
}

TEST(TextureTiles, PictureTilesAreMirroredAndRiseFromTheBottom) {
    struct Case {
        bool bottomUp, bgr;
        int bytesPerPixel, stride, channels;
    };
    // The last case turns 3 bytes per pixel into 4 channels, so its alpha has no source in the
    // picture.
    for (const Case c : {Case{true, true, 3, 16, 3}, Case{false, false, 3, 15, 3},
                         Case{true, true, 4, 20, 4}, Case{true, true, 3, 16, 4}}) {
        SCOPED_TRACE(testing::Message() << c.bottomUp << c.bgr << c.bytesPerPixel << c.channels);
        const auto data = Picture(c.bottomUp, c.bgr, c.bytesPerPixel, c.stride);
        const PixelRows rows{data.data(), 5, 4, c.stride, c.bytesPerPixel, c.bottomUp, c.bgr};
        // A 2 x 2 grid of 2 x 2 tiles; the leftmost column of the picture is not used.
        for (int r = 0; r < 2; ++r)
            for (int col = 0; col < 2; ++col) {
                std::vector<uint8_t> tile(2 * 2 * c.channels);
                FillPictureTile(rows, col, r, 2, 2, c.channels, tile.data());
                for (int i = 0; i < 2; ++i)
                    for (int j = 0; j < 2; ++j) {
                        // Tiles count from the right edge: col 0, j 0 reads x = 4, and col 1, j 1
                        // reads x = 4 - 3 = 1. Rows rise with r, so r 1, i 0 reads y = 2.
                        const int x = 4 - (col * 2 + j), y = r * 2 + i;
                        const uint8_t *t = tile.data() + (i * 2 + j) * c.channels;
                        // The tile holds red first whatever the source order, so the same
                        // expectations serve the BGR and RGB cases.
                        EXPECT_EQ(t[0], 10 * x + y);
                        EXPECT_EQ(t[1], 100 + y);
                        EXPECT_EQ(t[2], 200 + x);
                        if (c.channels == 4) {
                            // Alpha is copied from a 4-byte source and set to 255 for a 3-byte
                            // one.
                            EXPECT_EQ(t[3], c.bytesPerPixel == 4 ? 50 + x + y : 255);
                        }
                    }
            }
    }
}

} // namespace
} // namespace tarvo
