// The DDS reader: the three codes, the tile checks, malformed files (refused without reading
// outside the file) and the block copy of a tile.
#include "render/dds_reader.h"
#include "texture_fixtures.h"

#include <gtest/gtest.h>

#include <cstring>

namespace tarvo {
namespace {

using test::TextureFixtureBytes;

// The pixel data starts 128 bytes into the file: the 4-byte magic and the 124-byte header come
// first. At 4 x 4 texels a block, 64 x 32 texels make 16 x 8 blocks, so DXT1 gives 1024 bytes and
// the 16-byte codes 2048.
TEST(DdsReader, ReadsTheTopLevelOfEachCode) {
    struct Case {
        const char *file;
        uint32_t format;
        int32_t blockBytes;
    };
    for (const Case c :
         {Case{"quadrant_dxt1.dds", kDxt1Format, 8}, Case{"quadrant_dxt3.dds", kDxt3Format, 16},
          Case{"quadrant_dxt5.dds", kDxt5Format, 16}}) {
        SCOPED_TRACE(c.file);
        const auto file = TextureFixtureBytes(c.file);
        const auto image = ReadDds(file, 4, 2);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->Width, 64);
        EXPECT_EQ(image->Height, 32);
        EXPECT_EQ(image->Format, c.format);
        EXPECT_EQ(image->BlockBytes, c.blockBytes);
        // Fatal on a mismatch, because the memcmp below reads as many bytes as the image claims to
        // hold.
        ASSERT_EQ(image->Data.size(), 16u * 8u * c.blockBytes);
        EXPECT_EQ(std::memcmp(image->Data.data(), file.data() + 128, image->Data.size()), 0);
    }
}

TEST(DdsReader, TilesMustHoldWholeBlocks) {
    const auto file = TextureFixtureBytes("quadrant_dxt1.dds"); // 64 x 32
    struct Case {
        int32_t columns, rows;
        bool accepted;
    };
    // A grid must divide the picture evenly into whole 4-texel blocks. 4 x 4 gives tiles of 16 x 8
    // texels; 3 columns do not divide 64, 3 rows do not divide 32, and 32 columns leave tiles 2
    // texels wide.
    for (const Case c : {Case{1, 1, true}, Case{4, 2, true}, Case{4, 4, true}, Case{3, 1, false},
                         Case{4, 3, false}, Case{32, 1, false}, Case{0, 1, false}}) {
        SCOPED_TRACE(testing::Message() << c.columns << " x " << c.rows);
        EXPECT_EQ(ReadDds(file, c.columns, c.rows).has_value(), c.accepted);
    }
    // The limits are inclusive: largest width, largest height, then largest data size in bytes.
    // The level takes 1024 bytes, so a limit of 1024 passes and 1023 refuses.
    EXPECT_TRUE(ReadDds(file, 1, 1, {64, 32}));
    EXPECT_FALSE(ReadDds(file, 1, 1, {63, 32}));
    EXPECT_FALSE(ReadDds(file, 1, 1, {64, 31}));
    EXPECT_TRUE(ReadDds(file, 1, 1, {64, 32, 16 * 8 * 8}));
    EXPECT_FALSE(ReadDds(file, 1, 1, {64, 32, 16 * 8 * 8 - 1}));
}

TEST(DdsReader, RefusesMalformedFiles) {
    for (const char *name : {"bad_fourcc.dds", "bad_linear0.dds", "bad_linear_small.dds",
                             "bad_blocks.dds", "bad_huge.dds", "bad_truncated.dds"}) {
        SCOPED_TRACE(name);
        // A 1 x 1 grid passes for the sound file above, so the refusal has to come from the file
        // itself.
        EXPECT_FALSE(ReadDds(TextureFixtureBytes(name), 1, 1));
    }
}

TEST(DdsReader, EveryCutOfAFileIsSafe) {
    const auto file = TextureFixtureBytes("quadrant_dxt5.dds");
    const size_t level = file.size() - 128;
    for (size_t n = 0; n <= file.size(); ++n) {
        const auto image = ReadDds(std::span(file.data(), n), 4, 2);
        // A cut file is accepted once the header and half of the data are there. With 2048 bytes
        // after the header, the first accepted length is 128 + 1024 = 1152.
        ASSERT_EQ(image.has_value(), n >= 128 + level / 2) << n;
        if (image && n < file.size()) {
            // Any cut loses at least the last byte. The real byte still lies in the buffer behind
            // the span, so a reader that ignored the span's length would copy it here instead of
            // zero.
            EXPECT_EQ(image->Data.back(), 0); // missing bytes read as zero
        }
    }
}

TEST(DdsReader, CopiesATilesBlockRows) {
    // 32 x 16 texels of DXT1: 8 x 4 blocks, each block's first two bytes its column and row.
    DdsImage image;
    image.Width = 32;
    image.Height = 16;
    image.Format = kDxt1Format;
    image.BlockBytes = 8;
    image.Data.resize(8 * 4 * 8);
    for (int by = 0; by < 4; ++by)
        for (int bx = 0; bx < 8; ++bx) {
            // Blocks are stored row by row: block column 5 in row 3 starts at byte (3 * 8 + 5) * 8
            // = 232.
            image.Data[(by * 8 + bx) * 8] = static_cast<uint8_t>(bx);
            image.Data[(by * 8 + bx) * 8 + 1] = static_cast<uint8_t>(by);
        }
    // A 4 x 2 grid: tiles of 8 x 8 texels, 2 x 2 blocks.
    ASSERT_EQ(DdsTileBytes(image, 8, 8), 32u);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 4; ++c) {
            uint8_t tile[32];
            CopyDdsTile(image, c, r, 8, 8, tile);
            for (int b = 0; b < 2; ++b)
                for (int k = 0; k < 2; ++k) {
                    // Tile column 3, row 1 covers block columns 6 and 7 and block rows 2 and 3, so
                    // its block b = 1, k = 0 must carry 6 and 3.
                    EXPECT_EQ(tile[(b * 2 + k) * 8], c * 2 + k);
                    EXPECT_EQ(tile[(b * 2 + k) * 8 + 1], r * 2 + b);
                }
        }
}

} // namespace
} // namespace tarvo
