// Body textures in a real GL context: the tile grid of each setting, the order of the file forms,
// the Earth texture sets, the fall-through past malformed files, and every tile read back from
// GL against an independent decoding of its source (Pillow for DXT1/3/5 within 2, djpeg within
// 1, the file's own bytes for BMP) by the texel order of each form.
#include "render/textures.h"
#include "texture_gl_support.h"

#include "common/files.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

namespace tarvo {
namespace {

// Loads small texture files from a scratch folder into a body record and compares what GL then
// holds with the source pixels. A test puts fixtures under a body's name, sets the tile count and
// the Earth set, calls the loader and reads the tiles back. Each file form has a function that
// finds the source pixel for a given tile and texel, so one comparison loop serves them all. Which
// file won is told from the tile contents, because the loader does not report it. The forms are
// tried in a fixed order, so a leftover file of an earlier form would decide a later case; files
// are therefore removed between cases.
constexpr GLenum kCompressed = 0x86A1; // GL_TEXTURE_COMPRESSED_ARB

// Listed in the order in which the loader tries them.
enum class Form { Dds, Bmp, Jpeg };

// RGBA of the source texel for texel (j, i) of tile (c, r) of tiles tw x th.
using SourceTexel = std::function<std::array<int, 4>(int c, int r, int j, int i, int tw, int th)>;

// DDS: Pillow's decoding, RGBA rows from the first row of the file.
SourceTexel DdsSource(const std::string &fixture, int width) {
    // The returned function is copied into the case tables; the shared pointer lets the copies use
    // one buffer and keeps it alive after this function returns.
    auto rgba = std::make_shared<std::vector<uint8_t>>(test::TextureFixtureBytes(fixture));
    return [rgba, width](int c, int r, int j, int i, int tw, int th) {
        // Turns tile and texel into a place in the whole picture. With width 64 and 16 x 16 tiles,
        // texel (2, 3) of tile (1, 1) is column 18 of row 19, at byte (19 * 64 + 18) * 4 = 4936.
        const uint8_t *p = rgba->data() + ((r * th + i) * width + c * tw + j) * 4;
        return std::array<int, 4>{p[0], p[1], p[2], p[3]};
    };
}

// BMP: the file's bytes, mirrored, rows from the bottom.
SourceTexel BmpSource(const std::string &fixture) {
    auto file = std::make_shared<std::vector<uint8_t>>(test::TextureFixtureBytes(fixture));
    return [file](int c, int r, int j, int i, int tw, int th) {
        const uint8_t *b = file->data();
        // BMP numbers are stored low byte first. Three bytes of the pixel offset and two of the
        // width are enough for fixtures this small.
        const uint32_t offset = b[10] | b[11] << 8 | b[12] << 16;
        const int width = b[18] | b[19] << 8, bpp = b[28] / 8;
        // BMP rows are padded to a multiple of four bytes: 66 pixels of 3 bytes are 198, stored as
        // 200. Without the padding every row after the first would be read shifted.
        const int stride = (width * bpp + 3) / 4 * 4;
        // The columns run backwards, so texel 0 of tile 0 is column 65 of a picture 66 wide. The
        // rows need no turning, as the file already stores the bottom row first.
        const int x = width - 1 - (c * tw + j), y = r * th + i;
        const uint8_t *p = b + offset + y * stride + x * bpp;
        // The file stores blue, green, red, so the order is swapped here. A 24-bit file has no
        // alpha, and the texture is expected to be opaque.
        return std::array<int, 4>{p[2], p[1], p[0], bpp == 4 ? p[3] : 255};
    };
}

// JPEG: djpeg's decoding (binary PPM, rows from the top), mirrored, rows from the bottom.
SourceTexel JpegSource() {
    auto ppm =
        std::make_shared<std::vector<uint8_t>>(test::TextureFixtureBytes("quadrant.jpg.ppm"));
    return [ppm](int c, int r, int j, int i, int tw, int th) {
        const int width = 66, height = 34;
        // The pixels are found by counting back from the end, 66 * 34 * 3 = 6732 bytes, which
        // avoids parsing the text header in front of them.
        const uint8_t *rows = ppm->data() + ppm->size() - width * height * 3;
        const int x = width - 1 - (c * tw + j), y = r * th + i;
        // PPM rows start at the top while the tiles start at the bottom, so y = 0 reads row 33.
        const uint8_t *p = rows + ((height - 1 - y) * width + x) * 3;
        return std::array<int, 4>{p[0], p[1], p[2], 255};
    };
}

class TextureLoad : public test::TextureGlTest {
protected:
    uint32_t TileName(int c, int r) const {
        // Tiles are stored column by column: in a grid of 4 x 2, tile (1, 0) is entry 2 and tile
        // (1, 1) entry 3. The index is not checked, so a test has to be sure of the grid before it
        // asks.
        return static_cast<uint32_t>(body_.Tiles[static_cast<size_t>(c) * body_.TileRows + r]);
    }
    bool Compressed() const { return Level0(TileName(0, 0), kCompressed) == 1; }

    // Every tile against its source; false at the first texel off by more than tolerance.
    bool TilesMatch(const SourceTexel &source, int tileWidth, int tileHeight, int tolerance) {
        for (int r = 0; r < body_.TileRows; ++r)
            for (int c = 0; c < body_.TileColumns; ++c) {
                const auto texels = ReadBack(TileName(c, r));
                // A tile of another size fails here, before the loops below could index past the
                // end of the texels read back.
                if (texels.size() != static_cast<size_t>(tileWidth) * tileHeight * 4)
                    return false;
                for (int i = 0; i < tileHeight; ++i)
                    for (int j = 0; j < tileWidth; ++j) {
                        const auto want = source(c, r, j, i, tileWidth, tileHeight);
                        const uint8_t *got = texels.data() + (i * tileWidth + j) * 4;
                        for (int k = 0; k < 4; ++k)
                            if (std::abs(got[k] - want[k]) > tolerance) {
                                ADD_FAILURE() << "tile " << c << "," << r << " texel " << j << ","
                                              << i << " channel " << k << ": " << int(got[k])
                                              << " for " << want[k];
                                // Stops at the first wrong texel, since a wrong texel order would
                                // otherwise report thousands of failures.
                                return false;
                            }
                    }
            }
        return true;
    }

    // The form that filled the body's tiles, from their content (quadrant fixtures only).
    Form LoadedForm() {
        // The DDS fixtures stay compressed in GL and the other two forms do not, so this settles
        // it without looking at texels.
        if (Compressed())
            return Form::Dds;
        // The size of one tile of the 66 x 34 fixtures: a grid of 4 x 2 gives 16 x 17. The body
        // must have tiles, or this divides by zero.
        const int tw = 66 / body_.TileColumns, th = 34 / body_.TileRows;
        testing::ScopedTrace trace(__FILE__, __LINE__, "telling BMP from JPEG");
        const auto texels = ReadBack(TileName(0, 0));
        const auto bmp = BmpSource("quadrant.bmp");
        // The BMP and JPEG fixtures show the same picture. BMP is stored without loss and must
        // match exactly, so a single differing texel means that the JPEG was loaded.
        for (int i = 0; i < th; ++i)
            for (int j = 0; j < tw; ++j)
                for (int k = 0; k < 3; ++k)
                    if (texels[(i * tw + j) * 4 + k] != bmp(0, 0, j, i, tw, th)[k])
                        return Form::Jpeg;
        return Form::Bmp;
    }

    // Filled by LoadBodyTexture. Assigning a fresh record before a load keeps the tiles of an
    // earlier one from passing as the new result.
    BodyRecord body_;
};

TEST_F(TextureLoad, EveryTileMatchesItsSourceByTheTexelOrderOfItsForm) {
    struct Case {
        const char *fixture, *file;
        int32_t tileTextures;
        int columns, rows, tileWidth, tileHeight, tolerance;
        SourceTexel source;
    };
    // The setting gives the columns, and half of it, at least 1, the rows: 5 gives 5 x 2 and 3
    // gives 3 x 1. Sizes round down, so 66 texels in 5 columns make tiles 13 wide and the last
    // texel is left out.
    const Case cases[] = {
        {"quadrant_dxt1.dds", "Mars.dds", 4, 4, 2, 16, 16, 2, DdsSource("quadrant_dxt1.rgba", 64)},
        {"quadrant_dxt3.dds", "Mars.dds", 4, 4, 2, 16, 16, 2, DdsSource("quadrant_dxt3.rgba", 64)},
        {"quadrant_dxt5.dds", "Mars.dds", 2, 2, 1, 32, 32, 2, DdsSource("quadrant_dxt5.rgba", 64)},
        {"quadrant.bmp", "Mars.bmp", 4, 4, 2, 16, 17, 0, BmpSource("quadrant.bmp")},
        {"quadrant.bmp", "Mars.bmp", 5, 5, 2, 13, 17, 0, BmpSource("quadrant.bmp")},
        {"quadrant_v5.bmp", "Mars.bmp", 1, 1, 1, 66, 34, 0, BmpSource("quadrant_v5.bmp")},
        {"quadrant.jpg", "Mars.jpg", 4, 4, 2, 16, 17, 1, JpegSource()},
        {"quadrant.jpg", "Mars.jpg", 3, 3, 1, 22, 34, 1, JpegSource()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.fixture << " with TileTextures " << c.tileTextures);
        Put(c.fixture, c.file);
        TileTextures = c.tileTextures;
        body_ = BodyRecord{};
        LoadBodyTexture("Mars", body_, false);
        // Has to go before the next case, because a Mars.dds left behind would be taken ahead of
        // the Mars.bmp under test.
        Remove(c.file);
        // The grid is asserted rather than expected, since the comparison below uses it to index
        // the tiles.
        ASSERT_EQ(body_.TileColumns, c.columns);
        ASSERT_EQ(body_.TileRows, c.rows);
        ASSERT_EQ(body_.Tiles.size(), static_cast<size_t>(c.columns * c.rows));
        EXPECT_EQ(Compressed(), std::string(c.file).ends_with(".dds"));
        EXPECT_TRUE(TilesMatch(c.source, c.tileWidth, c.tileHeight, c.tolerance));
        EXPECT_EQ(body_.RingTexture, 0);
    }
}

// A w x h file of each form with zero pixels.
std::vector<uint8_t> BlankBmp(int32_t w, int32_t h, uint16_t bits) {
    const uint32_t stride = (w * (bits / 8) + 3) / 4 * 4;
    // The pixels follow the 14-byte file header and the 40-byte info header, which gives the 54
    // used here and for the pixel offset below.
    std::vector<uint8_t> b(54 + static_cast<size_t>(stride) * h, 0);
    // Writes the low n bytes of a value, lowest first, as BMP requires: 54 in four bytes becomes
    // 54, 0, 0, 0.
    auto put = [&](size_t at, uint32_t v, int n) {
        for (int i = 0; i < n; ++i)
            b[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    put(2, static_cast<uint32_t>(b.size()), 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, static_cast<uint32_t>(w), 4);
    put(22, static_cast<uint32_t>(h), 4);
    put(26, 1, 2);
    put(28, bits, 2);
    return b;
}

std::vector<uint8_t> BlankDds(int32_t w, int32_t h) {
    // DXT1 packs each block of 4 x 4 texels into 8 bytes, so 2048 x 1024 takes 512 * 256 * 8 =
    // 1048576 bytes. Both sides must be multiples of 4 for this to be exact.
    const uint32_t level = static_cast<uint32_t>(w / 4) * (h / 4) * 8;
    // The data starts after the 4-byte signature and the 124-byte header. Only the height, width,
    // data size and format code are filled in; the rest of the header stays zero.
    std::vector<uint8_t> b(128 + level, 0);
    std::memcpy(b.data(), "DDS ", 4);
    std::memcpy(b.data() + 12, &h, 4);
    std::memcpy(b.data() + 16, &w, 4);
    std::memcpy(b.data() + 20, &level, 4);
    std::memcpy(b.data() + 84, "DXT1", 4);
    return b;
}

TEST_F(TextureLoad, GridOfALargeTextureFollowsTheSetting) {
    PutBytes("Jupiter.dds", BlankDds(2048, 1024));
    PutBytes("Uranus.bmp", BlankBmp(2048, 1024, 24));
    struct Case {
        const char *body;
        int32_t tileTextures;
        int columns, rows, tileWidth, tileHeight;
    };
    // With 5 the two forms part ways. 2048 / 5 is not a whole number of 4-texel blocks, so the DDS
    // gets 4 columns of 512, while the BMP is cut into 5 columns of 409 and loses the last 3
    // texels.
    for (const Case c : {Case{"Jupiter", 4, 4, 2, 512, 512}, Case{"Jupiter", 5, 4, 2, 512, 512},
                         Case{"Jupiter", 1, 1, 1, 2048, 1024}, Case{"Uranus", 4, 4, 2, 512, 512},
                         Case{"Uranus", 5, 5, 2, 409, 512}, Case{"Uranus", 1, 1, 1, 2048, 1024}}) {
        SCOPED_TRACE(testing::Message() << c.body << " with TileTextures " << c.tileTextures);
        TileTextures = c.tileTextures;
        body_ = BodyRecord{};
        LoadBodyTexture(c.body, body_, false);
        ASSERT_EQ(body_.TileColumns, c.columns);
        ASSERT_EQ(body_.TileRows, c.rows);
        for (int r = 0; r < c.rows; ++r)
            for (int col = 0; col < c.columns; ++col) {
                EXPECT_EQ(Level0(TileName(col, r), GL_TEXTURE_WIDTH), c.tileWidth);
                EXPECT_EQ(Level0(TileName(col, r), GL_TEXTURE_HEIGHT), c.tileHeight);
            }
        // Frees the tiles before the next case replaces the record that holds their names; after
        // that they could no longer be deleted.
        glDeleteTextures(static_cast<GLsizei>(body_.Tiles.size()),
                         reinterpret_cast<const GLuint *>(body_.Tiles.data()));
    }
}

TEST_F(TextureLoad, EarthTextureSetIsLookedForAsDdsBmpJpegWhateverTheCase) {
    EarthTexture = "Night";
    // The three names differ in their use of capitals, so each step below also checks that the
    // lookup ignores case.
    Put("quadrant_dxt1.dds", "EARTH.NIGHT.DDS");
    Put("quadrant.bmp", "earth.night.bmp");
    Put("quadrant.jpg", "Earth.Night.JPG");
    Put("quadrant_dxt5.dds", "Earth.dds"); // the default set, not used while a set is chosen
    struct Step {
        const char *removeAfter;
        Form form;
    };
    // Each step loads with the files that are left and then removes the one that should have won,
    // which exposes the next form in the order.
    for (const Step s : {Step{"EARTH.NIGHT.DDS", Form::Dds}, Step{"earth.night.bmp", Form::Bmp},
                         Step{"Earth.Night.JPG", Form::Jpeg}}) {
        SCOPED_TRACE(s.removeAfter);
        body_ = BodyRecord{};
        LoadBodyTexture("Earth", body_, false);
        ASSERT_EQ(body_.TileColumns, 4);
        EXPECT_EQ(LoadedForm(), s.form);
        if (s.form == Form::Dds) {
            EXPECT_TRUE(TilesMatch(DdsSource("quadrant_dxt1.rgba", 64), 16, 16, 2));
        }
        Remove(s.removeAfter);
    }
    // Nothing of the set left: the Earth stays untextured.
    body_ = BodyRecord{};
    // Earth.dds is still in the folder, so an empty result shows that a chosen set does not fall
    // back to the default one.
    LoadBodyTexture("Earth", body_, false);
    EXPECT_EQ(body_.TileColumns, 0);
    EXPECT_TRUE(body_.Tiles.empty());

    // Other bodies ignore the setting; the default set is "Earth" itself.
    Put("quadrant.bmp", "Moon.bmp");
    // A DDS file comes before a BMP, so this one would win if the Earth's setting applied to the
    // Moon; getting the BMP shows that it does not.
    Put("quadrant_dxt1.dds", "Moon.Night.dds");
    body_ = BodyRecord{};
    LoadBodyTexture("Moon", body_, false);
    EXPECT_EQ(LoadedForm(), Form::Bmp);
    // With no set chosen, the Earth.dds that was passed over above is now the one loaded.
    EarthTexture = "";
    body_ = BodyRecord{};
    LoadBodyTexture("Earth", body_, false);
    EXPECT_TRUE(TilesMatch(DdsSource("quadrant_dxt5.rgba", 64), 16, 16, 2));
}

TEST_F(TextureLoad, MalformedFilesFallThroughToTheNextForm) {
    // Stays in place, intact, under every bad DDS file, so a refusal shows up as BMP tiles and not
    // as an empty body.
    Put("quadrant.bmp", "Venus.bmp");
    for (const char *dds : {"bad_fourcc.dds", "bad_linear0.dds", "bad_linear_small.dds",
                            "bad_blocks.dds", "bad_huge.dds", "bad_truncated.dds"}) {
        SCOPED_TRACE(dds);
        Put(dds, "Venus.dds");
        body_ = BodyRecord{};
        LoadBodyTexture("Venus", body_, false);
        ASSERT_EQ(body_.TileColumns, 4);
        EXPECT_EQ(LoadedForm(), Form::Bmp);
    }
    // A DDS file whose tiles would not be whole blocks under the grid falls through too.
    Put("quadrant_dxt1.dds", "Venus.dds"); // 64 x 32: 4 x 2 tiles of 16 x 16, 3 x 1 not
    // With 3 columns a tile would be 64 / 3 = 21 texels wide, which is not a multiple of the block
    // size 4.
    TileTextures = 3;
    body_ = BodyRecord{};
    LoadBodyTexture("Venus", body_, false);
    EXPECT_EQ(LoadedForm(), Form::Bmp);
    TileTextures = 4;
    // This file is intact and would load again under the restored setting of 4, hiding the BMP
    // cases that follow.
    Remove("Venus.dds");

    // A 32-bit body texture is refused like a malformed one, and the JPEG is used.
    Put("quadrant.jpg", "Venus.jpg");
    for (const char *bmp : {"quadrant32.bmp", "bad_huge.bmp", "bad_short.bmp", "bad_offset.bmp",
                            "bad_topdown.bmp", "bad_16bit.bmp", "bad_header.bmp", "bad_rle.bmp"}) {
        SCOPED_TRACE(bmp);
        // Overwrites the good Venus.bmp, so from here on only the JPEG can supply tiles.
        Put(bmp, "Venus.bmp");
        body_ = BodyRecord{};
        LoadBodyTexture("Venus", body_, false);
        ASSERT_EQ(body_.TileColumns, 4);
        EXPECT_TRUE(TilesMatch(JpegSource(), 16, 17, 1));
    }
    // No form left: no tiles.
    Remove("Venus.jpg");
    // The last refused BMP is still in the folder, so this also covers a body whose only file is
    // malformed.
    body_ = BodyRecord{};
    LoadBodyTexture("Venus", body_, false);
    EXPECT_EQ(body_.TileColumns, 0);
    EXPECT_EQ(body_.TileRows, 0);
}

// Tiles read ahead (on a thread of their own, as at start-up) are the tiles the files give; when
// a file or the tile setting changed after the reading, or the form is one read at upload, the
// files are read again and the result is what it would have been without the reading ahead.
TEST_F(TextureLoad, PreparedTilesAreTheFilesTilesUnlessTheirInputsChanged) {
    struct Case {
        const char *name;
        std::vector<std::pair<const char *, const char *>> files; // fixture, file
        // Whether the reading ahead produced tiles. It is false for a DDS file, which is read at
        // upload, and for a refused BMP, even though a usable JPEG lies beside it.
        bool ready;
        std::function<void()> change; // between the reading and the upload
        int columns, tileWidth, tileHeight, tolerance;
        SourceTexel source;
    };
    const Case cases[] = {
        {"bmp", {{"quadrant.bmp", "Mars.bmp"}}, true, {}, 4, 16, 17, 0, BmpSource("quadrant.bmp")},
        {"jpeg", {{"quadrant.jpg", "Mars.jpg"}}, true, {}, 4, 16, 17, 1, JpegSource()},
        {"dds read at upload",
         {{"quadrant_dxt1.dds", "Mars.dds"}, {"quadrant.bmp", "Mars.bmp"}},
         false, {}, 4, 16, 16, 2, DdsSource("quadrant_dxt1.rgba", 64)},
        {"refused bmp falls through to the jpeg",
         {{"quadrant32.bmp", "Mars.bmp"}, {"quadrant.jpg", "Mars.jpg"}},
         false, {}, 4, 16, 17, 1, JpegSource()},
        {"a bmp put beside the jpeg afterwards",
         {{"quadrant.jpg", "Mars.jpg"}},
         true, [this] { Put("quadrant.bmp", "Mars.bmp"); }, 4, 16, 17, 0,
         BmpSource("quadrant.bmp")},
        {"the bmp gone afterwards",
         {{"quadrant.bmp", "Mars.bmp"}, {"quadrant.jpg", "Mars.jpg"}},
         true, [this] { Remove("Mars.bmp"); }, 4, 16, 17, 1, JpegSource()},
        {"the grid changed afterwards",
         {{"quadrant.bmp", "Mars.bmp"}},
         true, [] { TileTextures = 5; }, 5, 13, 17, 0, BmpSource("quadrant.bmp")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto &[fixture, file] : c.files)
            Put(fixture, file);
        TileTextures = 4;
        // Preparing notes what is to be read while the settings hold their first values; the
        // changes made further down must then be noticed by the load.
        PreparedBodyTexture prepared = PrepareBodyTexture("Mars");
        // A GL context is current only on its own thread, so the reading has to manage without GL,
        // and the upload waits for LoadBodyTexture on this thread. Joining at once makes the
        // result complete before it is checked.
        std::thread([&prepared] { ReadPreparedTexture(prepared); }).join();
        EXPECT_EQ(prepared.Ready, c.ready);
        // Cases without a change hold an empty function, and calling that would throw.
        if (c.change)
            c.change();
        body_ = BodyRecord{};
        LoadBodyTexture("Mars", body_, false, &prepared);
        ASSERT_EQ(body_.TileColumns, c.columns);
        ASSERT_EQ(body_.TileRows, 2);
        EXPECT_TRUE(TilesMatch(c.source, c.tileWidth, c.tileHeight, c.tolerance));
        glDeleteTextures(static_cast<GLsizei>(body_.Tiles.size()),
                         reinterpret_cast<const GLuint *>(body_.Tiles.data()));
        // Removes every form, whichever the case used; a name that does not exist is no error.
        for (const char *file : {"Mars.dds", "Mars.bmp", "Mars.jpg"})
            Remove(file);
    }
    // Tiles prepared for another body, or for the Earth of another set, are not taken.
    TileTextures = 4;
    Put("quadrant.bmp", "Mars.bmp");
    PreparedBodyTexture prepared = PrepareBodyTexture("Mars");
    ReadPreparedTexture(prepared);
    // Asserted because tiles that were never ready would be ignored anyway, and the check for the
    // other body would prove nothing.
    ASSERT_TRUE(prepared.Ready);
    body_ = BodyRecord{};
    // Venus has no files here, so any tile it received could only have come from those prepared
    // for Mars.
    LoadBodyTexture("Venus", body_, false, &prepared);
    EXPECT_EQ(body_.TileColumns, 0);
    Put("quadrant.jpg", "Earth.jpg");
    Put("quadrant.bmp", "Earth.Night.bmp");
    prepared = PrepareBodyTexture("Earth");
    ReadPreparedTexture(prepared);
    ASSERT_TRUE(prepared.Ready);
    // The set changes after the default Earth was read from a JPEG. The Night set exists only as a
    // BMP, so the form tells which of the two was used.
    EarthTexture = "Night";
    body_ = BodyRecord{};
    LoadBodyTexture("Earth", body_, false, &prepared);
    ASSERT_EQ(body_.TileColumns, 4);
    EXPECT_EQ(LoadedForm(), Form::Bmp);
}

TEST_F(TextureLoad, RingTextureKeepsItsAlpha) {
    Put("quadrant.bmp", "Saturn.bmp");
    Put("quadrant32.bmp", "Saturn.Rings.bmp");
    // The ring file is already in the folder, but loading the body must not pick it up; only the
    // call with true does.
    LoadBodyTexture("Saturn", body_, false);
    EXPECT_EQ(body_.RingTexture, 0);
    LoadBodyTexture("Saturn", body_, true);
    ASSERT_NE(body_.RingTexture, 0);
    const uint32_t ring = static_cast<uint32_t>(body_.RingTexture);
    EXPECT_EQ(Level0(ring, GL_TEXTURE_ALPHA_SIZE) > 0, true);
    const auto texels = ReadBack(ring);
    ASSERT_EQ(texels.size(), 66u * 34u * 4u);
    // This 32-bit file is refused as a body texture in the fall-through test, while for rings its
    // fourth byte is wanted as alpha.
    const auto source = BmpSource("quadrant32.bmp");
    for (int i = 0; i < 34; ++i)
        for (int j = 0; j < 66; ++j)
            for (int k = 0; k < 4; ++k)
                ASSERT_EQ(texels[(i * 66 + j) * 4 + k], source(0, 0, j, i, 66, 34)[k])
                    << j << "," << i << " channel " << k;
}

TEST_F(TextureLoad, PlainBmpTextures) {
    // A value that a failed load must leave alone, first with no file and then with a malformed
    // one.
    int32_t texture = 77;
    EXPECT_FALSE(LoadTextureBmp("Jupiter.Io", texture));
    EXPECT_EQ(texture, 77);
    Put("bad_rle.bmp", "Jupiter.Io.bmp");
    EXPECT_FALSE(LoadTextureBmp("Jupiter.Io", texture));
    EXPECT_EQ(texture, 77);

    // The good file differs from the requested name only in case. The malformed one with the exact
    // name is removed, so success depends on ignoring case.
    Put("quadrant.bmp", "jupiter.io.BMP");
    Remove("Jupiter.Io.bmp");
    ASSERT_TRUE(LoadTextureBmp("Jupiter.Io", texture));
    ASSERT_NE(texture, 77);
    ASSERT_NE(texture, 0);
    // No alpha is stored for this 24-bit picture, so the comparison below covers only three
    // channels.
    EXPECT_EQ(Level0(static_cast<uint32_t>(texture), GL_TEXTURE_ALPHA_SIZE), 0);
    const auto texels = ReadBack(static_cast<uint32_t>(texture));
    const auto source = BmpSource("quadrant.bmp");
    ASSERT_EQ(texels.size(), 66u * 34u * 4u);
    for (int i = 0; i < 34; ++i)
        for (int j = 0; j < 66; ++j)
            for (int k = 0; k < 3; ++k)
                ASSERT_EQ(texels[(i * 66 + j) * 4 + k], source(0, 0, j, i, 66, 34)[k]);
}

TEST_F(TextureLoad, FindTextureFileLooksInTheTexturesFolderThenTheCurrentFolder) {
    // The current folder belongs to the whole process. It is put back at the end, as TearDown
    // deletes the scratch folder and later tests run from the original place.
    const auto here = std::filesystem::current_path();
    const auto current = folder_ / "current";
    std::filesystem::create_directories(current);
    std::filesystem::current_path(current);
    std::filesystem::copy_file(test::TextureFixture("quadrant.bmp"), current / "Pluto.bmp");
    std::filesystem::copy_file(test::TextureFixture("quadrant.bmp"), current / "Sun.bmp");
    // The current folder has a file with exactly the requested capitals, yet this one must win:
    // the folder order counts for more than an exact match.
    Put("quadrant.bmp", "sun.bmp");

    std::string path = "x";
    EXPECT_TRUE(FindTextureFile("Sun", "bmp", true, path));
    EXPECT_EQ(path, TexturesFolder + "sun.bmp");
    // With true the function only answers whether the file exists and where; with false, below, it
    // also leaves the file open on the channel.
    EXPECT_FALSE(FileChannel1.is_open());
    EXPECT_TRUE(FindTextureFile("Pluto", "bmp", false, path));
    // A file from the current folder is returned by its bare name, without a folder in front.
    EXPECT_EQ(path, "Pluto.bmp");
    EXPECT_TRUE(FileChannel1.is_open()); // left open for the caller
    FileChannel1.close();
    EXPECT_FALSE(FindTextureFile("Pluto", "dds", true, path));
    // A failed search clears the path, so the Pluto.bmp of the previous call does not survive.
    EXPECT_EQ(path, "");
    std::filesystem::current_path(here);
}

} // namespace
} // namespace tarvo
