// The X11 screen grab against windows of known colours, with and without shared memory.
#include "tests/video/video_windows.h"

#include <gtest/gtest.h>

namespace tarvo {
namespace {

using namespace test;

uint32_t PixelAt(const ScreenGrabber &g, int x, int y) {
    const uint8_t *p = g.Pixels() + size_t(y) * size_t(g.Stride()) + size_t(x) * 4;
    return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

TEST(ScreenGrab, CopiesTheRectangleWithAndWithoutSharedMemory) {
    UiApp();
    ColourWindow w(QColor(10, 120, 250), {200, 200, 160, 120});
    const QPoint c = w.mapToGlobal(QPoint(0, 0));
    for (bool shm : {true, false}) {
        SCOPED_TRACE(shm ? "shared memory" : "plain requests");
        ScreenGrabber g;
        ASSERT_TRUE(g.Open(100, 60, shm)) << g.Error();
        EXPECT_EQ(g.UsesSharedMemory(), shm);
        for (int round = 0; round < 2; ++round) { // the buffer is reused
            ASSERT_TRUE(g.Grab(c.x() + 30, c.y() + 30));
            EXPECT_EQ(PixelAt(g, 0, 0), 0x0A78FAu);
            EXPECT_EQ(PixelAt(g, 99, 59), 0x0A78FAu);
        }
        // Half off the screen's left and top edges: black there, the screen elsewhere.
        ASSERT_TRUE(g.Grab(-50, -30));
        EXPECT_EQ(PixelAt(g, 0, 0), 0u);
        EXPECT_EQ(PixelAt(g, 49, 29), 0u);
        ScreenGrabber corner;
        ASSERT_TRUE(corner.Open(50, 30, shm));
        ASSERT_TRUE(corner.Grab(0, 0));
        EXPECT_EQ(PixelAt(g, 50, 30), PixelAt(corner, 0, 0));
        // Wholly off the screen: black.
        ASSERT_TRUE(g.Grab(5000, 5000));
        EXPECT_EQ(PixelAt(g, 10, 10), 0u);
    }
}

TEST(ScreenGrab, RefusesEmptyAreas) {
    ScreenGrabber g;
    EXPECT_FALSE(g.Open(0, 10));
    EXPECT_NE(g.Error(), "");
    EXPECT_FALSE(g.Grab(0, 0));
}

} // namespace
} // namespace tarvo
