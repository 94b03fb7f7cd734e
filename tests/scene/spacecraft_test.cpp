// The spacecraft, released and tracked objects and tracks read back through GL feedback. The
// model lists are replaced by small test lists: a unit line along the model's +z in a colour of
// its own, so that where the line lands shows the model's place, turn and size.
#include "scene_gl.h"

#include "../render/scene_fixture.h"

#include "common/quantity_format.h"
#include "engine/stages.h"
#include "frame/redraw.h"
#include "render/fonts.h"
#include "render/models.h"
#include "render/selection.h"
#include "scene/primitives.h"
#include "scene/spacecraft.h"
#include "startup/link_settings.h"
#include "startup/named_colours.h"
#include "state/environment.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "state/tracks.h"
#include "state/views.h"
#include "world/bodies.h"
#include "world/geodesy.h"

#include <cmath>
#include <numbers>

namespace tarvo {
namespace {

constexpr double kPi = std::numbers::pi;

// A list of a line from the origin along +z (or +x) in a colour; with lit, one lit vertex pair
// whose colour is the ambient light level (material ambient 1, no diffuse, no global ambient).
int32_t LineList(float r, float g, float b, bool alongX = false, bool lit = false) {
    // One list number is reserved and returned, and the caller then owns it. For the five model
    // and marker globals TearDown does the deleting, and a test that swaps a list has to delete
    // the one it replaces.
    const auto list = static_cast<int32_t>(glGenLists(1));
    // GL_COMPILE records the calls without running them, so building a list leaves the current
    // colour, material and lighting untouched until a drawer calls it.
    glNewList(static_cast<GLuint>(list), GL_COMPILE);
    // With the global ambient, diffuse, specular and emission all black and the material's ambient
    // at 1, only the ambient terms of the lights are left, so the lit colour that feedback reports
    // is the ambient level itself. Colour material is off, or glColor would overwrite that
    // material.
    if (lit) {
        const GLfloat one[4] = {1, 1, 1, 1}, none[4] = {0, 0, 0, 1};
        glEnable(GL_LIGHTING);
        glDisable(GL_COLOR_MATERIAL);
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, none);
        glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, one);
        glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, none);
        glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, none);
        glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, none);
    }
    glColor3f(r, g, b);
    glBegin(GL_LINES);
    glNormal3f(0, 0, 1);
    glVertex3d(0, 0, 0);
    // The length of exactly 1 matters: after drawing, the distance between the two ends is the
    // scale the drawer applied.
    glVertex3d(alongX ? 1 : 0, 0, alongX ? 0 : 1);
    glEnd();
    // The list switches lighting on in the drawer's own state, so it switches it off again.
    // Primitives drawn later in the same capture would otherwise come back with lit colours and
    // miss their colour match.
    if (lit)
        glDisable(GL_LIGHTING);
    glEndList();
    return list;
}

// A lone point at the marker's origin. Its primitive kind sets it apart from the model lists,
// which hold only lines, and its colour tells one marker from the other.
int32_t PointList(float r, float g, float b) {
    const auto list = static_cast<int32_t>(glGenLists(1));
    glNewList(static_cast<GLuint>(list), GL_COMPILE);
    glColor3f(r, g, b);
    glBegin(GL_POINTS);
    glVertex3d(0, 0, 0);
    glEnd();
    glEndList();
    return list;
}

// The six colours differ pairwise by a full channel, so the 0.01 tolerance of SameColour cannot
// mix them up. kWhite and kRed name the marker globals, not the colours: the test lists draw
// yellow for WhiteDotMarker and magenta for RedDotMarker. kLine is the cyan given to
// ColorTrackLine in SetUp.
const std::array<float, 4> kVehicle{1, 0, 0, 1}, kStation{0, 1, 0, 1}, kTracking{0, 0, 1, 1},
    kWhite{1, 1, 0, 1}, kRed{1, 0, 1, 1}, kLine{0, 1, 1, 1};

// Fixture that swaps the drawer's global inputs for known values. The member initialisers at the
// bottom copy the globals when the object is constructed, which is before SetUp changes them, and
// TearDown writes the copies back. A global that a new test changes needs the same pair of
// entries, or its value leaks into later tests.
class Spacecraft : public testing::Test {
protected:
    void SetUp() override {
        SCENE_GL_OR_SKIP();
        VehicleModelList = LineList(1, 0, 0);
        StationModelList = LineList(0, 1, 0, true);
        TrackingModelList = LineList(0, 0, 1);
        WhiteDotMarker = PointList(1, 1, 0);
        RedDotMarker = PointList(1, 0, 1);
        ColorTrackLine = static_cast<int32_t>(0xFFFFFF00u); // cyan
        FrameShipScale = 1, MarkerSize = 22, FrameSide = 1500; // S = 2
        FrameScale = 1, FrameOrtho = 255, FrameDistance = 6000;
        ShowIcons = 7, SunShadow = 0.3, Airspeed = 0, HeadingMode = 0;
        TrackSync = false, RelativeAngles = false, TrackShown = 0, SimTime = 0;
        Selected = {};
        // Neither end has a fix at the start, since a station with a fix takes the vehicle's place
        // before launch. Tests that want an end switch its fix on themselves.
        for (TrackingEndState &e : TrackingEndStates)
            e.HasFix = false, e.FirstFixTime = 0, e.SourceKind = 0;
        RenderTools &= ~ToolFlags::Axes;
        RenderToolsExt &= ~ToolFlagsExt::FOV;
        // The clear reaches the depth buffer because Use(), called by the macro at the top, has
        // just turned the depth mask on again.
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    void TearDown() override {
        // This order has to match the initialiser of savedLists, as the loop pairs the two by
        // index.
        int32_t *lists[] = {&VehicleModelList, &StationModelList, &TrackingModelList,
                            &WhiteDotMarker, &RedDotMarker};
        for (size_t i = 0; i < 5; ++i) {
            glDeleteLists(static_cast<GLuint>(*lists[i]), 1);
            *lists[i] = savedLists[i];
        }
        TrackSync = savedSync, RelativeAngles = savedRelative, TrackShown = savedShown;
        SimTime = savedSimTime, HeadingMode = savedHeading, Selected = {};
        FrameShipScale = saved[0], MarkerSize = saved[1], FrameScale = saved[2];
        FrameDistance = saved[3], SunShadow = saved[4], Airspeed = saved[5];
        FrameSide = savedSide, FrameOrtho = savedOrtho, ShowIcons = savedIcons;
        ColorTrackLine = savedTrackLine;
        RenderTools = savedTools, RenderToolsExt = savedToolsExt;
        Earth = savedEarth;
        // Only ever grows the list, from empty to one entry; a longer list keeps its length and
        // contents.
        ReleasedObjects.resize(std::max<size_t>(ReleasedObjects.size(), 1));
        TrackingEndStates = savedEnds;
    }
    // Line primitives of a colour.
    static std::vector<test::Primitive> Lines(const std::vector<test::Primitive> &prims,
                                              const std::array<float, 4> &colour) {
        std::vector<test::Primitive> out;
        for (const test::Primitive &p : prims)
            if (p.kind == test::Primitive::Line && test::SameColour(p.v[0].rgba, colour))
                out.push_back(p);
        return out;
    }
    static bool HasPoint(const std::vector<test::Primitive> &prims,
                         const std::array<float, 4> &colour) {
        for (const test::Primitive &p : prims)
            if (p.kind == test::Primitive::Point && test::SameColour(p.v[0].rgba, colour))
                return true;
        return false;
    }
    // Greatest distance of a polygon vertex from the origin, where these captures have the
    // vehicle. It is 0 when no polygon was drawn, so a missing glow and an expected radius of 0
    // compare directly.
    static double Radius(const std::vector<test::Primitive> &prims) {
        double r = 0;
        for (const test::Primitive &p : prims)
            if (p.kind == test::Primitive::Polygon)
                for (const auto &v : p.v)
                    r = std::max(r, std::hypot(v.x, v.y, v.z));
        return r;
    }

    int32_t savedLists[5] = {VehicleModelList, StationModelList, TrackingModelList,
                             WhiteDotMarker, RedDotMarker};
    bool savedSync = TrackSync, savedRelative = RelativeAngles;
    int32_t savedShown = TrackShown, savedHeading = HeadingMode;
    double savedSimTime = SimTime;
    // TearDown reads these by position, saved[0] to saved[5], so a new value belongs at the end.
    double saved[6] = {FrameShipScale, MarkerSize, FrameScale, FrameDistance, SunShadow, Airspeed};
    int32_t savedSide = FrameSide, savedIcons = ShowIcons, savedTrackLine = ColorTrackLine;
    int32_t savedTools = RenderTools, savedToolsExt = RenderToolsExt;
    uint8_t savedOrtho = FrameOrtho;
    BodyRecord savedEarth = Earth;
    std::array<TrackingEndState, 2> savedEnds = TrackingEndStates;
};

TEST_F(Spacecraft, ModelAtIconSizeAlongTheHeadingWithItsGlow) {
    // The expected radius is 5 x (0.5 + throttle / 2) x S with S = 2: 10 at full throttle and 5 x
    // 0.75 x 2 = 7.5 at half. At throttle 0 the formula would still give 5, but no glow is
    // expected there, nor without thrust.
    struct Case {
        const char *what;
        int32_t icons;
        double thrust, throttle;
        double glowRadius; // 0: none
        bool model;
    } cases[] = {
        {"full throttle", 7, 1000, 1, 5 * 2, true},
        {"thrust at throttle 0", 7, 1000, 0, 0, true},
        {"half throttle", 7, 1000, 0.5, 5 * 0.75 * 2, true},
        {"no thrust", 7, 0, 1, 0, true},
        {"icons off", 0, 1000, 1, 0, false},
    };
    // A unit vector (0.36 + 0.64 = 1), so the model's far end is expected at 2 x h = (1.2, 0,
    // 1.6).
    const double h[3] = {0.6, 0, 0.8};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ShowIcons = c.icons;
        // GL clips to the view volume before feedback, so the half size of 20 has to stay above
        // the largest glow radius, 10, or Radius would measure the cut edge.
        const auto prims =
            test::Capture(20, [&] { DrawSpacecraft(h[0], h[1], h[2], c.thrust, c.throttle); });
        EXPECT_NEAR(Radius(prims), c.glowRadius, 0.05);
        const auto model = Lines(prims, kVehicle);
        ASSERT_EQ(model.size(), c.model ? 1u : 0u);
        // The white marker is expected exactly when the model is absent, never together with it.
        EXPECT_EQ(HasPoint(prims, kWhite), !c.model);
        if (c.model) { // the unit line scaled by S = 2 along the heading
            EXPECT_NEAR(model[0].v[1].x, 2 * h[0], 1e-4);
            EXPECT_NEAR(model[0].v[1].y, 2 * h[1], 1e-4);
            EXPECT_NEAR(model[0].v[1].z, 2 * h[2], 1e-4);
        }
    }
}

TEST_F(Spacecraft, AmbientLevelIsCappedAndLoweredInSpaceThenRestored) {
    // TearDown deletes only the list the global holds at that time, so the one built in SetUp has
    // to go before it is replaced.
    glDeleteLists(static_cast<GLuint>(VehicleModelList), 1);
    VehicleModelList = LineList(1, 1, 1, false, true);
    SetLight(0, 0, 1e9, 0.8, 2);
    // The expected level is min(shadow, 0.5) x (f / 2 + 0.5), where f is 0 at airspeed 0, 1 at the
    // ground and 0.5 at 200 km. Shadow 0.8 in flight at 200 km gives 0.5 x 0.75 = 0.375, and
    // shadow 0.3 at airspeed 0 gives 0.3 x 0.5 = 0.15.
    struct Case {
        double shadow, airspeed, altitude, ambient;
    } cases[] = {
        {0.8, 0, 0, 0.25},            // 0.5 in space, halved
        {0.8, 100, 200000, 0.375},    // 0.5 x (0.5 / 2 + 0.5)
        {0.3, 100, 0, 0.3},           // at the ground: the full level
        {0.3, 0, 0, 0.15},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shadow * 1000 + c.airspeed);
        SunShadow = c.shadow, Airspeed = c.airspeed;
        ReferenceBody = CodeEarth;
        Earth.Altitude = c.altitude;
        const auto prims = test::Capture(20, [] { DrawSpacecraft(0, 0, 1, 0, 0); });
        bool seen = false;
        // Lines are not picked by colour here, because the colour is the quantity being measured.
        for (const test::Primitive &p : prims)
            if (p.kind == test::Primitive::Line) {
                EXPECT_NEAR(p.v[0].rgba[0], c.ambient, 0.01);
                seen = true;
            }
        // Without this an empty capture would pass, as the loop would have nothing to compare.
        EXPECT_TRUE(seen);
        // The lowered level may apply only to the model: afterwards light 0 must hold the full
        // shadow value, 0.8 even where the cap of 0.5 was used for drawing.
        GLfloat after[4];
        glGetLightfv(GL_LIGHT0, GL_AMBIENT, after);
        EXPECT_FLOAT_EQ(after[0], static_cast<float>(c.shadow));
    }
}

TEST_F(Spacecraft, StationStandsInForTheVehicleBeforeLaunch) {
    TrackingEndState &station = TrackingEndStates[1];
    station.HasFix = true;
    station.Azimuth = kPi / 2;
    station.Heading = 0;
    // Returns the line's direction as end minus start, so the model's position drops out. The size
    // check is an EXPECT because ASSERT needs a function returning void; hence the fallback to
    // zeros, which keeps l[0] from being read when nothing was drawn.
    auto stationLine = [&] {
        const auto l = Lines(test::Capture(20, [] { DrawSpacecraft(0, 0, 1, 0, 0); }), kStation);
        EXPECT_EQ(l.size(), 1u);
        return l.empty() ? std::array<double, 3>{} : std::array<double, 3>{
            l[0].v[1].x - l[0].v[0].x, l[0].v[1].y - l[0].v[0].y, l[0].v[1].z - l[0].v[0].z};
    };
    // The station list runs along +x, across the model's axis. A line along +z would lie on that
    // axis and show no turn about it.
    const auto byAzimuth = stationLine();
    station.Azimuth = 0;
    const auto byZero = stationLine();
    // A quarter turn of the azimuth turns the model a quarter turn about its axis.
    EXPECT_NEAR(byAzimuth[0] * byZero[0] + byAzimuth[1] * byZero[1] + byAzimuth[2] * byZero[2],
                0, 1e-4);
    RelativeAngles = true; // the station's heading now
    station.Heading = kPi / 2;
    // The azimuth is still 0 here, so matching the earlier quarter turn proves that the heading
    // was used.
    const auto byHeading = stationLine();
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(byHeading[i], byAzimuth[i], 1e-4);
    // Once the flight runs the vehicle is back.
    SimTime = 1;
    // The station keeps its fix, so the clock alone brings the vehicle back.
    const auto prims = test::Capture(20, [] { DrawSpacecraft(0, 0, 1, 0, 0); });
    EXPECT_TRUE(Lines(prims, kStation).empty());
    EXPECT_EQ(Lines(prims, kVehicle).size(), 1u);
    // Without a model the station's source decides the marker.
    SimTime = 0, ShowIcons = 1;
    EXPECT_TRUE(HasPoint(test::Capture(20, [] { DrawSpacecraft(0, 0, 1, 0, 0); }), kRed));
    station.SourceKind = 2;
    EXPECT_TRUE(HasPoint(test::Capture(20, [] { DrawSpacecraft(0, 0, 1, 0, 0); }), kWhite));
}

// The Earth of the built-in planet data with its centre 7000 km below the vehicle, not turning.
void PlaceEarth() {
    // Loading comes first, so that the position and attitude set below stand over what the planet
    // data puts in Earth.
    test::SceneFixture().Load();
    Earth.X = Earth.Y = 0, Earth.Z = -7e6;
    Earth.TiltX = Earth.TiltY = Earth.RotationAngle = 0;
    // The sine and cosine are stored separately from the tilt angles and must agree with them: 0
    // and 1 for no tilt.
    Earth.TiltSin = 0, Earth.TiltCos = 1;
}

TEST_F(Spacecraft, ReleasedBalloonPointsAwayFromTheEarth) {
    PlaceEarth();
    Earth.X = -3e6; // the balloon at the vehicle, (3000, 0, 7000) km from the Earth's centre
    ReleasedObject balloon;
    balloon.X = 3e6, balloon.Z = 7e6;
    // A velocity across the vertical. A model that followed it would point along +y, with x and z
    // near 0 instead of the expected 0.394 and 0.919.
    balloon.VelocityY = 100;
    const double px = 0, pz = 0;
    // Expected length of the unit line: 6000 / 60 x 1500 / 11 / 1500 = 100 / 11, about 9.09, which
    // fits in the capture's half size of 20. Dividing by it below leaves a unit direction.
    const double s = FrameScale * FrameDistance / 60 * 1500.0 / 11 / FrameSide;
    for (int32_t index : {0, 1}) {
        SCOPED_TRACE(index);
        const auto prims = test::Capture(20, [&] { DrawReleasedObject(balloon, index); });
        const auto model = Lines(prims, index == 0 ? kTracking : kVehicle);
        if (index == 1) { // a stage takes its empty model, not the tracking one
            EXPECT_TRUE(Lines(prims, kTracking).empty());
            continue;
        }
        ASSERT_EQ(model.size(), 1u);
        const auto &a = model[0].v[0], &b = model[0].v[1];
        EXPECT_NEAR(a.x, px, 1e-3);
        EXPECT_NEAR(a.z, pz, 1e-3);
        const double up[3] = {3e6 / std::hypot(3e6, 7e6), 0, 7e6 / std::hypot(3e6, 7e6)};
        EXPECT_NEAR((b.x - a.x) / s, up[0], 1e-4);
        EXPECT_NEAR((b.z - a.z) / s, up[2], 1e-4);
    }
    EXPECT_EQ(ReleasedObjectLabel(0), "Balloon");
    EXPECT_EQ(ReleasedObjectLabel(3), "Stage 3");
}

TEST_F(Spacecraft, TrackedObjectModelStandsOnceAtTheTrackedEnd) {
    PlaceEarth();
    TrackingEndState &object = TrackingEndStates[0], &station = TrackingEndStates[1];
    object.HasFix = true, object.Latitude = 0.01, object.Longitude = 0, object.Altitude = 1000;
    station.HasFix = true, station.Latitude = 0, station.Longitude = 0.01, station.Altitude = 0;
    double ox, oy, oz, sx, sy, sz, axis;
    GeodeticToCartesian(Earth, object.Latitude, object.Longitude, object.Altitude, ox, oy, oz,
                        axis, false, true, true);
    GeodeticToCartesian(Earth, station.Latitude, station.Longitude, 0, sx, sy, sz, axis, false,
                        true, true);
    // Feedback returns Singles, whose step over this 16,000 km cube is about 1 m, so 10 m leaves
    // room for rounding. The two ends are some 90 km apart and cannot be confused.
    auto near = [](const test::FeedbackVertex &v, double x, double y, double z) {
        return std::hypot(v.x - x, v.y - y, v.z - z) < 10;
    };
    // Both ends go into one capture, so a model drawn once for each end would be counted twice.
    auto both = test::Capture(8e6, [] {
        for (const TrackingEndState &e : TrackingEndStates)
            DrawTrackedObject(e);
    });
    const auto models = Lines(both, kTracking);
    ASSERT_EQ(models.size(), 1u);
    EXPECT_TRUE(near(models[0].v[0], ox, oy, oz));
    EXPECT_TRUE(Lines(both, kStation).empty());
    // The connecting line comes in the track colour and runs from the station to the object; the
    // checks below depend on that direction.
    const auto link = Lines(both, kLine);
    ASSERT_EQ(link.size(), 1u);
    EXPECT_TRUE(near(link[0].v[0], sx, sy, sz));
    EXPECT_TRUE(near(link[0].v[1], ox, oy, oz));
    // The tracked end alone draws its own model.
    station.HasFix = false;
    const auto alone = Lines(test::Capture(8e6, [] { DrawTrackedObject(TrackingEndStates[0]); }),
                             kTracking);
    ASSERT_EQ(alone.size(), 1u);
    EXPECT_TRUE(near(alone[0].v[0], ox, oy, oz));
}

TEST(TrackedObjectReadout, StationAddsRangeAndBearingWhileTheObjectHasAFix) {
    // The readout's line separator is three characters long, which is the 3 that the splitter
    // skips. Text after the last separator always counts as a line, even when empty.
    const std::string next = "\x08\r\x08";
    auto lines = [&](const std::string &text) {
        std::vector<std::string> out;
        size_t start = 0;
        for (size_t at; (at = text.find(next, start)) != std::string::npos; start = at + 3)
            out.push_back(text.substr(start, at - start));
        out.push_back(text.substr(start));
        return out;
    };
    const auto saved = TrackingEndStates;
    TrackingEndState &object = TrackingEndStates[0], &station = TrackingEndStates[1];
    station.Range = 12345;
    object.HasFix = false;
    // Each triple holds the end to read, whether the object has a fix, and the number of lines.
    // Only the station with a fixed object gets four: the range joins the altitude line and the
    // bearing is the fourth. The object's own readout stays at three even with its fix.
    for (const auto &[end, withObject, count] :
         {std::tuple{&object, true, 3u}, {&station, false, 3u}, {&station, true, 4u}}) {
        object.HasFix = withObject;
        const auto l = lines(TrackedObjectReadout(*end));
        ASSERT_EQ(l.size(), count);
        EXPECT_EQ(l[0].rfind("Lat ", 0), 0u);
        EXPECT_EQ(l[1].rfind("Lon ", 0), 0u);
        EXPECT_EQ(l[2].rfind("Alt ", 0), 0u);
        const bool bearing = count == 4;
        EXPECT_EQ(l[2].find(FormatDistance(12345, "0.0")) != std::string::npos, bearing);
        if (bearing) {
            EXPECT_EQ(l[3].rfind("Hdg ", 0), 0u);
        }
    }
    TrackingEndStates = saved;
}

TEST(FlatCourse, LongitudeStepWrapsAcrossTheDateLine) {
    const double d = kPi / 180;
    // The course is counted from east towards north, so north is pi / 2. From 179 to -179 the raw
    // step is -358 degrees, which must wrap to +2 and give 0. The way back wraps to -2, and west
    // is expected as -pi, not +pi.
    struct Case {
        const char *what;
        double lat0, lon0, lat1, lon1, psi;
    } cases[] = {
        {"179 to -179 heads east", 0, 179 * d, 0, -179 * d, 0},
        {"-179 to 179 heads west", 0, -179 * d, 0, 179 * d, -kPi},
        {"due north", 0, 10 * d, 1 * d, 10 * d, kPi / 2},
        {"due east", 0, 10 * d, 0, 11 * d, 0},
    };
    for (const Case &c : cases) {
        EXPECT_NEAR(FlatCourse(c.lat0, c.lon0, c.lat1, c.lon1), c.psi, 1e-12) << c.what;
    }
}

TEST_F(Spacecraft, TrackBreaksAtTheDateLineOnlyInTheFlatView) {
    PlaceEarth();
    Earth.Z = 0;
    const double d = kPi / 180;
    // Two points on each side of the date line, so the only jump in longitude lies between the
    // second and the third.
    const std::vector<TrackPoint> points = {
        {0.1, 178 * d, 1, 0}, {0.1, 179.5 * d, 1, 0}, {0.1, -179.5 * d, 1, 0},
        {0.1, -178 * d, 1, 0}};
    auto strips = [](const std::vector<test::Primitive> &prims, double tolerance) {
        return test::Strips(prims, tolerance).size();
    };
    // The flat view must split there into two strips, while on the globe the same points are
    // neighbours and stay one strip.
    EXPECT_EQ(strips(test::Capture(4, [&] { DrawTrackFlat(points, 4, false); }), 1e-6), 2u);
    EXPECT_EQ(strips(test::Capture(1e7, [&] { DrawTrack(points, 4, false); }), 1), 1u);
    // A coloured point starts a line of its own on the globe too.
    auto coloured = points;
    // Strips ignores colour, so the second strip comes from a line reset or a gap in the geometry
    // and not from the colour change as such.
    coloured[2].Colour = static_cast<int32_t>(0xFF00FF00u);
    EXPECT_EQ(strips(test::Capture(1e7, [&] { DrawTrack(coloured, 4, false); }), 1), 2u);
    // The count decides what is drawn, not the size of the list: with 0 nothing may come out,
    // although four points are passed.
    EXPECT_TRUE(test::Capture(4, [&] { DrawTrackFlat(points, 0, true); }).empty());
}

TEST_F(Spacecraft, FlatSpacecraftCarriesItsStageLabelOnlyWithStageInfo) {
    PlaceEarth();
    const bool savedTextures = FontTextures;
    FontTextures = false; // text starts with a glBitmap step that feedback reports
    for (bool stageInfo : {false, true}) {
        RenderTools = stageInfo ? RenderTools | ToolFlags::StageInfo
                                : RenderTools & ~ToolFlags::StageInfo;
        // Feedback is read by hand here because Capture drops bitmap tokens, and those are the
        // sign of text this test looks for.
        test::SetOrthoScene(1e7);
        std::vector<GLfloat> buffer(1 << 16);
        // GL_3D gives three values a vertex and no colour, unlike the seven that Capture reads.
        // The buffer has to be set before feedback mode starts and must outlive it.
        glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D, buffer.data());
        glRenderMode(GL_FEEDBACK);
        DrawSpacecraftFlat(0, 0);
        const GLint n = glRenderMode(GL_RENDER);
        ASSERT_GE(n, 0);
        bool text = false;
        // After its token a line takes 6 values, a point or bitmap 3, a pass-through 1, and a
        // polygon its vertex count plus 3 for each vertex, so 10 for a triangle. One wrong step
        // would make coordinates read as tokens.
        for (GLint i = 0; i < n;) {
            const auto token = static_cast<GLint>(buffer[static_cast<size_t>(i++)]);
            if (token == GL_BITMAP_TOKEN)
                text = true;
            if (token == GL_POLYGON_TOKEN)
                i += 1 + 3 * static_cast<GLint>(buffer[static_cast<size_t>(i)]);
            else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN)
                i += 6;
            else if (token != GL_PASS_THROUGH_TOKEN)
                i += 3;
            else
                i += 1;
        }
        EXPECT_EQ(text, stageInfo) << "StageInfo " << stageInfo;
    }
    // FontTextures is not among the values the fixture keeps, so the test puts it back itself;
    // RenderTools is left to TearDown.
    FontTextures = savedTextures;
}

} // namespace
} // namespace tarvo
