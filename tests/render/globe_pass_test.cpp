// The gates of the globe pass's first half, with every drawer replaced by a recorder: which
// drawers run for which options, selection, camera distance, follow mode and flight phase, and
// the rings and circles the ranges draw.
#include "render_gl.h"
#include "scene_fixture.h"

#include "engine/events.h"
#include "frame/globe_pass.h"
#include "frame/redraw.h"
#include "render/selection.h"
#include "startup/named_colours.h"
#include "state/settings.h"
#include "state/simulation.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace tarvo {
namespace {

using test::NameOf;

// The fixture puts recorders into the drawer table of the first half, and Frame runs that half
// once for the main view's current settings. Tests set options and view fields, call Frame, then
// check the recorded texts, the geometry in rings and circles, or the continuation that Frame
// returns to name the next stage.
class GlobePassTest : public testing::Test {
protected:
    void SetUp() override {
        if (!gl.ok())
            FAIL() << "needs an X display with GL (xcb platform)";
        scene.Load();
        saved = GlobeDrawerTable;
        // The light test overwrites this level, so it is kept for TearDown.
        savedShadow = SunShadow;
        GlobeDrawers &d = GlobeDrawerTable;
        auto note = [this](std::string s) { calls.push_back(std::move(s)); };
        d.DrawStars = [=] { note("stars"); };
        d.DrawTrackerStars = [=] { note("tracker stars"); };
        // std::to_string writes six decimals, and the texts are cut, not rounded: an ambient of
        // -0.1 becomes "-0.1", 0.3 becomes "0.30" and a diffuse of 2.5 becomes "2.5". The texts
        // expected by the light test depend on these lengths.
        d.SetLight = [=](double, double, double, double ambient, double diffuse) {
            note("light " + std::to_string(ambient).substr(0, 4) + " " +
                 std::to_string(diffuse).substr(0, 3));
        };
        d.DrawFlare = [=] { note("flare"); };
        // The inner colour is the one kept, since tests use it to tell one kind of ring from
        // another.
        d.DrawGlowRing = [=, this](double x, double y, double z, double inner, double outer,
                                   int32_t, int32_t innerColour, int32_t, bool) {
            note("glow ring");
            rings.push_back({x, y, z, inner, outer, innerColour});
        };
        d.DrawBody = [=](BodyRecord &b, int32_t, int32_t, bool) { note("body " + NameOf(b)); };
        d.DrawTerrain = [=](BodyRecord &b, int32_t) { note("terrain " + NameOf(b)); };
        d.DrawBodyGrid = [=](BodyRecord &b) { note("grid " + NameOf(b)); };
        d.DrawAtmosphereGlow = [=](BodyRecord &b, double, double, int32_t, int32_t) {
            note("glow " + NameOf(b));
        };
        d.PlaceOnboardTarget = [=] { note("onboard target"); };
        d.DrawPaths = [=](int32_t code, const BodyRecord &) {
            note("paths " + std::to_string(code));
        };
        // The suffix makes a selected orbit a different text, so asking for "orbit Mars around
        // Sun" matches the unselected form only.
        d.DrawOrbit = [=](BodyRecord &b, BodyRecord &c, bool selected) {
            note("orbit " + NameOf(b) + " around " + NameOf(c) + (selected ? " selected" : ""));
        };
        d.DrawOrbitalPlane = [=](double, double, double, double, double, int32_t, int32_t,
                                 int32_t) { note("orbital plane"); };
        // A circle has a single radius. It is stored in inner, and outer is left at 0.
        d.DrawPlaneCircle = [=, this](double x, double y, double z, double radius, int32_t,
                                      int32_t colour) {
            note("plane circle");
            circles.push_back({x, y, z, radius, 0, colour});
        };
        d.DrawPlaneProjection = [=](double, double, double, double, double, double, int32_t) {
            note("plane projection");
        };
        d.DrawAtmosphereLayers = [=] { note("atmosphere layers"); };
        d.DrawMagneticField = [=] { note("magnetic field"); };
        d.DrawGravityField = [=](double, double, double, double) { note("gravity field"); };
        d.DrawBoundaries = [=] { note("boundaries"); };
        d.DrawAirspaces = [=] { note("airspaces"); };
        d.DrawTrack = [=](int32_t, int32_t, bool) { note("track"); };
        d.DrawTrajectoryPrediction = [=](BodyRecord &, double, bool) { note("trajectory"); };

        RenderTools = DefaultRenderTools;
        RenderToolsExt = DefaultRenderToolsExt;
        RenderToolsLabels = DefaultRenderToolsLabels;
        Selected = LastSelected = {};
        // Frame reads the follow mode and distance from the view, so each test starts with a
        // camera at 3e6 that follows the simulation.
        MainView.Follow = FollowSimul;
        MainView.Distance = 3e6;
        ResizeView(MainView);
    }
    void TearDown() override {
        GlobeDrawerTable = saved;
        SunShadow = savedShadow;
        RenderTools = DefaultRenderTools;
        RenderToolsExt = DefaultRenderToolsExt;
        Selected = LastSelected = {};
        MainView.Follow = FollowSimul;
    }
    // One frame of the main view, recording the drawers called.
    GlobeContinuation Frame() {
        calls.clear();
        rings.clear();
        circles.clear();
        ResizeView(MainView);
        // The body follows from the view's follow mode and so on, which means a test that follows
        // Mars also passes Mars to the pass below.
        FrameBody = FrameBodyCode(MainView);
        // The matrix calls act on the current GL context, so the view must be made current before
        // them.
        MakeViewCurrent(MainView);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // Moves the scene away from the eye along the viewing axis by the camera distance.
        glTranslated(0, 0, -MainView.Distance);
        FrameFollow = MainView.Follow;
        // On board the distance is a fixed 1000, whatever the view's own distance says.
        FrameDistance = MainView.Follow == FollowOnboard ? 1000 : MainView.Distance;
        FrameScale = 1;
        FrameFree = 0;
        return DrawGlobePass(MainView, BodyByCode(FrameBody));
    }
    // Matches the whole text, including suffixes such as " selected".
    bool Called(const std::string &s) const {
        return std::find(calls.begin(), calls.end(), s) != calls.end();
    }

    test::MainViewGL gl{160, 120};
    test::SceneFixture scene;
    GlobeDrawers saved;
    double savedShadow = 0;
    std::vector<std::string> calls;
    // The glow rings and plane circles drawn: centre, radii (a circle's in inner) and colour.
    struct Round {
        double x, y, z, inner, outer;
        int32_t colour;
    };
    std::vector<Round> rings, circles;
    // Returns pointers into the given vector instead of copies. They stay valid only while that
    // vector is unchanged.
    std::vector<const Round *> In(const std::vector<Round> &all, int32_t colour) const {
        std::vector<const Round *> out;
        for (const Round &r : all)
            if (r.colour == colour)
                out.push_back(&r);
        return out;
    }
};

// A selected planet is drawn even when the planets option is off, but only its body. The grid and
// glow options are both on, so their absence in the first frame comes from the missing planets
// option.
TEST_F(GlobePassTest, SelectedPlanetIsDrawnWithoutItsGridOrGlow) {
    RenderTools = (DefaultRenderTools | ToolFlags::Grid) & ~ToolFlags::Planets;
    RenderToolsExt = DefaultRenderToolsExt | ToolFlagsExt::AtmosphereGlow;
    Selected = {ObjectPlanet, CodeMars};
    MainView.Follow = CodeMars; // its grid would be wanted
    Frame();
    EXPECT_TRUE(Called("body Mars"));
    EXPECT_FALSE(Called("grid Mars"));
    EXPECT_FALSE(Called("glow Mars"));
    // Venus shows that the selection brings back one planet and not the whole group, while the
    // Earth needs neither the option nor the selection.
    EXPECT_FALSE(Called("body Venus"));
    EXPECT_TRUE(Called("body Earth"));
    // With the planets on, the grid and glow come too.
    RenderTools |= ToolFlags::Planets;
    MainView.Distance = 1e7;
    Frame();
    EXPECT_TRUE(Called("grid Mars"));
    EXPECT_TRUE(Called("glow Mars"));
    EXPECT_TRUE(Called("body Venus"));
}

TEST_F(GlobePassTest, AsteroidsHidePlutoAndItsOrbit) {
    RenderTools = DefaultRenderTools | ToolFlags::Planets | ToolFlags::Ranges;
    // The camera is far enough out for the planets' orbits to be drawn, which the orbit checks
    // below need.
    MainView.Distance = 5e12;
    for (bool asteroids : {false, true}) {
        SCOPED_TRACE(asteroids);
        // The flag is added and not removed again, so the run without asteroids has to come first.
        if (asteroids)
            RenderTools |= ToolFlags::Asteroids;
        Frame();
        EXPECT_EQ(Called("body Pluto"), !asteroids);
        EXPECT_EQ(Called("orbit Pluto around Sun"), !asteroids);
        // Neptune is the control: its body and orbit must stay in both runs, so that only Pluto
        // reacts to the option.
        EXPECT_TRUE(Called("orbit Neptune around Sun"));
        EXPECT_TRUE(Called("body Neptune"));
    }
}

// The distances sit on both sides of two limits. The planets' orbits are still missing at exactly
// 3e9 and present at 3.1e9. The Moon's orbit is present at 1.49e11 and gone at 1.5e11. Between the
// limits both kinds are drawn.
TEST_F(GlobePassTest, OrbitsByCameraDistance) {
    RenderTools = DefaultRenderTools | ToolFlags::Planets;
    struct Case {
        double distance;
        bool planets, moon;
    };
    for (const Case c : {Case{1e9, false, true}, Case{3e9, false, true}, Case{3.1e9, true, true},
                         Case{1.49e11, true, true}, Case{1.5e11, true, false}}) {
        SCOPED_TRACE(c.distance);
        MainView.Distance = c.distance;
        Frame();
        EXPECT_EQ(Called("orbit Mars around Sun"), c.planets);
        // The Earth's own orbit around the Sun obeys the same limit as that of Mars.
        EXPECT_EQ(Called("orbit Earth around Sun"), c.planets);
        EXPECT_EQ(Called("orbit Moon around Earth"), c.moon);
    }
}

// The night side level is passed on as the ambient light, and the diffuse light falls as it rises:
// 3.0 at -0.1, 2.5 at 0 and 2.0 at 0.3. At 0.9 it is still 2.0, so it does not sink further
// between these two.
TEST_F(GlobePassTest, LightDiffuseFromTheNightSideLevel) {
    for (auto [shadow, text] :
         {std::pair{-0.1, "light -0.1 3.0"}, std::pair{0.0, "light 0.00 2.5"},
          std::pair{0.3, "light 0.30 2.0"}, std::pair{0.9, "light 0.90 2.0"}}) {
        SunShadow = shadow;
        Frame();
        EXPECT_TRUE(Called(text)) << text;
    }
}

TEST_F(GlobePassTest, OnboardWithoutSensorsEndsAfterTheGlows) {
    RenderTools = DefaultRenderTools & ~ToolFlags::Sensors;
    // The path and both fields are switched on so that their absence is due to the onboard view
    // and not to the options.
    RenderTools |= ToolFlags::Path | ToolFlags::MagneticField | ToolFlags::GravityField;
    MainView.Follow = FollowOnboard;
    EXPECT_EQ(Frame(), GlobeContinuation::Overlay);
    EXPECT_TRUE(Called("glow Earth"));
    EXPECT_FALSE(Called("paths 5"));
    EXPECT_FALSE(Called("magnetic field"));
    EXPECT_FALSE(Called("gravity field"));
    EXPECT_FALSE(Called("grid Earth"));
    // The last record being the glow proves that no recorded drawer ran after it, including those
    // not named above.
    EXPECT_EQ(calls.back(), "glow Earth");

    // From here each step changes one flag and keeps the earlier changes, so the order matters.
    // Sensors lead to the labels, without labels the pass goes straight to the sensor overlays,
    // and without the crosshair too, under the default options, it goes directly to the final
    // overlay.
    RenderTools |= ToolFlags::Sensors;
    EXPECT_EQ(Frame(), GlobeContinuation::OnboardLabels);
    RenderToolsExt &= ~ToolFlagsExt::Labels;
    EXPECT_EQ(Frame(), GlobeContinuation::OnboardSensorOverlays);
    RenderToolsExt &= ~ToolFlagsExt::Crosshair;
    EXPECT_EQ(Frame(), GlobeContinuation::Overlay);
    EXPECT_FALSE(Called("paths 5"));

    // Every other follow mode draws the environment and goes on to the second half.
    MainView.Follow = FollowSimul;
    // The labels and crosshair flags are still off here, and the answer is the second half all the
    // same.
    EXPECT_EQ(Frame(), GlobeContinuation::SecondHalf);
    EXPECT_TRUE(Called("paths 5"));
    EXPECT_TRUE(Called("magnetic field"));
    EXPECT_TRUE(Called("gravity field"));
}

// During a hover descent (phase 5) a ring around the body landed on marks the braking height:
// the setup's, or the engine's own distance that the descent keeps negative.
TEST_F(GlobePassTest, BrakingRingAroundTheBodyOfTheDescent) {
    // TearDown restores none of these globals, so they are saved here and put back at the end.
    const int32_t savedPhase = FlightPhase;
    const double savedBrake = BrakeValue, savedMoon = Moon.SurfSpeed, savedMars = Mars.SurfSpeed;
    RenderTools = DefaultRenderTools | ToolFlags::Ranges;
    struct Case {
        const char *what;
        int32_t phase;
        double moonSpeed, marsSpeed;
        bool planets, brakingBit;
        double brake;
        const BodyRecord *around; // null: no ring
    };
    const Case cases[] = {
        {"Moon, set height", 5, 3, 0, false, true, 125000, &Moon},
        {"Moon, the engine's distance", 5, 3, 0, false, true, -40000, &Moon},
        {"Moon before Mars", 5, 3, 4, true, true, 125000, &Moon},
        {"Mars with the planets", 5, 0, 4, true, true, 125000, &Mars},
        {"Mars without the planets", 5, 0, 4, false, true, 125000, nullptr},
        {"braking started", 6, 3, 0, false, true, 125000, nullptr},
        {"box off", 5, 3, 0, false, false, 125000, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        FlightPhase = c.phase;
        // A speed of 0 means that the descent is not at this body. Giving both bodies a speed, as
        // in "Moon before Mars", tests which one wins.
        Moon.SurfSpeed = c.moonSpeed;
        Mars.SurfSpeed = c.marsSpeed;
        // RenderTools carries over from one case to the next, so the flag has to be cleared as
        // well as set.
        RenderTools =
            c.planets ? (RenderTools | ToolFlags::Planets) : (RenderTools & ~ToolFlags::Planets);
        RenderToolsExt = c.brakingBit ? (DefaultRenderToolsExt | ToolFlagsExt::BrakingDistance)
                                      : (DefaultRenderToolsExt & ~ToolFlagsExt::BrakingDistance);
        BrakeValue = c.brake;
        Frame();
        // Other glow rings may be drawn in the same frame, so only those with the braking colour
        // are counted.
        const auto braking = In(rings, ColorBrakingInner);
        if (!c.around) {
            EXPECT_TRUE(braking.empty());
            continue;
        }
        // Exactly one ring is required, and checking this first keeps the index 0 below valid.
        ASSERT_EQ(braking.size(), 1u);
        const double r = c.around->EquatorialRadius;
        EXPECT_EQ(braking[0]->x, c.around->X);
        EXPECT_EQ(braking[0]->y, c.around->Y);
        EXPECT_EQ(braking[0]->inner, r);
        // The ring reaches from the body's surface to the braking height. The sign is dropped: a
        // value of -40000 puts the outer edge 40,000 m above the equatorial radius, just as +40000
        // would.
        EXPECT_DOUBLE_EQ(braking[0]->outer, r + std::fabs(c.brake));
    }
    FlightPhase = savedPhase;
    BrakeValue = savedBrake;
    Moon.SurfSpeed = savedMoon, Mars.SurfSpeed = savedMars;
}

// The Earth's periapsis circle waits for the first apogee of the run, the Moon's apoapsis circle
// for the first periselene; the other circle of each is drawn from the start.
TEST_F(GlobePassTest, ApsisCirclesWaitForTheirFirstRecordedValue) {
    const double saved[4] = {MinAltitudeEarth, MaxAltitudeEarth, MinAltitudeMoon, MaxAltitudeMoon};
    const uint8_t savedApogee = FirstApogee, savedPeriselene = FirstPeriselene;
    const int32_t savedRelative = MainView.RelativeTo;
    RenderTools = DefaultRenderTools | ToolFlags::Ranges;
    RenderToolsExt = DefaultRenderToolsExt | ToolFlagsExt::Apsis;
    // The four heights differ from one another, so a circle built from the wrong value gives a
    // radius that matches neither expected one.
    MinAltitudeEarth = 300000, MaxAltitudeEarth = 900000;
    MinAltitudeMoon = 100000, MaxAltitudeMoon = 5e6;
    struct Case {
        const char *what;
        int32_t frame;
        // A flag of 255 means the first apogee or periselene is still to come, and 0 that it has
        // been recorded.
        uint8_t flag;
        bool periapsis, apoapsis;
    };
    const Case cases[] = {
        {"Earth, before the first apogee", CodeEarth, 255, false, true},
        {"Earth, after it", CodeEarth, 0, true, true},
        {"Moon, before the first periselene", CodeMoon, 255, true, false},
        {"Moon, after it", CodeMoon, 0, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const bool earth = c.frame == CodeEarth;
        (earth ? FirstApogee : FirstPeriselene) = c.flag;
        (earth ? FirstPeriselene : FirstApogee) = 255 - c.flag; // the other flag changes nothing
        // The frame the view is relative to selects the body whose circles are drawn.
        MainView.RelativeTo = c.frame;
        Frame();
        // The two share the default colour: told apart by their radii.
        const BodyRecord &b = earth ? Earth : Moon;
        // Altitudes count from the surface, so the equatorial radius is added. For the Earth the
        // two radii are R + 300,000 and R + 900,000.
        const double low = b.EquatorialRadius + (earth ? MinAltitudeEarth : MinAltitudeMoon);
        const double high = b.EquatorialRadius + (earth ? MaxAltitudeEarth : MaxAltitudeMoon);
        std::vector<double> want, got;
        if (c.periapsis)
            want.push_back(low);
        if (c.apoapsis)
            want.push_back(high);
        // The ranges option can draw other circles too, so colour and centre both have to match.
        // Radii are collected in drawing order.
        for (const Round &r : circles)
            if ((r.colour == ColorPeriapsis || r.colour == ColorApoapsis) && r.x == b.X &&
                r.y == b.Y && r.z == b.Z)
                got.push_back(r.inner);
        // Vectors compare element by element, so the periapsis circle must be drawn before the
        // apoapsis circle. The radii have to be exactly equal, without tolerance.
        EXPECT_EQ(got, want);
    }
    // TearDown leaves the altitudes, flags and reference frame alone, so they are put back here.
    MinAltitudeEarth = saved[0], MaxAltitudeEarth = saved[1];
    MinAltitudeMoon = saved[2], MaxAltitudeMoon = saved[3];
    FirstApogee = savedApogee, FirstPeriselene = savedPeriselene;
    MainView.RelativeTo = savedRelative;
}

} // namespace
} // namespace tarvo
