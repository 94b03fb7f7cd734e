// The overlay pictures: pixel conversion, and files written by Pillow and ImageMagick loaded and
// drawn under GL.
#include "render/images.h"
#include "render_gl.h"
#include "startup/startup.h"
#include "state/settings.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstdlib>
#include <string>
#include <vector>

namespace tarvo {
namespace {

// Builds a picture of one pixel from its bytes in file order. The number of bytes, 3 or 4, becomes
// the pixel size, so it has to be read before the vector is moved from.
BmpImage OnePixel(std::vector<uint8_t> bgra) {
    BmpImage b;
    b.Width = b.Height = 1;
    b.BytesPerPixel = static_cast<int32_t>(bgra.size());
    b.Pixels = std::move(bgra);
    return b;
}

// Four bytes keep their own alpha whatever the argument says. For three bytes the alpha argument
// decides: 0 gives an opaque picture in its own colours, while a positive or negative value turns
// the picture into a mask, in which brightness becomes alpha. In the grey case the brightness is
// about 100, and 100 * 128 / 255 is about 50.2, stored as 50.
TEST(ImagePixelsTest, AlphaAndGreyRules) {
    struct Case {
        const char *what;
        std::vector<uint8_t> file; // blue, green, red (, alpha)
        int32_t alpha;
        std::vector<uint8_t> rgba;
    };
    const Case cases[] = {
        {"32 bits keep their alpha", {10, 20, 30, 40}, 0, {30, 20, 10, 40}},
        {"32 bits ignore the mask alpha", {10, 20, 30, 40}, 128, {30, 20, 10, 40}},
        {"24 bits with alpha 0 are opaque", {10, 20, 30}, 0, {30, 20, 10, 255}},
        {"crosshair white", {255, 255, 255}, 128, {255, 255, 255, 128}},
        {"crosshair black", {0, 0, 0}, 128, {255, 255, 255, 0}},
        {"crosshair grey truncates", {100, 100, 101}, 128, {255, 255, 255, 50}},
        {"flare white is opaque", {255, 255, 255}, -1, {255, 255, 255, 255}},
        {"flare black is transparent", {0, 0, 0}, -1, {255, 255, 255, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ImagePixels(OnePixel(c.file), c.alpha, 255), c.rgba);
    }
    // The last argument is the level written to red, green and blue of a mask. It does not affect
    // the alpha, which stays at 128.
    EXPECT_EQ(ImagePixels(OnePixel({255, 255, 255}), 128, 7), (std::vector<uint8_t>{7, 7, 7, 128}));
}

// The fixture pixels, (x, y) from the top left.
std::array<int, 3> FixtureColour(int x, int y) {
    return {40 * x + 10, 60 * y + 20, 100};
}

// A view with a window-pixel projection (y down) as the overlays use, and the fixtures.
class ImagesGL : public ::testing::Test {
protected:
    void SetUp() override {
        if (!gl_.ok())
            GTEST_SKIP() << "needs an X display with GL";
        ASSERT_TRUE(dir_.isValid());
        const std::string folder = dir_.path().toStdString();
        // The pictures are written by a script at run time into the temporary folder. If it fails,
        // for example because a tool is not installed, the test is skipped and not failed.
        const std::string make = "/usr/bin/python3 " TARVO_SOURCE_DIR
                                 "/tests/render/make_image_fixtures.py " +
                                 folder + "/fixtures";
        if (std::system(make.c_str()) != 0)
            GTEST_SKIP() << "needs python3-pil and imagemagick";
        // Saved only after both possible skips. After a skip the string is still empty, and
        // TearDown then leaves the images folder alone.
        savedFolder_ = ImagesFolder;
        ImagesFolder = folder + "/fixtures/";
        w_ = MainView.Width, h_ = MainView.Height;
        glViewport(0, 0, w_, h_);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // One unit is one pixel and y grows downward, so positions passed to DrawImage count from
        // the top left of the view.
        glOrtho(0, w_, h_, 0, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // Depth test, texturing and blending are off, so a drawn pixel replaces the background and
        // is read back with its own colour.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_BLEND);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        // The tests do not swap buffers, so the picture is found in the back buffer.
        glReadBuffer(GL_BACK);
    }
    void TearDown() override {
        // The GL view is a member and is destroyed after TearDown, so the display list can still
        // be deleted here.
        DeleteImage(image_);
        if (!savedFolder_.empty())
            ImagesFolder = savedFolder_;
    }
    // The pixel at (x, y) from the top left of the view.
    std::array<int, 4> Pixel(int x, int y) {
        glFinish();
        std::array<uint8_t, 4> px{};
        glReadPixels(x, h_ - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        return {px[0], px[1], px[2], px[3]};
    }
    test::MainViewGL gl_;
    QTemporaryDir dir_;
    std::string savedFolder_;
    GLImage image_;
    int w_ = 0, h_ = 0;
};

TEST_F(ImagesGL, FilesOfEveryWriterShowUprightAndUnskewed) {
    for (const char *name : {"w5_pil", "w5_bmp3", "w5_v5"}) {
        SCOPED_TRACE(name);
        glClear(GL_COLOR_BUFFER_BIT);
        // Frees the previous writer's list before the record is filled again.
        DeleteImage(image_);
        LoadImageList(name, image_, -1, false, 0, 255);
        ASSERT_NE(image_.List, 0);
        EXPECT_EQ(image_.Width, 5);
        EXPECT_EQ(image_.Height, 3);
        EXPECT_EQ(image_.Visible, -1);
        // The offset is added to the drawing position: 10 + 3 puts the left edge at column 13.
        image_.XOffset = 3;
        DrawImage(image_, 10, 20); // top left at (13, 20)
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x) {
                const auto px = Pixel(13 + x, 20 + y);
                const auto want = FixtureColour(x, y);
                EXPECT_EQ((std::array<int, 3>{px[0], px[1], px[2]}), want) << x << "," << y;
            }
        // Column 18 is 13 + 5 and row 23 is 20 + 3, the first ones outside the picture. Red is 0
        // only on the cleared background.
        EXPECT_EQ(Pixel(18, 20)[0], 0); // nothing right of the picture
        EXPECT_EQ(Pixel(13, 23)[0], 0); // nor below it
    }
}

TEST_F(ImagesGL, CentredPictureHasItsCentreAtThePoint) {
    LoadImageList("w5_pil", image_, 0, true, 0, 255);
    ASSERT_NE(image_.List, 0);
    EXPECT_EQ(image_.Visible, 0); // visible 0 leaves the flag
    DrawImage(image_, 50, 50);
    // Width 5 moves by -2, height 3 by -1 (y up): the bottom row lies just below the point, so
    // rows 0 to 2 cover the view rows 48 to 50 and columns 0 to 4 the columns 48 to 52.
    const auto px = Pixel(50, 49);
    // The middle pixel of a 5 by 3 picture is column 2, row 1, which lands on view column 48 + 2
    // and row 48 + 1.
    EXPECT_EQ((std::array<int, 3>{px[0], px[1], px[2]}), FixtureColour(2, 1));
    const auto corner = Pixel(48, 48);
    EXPECT_EQ((std::array<int, 3>{corner[0], corner[1], corner[2]}), FixtureColour(0, 0));
}

TEST_F(ImagesGL, ThirtyTwoBitPictureKeepsItsAlpha) {
    LoadImageList("alpha32", image_, -1, false, 0, 255);
    ASSERT_NE(image_.List, 0);
    // SetUp turned blending off, and without it the alpha would have no effect on the colour read
    // back.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    DrawImage(image_, 10, 10);
    glDisable(GL_BLEND);
    for (int x = 0; x < 4; ++x) {
        // The alphas are 30, 90, 150 and 210. Green is 20 in the top row, so over black about 2,
        // 7, 11 and 16 remain. The tolerance of 1 allows for rounding in GL.
        const int alpha = 60 * x + 30;
        const auto px = Pixel(10 + x, 10);
        EXPECT_NEAR(px[1], 20 * alpha / 255, 1) << x; // green over black
    }
}

TEST_F(ImagesGL, RefusedAndMissingFilesLeaveTheRecord) {
    // Both values are markers: they must survive a failed load, which shows that the record is not
    // partly overwritten. A list of 0 stands for no picture.
    image_.Width = 77;
    image_.Visible = 0;
    for (const char *name : {"topdown", "no_such_picture"}) {
        SCOPED_TRACE(name);
        LoadImageList(name, image_, -1, false, 0, 255);
        EXPECT_EQ(image_.List, 0);
        EXPECT_EQ(image_.Width, 77);
        EXPECT_EQ(image_.Visible, 0);
        DrawImage(image_, 10, 10); // draws nothing
        EXPECT_EQ(Pixel(10, 10)[0], 0);
    }
}

TEST_F(ImagesGL, TheSixPicturesLoadWithoutTouchingTheSavedLogoSetting) {
    const std::string folder = dir_.path().toStdString() + "/made";
    const std::string make = TARVO_SOURCE_DIR "/scripts/make-gl-images " + folder;
    if (std::system(make.c_str()) != 0)
        GTEST_SKIP() << "needs python3-pil";
    const bool savedLogo = LogoVisible;
    for (const bool hidden : {true, false}) {
        SCOPED_TRACE(hidden);
        LogoVisible = !hidden;
        // Set anew in each round, because the round ends with the folder pointing at a place
        // without pictures.
        ImagesFolder = folder + "/Images/";
        LoadImages();
        EXPECT_EQ(LogoVisible, !hidden);
        for (const GLImage *image :
             {&LogoImage, &FlareImage, &CrosshairImage, &InfoImage, &ListImage, &CursorImage}) {
            EXPECT_NE(image->List, 0);
            EXPECT_GT(image->Width, 0);
        }
        EXPECT_EQ(FlareImage.Visible, -1);
        // Deleting first makes the later check meaningful: a list other than 0 after the second
        // load could not be left over from the first.
        DeleteImages();
        EXPECT_EQ(LogoImage.List, 0);
        // Without the files nothing loads and the setting stays.
        ImagesFolder = dir_.path().toStdString() + "/empty/";
        LoadImages();
        EXPECT_EQ(LogoImage.List, 0);
        EXPECT_EQ(LogoVisible, !hidden);
    }
    LogoVisible = savedLogo;
}

} // namespace
} // namespace tarvo
