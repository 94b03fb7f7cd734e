// The plan drawn without OpenGL: its screen mapping, the scale bar and frames on a picture box.
#include "../platform/qt_app.h"
#include "engine/events.h"
#include "engine/snapshots.h"
#include "frame/gdi_view.h"
#include "frame/redraw.h"
#include "platform/toolkit/desktop.h"
#include "platform/toolkit/picture_box.h"
#include "render/view_windows.h"
#include "scene/primitives.h"
#include "startup/named_colours.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "state/views.h"
#include "world/bodies.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tarvo {
namespace {

TEST(GdiMappingTest, ScaleAndOrigin) {
    const GdiMapping m = GdiScreenMapping(800, 600, 45, 3e6, 1000, -2000);
    EXPECT_EQ(m.Cx, 400);
    EXPECT_EQ(m.Cy, 300);
    EXPECT_NEAR(m.S, 3.2190e-4, 1e-7);
    EXPECT_NEAR(m.X0, 400 - 1000 * m.S, 1e-9); // the camera target in the centre
    EXPECT_NEAR(m.Y0, 300 - 2000 * m.S, 1e-9);
    EXPECT_EQ(GdiScreenMapping(801, 601, 45, 3e6, 0, 0).Cx, 400);
}

TEST(GdiMappingTest, ScaleBarIsTenToAHundredPixels) {
    struct Case {
        double s;
        bool english;
        double metres;
        int pixels;
    };
    const Case cases[] = {
        {3.2190e-4, false, 100000, 32}, // 800 x 600, 45 degrees, 3e6 m
        {1e-3, true, 30480, 30},        // 100,000 ft: 30.48 px rounded half up
        {1, false, 10, 10},
        {0.5, false, 100, 50},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.s);
        const GdiScaleBar bar = ScaleBar(c.s, c.english);
        EXPECT_NEAR(bar.Metres, c.metres, 1e-6 * c.metres);
        EXPECT_EQ(bar.Pixels, c.pixels);
    }
    EXPECT_EQ(ScaleBar(0, false).Pixels, 0);
}

// A hidden main window, so the plan maps with the desktop size; the box is made that size.
class GdiViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        box_.SetScaleMode(ScalePixels); // as the main window's surface
        GdiSurface = &box_;
        MainWindowForm = nullptr;
        RenderTools = 0;
        RenderToolsExt = 0;
        view_ = MainView;
        view_.FieldOfView = 45;
        FrameShipScale = 0;
        desktop_ = ScreenOf(nullptr).monitor;
        box_.resize(desktop_.width(), desktop_.height());
    }
    void TearDown() override {
        MainWindowForm = savedForm_;
        GdiSurface = nullptr;
        RenderTools = savedTools_;
        RenderToolsExt = savedExt_;
        Sun = savedSun_;
        Earth = savedEarth_;
        Moon = savedMoon_;
        FrameBody = savedFrameBody_;
        Snapshots = savedSnapshots_;
        SnapshotCount = savedSnapshotCount_;
    }
    GdiMapping Draw(double distance) {
        FrameDistance = distance;
        CameraTarget = {0, 0, 0};
        DrawViewGDI(view_, Earth);
        return GdiScreenMapping(desktop_.width(), desktop_.height(), 45, distance, 0, 0);
    }
    // Whether some pixel within r of (x, y) has the colour, or with colour -1 is not the
    // background.
    bool Near(double x, double y, int r, int32_t colour) const {
        const int32_t back = box_.Point(0, 0);
        for (int dx = -r; dx <= r; ++dx)
            for (int dy = -r; dy <= r; ++dy) {
                const int32_t c = box_.Point(x + dx, y + dy);
                if (colour == -1 ? c != back && c != -1 : c == colour)
                    return true;
            }
        return false;
    }

    const bool app_ = (test::App(), true); // before the box, a widget
    PictureBox box_;
    ViewData view_;
    QRect desktop_;
    Form *savedForm_ = MainWindowForm;
    const int32_t savedTools_ = RenderTools, savedExt_ = RenderToolsExt;
    const BodyRecord savedSun_ = Sun, savedEarth_ = Earth, savedMoon_ = Moon;
    const int32_t savedFrameBody_ = FrameBody;
    const std::vector<Snapshot> savedSnapshots_ = Snapshots;
    const int32_t savedSnapshotCount_ = SnapshotCount;
};

TEST_F(GdiViewTest, HiddenWindowMapsWithTheDesktopAndASizeZeroShipIsADot) {
    const GdiMapping want = Draw(1e9);
    EXPECT_DOUBLE_EQ(FrameDistance, want.S);
    EXPECT_DOUBLE_EQ(CameraTarget.x, want.X0);
    EXPECT_DOUBLE_EQ(CameraTarget.y, want.Y0);
    // Without a ship size the spacecraft is the white dot at the origin.
    EXPECT_EQ(box_.Point(want.X0, want.Y0), ColorWhiteDot & 0xFFFFFF);
    EXPECT_NE(box_.Point(want.X0 + 4, want.Y0), ColorWhiteDot & 0xFFFFFF);
}

TEST_F(GdiViewTest, SnapshotPointsSitWhereTheFrameBodyWasAndOnlyNamedOrTimedOnesShow) {
    // The bodies far off the window, so only the snapshots are drawn near the points.
    for (BodyRecord *b : {&Sun, &Earth, &Moon}) {
        b->X = 1e13;
        b->Y = 1e13;
    }
    Moon.X = 2e13;
    struct Case {
        const char *what;
        int32_t frameBody;
        bool timePoints;
        const char *name;
        bool shown;
    };
    const Case cases[] = {
        {"named, Earth frame", CodeEarth, false, "Apogee", true},
        {"named, Moon frame", CodeMoon, false, "Apogee", true},
        {"unnamed without time points", CodeEarth, false, "", false},
        {"unnamed with time points", CodeEarth, true, "", true},
    };
    const double distance = 1e9;
    const double s = GdiScreenMapping(desktop_.width(), desktop_.height(), 45, distance, 0, 0).S;
    const double px = 120, py = 60; // the point's offset from the spacecraft, pixels
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        FrameBody = c.frameBody;
        const BodyRecord &b = c.frameBody == CodeMoon ? Moon : Earth;
        Snapshot snap;
        // The frame body was (px, py) pixels nearer than now: the point lies there; the other
        // bodies' stored positions would put it elsewhere.
        for (BodyState *state : {&snap.Sun, &snap.Earth, &snap.Moon}) {
            state->X = 0;
            state->Y = 0;
        }
        BodyState &stored = c.frameBody == CodeMoon ? snap.Moon : snap.Earth;
        stored.X = b.X - px / s;
        stored.Y = b.Y - py / s;
        snap.Name = c.name;
        snap.SimTime = 3725;
        Snapshots = {snap};
        SnapshotCount = 1;
        RenderTools = ToolFlags::PathSnapshots | (c.timePoints ? ToolFlags::TimePoints : 0);
        const GdiMapping m = Draw(distance);
        const double x = m.X0 + px, y = m.Y0 - py;
        EXPECT_EQ(Near(x, y, 2, ColorSnapPoint2D & 0xFFFFFF), c.shown);
        // The label starts 3 pixels right of the point.
        bool label = false;
        for (int dx = 10; dx < 40 && !label; dx += 2)
            label = Near(x + dx, y + 6, 5, -1);
        EXPECT_EQ(label, c.shown);
    }
}

TEST_F(GdiViewTest, TheEarthsOrbitAroundTheSunShowsOnlyBeyondThreeMillionKilometres) {
    // The Earth on the spacecraft, the Sun far to the left: its circle through the Earth runs
    // down the middle of the window, away from the Moon's orbit and the bodies.
    const double au = 1.496e11;
    Earth.X = Earth.Y = Earth.Z = 0;
    Sun.X = -au;
    Sun.Y = Sun.Z = 0;
    Moon.X = 3.844e8;
    Moon.Y = Moon.Z = 0;
    FrameBody = CodeEarth;
    RenderTools = ToolFlags::Ranges;
    RenderToolsExt = ToolFlagsExt::PlanetsOrbits;
    const int32_t orbit = ColorPlanetOrbit2D & 0xFFFFFF;
    for (const auto &[distance, shown] : {std::pair{4e9, true}, std::pair{2e9, false}}) {
        SCOPED_TRACE(distance);
        const GdiMapping m = Draw(distance);
        EXPECT_EQ(Near(m.X0, m.Y0 + 200, 2, orbit), shown);
        EXPECT_EQ(Near(m.X0, m.Y0 - 200, 2, orbit), shown);
        // The Moon's orbit is there either way.
        EXPECT_TRUE(Near(m.X0 + 3.844e8 * m.S, m.Y0, 2, orbit));
    }
}

// Around the Moon: the braking height during the hover descent (phase 5, moving over the
// surface), and the apsis circles, the highest Moon altitude waiting for the first periselene;
// around the Earth the lowest altitude waits for the first apogee.
TEST_F(GdiViewTest, BrakingAndApsisCirclesOfTheFrameBody) {
    const int32_t savedPhase = FlightPhase;
    const double savedBrake = BrakeValue;
    const double saved[4] = {MinAltitudeEarth, MaxAltitudeEarth, MinAltitudeMoon, MaxAltitudeMoon};
    const uint8_t savedApogee = FirstApogee, savedPeriselene = FirstPeriselene;
    Snapshots.clear();
    SnapshotCount = 0;
    Sun.X = Sun.Y = 1e13;
    Moon.EquatorialRadius = 1737400;
    Earth.EquatorialRadius = 6378137;
    // Radii of the circles from the body's surface, in pixels.
    const double brakePx = 40, lowPx = 20, highPx = 60;
    struct Case {
        const char *what;
        int32_t frame;
        int32_t phase;
        double surfaceSpeed, brake; // brake in pixels, negative as the engine keeps its own
        bool brakingBit;
        uint8_t pending; // the frame body's range flag
        bool braking, low, high;
    };
    const Case cases[] = {
        {"descent, set height", CodeMoon, 5, 10, brakePx, true, 0, true, true, true},
        {"descent, engine's distance", CodeMoon, 5, 10, -brakePx, true, 0, true, true, true},
        {"braking started", CodeMoon, 6, 10, brakePx, true, 0, false, true, true},
        {"on the ground", CodeMoon, 5, 0, brakePx, true, 0, false, true, true},
        {"box off", CodeMoon, 5, 10, brakePx, false, 0, false, true, true},
        {"Moon before its first periselene", CodeMoon, 5, 10, brakePx, true, 255, true, true,
         false},
        {"Earth before its first apogee", CodeEarth, 5, 10, brakePx, true, 255, false, false, true},
        {"Earth after it", CodeEarth, 5, 10, brakePx, true, 0, false, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const bool moon = c.frame == CodeMoon;
        BodyRecord &b = moon ? Moon : Earth;
        BodyRecord &other = moon ? Earth : Moon;
        b.X = b.Y = b.Z = 0;
        other.X = other.Y = 1e13;
        // The body about a fifth of the window's height across.
        const double distance = 12 * b.EquatorialRadius;
        const double s =
            GdiScreenMapping(desktop_.width(), desktop_.height(), 45, distance, 0, 0).S;
        Moon.SurfSpeed = c.surfaceSpeed;
        FrameBody = c.frame;
        FlightPhase = c.phase;
        BrakeValue = c.brake / s;
        (moon ? MinAltitudeMoon : MinAltitudeEarth) = lowPx / s;
        (moon ? MaxAltitudeMoon : MaxAltitudeEarth) = highPx / s;
        FirstPeriselene = moon ? c.pending : 0;
        FirstApogee = moon ? 0 : c.pending;
        RenderTools = ToolFlags::Ranges;
        RenderToolsExt = ToolFlagsExt::Apsis | (c.brakingBit ? ToolFlagsExt::BrakingDistance : 0);
        const GdiMapping m = Draw(distance);
        const double r = std::floor(b.EquatorialRadius * s);
        auto ring = [&](double px, int32_t colour) {
            return Near(m.X0 + r + px, m.Y0, 2, colour & 0xFFFFFF) &&
                   Near(m.X0, m.Y0 - r - px, 2, colour & 0xFFFFFF);
        };
        EXPECT_EQ(ring(brakePx, ColorBraking2D), c.braking);
        EXPECT_EQ(ring(lowPx, ColorPeriapsis2D), c.low);
        EXPECT_EQ(ring(highPx, ColorApoapsis2D), c.high);
    }
    FlightPhase = savedPhase;
    BrakeValue = savedBrake;
    MinAltitudeEarth = saved[0], MaxAltitudeEarth = saved[1];
    MinAltitudeMoon = saved[2], MaxAltitudeMoon = saved[3];
    FirstApogee = savedApogee, FirstPeriselene = savedPeriselene;
}

} // namespace
} // namespace tarvo
