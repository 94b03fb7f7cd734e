// Flight paths read back through GL feedback: which strips are drawn, through which points and
// in which colours, for the current path, the saved paths, a body-relative view, the Earth-fixed
// form and the flat view; and where the saved paths' names and the snapshots stand.
#include "scene_gl.h"

#include "../render/scene_fixture.h"

#include "scene/flight_paths.h"
#include "startup/named_colours.h"
#include "state/simulation.h"
#include "state/views.h"
#include "world/geodesy.h"

namespace tarvo {
namespace {

constexpr double kPiD = 3.14159265358979323846;
constexpr int kOrigin = -1; // in expected strips: the vehicle

class FlightPaths : public testing::Test {
protected:
    void SetUp() override {
        SCENE_GL_OR_SKIP();
        Earth = BodyRecord{};
        Earth.Code = CodeEarth;
        Earth.X = 100;
        Earth.Y = -50;
        Earth.Z = 20;
        Moon = BodyRecord{};
        Moon.Code = CodeMoon;
        Moon.X = -300;
        Moon.Y = 200;
        Sun = BodyRecord{};
        Sun.Code = CodeSun;
        Sun.X = 400;
        SavedPathPoints.clear();
        SavedPathIndex = SavedPathEnd = 0;
        SavedPaths.clear();
        SavedPathCount = 0;
        CurrentSavedPath = -1;
        SavedPathSelected = false;
        RenderTools = ToolFlags::Path;
        SimTime = 0;
    }
    void TearDown() override {
        Earth = savedEarth;
        Moon = savedMoon;
        Sun = savedSun;
        Mars = savedMars;
        SavedPathPoints = savedPoints;
        SavedPathIndex = savedIndex;
        SavedPathEnd = savedEnd;
        SavedPaths.clear();
        SavedPathCount = savedCount;
        CurrentSavedPath = savedCurrent;
        SavedPathSelected = false;
        RenderTools = savedTools;
        SimTime = savedTime;
        TerrainMode = savedTerrain;
    }

    // A point whose Earth-, Sun- and body-relative positions put it at `at` (scene) now.
    static PathPoint PointAt(double x, double y, int32_t bodyCode = CodeEarth, double time = 0,
                             int32_t stations = 0) {
        PathPoint p{};
        p.EarthX = Earth.X - x;
        p.EarthY = Earth.Y - y;
        p.SunX = Sun.X - x;
        p.SunY = Sun.Y - y;
        const BodyRecord &b = BodyByCode(bodyCode);
        p.BodyX = b.X - x;
        p.BodyY = b.Y - y;
        p.BodyCode = bodyCode;
        p.Time = time;
        p.StationCount = stations;
        return p;
    }
    // Sets the current path to the points, flown up to `index`.
    static void SetPath(std::vector<PathPoint> points, int32_t index) {
        SavedPathPoints = std::move(points);
        SavedPathEnd = static_cast<int32_t>(SavedPathPoints.size());
        SavedPathIndex = index;
    }

    BodyRecord savedEarth = Earth, savedMoon = Moon, savedSun = Sun, savedMars = Mars;
    std::vector<PathPoint> savedPoints = SavedPathPoints;
    int32_t savedIndex = SavedPathIndex, savedEnd = SavedPathEnd;
    int32_t savedCount = SavedPathCount, savedCurrent = CurrentSavedPath;
    int32_t savedTools = RenderTools;
    double savedTime = SimTime;
    uint8_t savedTerrain = TerrainMode;
};

struct XY {
    double x, y;
};

// The strips drawn in a colour, as lists of points.
std::vector<std::vector<XY>> StripsIn(const std::vector<test::Primitive> &prims, int32_t colour) {
    std::vector<test::Primitive> kept;
    for (const auto &p : prims)
        if (p.kind == test::Primitive::Line && test::SameColour(p.v[1].rgba, test::Rgba(colour)))
            kept.push_back(p);
    std::vector<std::vector<XY>> out;
    for (const auto &s : test::Strips(kept, 1e-3)) {
        out.emplace_back();
        for (const auto &v : s)
            out.back().push_back({v.x, v.y});
    }
    return out;
}

// The expected strips: indices into the points' positions, kOrigin for the vehicle.
void ExpectStrips(const std::vector<std::vector<XY>> &got, const std::vector<XY> &positions,
                  const std::vector<std::vector<int>> &want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t s = 0; s < want.size(); ++s) {
        SCOPED_TRACE(s);
        ASSERT_EQ(got[s].size(), want[s].size());
        for (size_t k = 0; k < want[s].size(); ++k) {
            const XY e = want[s][k] == kOrigin ? XY{0, 0} : positions[want[s][k]];
            EXPECT_NEAR(got[s][k].x, e.x, 0.05) << k;
            EXPECT_NEAR(got[s][k].y, e.y, 0.05) << k;
        }
    }
}

const std::vector<XY> kPositions = {{10, 10},  {20, 30},  {40, 35}, {60, 20},
                                    {70, -10}, {50, -40}, {20, -60}};

// Current path in the Earth and Sun frames: the flown part through its points to the vehicle,
// the part ahead from the vehicle on; a fresh flight has nothing ahead.
TEST_F(FlightPaths, FlownAndAheadParts) {
    struct Case {
        const char *name;
        void (*draw)();
        int32_t index;
        std::vector<std::vector<int>> behind, ahead;
    } cases[] = {
        {"fresh flight", DrawPathsEarth, 5, {{0, 1, 2, 3, 4, kOrigin}}, {}},
        {"replay", DrawPathsEarth, 2, {{0, 1, kOrigin}}, {{kOrigin, 2, 3, 4}}},
        {"replay from the start", DrawPathsSun, 0, {}, {{kOrigin, 0, 1, 2, 3, 4}}},
        {"sun frame", DrawPathsSun, 3, {{0, 1, 2, kOrigin}}, {{kOrigin, 3, 4}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<PathPoint> points;
        for (int k = 0; k < 5; ++k)
            points.push_back(PointAt(kPositions[k].x, kPositions[k].y));
        SetPath(points, c.index);
        const auto prims = test::Capture(100, c.draw);
        ExpectStrips(StripsIn(prims, ColorPathBehind), kPositions, c.behind);
        ExpectStrips(StripsIn(prims, ColorPathAhead), kPositions, c.ahead);
    }
}

// A path drawn in the Earth frame follows the Earth: moving the Earth moves every point.
TEST_F(FlightPaths, PathMovesWithItsBody) {
    SetPath({PointAt(10, 10), PointAt(30, 20)}, 2);
    Earth.X += 15;
    ExpectStrips(StripsIn(test::Capture(100, DrawPathsEarth), ColorPathBehind),
                 {{25, 10}, {45, 20}}, {{0, 1, kOrigin}});
    // The Sun frame does not see it.
    ExpectStrips(StripsIn(test::Capture(100, DrawPathsSun), ColorPathBehind), {{10, 10}, {30, 20}},
                 {{0, 1, kOrigin}});
}

// With Stations on each flown vertex takes the colour of its station flag.
TEST_F(FlightPaths, StationColours) {
    RenderTools |= ToolFlags::Stations;
    SetPath({PointAt(10, 10, CodeEarth, 0, 1), PointAt(20, 30, CodeEarth, 0, 0),
             PointAt(40, 35, CodeEarth, 0, 2)},
            3);
    const auto prims = test::Capture(100, DrawPathsEarth);
    std::vector<std::array<float, 4>> starts;
    for (const auto &p : prims)
        if (p.kind == test::Primitive::Line)
            starts.push_back(p.v[0].rgba);
    ASSERT_EQ(starts.size(), 3u); // three segments, the last one to the vehicle
    EXPECT_TRUE(test::SameColour(starts[0], test::Rgba(ColorPathStationAvailable)));
    EXPECT_TRUE(test::SameColour(starts[1], test::Rgba(ColorPathStationUnavailable)));
    EXPECT_TRUE(test::SameColour(starts[2], test::Rgba(ColorPathStationAvailable)));
}

// In a Moon-relative view only the stretches recorded relative to the Moon are drawn, each as a
// strip of its own; the flown part reaches the vehicle and the part ahead starts there only when
// the points next to it belong to the Moon.
TEST_F(FlightPaths, BodyViewDrawsOnlyItsStretches) {
    struct Case {
        const char *name;
        std::vector<int32_t> codes;
        int32_t index;
        std::vector<std::vector<int>> behind, ahead;
    } cases[] = {
        {"fresh", {6, 6, 5, 5, 6, 6, 6}, 7, {{0, 1}, {4, 5, 6, kOrigin}}, {}},
        {"ends on the Earth", {6, 6, 6, 5, 5}, 5, {{0, 1, 2}}, {}},
        {"replay", {6, 6, 5, 6, 6}, 2, {{0, 1, kOrigin}}, {{3, 4}}},
        {"ahead from the vehicle", {5, 6, 6, 5, 6}, 1, {}, {{kOrigin, 1, 2}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<PathPoint> points;
        for (size_t k = 0; k < c.codes.size(); ++k)
            points.push_back(PointAt(kPositions[k].x, kPositions[k].y, c.codes[k]));
        SetPath(points, c.index);
        const auto prims = test::Capture(100, [] { DrawPathsBody(Moon); });
        ExpectStrips(StripsIn(prims, ColorPathBehind), kPositions, c.behind);
        ExpectStrips(StripsIn(prims, ColorPathAhead), kPositions, c.ahead);
        // Every strip was closed: GL takes new primitives afterwards.
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

// Other saved paths are drawn whole in the ahead colour (not the selected one); each gets its
// point at the current time, and its name stands at its last point when it ended before now, at
// its first when it starts later, and between two points in proportion to the time.
TEST_F(FlightPaths, SavedPathsAndTheirNames) {
    SimTime = 500;
    auto path = [](std::vector<std::array<double, 3>> xyt) {
        SavedPath p;
        for (const auto &a : xyt)
            p.Points.push_back(PointAt(a[0], a[1], CodeEarth, a[2]));
        p.PointCount = static_cast<int32_t>(p.Points.size());
        return p;
    };
    SavedPaths = {path({{10, 10, 0}, {20, 10, 100}}),     // over before now
                  path({{-10, 5, 1000}, {-20, 5, 1100}}), // starts later
                  path({{0, -10, 400}, {40, -10, 600}}),  // now halfway
                  path({{5, 5, 0}, {6, 6, 900}})};        // the selected one
    SavedPathCount = 4;
    SavedPathSelected = true;
    CurrentSavedPath = 3;
    const auto prims = test::Capture(100, DrawPathsEarth);
    ExpectStrips(StripsIn(prims, ColorPathAhead),
                 {{10, 10}, {20, 10}, {-10, 5}, {-20, 5}, {0, -10}, {40, -10}},
                 {{0, 1}, {2, 3}, {4, 5}});
    struct Want {
        int32_t currentPoint;
        double x, y;
    } want[] = {{1, 20, 10}, {0, -10, 5}, {1, 20, -10}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(SavedPaths[i].CurrentPoint, want[i].currentPoint);
        for (int32_t frame : {CodeEarth, CodeSun}) {
            double x, y, z;
            ASSERT_TRUE(SavedPathLabelPosition(frame, SavedPaths[i], x, y, z));
            EXPECT_NEAR(x, want[i].x, 1e-9);
            EXPECT_NEAR(y, want[i].y, 1e-9);
        }
        double x, y, z;
        EXPECT_FALSE(SavedPathLabelPosition(CodeMoon, SavedPaths[i], x, y, z));
    }
    EXPECT_EQ(SavedPaths[3].CurrentPoint, -1);
}

// The Earth-fixed form carries a point with the Earth's rotation: it lands where the geodetic
// position it had when recorded lies now, for a tilted Earth.
TEST_F(FlightPaths, EarthFixedPointTurnsWithTheEarth) {
    TerrainMode = 1;
    Earth.EquatorialRadius = 6378137;
    Earth.E2 = 0.00669437999014;
    Earth.OneMinusE2 = 1 - Earth.E2;
    Earth.PolarRadius = Earth.EquatorialRadius * std::sqrt(Earth.OneMinusE2);
    Earth.E4 = Earth.E2 * Earth.E2;
    Earth.A2 = Earth.EquatorialRadius * Earth.EquatorialRadius;
    Earth.B2 = Earth.PolarRadius * Earth.PolarRadius;
    Earth.EP2 = Earth.E2 * Earth.A2 / Earth.B2;
    Earth.FocalTerm = (Earth.A2 - Earth.B2) * Earth.E2;
    Earth.TiltX = 0.4091;
    Earth.TiltSin = std::sin(Earth.TiltX);
    Earth.TiltCos = std::cos(Earth.TiltX);
    // Recorded with the vehicle 400 km above 30 N 60 E.
    Earth.RotationAngle = 1.2;
    double x, y, z, rho;
    GeodeticToCartesian(Earth, 0.5236, 1.0472, 400000, x, y, z, rho, false, true, false);
    PathPoint p{};
    p.EarthX = -x;
    p.EarthY = -y;
    p.EarthZ = -z;
    p.EarthRotation = Earth.RotationAngle;
    // Now: the Earth has turned and moved.
    Earth.RotationAngle = 1.2 + 2.5;
    Earth.X = 3e6;
    Earth.Y = -4e6;
    Earth.Z = 1e6;
    double ex, ey, ez;
    PathPointEarthFixed(p, x, y, z);
    GeodeticToCartesian(Earth, 0.5236, 1.0472, 400000, ex, ey, ez, rho, false, true, true);
    EXPECT_NEAR(x, ex, 1e-6);
    EXPECT_NEAR(y, ey, 1e-6);
    EXPECT_NEAR(z, ez, 1e-6);
    double lat, lon, alt;
    PathPointGeo(p, lat, lon, alt, false);
    EXPECT_NEAR(lat, 0.5236, 1e-9);
    EXPECT_NEAR(lon, 1.0472, 1e-9);
    EXPECT_NEAR(alt, 400000, 1e-3);
}

// The flat path is cut where it crosses longitude 180: no line runs across the map.
TEST_F(FlightPaths, FlatPathSplitAcrossTheDateLine) {
    TerrainMode = 0;
    Earth.EquatorialRadius = 6378137;
    auto pointAt = [](double lonDeg) {
        double x, y, z;
        GeodeticToCartesian2(Earth, 0, lonDeg * kPiD / 180, 0, x, y, z);
        PathPoint p{};
        p.EarthX = -x;
        p.EarthY = -y;
        p.EarthZ = -z;
        return p;
    };
    // The vehicle is now at 160 W.
    double vx, vy, vz;
    GeodeticToCartesian2(Earth, 0, -160 * kPiD / 180, 0, vx, vy, vz);
    Earth.X = -vx;
    Earth.Y = -vy;
    Earth.Z = -vz;
    SetPath({pointAt(170), pointAt(179), pointAt(-179), pointAt(-170)}, 4);
    const auto strips = StripsIn(test::Capture(4, DrawPathFlat), ColorPathFlatBehind);
    const double d = kPiD / 180;
    const std::vector<XY> lon = {
        {170 * d, 0}, {179 * d, 0}, {-179 * d, 0}, {-170 * d, 0}, {-160 * d, 0}};
    ASSERT_EQ(strips.size(), 2u);
    ExpectStrips(strips, lon, {{0, 1}, {2, 3, 4}});
}

// A snapshot stands where its vehicle was relative to the frame body, moved to that body's
// present position; codes without a body of their own use the Sun; the Earth-fixed frame turns
// it with the Earth.
TEST_F(FlightPaths, SnapshotPositions) {
    Snapshot s;
    s.Vehicle.X = 5;
    s.Earth.X = 50;
    s.Moon.X = -70;
    s.Sun.X = 1000;
    s.Mars.X = 7;
    Mars = BodyRecord{};
    Mars.X = 300;
    struct Case {
        int32_t frame;
        double x;
    } cases[] = {{CodeEarth, 100 + 5 - 50}, {CodeMoon, -300 + 5 + 70}, {CodeMars, 300 + 5 - 7},
                 {CodeSun, 400 + 5 - 1000}, {0, 400 + 5 - 1000},       {17, 400 + 5 - 1000}};
    for (const Case &c : cases) {
        double x, y, z;
        SnapshotPosition(c.frame, s, x, y, z);
        EXPECT_NEAR(x, c.x, 1e-9) << c.frame;
    }
    // Earth-fixed, with the Earth turned by a quarter turn about an untilted axis: the
    // Earth-relative offset (-45, 0, 0) turns to (0, -45, 0).
    s.Earth.RotationAngle = 0.3;
    Earth.RotationAngle = 0.3 + kPiD / 2;
    double x, y, z;
    SnapshotPosition(CodeEarthAlias, s, x, y, z);
    EXPECT_NEAR(x, Earth.X, 1e-9);
    EXPECT_NEAR(y, Earth.Y - 45, 1e-9);
}

// The recorded orbit of the scene fixture drawn in a window: the path shows in ColorPathBehind
// where its points project.
TEST_F(FlightPaths, PathDrawnWhereItsPointsProject) {
    const auto savedBodies = std::array<BodyRecord, 11>{
        Sun, Mercury, Venus, Earth, Mars, Jupiter, Saturn, Uranus, Neptune, Pluto, Moon};
    test::SceneFixture scene;
    scene.Load();
    RenderTools = ToolFlags::Path;
    // Above the orbit's plane, looking down on the Earth's centre.
    const double nx = scene.upY * scene.eastZ - scene.upZ * scene.eastY;
    const double ny = scene.upZ * scene.eastX - scene.upX * scene.eastZ;
    const double nz = scene.upX * scene.eastY - scene.upY * scene.eastX;
    const double d = 4 * scene.orbitRadius;
    test::LookAt(Earth.X + d * nx, Earth.Y + d * ny, Earth.Z + d * nz, Earth.X, Earth.Y, Earth.Z,
                 1e6, 1e8);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    DrawPathsEarth();
    const auto behind = test::Rgba(ColorPathBehind);
    const std::array<int, 3> want = {int(std::lround(behind[0] * 255)),
                                     int(std::lround(behind[1] * 255)),
                                     int(std::lround(behind[2] * 255))};
    int checked = 0;
    for (int k = 0; k < test::SceneFixture::kPathPoints; k += 37) {
        double x, y, z;
        PathPointEarth(SavedPathPoints[k], x, y, z);
        const auto w = test::Project(x, y, z);
        bool found = false;
        for (int dx = -1; dx <= 1 && !found; ++dx)
            for (int dy = -1; dy <= 1 && !found; ++dy)
                found = test::BackPixel(int(w[0]) + dx, int(w[1]) + dy) == want;
        EXPECT_TRUE(found) << "point " << k << " at " << w[0] << ", " << w[1];
        ++checked;
    }
    EXPECT_GT(checked, 5);
    // Off the path (the Earth's centre) the sky stays black.
    const auto c = test::Project(Earth.X, Earth.Y, Earth.Z);
    EXPECT_EQ(test::BackPixel(int(c[0]), int(c[1])), (std::array<int, 3>{0, 0, 0}));
    test::SceneWindow::Get().Swap();
    BodyRecord *bodies[] = {&Sun,    &Mercury, &Venus,   &Earth, &Mars, &Jupiter,
                            &Saturn, &Uranus,  &Neptune, &Pluto, &Moon};
    for (int i = 0; i < 11; ++i)
        *bodies[i] = savedBodies[i];
}

} // namespace
} // namespace tarvo
