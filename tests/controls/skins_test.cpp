// The ten skin images read back at the look table's named pixels, and the nine-piece stretch as
// pixel tables: unchanged at the image's size, the middle strips repeated when larger, the outer
// parts kept when smaller, and a box left as it was by an image without a picture.
#include "controls_support.h"
#include "platform/toolkit/picture_box.h"
#include "ui/controls/skins.h"

namespace tarvo {
namespace {

// Compares skin pixels with known colours, then drives StretchSkin on a PictureBox with test
// images whose colours encode their own coordinates. Coded makes such an image, Render stretches
// it into the fixture's box and copies out the result, and Source turns a box pixel's colour back
// into the image position it came from. The size cases then check the whole box against a small
// column and row mapping. The box keeps its size and picture between calls within a test, which
// the case with the null image relies on. The last case replaces a global image source and has to
// put it back.
uint32_t Rgb(const QImage &img, int x, int y) {
    return img.pixel(x, y) & 0xFFFFFF;
}

class Skins : public test::ControlsTest {};

TEST_F(Skins, TheTenImagesShowTheLookTable) {
    const NoteWindow &n = Note();
    struct Pixel {
        const char *what;
        // Only a reference is held, so the images of the window behind n must stay alive and
        // unmoved until the loop below is done.
        const QImage &image;
        int x, y;
        uint32_t rgb;
    } cases[] = {
        {"cUnPressed outer ring", n.cUnPressed, 0, 7, 0xF0F0F0},
        {"cUnPressed frame ring", n.cUnPressed, 1, 1, 0x8E8F8F},
        {"cUnPressed inner ring", n.cUnPressed, 12, 2, 0xF4F4F4},
        {"cUnPressed well corner", n.cUnPressed, 3, 3, 0xAEB3B9},
        {"cUnPressed inside top left", n.cUnPressed, 4, 4, 0xCBCFD5},
        {"cUnPressed inside bottom right", n.cUnPressed, 10, 10, 0xF6F6F6},
        {"cUnPressed last row, left", n.cUnPressed, 3, 11, 0xCACBCC},
        {"cUnPressed last row, right", n.cUnPressed, 11, 11, 0xE9E9EA},
        {"cUnPressed centre", n.cUnPressed, 7, 7, 0xE8E8E8},
        {"cPressed outer ring", n.cPressed, 14, 14, 0xF0F0F0},
        {"cPressed frame ring", n.cPressed, 7, 1, 0x5586A3},
        {"cPressed inner ring", n.cPressed, 2, 7, 0xDEF9FA},
        {"cPressed well edge", n.cPressed, 6, 3, 0x79C6F9},
        {"cPressed inside top left", n.cPressed, 4, 4, 0xB1DFFD},
        {"cPressed last column, bottom", n.cPressed, 11, 11, 0xCFECFD},
        {"cPressed centre", n.cPressed, 7, 7, 0xC4EAFD},
        {"cUnPressedB outer ring", n.cUnPressedB, 0, 0, 0x303030},
        {"cUnPressedB frame ring", n.cUnPressedB, 13, 13, 0x717070},
        {"cUnPressedB inner ring", n.cUnPressedB, 2, 2, 0x0B0B0B},
        {"cUnPressedB well top left", n.cUnPressedB, 3, 3, 0x090909},
        {"cUnPressedB well bottom right", n.cUnPressedB, 10, 10, 0x34302A},
        {"cUnPressedB last row, left", n.cUnPressedB, 3, 11, 0x44413E},
        {"cUnPressedB centre", n.cUnPressedB, 7, 7, 0x171717},
        {"cPressedB frame ring", n.cPressedB, 1, 8, 0x9C9B9B},
        {"cPressedB inner ring", n.cPressedB, 12, 12, 0x202020},
        {"cPressedB last row, right", n.cPressedB, 11, 11, 0x807B75},
        {"cPressedB centre", n.cPressedB, 7, 7, 0x3B3B3B},
        {"bUnPressed corner", n.bUnPressed, 7, 15, 0xF3F3F3},
        {"bUnPressed frame", n.bUnPressed, 0, 5, 0x767676},
        {"bUnPressed upper fill", n.bUnPressed, 3, 5, 0xEAEAEA},
        {"bUnPressed lower fill", n.bUnPressed, 4, 12, 0xDDDDDD},
        {"bUnPressed middle column, row 1", n.bUnPressed, 4, 1, 0xFCFCFC},
        {"bUnPressed middle column, row 14", n.bUnPressed, 4, 14, 0xF2F2F2},
        {"bPressed corner", n.bPressed, 0, 0, 0xDEEDF6},
        {"bPressed frame", n.bPressed, 4, 0, 0x2C628B},
        {"bPressed upper fill, row 2", n.bPressed, 4, 2, 0xDDF0FA},
        {"bPressed upper fill, row 8", n.bPressed, 4, 8, 0xC4E5F6},
        {"bPressed lower fill, row 9", n.bPressed, 4, 9, 0x7FC2E5},
        {"bPressed lower fill, row 14", n.bPressed, 4, 14, 0x68B3DB},
        {"bFocus corner", n.bFocus, 0, 15, 0xF0F0F0},
        {"bFocus frame", n.bFocus, 7, 8, 0x3C7FB1},
        {"bFocus glow ring", n.bFocus, 1, 8, 0x45D7FC},
        {"bFocus upper fill", n.bFocus, 4, 2, 0xE5F0F4},
        {"bFocus lower fill", n.bFocus, 4, 13, 0xC2D0D5},
        {"bUnPressedB corner", n.bUnPressedB, 7, 0, 0x303030},
        {"bUnPressedB frame, top", n.bUnPressedB, 3, 0, 0x646463},
        {"bUnPressedB frame, end of the upper half", n.bUnPressedB, 0, 7, 0x464645},
        {"bUnPressedB frame, bottom", n.bUnPressedB, 4, 15, 0x20201F},
        {"bUnPressedB upper fill, row 1", n.bUnPressedB, 4, 1, 0xC3C3C2},
        {"bUnPressedB upper fill, row 8", n.bUnPressedB, 4, 8, 0x8C8C8A},
        {"bUnPressedB lower fill", n.bUnPressedB, 4, 11, 0x353432},
        {"bPressedB frame", n.bPressedB, 0, 8, 0x000000},
        {"bPressedB upper fill", n.bPressedB, 4, 1, 0x4A4A4A},
        {"bPressedB lower fill", n.bPressedB, 4, 12, 0x1A1A1A},
        {"bFocusB ring, upper half", n.bFocusB, 1, 4, 0xDCDCDC},
        {"bFocusB ring, lower half", n.bFocusB, 6, 11, 0xE4E4E4},
    };
    for (const Pixel &p : cases) {
        // The width alone picks the expected size. An image that is neither 15 nor 8 wide, say 16
        // x 15, is compared with 8 x 16 and fails.
        const bool check = p.image.width() == 15;
        EXPECT_EQ(p.image.size(), check ? QSize(15, 15) : QSize(8, 16)) << p.what;
        // Three bytes a pixel; a 32-bit or palette image fails here even when its colours match.
        EXPECT_EQ(p.image.depth(), 24) << p.what;
        EXPECT_EQ(Rgb(p.image, p.x, p.y), p.rgb) << p.what;
    }
}

// A skin box rendered from a 15 x 15 image whose every pixel tells its column and row.
class Stretch : public test::ControlsTest {
protected:
    // Red holds the column times 10 and green the row times 10, so pixel (7, 3) is (70, 30, 77). A
    // channel ends at 255, so this works up to 26 columns or rows; the largest image used here has
    // 16 rows, giving 150.
    static QImage Coded(int w, int h) {
        QImage img(w, h, QImage::Format_RGB888);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                img.setPixel(x, y, qRgb(x * 10, y * 10, 77));
        return img;
    }
    // The image column and row that box pixel (x, y) shows.
    static QPoint Source(const QImage &box, int x, int y) {
        // Integer division undoes the factor of 10: red 70 gives column 7. It also drops a
        // remainder, so 75 would read as 7 too, and blue isn't looked at.
        const QRgb c = box.pixel(x, y);
        return QPoint(qRed(c) / 10, qGreen(c) / 10);
    }
    QImage Render(const QImage &image, int w, int h) {
        StretchSkin(target_, image, w, h);
        // The copy is cut to the box's present width and height, so a size check on the result is
        // a check of what StretchSkin made of target_. It is also a copy of its own that later
        // drawing into target_ cannot change.
        return target_.Image().copy(0, 0, target_.width(), target_.height());
    }
    PictureBox target_;
};

TEST_F(Stretch, ABoxOfTheImagesSizeShowsItUnchanged) {
    const QImage src = Coded(15, 15);
    const QImage box = Render(src, 15, 15);
    ASSERT_EQ(box.size(), QSize(15, 15));
    // The ASSERT in the loop ends the test at the first wrong pixel, so a shifted picture gives
    // one message with its position instead of up to 225.
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 15; ++x)
            ASSERT_EQ(Source(box, x, y), QPoint(x, y)) << x << "," << y;
}

TEST_F(Stretch, ALargerBoxRepeatsTheMiddleColumnAndRow) {
    const QImage box = Render(Coded(15, 15), 20, 20);
    ASSERT_EQ(box.size(), QSize(20, 20));
    // Columns 0..6 as they are, column 7 five times (7..11), then 8..14 at 12..19.
    auto column = [](int x) { return x < 7 ? x : x < 12 ? 7 : x - 5; };
    // The mapping in numbers: x = 6 gives 6, x = 7 to 12 give 7, x = 13 gives 8 and x = 19 gives
    // 14. Rows use the same mapping, since image and box are both square.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(Source(box, x, y), QPoint(column(x), column(y))) << x << "," << y;
    // So the centre pixel fills 5 x 5.
    for (int y = 7; y < 12; ++y)
        for (int x = 7; x < 12; ++x)
            EXPECT_EQ(Source(box, x, y), QPoint(7, 7));
}

TEST_F(Stretch, ASmallerBoxKeepsTheOuterPartsAndDropsTheMiddle) {
    const QImage box = Render(Coded(15, 15), 10, 10);
    ASSERT_EQ(box.size(), QSize(10, 10));
    // Half of the box, 5 pixels, goes to each side. x = 4 still shows column 4 and x = 5 already
    // shows column 10, so columns 5 to 9 are gone.
    auto column = [](int x) { return x < 5 ? x : x + 5; }; // 0..4 and 10..14
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            ASSERT_EQ(Source(box, x, y), QPoint(column(x), column(y))) << x << "," << y;
}

TEST_F(Stretch, AButtonImageFillsASquareBox) {
    // 8 x 16 into 15 x 15: columns 0..3, column 4 seven times, 4..7; rows 0..6 and 8..15.
    const QImage box = Render(Coded(8, 16), 15, 15);
    ASSERT_EQ(box.size(), QSize(15, 15));
    // x = 3 gives 3, x = 4 to 11 give 4 and x = 14 gives 7.
    auto column = [](int x) { return x < 4 ? x : x < 11 ? 4 : x - 7; };
    // The height shrinks by one while the width grows, so the two directions need separate
    // mappings: y = 6 gives 6, y = 7 gives 8 and y = 14 gives 15. Only image row 7 is left out.
    auto row = [](int y) { return y < 7 ? y : y + 1; };
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 15; ++x)
            ASSERT_EQ(Source(box, x, y), QPoint(column(x), row(y))) << x << "," << y;
}

TEST_F(Stretch, AnImageWithoutAPictureLeavesTheBoxAsItWas) {
    const QImage before = Render(Coded(15, 15), 20, 20);
    // Moved away from its old place, so that a reset of the position would show as well as a
    // change of size.
    target_.move(3, 4);
    // The 10 x 10 asked for has to be ignored along with the null image; the box stays 20 x 20.
    StretchSkin(target_, QImage(), 10, 10);
    EXPECT_EQ(target_.geometry(), QRect(3, 4, 20, 20));
    EXPECT_EQ(target_.Image().copy(0, 0, 20, 20), before);
}

TEST_F(Stretch, TheControlsReadTheSkinsThroughTheirAccessor) {
    EXPECT_EQ(ControlSkin(SkinImage::cPressed), Note().cPressed);
    EXPECT_EQ(ControlSkin(SkinImage::bFocusB), Note().bFocusB);
    // With no window under this name the accessor has to give a null image, the kind that leaves a
    // box alone in the case above.
    RegisterWindow("Note", nullptr);
    EXPECT_TRUE(ControlSkin(SkinImage::cPressed).isNull());
    const auto saved = SkinImageSource;
    // The real bPressed is 8 x 16, so a 15 x 15 answer can only come from this replacement.
    SkinImageSource = [](SkinImage) { return Coded(15, 15); };
    EXPECT_EQ(ControlSkin(SkinImage::bPressed), Coded(15, 15));
    // The source is global and outlives the test. EXPECT above doesn't return on failure, so this
    // line is reached either way.
    SkinImageSource = saved;
}

} // namespace
} // namespace tarvo
