// The 360º player's strip as numbers: series names, zoom steps, layout, turns and headings.
#include "video/panorama.h"

#include <gtest/gtest.h>

namespace tarvo {
namespace {

// Only the one digit before the extension counts as the number. For cam10 the base is "cam1" and
// the first number 0, so the third file is number 2, cam12. For cam9 the base is "cam", and
// counting on passes to two digits: cam11. A name without such a digit, or an empty path, is no
// series.
TEST(PanoramaSeries, TakesTheLastDigitAsTheFirstNumber) {
    struct Case {
        const char *path;
        bool ok;
        const char *base, *extension, *title;
        int32_t first;
        const char *third; // the file of number first + 2
    };
    const Case cases[] = {
        {"/v/cam1.mp4", true, "/v/cam", ".mp4", "cam", 1, "/v/cam3.mp4"},
        {"/v/cam9.mp4", true, "/v/cam", ".mp4", "cam", 9, "/v/cam11.mp4"},
        {"/v/cam10.mp4", true, "/v/cam1", ".mp4", "cam1", 0, "/v/cam12.mp4"},
        {"/v/clip.avi", false, "", "", "", 0, ""},
        {"/v/7.avi", true, "/v/", ".avi", "", 7, "/v/9.avi"},
        {"", false, "", "", "", 0, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        const PanoramaSeries s = SeriesOf(c.path);
        EXPECT_EQ(s.ok, c.ok);
        // For a path that is no series only the flag is checked; the other columns of the row are
        // not used.
        if (!c.ok)
            continue;
        EXPECT_EQ(s.base, c.base);
        EXPECT_EQ(s.extension, c.extension);
        EXPECT_EQ(s.title, c.title);
        EXPECT_EQ(s.first, c.first);
        EXPECT_EQ(SeriesFile(s, s.first + 2), c.third);
    }
}

TEST(PanoramaZoom, StepsUpAndDownAndStopsAtTheEnds) {
    std::vector<float> up, down;
    float z = 100;
    // Each result is the next input, so the list shows the path through the steps. The value
    // repeated at the end shows that the last step holds.
    for (int i = 0; i < 3; ++i)
        up.push_back(z = NextZoom(z, 1));
    z = 100;
    for (int i = 0; i < 8; ++i)
        down.push_back(z = NextZoom(z, -1));
    EXPECT_EQ(up, (std::vector<float>{150, 200, 200}));
    EXPECT_EQ(down, (std::vector<float>{75, 50, 35, 25, 20, 15, 10, 10}));
    // Values off the steps go to the neighbouring step; 0 keeps the value.
    EXPECT_EQ(NextZoom(5, 1), 10);
    EXPECT_EQ(NextZoom(120, 1), 150);
    EXPECT_EQ(NextZoom(120, -1), 100);
    // A value above the largest step comes down to that step, 200, and does not skip it.
    EXPECT_EQ(NextZoom(300, -1), 200);
    EXPECT_EQ(NextZoom(120, 0), 120);
}

TEST(PanoramaLayout, PlacesTheSegmentsSideBySideRoundingHalvesToEven) {
    // Six segments of 320 make 1920, and the sixth starts after five of them, at 1600.
    const PanoramaLayout six = LayOutPanorama(std::vector<PictureSize>(6, {320, 240}), 100);
    ASSERT_EQ(six.places.size(), 6u);
    EXPECT_EQ(six.width, 1920);
    EXPECT_EQ(six.height, 240);
    EXPECT_EQ(six.places[5].left, 1600);

    // 150 % of 321 is 481.5 → 482; 50 % of 321 is 160.5 → 160; the tallest sets the height.
    const PanoramaLayout odd = LayOutPanorama({{321, 100}, {321, 241}}, 150);
    EXPECT_EQ(odd.places[0].width, 482);
    // The second segment starts at the rounded width of the first, 482, so rounding leaves neither
    // a gap nor an overlap between them.
    EXPECT_EQ(odd.places[1].left, 482);
    EXPECT_EQ(odd.height, 362); // 361.5 → 362
    EXPECT_EQ(LayOutPanorama({{321, 241}}, 50).places[0].width, 160);
}

// Six 320-pixel segments turned as the keys do, reading the heading of the first.
class PanoramaTurn : public ::testing::Test {
protected:
    std::vector<int32_t> lefts{0, 320, 640, 960, 1280, 1600};
    // All the segments move by the same step and wrap round the strip of 1920 one by one, so they
    // stay side by side. Turning by -1 takes the first from 0 to -320, which wraps to 1600.
    void Turn(int32_t direction) {
        const int32_t step = TurnStep(direction, 320, true);
        for (int32_t &l : lefts)
            l = ShiftedLeft(l, 320, step, 1920);
    }
    // The heading grows as the first segment moves left. At 1600 it is 320 short of a full strip,
    // and 320 of 1920 is 60 degrees.
    int32_t Heading() const { return PanoramaHeading(lefts[0], 1920); }
};

TEST_F(PanoramaTurn, RightAndLeftMoveTheHeadingBySixtyDegreesWithTheWrap) {
    Turn(-1);
    EXPECT_EQ(lefts[0], 1600);
    EXPECT_EQ(Heading(), 60);
    // The right edge of each segment stays above 0 and at most 1920, so none is lost outside the
    // strip after the wrap.
    for (int32_t l : lefts) {
        EXPECT_GT(l + 320, 0);
        EXPECT_LE(l + 320, 1920);
    }
    Turn(1);
    EXPECT_EQ(Heading(), 0);
    Turn(1);
    EXPECT_EQ(Heading(), 300);
}

TEST_F(PanoramaTurn, HomeStepsBackOneSegmentAtATime) {
    Turn(1);
    Turn(1); // player 1 at 640: 240º
    ASSERT_EQ(lefts[0], 640);
    ASSERT_EQ(Heading(), 240);
    std::vector<int32_t> headings;
    for (int i = 0; i < 3; ++i) {
        // The position itself is passed as the direction and only its sign counts: 640 moves one
        // segment to 320 (300º), then to 0 (0º), and at 0 the step is 0, so a third press changes
        // nothing.
        Turn(-lefts[0]);
        headings.push_back(Heading());
    }
    EXPECT_EQ(headings, (std::vector<int32_t>{300, 0, 0}));
    EXPECT_EQ(TurnStep(0, 320, true), 0);
    EXPECT_EQ(TurnStep(-1, 0, false), -1);
}

TEST(PanoramaHeading, CaptionAndEmptyStrip) {
    EXPECT_EQ(HeadingCaption("cam", 100, 60), "cam (100 %)  -  60\xC2\xBA");
    EXPECT_EQ(HeadingCaption("clip", 15, 0), "clip (15 %)  -  0\xC2\xBA");
    // A strip without width has heading 0, which covers the case before any video is laid out.
    EXPECT_EQ(PanoramaHeading(100, 0), 0);
    // A third of the circle lies exactly on 120º, never a degree short.
    EXPECT_EQ(PanoramaHeading(-640, 1920), 120);
}

TEST(PanoramaScreen, AWindowWiderThanTheScreenFillsItToTheRightEdge) {
    // The limit is 1280 pixels at 15 twips each, 19200.
    const int32_t limit = 1280 * 15;
    const WindowSpan wide = KeepOnScreen({3000, 1940 * 15}, limit);
    EXPECT_EQ(wide.width, limit);
    EXPECT_EQ(wide.left, 0);
    // 18000 + 4800 reaches 22800, past the limit, so the window keeps its width and moves left to
    // 14400.
    const WindowSpan hanging = KeepOnScreen({18000, 4800}, limit);
    EXPECT_EQ(hanging.width, 4800);
    EXPECT_EQ(hanging.left, limit - 4800);
    // This one ends at 6300, inside the limit, and is left where it is.
    const WindowSpan inside = KeepOnScreen({1500, 4800}, limit);
    EXPECT_EQ(inside.left, 1500);
}

} // namespace
} // namespace tarvo
