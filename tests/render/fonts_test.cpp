// The GL fonts and point markers: cell sizes, tint and the lists read back from the frame.
#include "pixel_box.h"
#include "platform/toolkit/colour.h"
#include "render/fonts.h"
#include "render_gl.h"
#include "startup/named_colours.h"
#include "state/settings.h"

#include <gtest/gtest.h>

#include <QFont>

#include <algorithm>
#include <string>

namespace tarvo {
namespace {

// Rounding goes up and an exact multiple stays: 12 gives 12, 13 gives 16. A font with no width
// keeps a cell of 0 instead of being raised to 4.
TEST(FontCellTest, CellWidthIsTheNextMultipleOfFour) {
    for (auto [widest, cell] : {std::pair{10, 12}, {12, 12}, {13, 16}, {1, 4}, {0, 0}})
        EXPECT_EQ(FontCellWidth(widest), cell) << widest;
}

TEST(FontCellTest, TintMixesBackAndForeWithTheirAlphas) {
    const int32_t fore = static_cast<int32_t>(0xFF000000u); // opaque black ink
    const int32_t back = static_cast<int32_t>(0x80FFFFFFu); // half-transparent white paper
    EXPECT_EQ(TintGlyphPixel(255, fore, back), (std::array<uint8_t, 4>{0, 0, 0, 255}));
    EXPECT_EQ(TintGlyphPixel(0, fore, back), (std::array<uint8_t, 4>{255, 255, 255, 128}));
    // The first argument weighs ink against paper out of 255, here 128 to 127. Red is 255 * 127 /
    // 255 = 127, and alpha is (32640 + 16256) / 255 = 191 after integer division. Colour is mixed
    // without being scaled by either alpha.
    const auto mid = TintGlyphPixel(128, fore, back);
    EXPECT_EQ(mid[0], 127 * 255 / 255);
    EXPECT_EQ(mid[3], (128 * 255 + 127 * 128) / 255);
}

TEST(FontCellTest, StripFlipsRowsAndLeavesPixelsPastTheAdvanceTransparent) {
    const int32_t cell = 4, lh = 2;
    // The 256 cells are stacked one below another, three bytes per pixel with the top row first.
    // The top row of code 65 is row 130 of the stack, so it starts at pixel 520, byte 1560.
    std::vector<uint8_t> rgb(static_cast<size_t>(cell) * 256 * lh * 3, 0);
    // Code 65: white ink only in its top row.
    for (int k = 0; k < cell; ++k)
        for (int b = 0; b < 3; ++b)
            rgb[((65 * lh + 0) * cell + k) * 3 + b] = 255;
    std::array<int32_t, 256> widths{};
    // An advance of 3 in a cell of 4 leaves column 3 inside the cell but outside the character;
    // the other codes keep width 0.
    widths[65] = 3;
    // Colours hold red in the lowest byte, so this ink is red and the paper green, both opaque.
    const int32_t fore = static_cast<int32_t>(0xFF0000FFu),
                  back = static_cast<int32_t>(0xFF00FF00u);
    const auto strip = TintGlyphStrip(rgb, cell, lh, widths, fore, back);
    // Reads the result, which has four bytes per pixel and the rows of each cell in reverse order,
    // bottom row first.
    auto px = [&](int c, int row, int k) {
        const size_t i = ((static_cast<size_t>(c) * lh + row) * cell + k) * 4;
        return std::array<uint8_t, 4>{strip[i], strip[i + 1], strip[i + 2], strip[i + 3]};
    };
    EXPECT_EQ(px(65, 1, 0), (std::array<uint8_t, 4>{255, 0, 0, 255})); // top row is last
    EXPECT_EQ(px(65, 0, 2), (std::array<uint8_t, 4>{0, 255, 0, 255})); // paper
    EXPECT_EQ(px(65, 1, 3), (std::array<uint8_t, 4>{0, 0, 0, 0}));     // past the advance
    EXPECT_EQ(px(66, 0, 0), (std::array<uint8_t, 4>{0, 0, 0, 0}));     // width 0
}

TEST(FontCellTest, DotPatterns) {
    // Index i is row * 5 + column: the corners are clear, their direct neighbours on the edge are
    // partly opaque and the remaining 13 pixels are solid. The colour goes in with alpha 0, so the
    // alpha found comes from the pattern.
    const auto large = LargeDotPattern(0x00FFFFFF);
    // The cast comes before the shift because a negative int32_t would drag its sign along:
    // 0xA0FFFFFF would give 0xFFFFFFA0 instead of 0xA0.
    auto alpha = [](int32_t c) { return static_cast<uint32_t>(c) >> 24; };
    for (int i : {0, 4, 20, 24})
        EXPECT_EQ(alpha(large[static_cast<size_t>(i)]), 0u) << i;
    for (int i : {1, 3, 5, 9, 15, 19, 21, 23})
        EXPECT_EQ(alpha(large[static_cast<size_t>(i)]), 0xA0u) << i;
    for (int i : {2, 6, 7, 8, 10, 11, 12, 13, 14, 16, 17, 18, 22})
        EXPECT_EQ(alpha(large[static_cast<size_t>(i)]), 0xFFu) << i;
    const auto small = SmallDotPattern(0x000000FF);
    EXPECT_EQ(static_cast<uint32_t>(small[0]), 0xC00000FFu);
    EXPECT_EQ(static_cast<uint32_t>(small[4]), 0xFF0000FFu);
}

// A 2D pixel frame over the main view with blending as the labels use it.
class FontsGL : public ::testing::Test {
protected:
    void SetUp() override {
        if (!gl_.ok())
            GTEST_SKIP() << "needs an X display with GL";
        glViewport(0, 0, 320, 240);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // One unit is one pixel with y growing upward, so raster positions and glReadPixels use
        // the same coordinates.
        glOrtho(0, 320, 0, 240, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_LIGHTING);
        glDisable(GL_TEXTURE_2D);
        glEnable(GL_BLEND);
        // Pixels with alpha 0 leave the frame as it was, and over black a white pixel of alpha A0
        // reads back as about 160. The colour checks below rest on this.
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glReadBuffer(GL_BACK);
    }
    void TearDown() override {
        // TearDown also runs after a skip or a failed assertion, so DeleteFont meets fonts that
        // were never built or that a test has already deleted. It runs before gl_ is destroyed.
        FontTextures = savedTextures_;
        DeleteFont(font_);
    }
    std::array<uint8_t, 4> Pixel(int x, int y) {
        glFinish();
        std::array<uint8_t, 4> px{};
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        return px;
    }
    void DrawBitmapText(const std::string &bytes, int x, int y) {
        glRasterPos2i(x, y);
        // The glyph lists move the raster position as they draw. It belongs to the current state,
        // so the pop puts it back at (x, y); the list base is not covered and stays set.
        glPushAttrib(GL_CURRENT_BIT);
        // Each byte of the text is added to this base to pick its list, so a character code is the
        // list's offset.
        glListBase(static_cast<GLuint>(font_.ListBase));
        glCallLists(static_cast<GLsizei>(bytes.size()), GL_UNSIGNED_BYTE, bytes.data());
        glPopAttrib();
    }
    test::MainViewGL gl_;
    GLFont font_;
    // Taken when the fixture is constructed, before a test body can change the mode.
    bool savedTextures_ = FontTextures;
};

TEST_F(FontsGL, NarrowSpacesDrawOnlyTheBackBandAndCarriageReturnStartsTheNextLine) {
    FontTextures = false;
    font_.BackColor = static_cast<int32_t>(0xFF0000FFu); // opaque red band
    QFont face(QStringLiteral("Liberation Sans"));
    face.setPixelSize(16);
    BuildFont(font_, face, RGB(255, 255, 255));
    ASSERT_NE(font_.ListBase, 0);
    // Codes 8 and 9 serve as spaces of 1 and 2 pixels; the tests put them around text to get a
    // piece of bare band.
    EXPECT_EQ(font_.Widths[8], 1);
    EXPECT_EQ(font_.Widths[9], 2);
    EXPECT_EQ(font_.CellWidth % 4, 0);
    EXPECT_GE(font_.CellWidth, font_.Widths['W']);
    EXPECT_GT(font_.LineHeight, 0);

    DrawBitmapText("\x09\x08", 10, 100);
    for (int x = 10; x < 13; ++x)
        EXPECT_EQ(Pixel(x, 105), (std::array<uint8_t, 4>{255, 0, 0, 255})) << x;
    // Past the 3 px advance the transparent cell leaves the black clear colour.
    EXPECT_EQ(Pixel(13, 105)[0], 0);

    // After the CR the second line starts at the first character, one line lower.
    DrawBitmapText("\x09\x0D\x09", 50, 100);
    const int below = 100 - font_.LineHeight;
    EXPECT_EQ(Pixel(50, below + 2)[0], 255);
    EXPECT_EQ(Pixel(51, below + 2)[0], 255);
    // Had the CR only moved down, the second space would cover 52 and 53; black here shows that x
    // went back to 50.
    EXPECT_EQ(Pixel(52, below + 2)[0], 0);
}

TEST_F(FontsGL, BitmapAndTextureModesCoverTheSamePixels) {
    QFont face(QStringLiteral("Liberation Sans"));
    face.setPixelSize(16);
    // The green band and the white ink both have full green, so the box on channel 1 takes in the
    // narrow spaces as well as the letters.
    font_.BackColor = static_cast<int32_t>(0xFF00FF00u);
    auto coverage = [&](bool textures) {
        // The mode is set before the font is built, and each run builds and deletes its own font.
        FontTextures = textures;
        BuildFont(font_, face, RGB(255, 255, 255));
        glClear(GL_COLOR_BUFFER_BIT);
        // A hex escape takes in every hex digit that follows it. M ends it here, but a word
        // beginning with A to F would need the literal split.
        const std::string text = "\x09Mars\x09";
        if (textures) {
            // y grows downward in the quads' frame.
            glMatrixMode(GL_PROJECTION);
            glLoadIdentity();
            glOrtho(0, 320, 240, 0, -1, 1);
            glMatrixMode(GL_MODELVIEW);
            glEnable(GL_TEXTURE_2D);
            glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(font_.Texture));
            // White leaves the texture's colours unchanged when they are multiplied by the current
            // colour.
            glColor4f(1, 1, 1, 1);
            glPushMatrix();
            // Puts the top of the line where the bitmaps have it. With a line height of 18 the
            // quads span 122 to 140 from the top, which is 100 to 118 from the bottom.
            glTranslatef(20, static_cast<float>(240 - 100 - font_.LineHeight), 0);
            glListBase(static_cast<GLuint>(font_.ListBase));
            glCallLists(static_cast<GLsizei>(text.size()), GL_UNSIGNED_BYTE, text.data());
            glPopMatrix();
            glDisable(GL_TEXTURE_2D);
        } else {
            DrawBitmapText(text, 20, 100);
        }
        const auto box = test::ChannelBox(320, 240, 1);
        DeleteFont(font_);
        return box;
    };
    // The bitmap run has to come first: the texture run leaves the projection with y downward,
    // while DrawBitmapText counts on the upward one from SetUp.
    const auto bitmap = coverage(false);
    const auto texture = coverage(true);
    EXPECT_EQ(bitmap[0], 20);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(bitmap[i], texture[i], 1) << i;
}

TEST_F(FontsGL, MainFontInkIsTheMainWindowsTextColour) {
    const int32_t saved = MainForeColor;
    FontTextures = false;
    font_.BackColor = static_cast<int32_t>(0x80202020u); // the viewer's see-through band
    struct Case {
        int32_t fore;
        std::array<int, 3> ink;
    };
    // The default viewer text colour, and yellow as the ViewerFont setting may give it.
    for (const Case &c : {Case{0x00FFFFFF, {255, 255, 255}}, Case{0x0000FFFF, {255, 255, 0}}}) {
        MainForeColor = c.fore;
        BuildFont(font_, nullptr);
        ASSERT_NE(font_.ListBase, 0);
        // The setting carries no alpha and the font's ink is made opaque: 0x0000FFFF, yellow,
        // becomes 0xFF00FFFF.
        EXPECT_EQ(static_cast<uint32_t>(font_.ForeColor), 0xFF000000u | uint32_t(c.fore));
        glClear(GL_COLOR_BUFFER_BIT);
        DrawBitmapText("\x09I\x09", 10, 100);
        std::array<uint8_t, 4> brightest{};
        for (int x = 12; x < 12 + font_.Widths['I']; ++x)
            for (int y = 100; y < 100 + font_.LineHeight; ++y) {
                const auto px = Pixel(x, y);
                if (px[0] + px[1] + px[2] > brightest[0] + brightest[1] + brightest[2])
                    brightest = px;
            }
        // The stem of a small glyph is not fully covered: its brightest pixel is the ink colour
        // scaled by that coverage.
        const int top = *std::max_element(brightest.begin(), brightest.begin() + 3);
        EXPECT_GT(top, 150);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_NEAR(brightest[i], c.ink[i] * top / 255, 25) << i;
        DeleteFont(font_);
    }
    MainForeColor = saved;
}

TEST_F(FontsGL, ModelFontIsBlackOnAHalfTransparentWhiteBand) {
    const int32_t saved = ColorModelBackground;
    ColorModelBackground = static_cast<int32_t>(0x80FFFFFFu);
    FontTextures = false;
    // The model font is shared, so it is deleted first to have it built with the colour and mode
    // set here, and again at the end so that no later test inherits it.
    DeleteFont(ModelGLFont);
    EnsureModelFont();
    ASSERT_NE(ModelGLFont.ListBase, 0);
    EXPECT_EQ(static_cast<uint32_t>(ModelGLFont.ForeColor), 0xFF000000u);
    glRasterPos2i(10, 100);
    glPushAttrib(GL_CURRENT_BIT);
    glListBase(static_cast<GLuint>(ModelGLFont.ListBase));
    const std::string text = "\x09I\x09";
    glCallLists(static_cast<GLsizei>(text.size()), GL_UNSIGNED_BYTE, text.data());
    glPopAttrib();
    // The band over black is grey near 128; the stem of the I is black.
    const auto band = Pixel(10, 100 + ModelGLFont.LineHeight / 2);
    // White at alpha 128 over black gives 255 * 128 / 255 = 128. Column 10 lies in the leading
    // narrow space, clear of the letter.
    EXPECT_NEAR(band[0], 128, 2);
    int darkest = 255;
    for (int x = 12; x < 12 + ModelGLFont.Widths['I']; ++x)
        darkest = std::min<int>(darkest, Pixel(x, 100 + ModelGLFont.LineHeight / 2)[0]);
    EXPECT_LT(darkest, 40);
    DeleteFont(ModelGLFont);
    ColorModelBackground = saved;
}

TEST_F(FontsGL, LargeMarkerIsCentredLeftOfTheRasterPosition) {
    // The offsets place the lower left pixel of the 5 by 5 pattern: from (100, 100) it covers x 97
    // to 101 and y 98 to 102.
    const int32_t list = BuildLargeDotMarker(0x00FFFFFF, -3, -2);
    ASSERT_NE(list, 0);
    glRasterPos2i(100, 100);
    glCallList(static_cast<GLuint>(list));
    glDeleteLists(static_cast<GLuint>(list), 1);
    // Centre at (99, 100): corners transparent, edges alpha A0, the cross opaque.
    EXPECT_EQ(Pixel(99, 100)[0], 255);
    EXPECT_EQ(Pixel(97, 100)[0], 255);
    EXPECT_EQ(Pixel(99, 102)[0], 255);
    EXPECT_EQ(Pixel(97, 98)[0], 0);
    EXPECT_EQ(Pixel(101, 102)[0], 0);
    EXPECT_NEAR(Pixel(98, 98)[0], 0xA0, 1);
    EXPECT_NEAR(Pixel(101, 101)[0], 0xA0, 1);
    // Columns 102 and 96 are the first ones outside the pattern on either side, so a marker
    // shifted by one pixel would light one of them.
    EXPECT_EQ(Pixel(102, 100)[0], 0);
    EXPECT_EQ(Pixel(96, 100)[0], 0);
}

} // namespace
} // namespace tarvo
