// The gates of the globe pass's second half with every drawer replaced by a recorder: which
// labels, objects and vehicle parts are drawn for which options, follow modes and selection.
#include "render_gl.h"
#include "scene_fixture.h"

#include "engine/frontend.h"
#include "engine/stages.h"
#include "frame/globe_objects.h"
#include "frame/later_passes.h"
#include "frame/redraw.h"
#include "render/selection.h"
#include "startup/named_colours.h"
#include "state/environment.h"
#include "state/simulation.h"
#include "state/tracks.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace tarvo {
namespace {

using test::NameOf;

// The fixture swaps the entries of the global drawer table for recorders that push a short text
// into calls, so a test sets option flags, runs one pass with Draw and asks Called which texts
// came up. Where the text is not enough, a recorder also keeps numbers: ghostCentres, vectors and
// axes hold the positions in the order they were drawn. The options, hooks and counts are globals,
// so a test that changes one not put back by TearDown has to restore it itself.
class GlobeObjectsTest : public testing::Test {
protected:
    void SetUp() override {
        if (!gl.ok())
            FAIL() << "needs an X display with GL (xcb platform)";
        scene.Load();
        // The copy must be taken before the first recorder is assigned, or TearDown would put
        // recorders back.
        saved = ObjectDrawerTable;
        // This is a reference on purpose: the assignments below have to land in the global table
        // that the pass reads, not in a copy.
        ObjectDrawers &d = ObjectDrawerTable;
        // The recorders below copy this lambda, so it may go out of scope with SetUp. It still
        // points at the fixture through this, which is why the table has to be restored before the
        // fixture is destroyed.
        auto note = [this](std::string s) { calls.push_back(std::move(s)); };
        d.DrawSmallBodies = [=, this](int32_t kind, bool, bool) {
            note("small bodies " + std::to_string(kind));
        };
        d.DrawSmallBody = [=, this](int32_t kind, int32_t index, double, bool, bool) {
            note("small body " + std::to_string(kind) + " " + std::to_string(index));
        };
        // The body and the text both go into the record, so a test can tell "surface Earth Launch"
        // from "surface Earth Balloon".
        d.DrawSurfaceLabel = [=, this](const BodyRecord &b, const std::string &text, double, double,
                                 double) { note("surface " + NameOf(b) + " " + text); };
        d.DrawPoleLabels = [=, this](const BodyRecord &b) { note("poles " + NameOf(b)); };
        // The suffix depends on the point flag. Because Called compares whole texts, asking for
        // "ghost Mars point" fails if the ghost was drawn without its point.
        d.DrawGhostLabel = [=, this](const BodyRecord &b, const std::array<double, 3> &centre,
                               bool point) {
            note("ghost " + NameOf(b) + (point ? " point" : ""));
            ghostCentres.push_back(centre);
        };
        d.DrawBodyLabel = [=, this](const BodyRecord &b, const BodyRecord &, bool) {
            note("label " + NameOf(b));
        };
        d.DrawStarLabels = [=, this] { note("star labels"); };
        d.DrawStarLabel = [=, this](int32_t) { note("star label"); };
        d.DrawAirports = [=, this] { note("airports"); };
        d.DrawCities = [=, this] { note("cities"); };
        d.DrawLocations = [=, this](bool) { note("locations"); };
        d.DrawRadioStations = [=, this](bool) { note("stations"); };
        d.DrawLocation = [=, this](int32_t, bool) { note("location"); };
        d.DrawRadioStation = [=, this](int32_t, bool) { note("station"); };
        d.DrawTargetLink = [=, this](int32_t, int32_t, bool) { note("target link"); };
        d.DrawSatellites = [=, this](bool, bool) { note("satellites"); };
        d.DrawSatellite = [=, this](int32_t, bool, bool) { note("satellite"); };
        d.DrawCrosshair = [=, this] { note("crosshair"); };
        d.DrawDeviation = [=, this](ViewData &) { note("deviation"); };
        d.DrawFOVArea = [=, this](ViewData &) { note("fov area"); };
        d.DrawTimeStamp = [=, this](ViewData &) { note("time stamp"); };
        d.DrawSnapshotLabels = [=, this](int32_t) { note("snapshots"); };
        d.DrawSavedPathLabels = [=, this](int32_t) { note("saved paths"); };
        d.DrawReleasedObject = [=, this](int32_t n) { note("released " + std::to_string(n)); };
        d.DrawTrackedObject = [=, this](int32_t role) { note("tracked " + std::to_string(role)); };
        d.DrawAltimeter = [=, this](BodyRecord &) { note("altimeter"); };
        d.DrawAltimeterCircles = [=, this](BodyRecord &) { note("altimeter circles"); };
        d.DrawCompass = [=, this](BodyRecord &) { note("compass"); };
        // The colour is stored as the fourth number so that a test can pick one vector out of
        // several. A double holds each int32_t exactly, so comparing it with == is sound.
        d.DrawVector = [=, this](double x, double y, double z, int32_t colour) {
            note("vector");
            vectors.push_back({x, y, z, static_cast<double>(colour)});
        };
        d.DrawMagneticVector = [=, this] { note("magnetic vector"); };
        // The order of entries matters here: the barycentre test reads the first and the last of
        // them.
        d.DrawAxes = [=, this](double x, double y, double z, double, int32_t) {
            note("axes");
            axes.push_back({x, y, z});
        };
        d.DrawBodyAxes = [=, this](const BodyRecord &b, bool) { note("body axes " + NameOf(b)); };
        d.DrawPointLabel = [=, this](const std::string &t, double, double, double, int32_t, bool) {
            note("point label " + t);
        };
        d.DrawText3D = [=, this](const std::string &t, double, double, double, int32_t, int32_t,
                           int32_t, int32_t) { note("text " + t); };
        d.DrawPlaneProjection = [=, this](double, double, double, double, double, double, int32_t) {
            note("plane projection");
        };
        d.DrawSpacecraftLabel = [=, this](BodyRecord &, bool, const std::string &) {
            note("stage label");
        };
        d.DrawSpacecraft = [=, this](double, double, double, double, double) { note("spacecraft"); };
        d.DrawSelection = [=, this](BodyRecord &) { note("selection"); };

        // Starting from the defaults lets the tests use |= and &= and still know the remaining
        // flags.
        RenderTools = DefaultRenderTools;
        RenderToolsExt = DefaultRenderToolsExt;
        RenderToolsLabels = DefaultRenderToolsLabels;
        Selected = LastSelected = {};
        // These globals are read after the scene is loaded, so TearDown brings back the values
        // that held at this point and not those before Load.
        savedEmpty = EmptyStages;
        savedReleased = ReleasedObjectCount;
        savedEngine = EngineFrontend;
        savedHooks = RenderHooks;
    }
    // The table, hooks and counts go back to their saved values, while the options return to their
    // defaults and the selection to empty. FrameFollow and ReferenceBody get fixed values because
    // Draw and some tests overwrite them without saving.
    void TearDown() override {
        ObjectDrawerTable = saved;
        RenderTools = DefaultRenderTools;
        RenderToolsExt = DefaultRenderToolsExt;
        RenderToolsLabels = DefaultRenderToolsLabels;
        Selected = LastSelected = {};
        EmptyStages = savedEmpty;
        ReleasedObjectCount = savedReleased;
        EngineFrontend = savedEngine;
        RenderHooks = savedHooks;
        FrameFollow = FollowSimul;
        ReferenceBody = CodeEarth;
    }
    // Runs one pass over the main view with the Earth as frame body. The records are emptied
    // first, so each check sees the latest call only. ReferenceBody, the selection and the option
    // flags are not touched here and must be set before the call. The last argument chooses where
    // the second half is entered, as the first half would decide through its return value.
    void Draw(int32_t follow, double distance,
              GlobeContinuation from = GlobeContinuation::SecondHalf) {
        calls.clear();
        axes.clear();
        ghostCentres.clear();
        vectors.clear();
        MakeViewCurrent(MainView);
        FrameFollow = follow;
        FrameDistance = distance;
        FrameFree = 0;
        FrameBody = CodeEarth;
        DrawGlobeObjects(MainView, Earth, from);
    }
    // Compares the whole text, so "released 1" does not match "released 10" and "ghost Mars" does
    // not match "ghost Mars point".
    bool Called(const std::string &s) const {
        return std::find(calls.begin(), calls.end(), s) != calls.end();
    }
    // With a start position of 0, rfind can match only at the beginning of the text, which makes
    // this a starts-with test. It serves the checks that no drawer of a kind ran, whatever the
    // body or number.
    bool CalledPrefix(const std::string &prefix) const {
        return std::any_of(calls.begin(), calls.end(),
                           [&](const std::string &c) { return c.rfind(prefix, 0) == 0; });
    }

    // Members are built in this order and destroyed in reverse, so the GL view exists before the
    // scene and outlives it.
    test::MainViewGL gl{160, 120};
    test::SceneFixture scene;
    ObjectDrawers saved;
    EngineFrontendTable savedEngine;
    RenderHookTable savedHooks;
    uint8_t savedEmpty = 0;
    int32_t savedReleased = 0;
    std::vector<std::string> calls;
    std::vector<std::array<double, 3>> axes;
    std::vector<std::array<double, 3>> ghostCentres;
    std::vector<std::array<double, 4>> vectors; // offset and colour
};

TEST_F(GlobeObjectsTest, OnboardLabelsDrawSmallBodiesAndLabelsThenOnlyTheSensorOverlays) {
    // Vectors and axes are switched on so that their absence below comes from the onboard entry
    // point and not from an option that is off.
    RenderTools |= ToolFlags::Asteroids | ToolFlags::Vectors | ToolFlags::Axes;
    RenderToolsExt |= ToolFlagsExt::Crosshair | ToolFlagsExt::Labels | ToolFlagsExt::TimeStamp;
    RenderToolsLabels |= LabelFlags::Stars;
    Draw(FollowOnboard, 1000, GlobeContinuation::OnboardLabels);
    EXPECT_TRUE(Called("small bodies 4"));
    EXPECT_TRUE(Called("label Sun"));
    EXPECT_TRUE(Called("star labels"));
    EXPECT_TRUE(Called("crosshair"));
    EXPECT_TRUE(Called("time stamp"));
    for (const char *absent : {"spacecraft", "axes", "vector", "altimeter", "compass"})
        EXPECT_FALSE(Called(absent)) << absent;
    // Straight to the overlays: no labels either.
    Draw(FollowOnboard, 1000, GlobeContinuation::OnboardSensorOverlays);
    // The flags are the same as in the first call. Only the entry point differs, so the missing
    // labels show that it skips the label stage.
    EXPECT_FALSE(Called("small bodies 4"));
    EXPECT_FALSE(Called("label Sun"));
    EXPECT_TRUE(Called("crosshair"));
    // Any other follow mode draws the vehicle and no overlays.
    Draw(FollowSimul, 1e6);
    EXPECT_TRUE(Called("spacecraft"));
    // The crosshair flag is still set, so the follow mode alone keeps the overlay away.
    EXPECT_FALSE(Called("crosshair"));
}

// With the launch option on, a near camera swaps the planet labels and ghosts for the launch
// label. The Moon keeps its label there unless it is the reference body or the followed one. At
// 4e8 the launch label is gone and the planet labels and ghosts are back.
TEST_F(GlobeObjectsTest, LaunchLabelsNearTheEarthReplacePlanetLabelsAndGhosts) {
    RenderTools |= ToolFlags::Launch | ToolFlags::Planets;
    RenderToolsExt |= ToolFlagsExt::TrajectoryPlanets;
    struct Case {
        const char *what;
        int32_t follow, reference;
        double distance;
        bool planetLabels, moonLabel;
    } cases[] = {
        {"near, Earth", FollowSimul, CodeEarth, 1e7, false, true},
        {"near, Moon the reference", FollowSimul, CodeMoon, 1e7, false, false},
        {"near, Moon followed", CodeMoon, CodeEarth, 1e7, false, false},
        {"far", FollowSimul, CodeEarth, 4e8, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Draw leaves the reference body alone, so it is set for each case. TearDown returns it to
        // the Earth.
        ReferenceBody = c.reference;
        Draw(c.follow, c.distance);
        // The limit of 3e8 separates the two sampled distances: 1e7 must give the launch label and
        // 4e8 must not.
        EXPECT_EQ(Called("surface Earth Launch"), c.distance < 3e8);
        EXPECT_EQ(Called("label Mars"), c.planetLabels);
        // The prefix covers the ghosts of all bodies, so in the near cases not a single one may
        // appear.
        EXPECT_EQ(CalledPrefix("ghost "), c.planetLabels);
        EXPECT_EQ(Called("label Moon"), c.moonLabel);
    }
}

TEST_F(GlobeObjectsTest, LaunchLabelReadsBalloonWhileATrackIsReplayed) {
    RenderTools |= ToolFlags::Launch;
    Draw(FollowSimul, 1e6);
    EXPECT_TRUE(Called("surface Earth Launch"));
    // Replacing the hook makes the pass see a track index of 3, which is what turns the label's
    // text to Balloon. The hook stays in place until TearDown.
    EngineFrontend.TrackIndex = [] { return 3; };
    Draw(FollowSimul, 1e6);
    EXPECT_TRUE(Called("surface Earth Balloon"));
    // Checking both texts shows that one replaces the other and that they are not drawn together.
    EXPECT_FALSE(Called("surface Earth Launch"));
}

TEST_F(GlobeObjectsTest, PlanetLabelsWithoutPlanetsOnlyForTheSelectedOne) {
    // Launch is cleared as well, because near the Earth it would remove the planet labels by
    // itself and hide the rule under test.
    RenderTools &= ~(ToolFlags::Planets | ToolFlags::Launch);
    Draw(FollowSimul, 1e6);
    EXPECT_FALSE(Called("label Mars"));
    // The Earth keeps its label without the planets option, so Mars missing above does not mean
    // that labels are off altogether.
    EXPECT_TRUE(Called("label Earth"));
    Selected = {ObjectPlanet, CodeMars};
    Draw(FollowSimul, 1e6);
    EXPECT_TRUE(Called("label Mars"));
    // Venus is neither selected nor the frame body, so selecting Mars must not bring the other
    // planets back.
    EXPECT_FALSE(Called("label Venus"));
}

TEST_F(GlobeObjectsTest, EveryGhostShowsItsPointTheEarthIncluded) {
    // The launch option suppresses ghosts at this distance, so it has to be off here.
    RenderTools &= ~ToolFlags::Launch;
    RenderTools |= ToolFlags::Planets;
    RenderToolsExt |= ToolFlagsExt::TrajectoryPlanets;
    // A target of 0 restricts nothing: ghosts of several bodies are expected. With Mars as the
    // target below, the ghost of Jupiter has to disappear.
    MainView.Target = 0;
    Draw(FollowSimul, 1e6);
    for (const char *g : {"ghost Earth point", "ghost Mars point", "ghost Moon point"})
        EXPECT_TRUE(Called(g)) << g;
    // A second view follows the main view's target, not its own.
    MainView.Target = CodeMars;
    // The copy gets target 0, the opposite of the main view's. If the pass read the view's own
    // target, Jupiter's ghost would be drawn and the last check would fail.
    ViewData other = MainView;
    other.Target = 0;
    // This call bypasses Draw in order to pass another view, so the record is emptied by hand. The
    // follow mode and distance are still those of the Draw above.
    calls.clear();
    DrawGlobeObjects(other, Earth, GlobeContinuation::SecondHalf);
    EXPECT_TRUE(Called("ghost Mars point"));
    EXPECT_FALSE(Called("ghost Jupiter point"));
    // TearDown does not reset the target, so the test does it.
    MainView.Target = 0;
}

TEST_F(GlobeObjectsTest, ReleasedObjectZeroOnlyWithALoadedTrack) {
    EmptyStages = 255;
    // A count of 2 gives the numbers 1 and 2, so the count itself is included. Number 0 comes on
    // top and depends on the loaded track.
    ReleasedObjectCount = 2;
    Draw(FollowSimul, 1e6);
    EXPECT_FALSE(Called("released 0"));
    EXPECT_TRUE(Called("released 1"));
    EXPECT_TRUE(Called("released 2"));
    // Ten track points are reported as loaded. This stays in force for the replay check below, so
    // there the replay index alone removes the objects.
    RenderHooks.TrackCount = [] { return 10; };
    Draw(FollowSimul, 1e6);
    EXPECT_TRUE(Called("released 0"));
    // While the track is replayed no released object is drawn.
    EngineFrontend.TrackIndex = [] { return 1; };
    Draw(FollowSimul, 1e6);
    EXPECT_FALSE(CalledPrefix("released"));
}

TEST_F(GlobeObjectsTest, GroundProjectionRunsToTheCentreInTheNearZoneEvenBelowTheDatum) {
    RenderTools = (RenderTools | ToolFlags::Vectors) & ~ToolFlags::Altimeter;
    RenderToolsExt |= ToolFlagsExt::GroundProjection;
    // The whole record is copied because position, distance and altitude are all overwritten
    // below.
    const BodyRecord savedEarth = Earth;
    const int32_t savedProximity = Proximity;
    const double savedNearAltitude = NearAltitude;
    ReferenceBody = CodeEarth;
    // The Earth lies straight down the z axis, so the unit vector to its centre is (0, 0, -1) and
    // the projection shows in z alone. An altitude of 1000 gives z = -1000, and -400 gives z =
    // +400.
    Earth.X = 0, Earth.Y = 0, Earth.Z = -6.3e6, Earth.Distance = 6.3e6;
    struct Case {
        const char *what;
        int32_t proximity;
        double altitude;
        bool drawn;
    } cases[] = {
        {"in the air", 3, 1000, true},
        {"below the datum", 1, -400, true},
        {"outside every near zone", 0, 1000, false},
    };
    for (const Case &c : cases) {
        Proximity = c.proximity;
        Earth.Altitude = c.altitude;
        NearAltitude = c.proximity > 0 ? c.altitude : 0; // as the environment keeps it
        Draw(FollowSimul, 1e6);
        // Other vectors may be recorded in the same pass, since the vectors option is on. The
        // projection is found by its colour.
        const auto line = std::find_if(vectors.begin(), vectors.end(), [](const auto &v) {
            return v[3] == static_cast<double>(ColorAltitudeProjection);
        });
        // This has to be an ASSERT, because the iterator is dereferenced below when a line is
        // expected.
        ASSERT_EQ(line != vectors.end(), c.drawn) << c.what;
        if (c.drawn) { // toward the centre for a climb, away from it below the datum
            EXPECT_NEAR((*line)[2], -c.altitude, 1e-6) << c.what;
        }
    }
    Earth = savedEarth;
    Proximity = savedProximity;
    NearAltitude = savedNearAltitude;
}

// The first axes recorded are those at the barycentre. Their distance from the Earth, divided by
// the distance between Earth and Moon, must equal the Moon's share of the total mass, wherever the
// scene has put the Moon.
TEST_F(GlobeObjectsTest, BarycentreAxesStandAtTheCentreOfMass) {
    RenderTools |= ToolFlags::Axes;
    Draw(FollowSimul, 1e6);
    // Calling front() or back() on an empty vector is undefined, so the test stops here if no axes
    // were drawn.
    ASSERT_FALSE(axes.empty());
    const auto &b = axes.front();
    // Positions are relative to the vehicle, which sits at the origin, so the Earth's position is
    // subtracted before measuring.
    const double dx = b[0] - Earth.X, dy = b[1] - Earth.Y, dz = b[2] - Earth.Z;
    const double mx = Moon.X - Earth.X, my = Moon.Y - Earth.Y, mz = Moon.Z - Earth.Z;
    const double fromEarth = std::sqrt(dx * dx + dy * dy + dz * dz);
    const double apart = std::sqrt(mx * mx + my * my + mz * mz);
    const double k = Moon.BodyMass / (Earth.BodyMass + Moon.BodyMass);
    EXPECT_NEAR(fromEarth / apart, k, 1e-9);
    // About 4,671 km at the mean distance of 384,400 km.
    EXPECT_NEAR(k * 384400e3, 4671e3, 5e3);
    // The axes at the vehicle come last.
    EXPECT_EQ(axes.back(), (std::array<double, 3>{0, 0, 0}));
}

} // namespace
} // namespace tarvo
