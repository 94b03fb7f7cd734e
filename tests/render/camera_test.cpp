// The frame set-up and the cameras: the body a view is drawn relative to, auto-zoom, the pitch
// clamps, where each follow mode puts its target (matrices read back from GL), the onboard
// heading, the free surface camera at the pole, the tracking-end choice and the eye position.
#include "render_gl.h"
#include "scene_fixture.h"

#include "frame/camera.h"
#include "frame/globe_pass.h"
#include "frame/redraw.h"
#include "platform/toolkit/colour.h"
#include "render/selection.h"
#include "startup/link_settings.h"
#include "startup/named_colours.h"
#include "state/environment.h"
#include "state/simulation.h"
#include "world/geodesy.h"

#include <cmath>
#include <numbers>

namespace tarvo {
namespace {

// Every drawer of the globe pass silenced, so that only the camera is exercised.
struct QuietGlobe {
    // Starts from the complete default table and replaces only some entries, so that the drawers
    // not named here keep a valid function.
    QuietGlobe() {
        saved = GlobeDrawerTable;
        GlobeDrawers d = DefaultGlobeDrawers();
        d.SetLight = [](double, double, double, double, double) {};
        d.DrawGlowRing = [](double, double, double, double, double, int32_t, int32_t, int32_t,
                            bool) {};
        d.DrawPaths = [](int32_t, const BodyRecord &) {};
        d.DrawBody = [](BodyRecord &, int32_t, int32_t, bool) {};
        d.DrawPlaneCircle = [](double, double, double, double, int32_t, int32_t) {};
        d.DrawPlaneProjection = [](double, double, double, double, double, double, int32_t) {};
        GlobeDrawerTable = d;
    }
    // Puts back the table found at construction, so the silencing lasts only as long as the
    // fixture that owns this object.
    ~QuietGlobe() { GlobeDrawerTable = saved; }
    GlobeDrawers saved;
};

TEST(FrameBody, AutoPicksTheEarthFixedFrameBelow100Km) {
    const int32_t savedReference = ReferenceBody;
    const double savedAltitude = Earth.Altitude;
    struct Case {
        int32_t relativeTo, reference;
        double altitude;
        int32_t code;
    };
    // With relativeTo 0 the reference body decides: for body 5 an altitude of 99999 gives the
    // Earth-fixed frame 8, while exactly 100000 already gives 5. Other reference bodies are kept
    // even at 50 m. An explicit 5, 8 or 11 is kept too, but 4 at low altitude becomes 8.
    const Case cases[] = {
        {0, 5, 99999, 8}, {0, 5, 100000, 5}, {4, 5, 50, 8}, {5, 5, 50, 5},
        {8, 5, 1e7, 8},   {0, 6, 50, 6},     {0, 7, 50, 7}, {11, 5, 50, 11},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.relativeTo << " " << c.altitude);
        ViewData v{};
        v.RelativeTo = c.relativeTo;
        ReferenceBody = c.reference;
        Earth.Altitude = c.altitude;
        EXPECT_EQ(FrameBodyCode(v), c.code);
    }
    // There is no fixture here to restore the globals, so the test does it itself.
    ReferenceBody = savedReference;
    Earth.Altitude = savedAltitude;
}

TEST(AutoZoom, HeightAndTimeScale) {
    // The height is ten times the altitude, held between 20000 and 4e8: 12345 gives 123450, while
    // 1 gives 10 and is raised. A negative altitude also ends at the lower limit.
    EXPECT_EQ(AutoZoomHeight(1), 20000);
    EXPECT_EQ(AutoZoomHeight(1e9), 4e8);
    EXPECT_EQ(AutoZoomHeight(12345), 123450);
    EXPECT_EQ(AutoZoomHeight(-50), 20000);
    // The height is first rounded to a power of ten by its logarithm: log 20000 = 4.30, plus 0.5
    // and rounded down, is 4. That power is divided by 1e6 and by the time step, and a result
    // under 1 is raised to 1.
    EXPECT_EQ(AutoZoomTimeScale(20000, 0.05), 1); // 1e4 / 1e6 / 0.05 = 0.2
    EXPECT_DOUBLE_EQ(AutoZoomTimeScale(20000, 1e-4), 100);
    EXPECT_DOUBLE_EQ(AutoZoomTimeScale(4e8, 0.05), 20000);   // 10^9 / 1e6 / 0.05
    EXPECT_DOUBLE_EQ(AutoZoomTimeScale(31622, 1e-6), 10000); // log 4.49 + 0.5 -> 4
    // One metre higher the logarithm passes 4.5, so the sum reaches 5 and the scale jumps tenfold:
    // 1e5 / 1e6 / 1e-6 = 100000.
    EXPECT_DOUBLE_EQ(AutoZoomTimeScale(31623, 1e-6), 100000);
}

TEST(TrackingEnd, ChoiceByFollowAndSync) {
    struct Case {
        int32_t follow;
        bool sync, tracked, station;
        int32_t end;
    };
    // End 0 is the tracked object, 1 the station and -1 neither. Follow 0 takes the station, or
    // the tracked object when sync is on; with sync off and no station it falls back to the
    // tracked object. Follow 1 accepts only the station and follow 2 only the tracked object, with
    // no fallback to the other end.
    const Case cases[] = {
        {0, false, true, true, 1},   {0, true, true, true, 0},    {0, false, true, false, 0},
        {0, false, false, true, 1},  {0, true, false, false, -1}, {1, true, true, true, 1},
        {1, false, true, false, -1}, {2, false, true, true, 0},   {2, false, false, true, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.follow << c.sync << c.tracked << c.station);
        EXPECT_EQ(TrackingEndChoice(c.follow, c.sync, c.tracked, c.station), c.end);
    }
}

class CameraTest : public testing::Test {
protected:
    // Without a GL context the skip leaves SetUp before the scene is loaded. The test body is then
    // not run but TearDown still is, so TearDown may touch only plain globals and make no GL
    // calls.
    void SetUp() override {
        if (!gl.ok())
            GTEST_SKIP() << "needs an X display with GL (xcb platform)";
        scene.Load();
        RenderTools = DefaultRenderTools;
        RenderToolsExt = DefaultRenderToolsExt;
        LinkMode = 0;
        Selected = LastSelected = {};
        ResizeView(MainView);
    }
    void TearDown() override {
        Selected = LastSelected = {};
        LinkMode = 0;
        HeadingMode = 0;
    }
    // Drawing is what runs the camera code: it writes clamped values back into MainView and fills
    // the frame globals and GL matrices that the tests read afterwards.
    void Draw() { RenderView(MainView); }

    // Declared first, so the GL context is created before the other members and destroyed after
    // them.
    test::MainViewGL gl{320, 240};
    test::SceneFixture scene;
    QuietGlobe quiet;
};

TEST_F(CameraTest, PitchClamps) {
    struct Case {
        int32_t follow;
        uint8_t flat;
        double pitch, expected;
    };
    // Follow 1 keeps the pitch between -180 and 0. Follow 2, and any flat view tried here, allows
    // at most -90, so -30 is lowered to -90 while -120 stays.
    const Case cases[] = {{1, 0, 10, 0},    {1, 0, -200, -180}, {1, 0, -45, -45},
                          {2, 0, -30, -90}, {2, 0, -120, -120}, {1, 255, -30, -90}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.follow << " " << c.pitch);
        MainView.Follow = c.follow;
        MainView.Flat = c.flat;
        MainView.Pitch = c.pitch;
        Draw();
        EXPECT_EQ(MainView.Pitch, c.expected);
    }
    MainView.Flat = 0;
}

TEST_F(CameraTest, AutoZoomWritesDistanceAndTimeScale) {
    TimeStep = 1e-4;
    ReferenceBody = CodeEarth;
    GroundHeight = 0;
    MainView.AutoZoom = 255;
    MainView.Follow = FollowSimul;
    MainView.Scale = 2;
    // An altitude of 1 gives the minimum height of 20000. The time scale is then 1e4 / 1e6 / 1e-4
    // = 100, and the distance is the height divided by the scale, 20000 / 2 = 10000.
    Earth.Altitude = 1;
    Draw();
    EXPECT_DOUBLE_EQ(TimeScale, 100);
    EXPECT_DOUBLE_EQ(MainView.Distance, 10000);
    MainView.Follow = CodeMoon; // body follow keeps its distance
    // The height is now capped at 4e8, which rounds to 1e9 for the time scale. Only the time scale
    // follows it; the distance stays at the 10000 of the previous draw.
    Earth.Altitude = 1e9;
    Draw();
    EXPECT_DOUBLE_EQ(TimeScale, 1e9 / 1e6 / 1e-4);
    EXPECT_DOUBLE_EQ(MainView.Distance, 10000);
    MainView.AutoZoom = 0;
    TimeStep = 0.05;
}

// The camera target lands on the window centre in every follow mode (the onboard camera stands
// at its target, the vehicle, so it is checked along its heading instead).
TEST_F(CameraTest, CameraTargetProjectsOntoTheCentre) {
    struct Case {
        int32_t follow, lookAt;
        uint8_t free;
        double offsetX, offsetY, offsetZ;
    };
    const Case cases[] = {
        {1, 0, 0, 0, 0, 0},         {1, 6, 0, 0, 0, 0},       {2, 0, 0, 0, 0, 0},
        {2, 0, 255, 1e5, 2e5, 500}, {4, 0, 0, 0, 0, 0},       {4, 5, 255, 1e6, -2e6, 3e5},
        {5, 4, 0, 0, 0, 0},         {6, 5, 0, 0, 0, 0},       {7, 0, 0, 0, 0, 0},
        {11, 5, 0, 0, 0, 0},        {9, 0, 255, 5e6, 0, 1e6}, {17, 0, 0, 0, 0, 0},
        {17, 0, 255, 1e7, 1e7, 0},
    };
    // Object follow takes its body from the selection. SetUp leaves Selected empty, so the last
    // selected object, Mars, is used, as the end of the test confirms through FrameFollow.
    LastSelected = {ObjectPlanet, CodeMars};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "follow " << c.follow << " free " << int(c.free));
        MainView.Follow = c.follow;
        MainView.LookAt = c.lookAt;
        MainView.Free = c.free;
        MainView.OffsetX = c.offsetX;
        MainView.OffsetY = c.offsetY;
        MainView.OffsetZ = c.offsetZ;
        MainView.Yaw = 30;
        MainView.Pitch = -60;
        MainView.Distance = 2e6;
        ResizeView(MainView);
        Draw();
        // The projection uses the matrices the draw has just left in GL, so it tests the real
        // camera and not a second calculation of it.
        const auto w = test::ProjectPoint(CameraTarget.x, CameraTarget.y, CameraTarget.z);
        // GL keeps the modelview in single precision: a target 1e11 m out is placed to some
        // 1e4 m, which is a pixel or so at 2e6 m.
        const double far = std::hypot(CameraTarget.x, CameraTarget.y, CameraTarget.z);
        // The 6e-8 is about the relative rounding of a float. At a width of 320, a target 1.5e11 m
        // out gets 4 * 6e-8 * 1.5e11 = 36000 m, or 0.018 of the distance, which is about 5.8
        // pixels. Close to the Earth the 0.01 dominates.
        const double tolerance = 0.01 + 4 * 6e-8 * far / MainView.Distance * MainView.Width;
        EXPECT_NEAR(w[0], MainView.Width / 2.0, tolerance);
        EXPECT_NEAR(w[1], MainView.Height / 2.0, tolerance);
        EXPECT_GT(w[2], 0); // in front of the eye
    }
    // Object follow of a planet follows that planet.
    MainView.Follow = FollowObject;
    MainView.Free = 0;
    Draw();
    EXPECT_EQ(FrameFollow, CodeMars);
    EXPECT_NEAR(CameraTarget.x, Mars.X, 1);
    MainView.Free = 0;
}

TEST_F(CameraTest, OnboardLooksAlongTheHeadingInEveryOctant) {
    MainView.Follow = FollowOnboard;
    HeadingMode = 1; // the vehicle axis sets the heading
    // All eight sign combinations are tried because angles derived from a direction can go wrong
    // in single quadrants.
    for (int sx : {1, -1})
        for (int sy : {1, -1})
            for (int sz : {1, -1}) {
                SCOPED_TRACE(testing::Message() << sx << sy << sz);
                // The squares of 0.3, 0.5 and 0.8 sum to 0.98, so dividing by the root makes the
                // heading a unit vector. The point tested below then lies exactly 1000 from the
                // origin.
                const double n = std::sqrt(0.09 + 0.25 + 0.64);
                HeadingX = sx * 0.3 / n, HeadingY = sy * 0.5 / n, HeadingZ = sz * 0.8 / n;
                Draw();
                EXPECT_EQ(FrameDistance, 1000);
                const auto m = test::GlMatrix(GL_MODELVIEW_MATRIX);
                // GL looks along negative z in eye space. With the eye at the origin, a point 1000
                // along the heading must land at (0, 0, -1000).
                const auto eye = test::Apply(m, HeadingX * 1000, HeadingY * 1000, HeadingZ * 1000);
                // Single-precision matrix: a few 1e-8 of the length.
                EXPECT_NEAR(eye[0], 0, 1e-3);
                EXPECT_NEAR(eye[1], 0, 1e-3);
                EXPECT_NEAR(eye[2], -1000, 1e-3);
            }
}

TEST_F(CameraTest, OnboardTargetOffsetFromTheCentre) {
    MainView.Follow = FollowOnboard;
    HeadingMode = 1;
    // Looking a little beside the Moon.
    const double d = std::hypot(Moon.X, Moon.Y, Moon.Z);
    // The small shift moves the Moon off the centre. A heading straight at it would give offsets
    // of zero and hide a wrong sign or scale.
    double hx = Moon.X / d + 0.02, hy = Moon.Y / d, hz = Moon.Z / d + 0.01;
    const double n = std::hypot(hx, hy, hz);
    HeadingX = hx / n, HeadingY = hy / n, HeadingZ = hz / n;
    FlightPhase = 4;
    MissionTarget = CodeMoon;
    Draw();
    const auto w = test::ProjectPoint(Moon.X, Moon.Y, Moon.Z);
    // The offsets are in pixels from the window centre. GL counts window y upwards, so the
    // reversed subtraction below means that the second offset grows downwards.
    EXPECT_NEAR(TargetOffset[0], w[0] - MainView.Width / 2.0, 0.05);
    EXPECT_NEAR(TargetOffset[1], MainView.Height / 2.0 - w[1], 0.05);
    // Guards against a trivial pass: the Moon must really be more than a few pixels away from the
    // centre.
    EXPECT_GT(std::abs(TargetOffset[0]) + std::abs(TargetOffset[1]), 5);
    EXPECT_GT(TargetOffset[2], 0);
    // Out of the flight phase that points the payload, no target.
    FlightPhase = 1;
    Draw();
    // The third value doubles as the mark of a valid target: positive above, zero when there is
    // none.
    EXPECT_EQ(TargetOffset[2], 0);
    FlightPhase = 0;
    MissionTarget = 0;
}

TEST_F(CameraTest, HeadingWithoutVelocityKeepsTheLastOne) {
    HeadingMode = 0;
    // ViewHeading persists between the calls, so their order is part of the test. It is cleared
    // first to force the fallback to the vehicle axis.
    ViewHeading = {};
    BodyRecord still{};
    HeadingX = 0, HeadingY = 0, HeadingZ = 1;
    UpdateViewHeading(still, CodeEarth); // nothing yet: the vehicle axis
    EXPECT_EQ(ViewHeading.z, 1);
    BodyRecord moving{};
    // A velocity of (3, 4, 0) has length 5, hence the heading (0.6, 0.8, 0). The still record
    // afterwards must leave that in place and not return to the axis, which is still (0, 0, 1).
    moving.RelVX = 3, moving.RelVY = 4;
    UpdateViewHeading(moving, CodeEarth);
    EXPECT_DOUBLE_EQ(ViewHeading.x, 0.6);
    EXPECT_DOUBLE_EQ(ViewHeading.y, 0.8);
    UpdateViewHeading(still, CodeEarth);
    EXPECT_DOUBLE_EQ(ViewHeading.x, 0.6);
    EXPECT_DOUBLE_EQ(ViewHeading.y, 0.8);
    // Earth-fixed frame: relative to the turning surface.
    moving.SurfSpeed = 1;
    // The speed of 1 deliberately differs from the component of -2: the heading must still come
    // out with unit length, as -1.
    moving.SurfVZ = -2;
    UpdateViewHeading(moving, CodeEarthAlias);
    EXPECT_DOUBLE_EQ(ViewHeading.z, -1);
    // A vehicle with neither a velocity nor an axis still gets a unit vector.
    ViewHeading = {};
    HeadingX = HeadingY = HeadingZ = 0;
    UpdateViewHeading(still, CodeEarth);
    // Only the length is checked, so which direction is chosen stays open. A zero vector here
    // would leave the camera without a direction.
    EXPECT_DOUBLE_EQ(std::hypot(ViewHeading.x, ViewHeading.y, ViewHeading.z), 1);
}

TEST_F(CameraTest, FreeTacticCameraIsHeldAtThePole) {
    MainView.Follow = FollowTactic;
    MainView.Free = 255;
    MainView.RelativeTo = CodeEarth;
    MainView.Scale = 1;
    // In this mode OffsetY divided by the equatorial radius is the latitude in radians, and
    // OffsetZ is the altitude in metres.
    const double k = Earth.EquatorialRadius;
    MainView.OffsetX = 0.3 * k;
    MainView.OffsetY = 2.0 * k; // latitude 2 rad, past the pole
    MainView.OffsetZ = 1000;
    Draw();
    // The limit is written back to the view record, not just applied to the frame, so later pans
    // start from the pole.
    EXPECT_DOUBLE_EQ(MainView.OffsetY, k * std::numbers::pi / 2);
    EXPECT_EQ(FrameOnSurface, 255);
    double lat, lon, alt;
    CartesianToGeodetic(Earth, lat, lon, alt, CameraTarget.x, CameraTarget.y, CameraTarget.z, true);
    EXPECT_NEAR(lat, std::numbers::pi / 2, 1e-6);
    EXPECT_NEAR(alt, 1000, 0.01);
    // Below the pole the offset is left alone.
    MainView.OffsetY = 0.5 * k;
    Draw();
    EXPECT_DOUBLE_EQ(MainView.OffsetY, 0.5 * k);
    MainView.Free = 0;
}

TEST_F(CameraTest, TacticStandsOnTheChosenTrackingEnd) {
    MainView.Follow = FollowTactic;
    MainView.Free = 0;
    LinkMode = 1;
    TrackFollow = 0;
    // The two ends get clearly different positions, so the target read back tells which one was
    // used. Both report success, which leaves the choice to TrackSync alone.
    RenderHooks.TrackingFix = [](int32_t role, double &lat, double &lon, double &alt) {
        lat = role == 0 ? 0.5 : -0.2; // tracked object, station
        lon = role == 0 ? 1.0 : 2.0;
        alt = role == 0 ? 20000 : 0;
        return true;
    };
    for (bool sync : {false, true}) {
        SCOPED_TRACE(sync);
        TrackSync = sync;
        Draw();
        double lat, lon, alt;
        // Converting the target back to latitude and longitude compares it directly with the
        // angles the hook supplied.
        CartesianToGeodetic(Earth, lat, lon, alt, CameraTarget.x, CameraTarget.y, CameraTarget.z,
                            true);
        EXPECT_NEAR(lat, sync ? 0.5 : -0.2, 1e-6);
        EXPECT_NEAR(lon, sync ? 1.0 : 2.0, 1e-6);
        const auto w = test::ProjectPoint(CameraTarget.x, CameraTarget.y, CameraTarget.z);
        EXPECT_NEAR(w[0], MainView.Width / 2.0, 0.01);
        EXPECT_NEAR(w[1], MainView.Height / 2.0, 0.01);
    }
    TrackSync = false;
}

TEST_F(CameraTest, EyePositionAndSizeUnits) {
    MainView.Follow = FollowSimul;
    MainView.Distance = 5e6;
    MainView.Yaw = 10;
    MainView.Pitch = -30;
    ResizeView(MainView);
    Draw();
    // In this mode the vehicle is the origin of the frame, so the length of the eye position
    // equals the view distance at any yaw and pitch.
    EXPECT_NEAR(std::hypot(MainView.EyeX, MainView.EyeY, MainView.EyeZ), 5e6, 1);
    // The vehicle 5e6 m in front: the signed depth gives the reference distance.
    EXPECT_NEAR(MarkerSize, 5e6 / 60, 1);
    // For 5e6 m the marker size is about 83333 and the tiny size about 166.7.
    EXPECT_NEAR(TinySize, 5e6 / 30000, 0.01);
    EXPECT_NEAR(LiftUnit, 5e6 / 60, 1e-6);
    EXPECT_NEAR(DistanceKm, 5000, 1e-9);
}

TEST_F(CameraTest, ClearColours) {
    std::array<int32_t, SystemColourCount> table{};
    table[5] = RGB(10, 200, 30);
    SetSystemColours(table);
    const int32_t saved = ColorViewerWindow;
    MainView.Follow = FollowSimul;
    // A value with the high bit set is an index into the system colours: 0x80000005 takes entry 5,
    // set above to (10, 200, 30). Without that bit the value is the colour itself. The cast gives
    // both tuples the same type, as the braced list requires.
    for (auto [colour, r, g, b] : {std::tuple{static_cast<int32_t>(0x80000005), 10, 200, 30},
                                   std::tuple{RGB(40, 50, 60), 40, 50, 60}}) {
        ColorViewerWindow = colour;
        Draw();
        unsigned char px[4] = {};
        glReadBuffer(GL_BACK);
        glReadPixels(1, 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
        EXPECT_EQ(px[0], r);
        EXPECT_EQ(px[1], g);
        EXPECT_EQ(px[2], b);
    }
    // The onboard camera clears to black whatever the colour.
    MainView.Follow = FollowOnboard;
    // ColorViewerWindow still holds (40, 50, 60) from the last pass, so a black pixel can't come
    // from the setting.
    Draw();
    unsigned char px[4] = {};
    glReadPixels(1, 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
    EXPECT_EQ(px[0] + px[1] + px[2], 0);
    ColorViewerWindow = saved;
    ResetSystemColours();
}

} // namespace
} // namespace tarvo
