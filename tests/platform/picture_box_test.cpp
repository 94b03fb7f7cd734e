/*
 * Checks the drawing box by comparing the pixels of its image with known rectangles, colours or a
 * picture made directly with Qt's painter. A call takes coordinates in the current scale, which
 * are turned into pixels, and draws with the box's present colours, widths, styles and font.
 * Drawing calls also move the current position that later text and lines start from, so the order
 * of calls matters. The image persists through resizing until it is cleared. The font measure and
 * the system colour table are global, so tests that replace them restore them before ending.
 */
#include "platform/toolkit/font_measure.h"
#include "platform/toolkit/picture_box.h"
#include "pixels.h"
#include "qt_app.h"

#include "common/errors.h"

#include <gtest/gtest.h>

#include <string>

#include <QMouseEvent>
#include <functional>
#include <random>
#include <vector>
#include <QPainter>
#include <optional>

namespace tarvo {
namespace {

using namespace test;



// Tests count on this start: 200 by 100 pixels, a white ground that InkBox takes as no ink, and
// red as the colour when a call names none.
class PictureBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        box.resize(200, 100);
        box.SetBackColor(White);
        box.SetForeColor(Red);
    }
    // Declared before the box because members are built in order and a Qt widget needs the
    // application to exist first.
    test::AppInit init;
    PictureBox box;
};

TEST_F(PictureBoxTest, TwipsPerPixelAt96Dpi) {
    // A twip is 1/1440 inch, so 96 pixels to the inch gives 1440 / 96 = 15.
    EXPECT_DOUBLE_EQ(TwipsPerPixelX(), 15);
    EXPECT_DOUBLE_EQ(TwipsPerPixelY(), 15);
}

// A line in each scale mode lands on the same pixels when its end points name them.
struct ModeCase {
    int mode;
    // How many scale units one pixel spans, for example 72 / 96 = 0.75 for points.
    double unitsPerPixel;
};

// The base is already a gtest Test, so only the parameter interface is added; TestWithParam would
// bring in a second Test base.
class ScaleModes : public PictureBoxTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ScaleModes, LineEndPointsAndFilledBox) {
    const ModeCase c = GetParam();
    box.SetScaleMode(c.mode);
    const double u = c.unitsPerPixel;
    EXPECT_NEAR(box.ScaleWidth(), 200 * u, 1e-9);
    EXPECT_NEAR(box.ScaleHeight(), 100 * u, 1e-9);
    // In twips u is 15, so this runs from (150, 300) to (750, 300) and must ink pixels 10 to 50 of
    // row 20. Both end pixels are drawn: 41 in a row.
    box.Line(10 * u, 20 * u, 50 * u, 20 * u);
    EXPECT_EQ(InkBox(box.Image(), White), QRect(QPoint(10, 20), QPoint(50, 20)));
    EXPECT_NEAR(box.CurrentX(), 50 * u, 1e-9);
    box.Cls();
    // The corners come in reverse order, lower right first, and must give the same box. Column 31
    // staying white shows that the fill stops at the corner pixel.
    box.Line(30 * u, 40 * u, 5 * u, 10 * u, Blue, LineShape::FilledBox);
    EXPECT_EQ(InkBox(box.Image(), White), QRect(QPoint(5, 10), QPoint(30, 40)));
    EXPECT_EQ(box.Point(5 * u, 10 * u), Blue);
    EXPECT_EQ(box.Point(30 * u, 40 * u), Blue);
    EXPECT_EQ(box.Point(31 * u, 40 * u), White);
}

INSTANTIATE_TEST_SUITE_P(All, ScaleModes,
                         ::testing::Values(ModeCase{ScalePixels, 1}, ModeCase{ScaleTwips, 15},
                                           ModeCase{ScalePoints, 0.75},
                                           ModeCase{ScaleInches, 1.0 / 96},
                                           ModeCase{ScaleMillimetres, 25.4 / 96},
                                           ModeCase{ScaleCentimetres, 2.54 / 96}),
                         // By mode: the record's padding bytes would make the default names
                         // differ from run to run.
                         [](const ::testing::TestParamInfo<ModeCase> &info) {
                             return "Mode" + std::to_string(info.param.mode);
                         });

TEST_F(PictureBoxTest, UserScaleWithYUpwards) {
    // The height is bottom minus top, -1 - 1 = -2; a negative height is what makes y grow upwards.
    box.Scale(-1, 1, 1, -1); // centre (0, 0), y up
    EXPECT_DOUBLE_EQ(box.ScaleLeft(), -1);
    EXPECT_DOUBLE_EQ(box.ScaleHeight(), -2);
    // Pixel x is (0 + 1) / 2 * 200 = 100 and pixel y is (0.5 - 1) / -2 * 100 = 25.
    box.PSet(0, 0.5);
    EXPECT_EQ(InkBox(box.Image(), White), QRect(100, 25, 1, 1));
    // A y of -0.98 gives (-0.98 - 1) / -2 * 100 = 99, the last row. At -1 the result would be 100,
    // just outside the image.
    box.Line(-1, -0.98, 0, -0.98, Green);
    EXPECT_EQ(box.Point(-1, -0.98), Green);
    EXPECT_EQ(FromQColor(box.Image().pixelColor(0, 99)), Green);
    EXPECT_EQ(FromQColor(box.Image().pixelColor(100, 99)), Green);
    // The user scale stays when the box is resized: (0, 0) is still the centre.
    box.resize(400, 200);
    EXPECT_DOUBLE_EQ(box.ScaleWidth(), 2);
    EXPECT_DOUBLE_EQ(box.ToPixelX(0), 200);
    EXPECT_DOUBLE_EQ(box.ToPixelY(0), 100);
}

TEST_F(PictureBoxTest, AssigningScaleValuesSwitchesToUserMode) {
    box.SetScaleMode(ScaleTwips);
    // Setting one scale value leaves the others as they were, so the height is still 100 * 15 =
    // 1500. The width is now 100 units over 200 pixels, which puts x = 50 at pixel 100.
    box.SetScaleWidth(100);
    EXPECT_EQ(box.ScaleMode(), ScaleUser);
    EXPECT_DOUBLE_EQ(box.ScaleHeight(), 1500); // kept from twips
    EXPECT_DOUBLE_EQ(box.ToPixelX(50), 100);
    // Choosing a built-in mode drops the user scale: the origin returns to 0 and the width is
    // counted in pixels again.
    box.SetScaleMode(ScalePixels);
    EXPECT_DOUBLE_EQ(box.ScaleLeft(), 0);
    EXPECT_DOUBLE_EQ(box.ScaleWidth(), 200);
    EXPECT_DOUBLE_EQ(box.ScaleX(15, ScaleTwips, ScalePixels), 1);
    // Unknown modes and scales of no width are refused. The last call has 1 as both left and
    // right, and mapping to pixels would divide by that zero width.
    EXPECT_THROW(box.SetScaleMode(8), InvalidArgumentError);
    EXPECT_THROW(box.SetScaleWidth(0), InvalidArgumentError);
    EXPECT_THROW(box.Scale(1, 0, 1, 5), InvalidArgumentError);
}

TEST_F(PictureBoxTest, BoxOutlineAndFill) {
    box.SetScaleMode(ScalePixels);
    box.SetFillColor(Blue);
    // A box takes the fill style for its inside and the line colour for its edge; with the
    // transparent style the inside keeps what was there.
    box.SetFillStyle(FillSolid);
    box.Line(10, 10, 20, 15, Red, LineShape::Box);
    EXPECT_EQ(InkBox(box.Image(), White), QRect(QPoint(10, 10), QPoint(20, 15)));
    EXPECT_EQ(box.Point(10, 10), Red);
    EXPECT_EQ(box.Point(20, 15), Red);
    EXPECT_EQ(box.Point(15, 12), Blue);
    box.Cls();
    box.SetFillStyle(FillTransparent);
    box.Line(10, 10, 20, 15, Red, LineShape::Box);
    EXPECT_EQ(box.Point(15, 12), White);
    EXPECT_EQ(box.Point(20, 12), Red);
}

TEST_F(PictureBoxTest, CircleArcsAndAspect) {
    box.SetScaleMode(ScalePixels);
    // The radius reaches 20 pixels each way from the centre pixel, hence 41 columns, 80 to 120.
    box.Circle(100, 50, 20);
    EXPECT_EQ(InkBox(box.Image(), White), QRect(80, 30, 41, 41));
    box.Cls();
    // An aspect below 1 keeps the radius across and shrinks the one down: 40 and 40 * 0.5 = 20,
    // giving 81 by 41 pixels.
    box.Circle(100, 50, 40, Red, std::nullopt, std::nullopt, 0.5); // 80 wide, 40 high
    EXPECT_EQ(InkBox(box.Image(), White), QRect(60, 30, 81, 41));
    box.Cls();
    // A quarter arc from 3 o'clock to 12 o'clock lies in the upper right quadrant.
    box.Circle(100, 50, 20, Red, 0.0, 1.5707963267949);
    const QRect arc = InkBox(box.Image(), White);
    // Angles are radians counted anticlockwise from 3 o'clock. The bounds leave one pixel of slack
    // around the centre (100, 50).
    EXPECT_GE(arc.left(), 99);
    EXPECT_LE(arc.bottom(), 51);
    box.Cls();
    box.SetFillStyle(FillSolid);
    box.SetFillColor(Blue);
    // A minus sign does not turn the angle round but asks for the radius to be drawn, which closes
    // the arc into a pie. The start is -0.01 because negative zero compares equal to zero. Pixel
    // (108, 42) lies up and right of the centre, inside the quarter; (92, 58) lies opposite.
    box.Circle(100, 50, 20, Red, -0.01, -1.5707963267949); // filled pie
    EXPECT_EQ(box.Point(108, 42), Blue);
    EXPECT_EQ(box.Point(92, 58), White);
    // An angle of 7.0 is more than a full turn, about 6.283, and is refused.
    EXPECT_THROW(box.Circle(0, 0, 5, Red, 7.0), InvalidArgumentError);
}

TEST_F(PictureBoxTest, PSetWithDrawWidthAndPointOutside) {
    box.SetScaleMode(ScalePixels);
    box.SetDrawWidth(5);
    // A five-pixel dot is centred on its point and covers 48 to 52 both ways.
    box.PSet(50, 50);
    EXPECT_EQ(InkBox(box.Image(), White), QRect(48, 48, 5, 5));
    EXPECT_EQ(box.Point(-1, 0), -1);
    // Columns run from 0 to 199, so 200 is the first one outside and answers -1, which is no
    // colour.
    EXPECT_EQ(box.Point(200, 0), -1);
}

TEST_F(PictureBoxTest, PrintAtCurrentPositionWithFixedMeasure) {
    // With 7 by 13 pixels per character the positions below are exact whatever fonts are
    // installed. The global keeps a pointer to this local, so it is reset before the test ends.
    const FixedFontMeasure measure(7, 13);
    SetFontMeasure(&measure);
    box.SetScaleMode(ScaleTwips);
    EXPECT_DOUBLE_EQ(box.TextWidth("OOO"), 21 * 15);
    // Empty text still has the height of one line. With line breaks the heights add up and the
    // widest line sets the width: "abcd" is 4 * 7 = 28 pixels.
    EXPECT_DOUBLE_EQ(box.TextHeight(""), 13 * 15);
    EXPECT_DOUBLE_EQ(box.TextHeight("a\r\nb"), 26 * 15);
    EXPECT_DOUBLE_EQ(box.TextWidth("ab\r\nabcd"), 28 * 15);
    box.SetCurrentX(40 * 15);
    box.SetCurrentY(30 * 15);
    // False leaves the position at the end of the text: 40 + 2 * 7 = 54 pixels across, on the same
    // line.
    box.Print("Hi", false);
    EXPECT_DOUBLE_EQ(box.CurrentX(), 54 * 15);
    EXPECT_DOUBLE_EQ(box.CurrentY(), 30 * 15);
    const QRect ink = InkBox(box.Image(), White);
    // The measure is made up but the glyphs come from the real font, so the ink is checked within
    // bounds, not exactly.
    EXPECT_GE(ink.left(), 40);
    EXPECT_LE(ink.left(), 42);
    EXPECT_GE(ink.top(), 30);
    EXPECT_LE(ink.bottom(), 30 + QFontMetrics(box.Font()).height());
    // Without the second argument the line is ended: x returns to 0 and y goes from 30 to 43
    // pixels.
    box.Print("!");
    EXPECT_DOUBLE_EQ(box.CurrentX(), 0);
    EXPECT_DOUBLE_EQ(box.CurrentY(), 43 * 15);
    // The break inside the text moves down from 43 to 56 and starts at 0, so the position ends
    // after the two characters of "bc", at 14.
    box.Print("a\nbc", false);
    EXPECT_DOUBLE_EQ(box.CurrentX(), 14 * 15);
    EXPECT_DOUBLE_EQ(box.CurrentY(), 56 * 15);
    SetFontMeasure(nullptr);
}

TEST_F(PictureBoxTest, TabColumnsAndWrap) {
    const FixedFontMeasure measure(7, 13);
    SetFontMeasure(&measure);
    box.SetScaleMode(ScalePixels);
    box.Cls();
    // Column 5 begins after four characters, at 4 * 7 = 28.
    box.Tab(5);
    EXPECT_DOUBLE_EQ(box.CurrentX(), 28);
    // From 28 six characters reach 70. Column 5 then lies behind the position, so the tab goes to
    // it on the next line, at y = 13.
    box.Print("abcdef", false); // ends at 70, past column 5
    box.Tab(5);
    EXPECT_DOUBLE_EQ(box.CurrentX(), 28);
    EXPECT_DOUBLE_EQ(box.CurrentY(), 13);
    // A column below 1 is taken as the first, which is at x = 0.
    box.Tab(0); // columns count from 1
    EXPECT_DOUBLE_EQ(box.CurrentX(), 0);
    SetFontMeasure(nullptr);
}

TEST_F(PictureBoxTest, TextWidthFollowsTheFont) {
    box.SetScaleMode(ScalePixels);
    QFont f("DejaVu Sans");
    f.setPointSizeF(10);
    box.SetFont(f);
    const double w = box.TextWidth("Tarvo");
    EXPECT_NEAR(w, QFontMetricsF(f).horizontalAdvance("Tarvo"), 1e-9);
    f.setPointSizeF(20);
    box.SetFont(f);
    // Twice the point size need not give exactly twice the width, so the check asks for more than
    // 1.8 times.
    EXPECT_GT(box.TextWidth("Tarvo"), 1.8 * w);
    // Drawn text is as wide as measured (within antialiasing).
    box.Cls();
    box.SetCurrentX(10);
    box.SetCurrentY(10);
    box.Print("MMMM", false);
    const QRect ink = InkBox(box.Image(), White);
    EXPECT_NEAR(ink.width(), box.CurrentX() - 10, 0.1 * (box.CurrentX() - 10));
}

TEST_F(PictureBoxTest, DrawingPersistsAndSurvivesGrowth) {
    box.SetScaleMode(ScalePixels);
    box.Line(0, 0, 199, 99, Blue, LineShape::FilledBox);
    // The image grows with the box: the old pixels stay and the new area takes the background
    // colour. In pixel mode the scale width follows to 300.
    box.resize(300, 150);
    EXPECT_EQ(box.Image().size(), QSize(300, 150));
    EXPECT_EQ(box.Point(199, 99), Blue);
    EXPECT_EQ(box.Point(250, 120), White);
    EXPECT_DOUBLE_EQ(box.ScaleWidth(), 300);
    box.show();
    // grab() paints the widget as a window would show it, so this also checks the path from the
    // kept image to the screen.
    const QImage shown = box.grab().toImage();
    EXPECT_EQ(FromQColor(shown.pixelColor(100, 50)), Blue);
    EXPECT_EQ(FromQColor(shown.pixelColor(250, 120)), White);
}

// The picture under the drawing is what the painter draws, whatever its format, size and
// transparency: pictures in the surface's own format are copied without it.
TEST_F(PictureBoxTest, ThePictureUnderTheDrawingIsThePaintersPicture) {
    struct Case {
        QImage::Format format;
        int width, height;
        int alpha;
    } cases[] = {
        {QImage::Format_RGB32, 120, 60, 255},  // inside the box
        {QImage::Format_RGB32, 260, 130, 255}, // larger than the box
        {QImage::Format_ARGB32, 150, 80, 100}, // translucent
        {QImage::Format_RGB888, 90, 120, 255}, // another format
        {QImage::Format_RGB16, 230, 40, 255},  // fewer bits
        {QImage::Format_ARGB32, 60, 50, 255},  // alpha channel, opaque
    };
    // The fixed seed gives the same pictures in each run, so a failure can be repeated.
    std::mt19937 random(7);
    for (const Case &c : cases) {
        QImage picture(c.width, c.height, c.format);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                picture.setPixelColor(
                    x, y,
                    QColor(int(random() % 256), int(random() % 256), int(random() % 256), c.alpha));
        box.SetPicture(picture);
        // Built the plain way: a white ground and the picture drawn at the top left, cut off where
        // it is larger than the box. At alpha 100 a channel of 0 comes out as 255 * 155 / 255 =
        // 155.
        QImage expected(box.Image().size(), box.Image().format());
        expected.fill(ToQColor(White));
        QPainter p(&expected);
        p.drawImage(0, 0, picture);
        p.end();
        // Both sides are brought to one format first, since QImage compares unequal when the
        // formats differ.
        EXPECT_EQ(box.Image().convertToFormat(QImage::Format_RGB32),
                  expected.convertToFormat(QImage::Format_RGB32))
            << "format " << int(c.format) << ", " << c.width << " x " << c.height;
        // Growing the box keeps what was drawn.
        box.resize(300, 150);
        const QImage grown = box.Image();
        EXPECT_EQ(grown.copy(0, 0, 200, 100).convertToFormat(QImage::Format_RGB32),
                  expected.convertToFormat(QImage::Format_RGB32));
        EXPECT_EQ(FromQColor(grown.pixelColor(250, 120)), White);
        // Back to the first size, so that the next case meets the same 200 by 100 box.
        box.resize(200, 100);
    }
}

TEST_F(PictureBoxTest, DeviceContextPolygonAndBlockCopy) {
    box.SetScaleMode(ScalePixels);
    box.SetFillColor(Blue);
    box.SetFillStyle(FillSolid);
    box.SetForeColor(Red);
    DeviceContext dc = box.Dc();
    // The polygon closes itself and includes its corner pixels; the edge has the line colour and
    // the inside the fill.
    dc.Polygon({{10, 10}, {30, 10}, {30, 20}, {10, 20}});
    EXPECT_EQ(InkBox(box.Image(), White), QRect(QPoint(10, 10), QPoint(30, 20)));
    EXPECT_EQ(dc.GetPixel(10, 10), Red);
    EXPECT_EQ(dc.GetPixel(20, 15), Blue);
    // The 21 by 11 block is the whole polygon, 10 to 30 by 10 to 20, copied within one image. It
    // lands on columns 100 to 120, so 121 stays white.
    dc.BitBlt(100, 50, 21, 11, box.Image(), 10, 10);
    EXPECT_EQ(dc.GetPixel(100, 50), Red);
    EXPECT_EQ(dc.GetPixel(110, 55), Blue);
    EXPECT_EQ(dc.GetPixel(121, 55), White);
    MemorySurface memory(8, 8);
    // The fill ends before 4, covering pixels 0 to 3 in both directions.
    memory.Dc().FillRect(0, 0, 4, 4, Green);
    dc.BitBlt(0, 0, 8, 8, memory.Image(), 0, 0);
    EXPECT_EQ(box.Point(3, 3), Green);
    EXPECT_EQ(box.Point(4, 4), White);
    EXPECT_EQ(dc.GetPixel(-1, 0), -1);
    // The part of a block that lies outside its source is left out.
    dc.BitBlt(50, 50, 8, 8, memory.Image(), -2, -2);
    EXPECT_EQ(box.Point(50, 50), White);
    EXPECT_EQ(box.Point(52, 52), Green);
    EXPECT_EQ(box.Point(56, 56), White);
}

// A painting of many calls shares one painter; reading the image after each call gives each
// its own. Both must be the same picture, whatever changes between the calls: colours, widths,
// styles, fills, fonts, a resize, a device context, single pixels.
TEST_F(PictureBoxTest, OnePaintingIsThePictureOfOnePainterPerCall) {
    QFont sans("DejaVu Sans");
    sans.setPointSizeF(8.25);
    QFont big = sans;
    big.setPointSizeF(14);
    QImage stamp(6, 4, QImage::Format_RGB32);
    stamp.fill(QColor(0, 128, 0));
    // The calls run in this order on both boxes, and many lean on what earlier ones left: the
    // current position, pen, fill or font. Moving one changes the picture that those after it
    // draw.
    const std::vector<std::function<void(PictureBox &)>> calls = {
        [](PictureBox &b) { b.SetScaleMode(ScalePixels); },
        [](PictureBox &b) { b.Line(2, 2, 190, 90); },
        [](PictureBox &b) { b.Line(2, 90, 190, 2); }, // the same pen again
        [](PictureBox &b) { b.Line(5, 5, 5, 5, Blue); },
        [](PictureBox &b) { b.SetDrawStyle(2); },
        [](PictureBox &b) { b.Line(10, 80, 180, 80, Blue); },
        [](PictureBox &b) { b.SetDrawStyle(0); },
        [](PictureBox &b) { b.SetDrawWidth(3); },
        [](PictureBox &b) { b.LineTo(100, 10); },
        [](PictureBox &b) { b.PSet(30, 30, Blue); },
        [](PictureBox &b) { b.LineTo(60, 60, Green); },
        [](PictureBox &b) { b.SetDrawWidth(1); },
        [](PictureBox &b) { b.PSet(31, 40); },
        [](PictureBox &b) { b.LineTo(70, 20); },
        [](PictureBox &b) {
            b.SetFillStyle(6);
            b.SetFillColor(Blue);
        },
        [](PictureBox &b) { b.Line(20, 20, 60, 50, Red, LineShape::Box); },
        [](PictureBox &b) { b.Line(120, 20, 150, 40, Green, LineShape::FilledBox); },
        [](PictureBox &b) { b.Circle(100, 50, 25); },
        [](PictureBox &b) { b.SetFillStyle(FillSolid); },
        [](PictureBox &b) { b.Circle(40, 60, 12, Green, -0.5, -2.5); },
        [](PictureBox &b) { b.Circle(150, 60, 15, Blue, 0.5, -3.0, 0.5); },
        [](PictureBox &b) { b.SetFillStyle(FillTransparent); },
        [](PictureBox &b) { b.Line(60, 60, 80, 70, Red, LineShape::Box); }, // no brush again
        [&sans](PictureBox &b) { b.SetFont(sans); },
        [](PictureBox &b) {
            b.SetCurrentX(4);
            b.SetCurrentY(4);
            b.Print("Alt 12.5 km");
        },
        [](PictureBox &b) { b.Print("two\nlines", false); },
        [](PictureBox &b) { b.SetForeColor(Blue); },
        [](PictureBox &b) { b.Print(" more"); },
        [&big](PictureBox &b) { b.SetFont(big); },
        [](PictureBox &b) { b.SetFontTransparent(false); },
        [](PictureBox &b) { b.Print("Big"); },
        [](PictureBox &b) { b.SetFontTransparent(true); },
        [&stamp](PictureBox &b) { b.PaintPicture(stamp, 170, 70); },
        [](PictureBox &b) { EXPECT_EQ(b.Point(170, 70), RGB(0, 128, 0)); },
        [](PictureBox &b) { b.Line(0, 0, 199, 99, Red); },
        [](PictureBox &b) { b.resize(230, 120); },
        [](PictureBox &b) { b.Line(180, 100, 225, 115, Green); },
        [](PictureBox &b) {
            b.SetFillColor(Green);
            b.Dc().Polygon({{200, 10}, {225, 10}, {212, 40}});
        },
        [](PictureBox &b) { b.Line(195, 5, 228, 45, Blue); },
        [&sans](PictureBox &b) { b.SetFont(sans); },
        [](PictureBox &b) {
            b.SetCurrentX(150);
            b.SetCurrentY(100);
            b.Print("end", false);
        },
    };
    // Set up exactly like the fixture's box, so a difference can come only from when the image is
    // read.
    PictureBox perCall;
    perCall.resize(200, 100);
    perCall.SetBackColor(White);
    perCall.SetForeColor(Red);
    for (const auto &call : calls) {
        call(box);
        call(perCall);
        (void)perCall.Image(); // a painter of its own for the next call
    }
    // This is the first time the image of box is read as a whole, so its calls have run without
    // the break that perCall had after each.
    const QImage one = box.Image(), each = perCall.Image();
    ASSERT_EQ(one.size(), QSize(230, 120));
    // Two blank images would also be equal; these pixels show that the calls before and after the
    // resize really drew.
    EXPECT_EQ(PixelAt(one, 2, 2), Red);
    EXPECT_EQ(PixelAt(one, 225, 115), Green); // drawn after the growth
    EXPECT_TRUE(one == each);
    // Shown, the box shows the painting under way.
    box.Line(0, 119, 229, 119, Blue);
    box.show();
    // Converted to the image's own format, since otherwise the comparison as a whole would fail on
    // the format alone.
    const QImage shown = box.grab().toImage().convertToFormat(one.format());
    EXPECT_EQ(PixelAt(shown, 100, 119), Blue);
    EXPECT_TRUE(shown == box.Image());
    // Clearing ends the painting: the next call starts a fresh one on the cleared image.
    box.Cls();
    // The ink box covers this line alone, so nothing of the old painting may come back after Cls.
    box.Line(1, 1, 8, 1, Blue);
    EXPECT_EQ(InkBox(box.Image(), White), QRect(QPoint(1, 1), QPoint(8, 1)));
}

// Lines land on the pixels of Qt's own stroke of the same pen, at every width, length and
// slope, the edges of the surface included.
TEST_F(PictureBoxTest, LinesAreQtsOwnStrokes) {
    box.SetScaleMode(ScalePixels);
    // A copy of its own, so that Qt's painter and the box never draw on the same pixels.
    QImage expected = box.Image().copy();
    QPainter qt(&expected);
    std::mt19937 random(7);
    const auto pick = [&random](int lo, int hi) {
        return std::uniform_int_distribution<int>(lo, hi)(random);
    };
    const int32_t colours[] = {Red, Green, Blue, Black, Yellow};
    for (int i = 0; i < 4000; ++i) {
        // Widths go round 1 to 5. Out of ten lines one reaches up to 300 pixels, which can cross
        // the whole surface, one up to 90 and the others up to 25.
        const int width = 1 + i % 5, reach = i % 10 == 0 ? 300 : i % 10 == 1 ? 90 : 25;
        const QPoint a(pick(-10, 210), pick(-10, 110));
        QPoint b = a + QPoint(pick(-reach, reach), pick(-reach, reach));
        // Every third line is made straight: odd i keeps x and goes down, as for 3, and even i
        // keeps y and goes across, as for 6.
        if (i % 3 == 0) // across or down
            b = i % 2 ? QPoint(a.x(), b.y()) : QPoint(b.x(), a.y());
        const int32_t colour = colours[i % 5];
        box.SetDrawWidth(width);
        // Qt's pen below is made with style 0 in each round, so style 6 must give the same pixels
        // as a solid line.
        box.SetDrawStyle(i % 7 == 0 ? 6 : 0);
        box.Line(a.x(), a.y(), b.x(), b.y(), colour);
        qt.setPen(DrawPen(colour, width, 0));
        // A line of no length must still leave the dot of its pen, so Qt is asked for a point in
        // that case.
        if (a == b)
            qt.drawPoint(a);
        else
            qt.drawLine(a, b);
    }
    // The painter must finish before its image is compared. Both images gather the 4000 lines, so
    // a wrong pixel shows at the end unless a later line covers it.
    qt.end();
    EXPECT_TRUE(box.Image() == expected);
}

// Polylines of every width land on the pixels of Qt's own polyline of the same pen: smooth
// plots, staircases, crossings, repeated points and the edges of the surface.
TEST_F(PictureBoxTest, PolylinesAreQtsOwnPolylines) {
    box.SetScaleMode(ScalePixels);
    std::mt19937 random(11);
    const auto pick = [&random](int lo, int hi) {
        return std::uniform_int_distribution<int>(lo, hi)(random);
    };
    for (int i = 0; i < 600; ++i) {
        box.Cls();
        // Taken after Cls, so each polyline is compared on a clean ground and a later one cannot
        // cover a mistake.
        QImage expected = box.Image().copy();
        const int width = 1 + i % 5;
        std::vector<QPoint> points;
        QPoint p(pick(-20, 220), pick(-20, 120));
        // Counts from 1 to 40, so a polyline of a single point is tried as well.
        for (int n = pick(1, 40); n > 0; --n) {
            // Shapes go round with i. In the staircase an odd n steps right and an even n steps up
            // or down, so the two alternate as n counts down.
            switch (i % 4) {
            case 0: p = QPoint(pick(-20, 220), pick(-20, 120)); break;   // crossings
            case 1: p += QPoint(1, pick(-30, 30)); break;                // a plot
            case 2: p += n % 2 ? QPoint(pick(0, 20), 0) : QPoint(0, pick(-70, 70)); break;
            default: p += QPoint(pick(-2, 2), pick(-2, 2)); break;       // repeats too
            }
            points.push_back(p);
        }
        const int32_t colour = i % 2 ? Blue : Green;
        box.SetDrawWidth(width);
        box.Polyline(points, colour);
        QPainter qt(&expected);
        qt.setPen(DrawPen(colour, width, 0));
        qt.drawPolyline(points.data(), static_cast<int>(points.size()));
        qt.end();
        // ASSERT ends the test at the first difference, and the message names the polyline so that
        // it can be drawn again from the seed.
        ASSERT_TRUE(box.Image() == expected) << "polyline " << i << " of width " << width;
    }
}

TEST_F(PictureBoxTest, MouseArgumentsInScaleUnits) {
    // 1000 by 500 units over 200 by 100 pixels is 5 units to the pixel, so the mouse at (50, 20)
    // is reported as 250 and 100.
    box.Scale(0, 0, 1000, 500);
    std::vector<std::string> log;
    box.mouse.MouseDown = [&](int b, int s, double x, double y) {
        log.push_back("down " + std::to_string(b) + " " + std::to_string(s) + " " +
                      std::to_string(int(x)) + " " + std::to_string(int(y)));
    };
    box.mouse.MouseUp = [&](int b, int, double, double) { log.push_back("up " + std::to_string(b)); };
    box.mouse.Click = [&] { log.push_back("click"); };
    box.mouse.DblClick = [&] { log.push_back("dbl"); };
    auto send = [&](QEvent::Type t, Qt::MouseButton b, Qt::KeyboardModifiers m = {}) {
        // Qt's event names the button that changed and then the buttons still held, so a release
        // passes none as held.
        QMouseEvent e(t, QPointF(50, 20), box.mapToGlobal(QPointF(50, 20)), b,
                      t == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(b), m);
        QApplication::sendEvent(&box, &e);
    };
    send(QEvent::MouseButtonPress, Qt::RightButton, Qt::ShiftModifier);
    send(QEvent::MouseButtonRelease, Qt::RightButton);
    send(QEvent::MouseButtonDblClick, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::LeftButton);
    // Left is button 1, right is 2, and the second number of "down" is the shift set. The click
    // follows its release, for the right button too. A double click logs no "down" before it and
    // no further click after its release.
    EXPECT_EQ(log, (std::vector<std::string>{"down 2 1 250 100", "up 2", "click", "dbl", "up 1"}));
}

TEST(SystemColours, MarkerLooksUpTheInjectedTable) {
    test::App();
    std::array<int32_t, SystemColourCount> table{};
    table[15] = RGB(1, 2, 3);
    // The table is global and would colour later tests, so it is reset below.
    SetSystemColours(table);
    EXPECT_EQ(GetSysColor(15), RGB(1, 2, 3));
    // A colour made of the marker plus an index is looked up in the table when it is converted. An
    // index far beyond the table, such as 99, gives black.
    EXPECT_EQ(ToQColor(SystemColourMarker + 15), QColor(1, 2, 3));
    EXPECT_EQ(GetSysColor(31), 0);
    EXPECT_EQ(ToQColor(SystemColourMarker + 99), QColor(0, 0, 0));
    ResetSystemColours();
    // Red is in the lowest byte: 0xC0A080 holds red 0x80 = 128, green 0xA0 = 160 and blue 0xC0 =
    // 192. The next check goes the other way.
    EXPECT_EQ(ToQColor(0xC0A080), QColor(128, 160, 192));
    EXPECT_EQ(FromQColor(QColor(128, 160, 192)), 0xC0A080);
}

} // namespace
} // namespace tarvo
