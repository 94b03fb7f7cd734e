// The gates of the globe pass's first half, with every drawer replaced by a recorder: which
// drawers run for which options, selection, camera distance and follow mode.
#include "render_gl.h"
#include "scene_fixture.h"

#include "frame/globe_pass.h"
#include "frame/redraw.h"
#include "render/selection.h"
#include "state/settings.h"
#include "state/simulation.h"

#include <algorithm>
#include <string>
#include <vector>

namespace tarvo {
namespace {

using test::NameOf;

class GlobePassTest : public testing::Test {
protected:
    void SetUp() override {
        if (!gl.ok())
            FAIL() << "needs an X display with GL (xcb platform)";
        scene.Load();
        saved = GlobeDrawerTable;
        savedShadow = SunShadow;
        GlobeDrawers &d = GlobeDrawerTable;
        auto note = [this](std::string s) { calls.push_back(std::move(s)); };
        d.DrawStars = [=] { note("stars"); };
        d.DrawTrackerStars = [=] { note("tracker stars"); };
        d.SetLight = [=](double, double, double, double ambient, double diffuse) {
            note("light " + std::to_string(ambient).substr(0, 4) + " " +
                 std::to_string(diffuse).substr(0, 3));
        };
        d.DrawFlare = [=] { note("flare"); };
        d.DrawGlowRing = [=](double, double, double, double, double, int32_t, int32_t, int32_t,
                             bool) { note("glow ring"); };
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
        d.DrawOrbit = [=](BodyRecord &b, BodyRecord &c, bool selected) {
            note("orbit " + NameOf(b) + " around " + NameOf(c) + (selected ? " selected" : ""));
        };
        d.DrawOrbitalPlane = [=](double, double, double, double, double, int32_t, int32_t,
                                 int32_t) { note("orbital plane"); };
        d.DrawPlaneCircle = [=](double, double, double, double, int32_t, int32_t) {
            note("plane circle");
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
        ResizeView(MainView);
        FrameBody = FrameBodyCode(MainView);
        MakeViewCurrent(MainView);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glTranslated(0, 0, -MainView.Distance);
        FrameFollow = MainView.Follow;
        FrameDistance = MainView.Follow == FollowOnboard ? 1000 : MainView.Distance;
        FrameScale = 1;
        FrameFree = 0;
        return DrawGlobePass(MainView, BodyByCode(FrameBody));
    }
    bool Called(const std::string &s) const {
        return std::find(calls.begin(), calls.end(), s) != calls.end();
    }

    test::MainViewGL gl{160, 120};
    test::SceneFixture scene;
    GlobeDrawers saved;
    double savedShadow = 0;
    std::vector<std::string> calls;
};

TEST_F(GlobePassTest, SelectedPlanetIsDrawnWithoutItsGridOrGlow) {
    RenderTools = (DefaultRenderTools | ToolFlags::Grid) & ~ToolFlags::Planets;
    RenderToolsExt = DefaultRenderToolsExt | ToolFlagsExt::AtmosphereGlow;
    Selected = {ObjectPlanet, CodeMars};
    MainView.Follow = CodeMars; // its grid would be wanted
    Frame();
    EXPECT_TRUE(Called("body Mars"));
    EXPECT_FALSE(Called("grid Mars"));
    EXPECT_FALSE(Called("glow Mars"));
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
    MainView.Distance = 5e12;
    for (bool asteroids : {false, true}) {
        SCOPED_TRACE(asteroids);
        if (asteroids)
            RenderTools |= ToolFlags::Asteroids;
        Frame();
        EXPECT_EQ(Called("body Pluto"), !asteroids);
        EXPECT_EQ(Called("orbit Pluto around Sun"), !asteroids);
        EXPECT_TRUE(Called("orbit Neptune around Sun"));
        EXPECT_TRUE(Called("body Neptune"));
    }
}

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
        EXPECT_EQ(Called("orbit Earth around Sun"), c.planets);
        EXPECT_EQ(Called("orbit Moon around Earth"), c.moon);
    }
}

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
    RenderTools |= ToolFlags::Path | ToolFlags::MagneticField | ToolFlags::GravityField;
    MainView.Follow = FollowOnboard;
    EXPECT_EQ(Frame(), GlobeContinuation::Overlay);
    EXPECT_TRUE(Called("glow Earth"));
    EXPECT_FALSE(Called("paths 5"));
    EXPECT_FALSE(Called("magnetic field"));
    EXPECT_FALSE(Called("gravity field"));
    EXPECT_FALSE(Called("grid Earth"));
    EXPECT_EQ(calls.back(), "glow Earth");

    RenderTools |= ToolFlags::Sensors;
    EXPECT_EQ(Frame(), GlobeContinuation::OnboardLabels);
    RenderToolsExt &= ~ToolFlagsExt::Labels;
    EXPECT_EQ(Frame(), GlobeContinuation::OnboardSensorOverlays);
    RenderToolsExt &= ~ToolFlagsExt::Crosshair;
    EXPECT_EQ(Frame(), GlobeContinuation::Overlay);
    EXPECT_FALSE(Called("paths 5"));

    // Every other follow mode draws the environment and goes on to the second half.
    MainView.Follow = FollowSimul;
    EXPECT_EQ(Frame(), GlobeContinuation::SecondHalf);
    EXPECT_TRUE(Called("paths 5"));
    EXPECT_TRUE(Called("magnetic field"));
    EXPECT_TRUE(Called("gravity field"));
}

} // namespace
} // namespace tarvo
