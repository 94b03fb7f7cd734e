// Places, radio stations and satellites: which objects the list drawers walk (network, group,
// mission targets, bad entries), a station that sees the vehicle or not, the target link, a
// location on Mars, the label texts, a ground track across the date line, the Earth-fixed orbit
// of a geostationary satellite and the far points.
#include "earth_scene.h"

#include "engine/catalogue_refs.h"
#include "scene/places.h"
#include "scene/satellites_draw.h"
#include "scene/stations_draw.h"
#include "startup/named_colours.h"
#include "startup/satellites.h"
#include "startup/stations.h"
#include "world/ranges.h"

namespace tarvo {
namespace {

using test::CaptureMarks;
using test::kDeg;
using test::Mark;
using test::Primitive;

PlaceRecord Place(const std::string &name, double latDeg, double lonDeg, int32_t group) {
    PlaceRecord p;
    p.Name = name;
    p.Latitude = latDeg * kDeg, p.Longitude = lonDeg * kDeg, p.Group = group;
    return p;
}

// The squeezed altitudes of the flat view fit the capture's cube.
void Squeezed(const std::function<void()> &draw) {
    glScaled(1, 1, 1e-7);
    draw();
}

// The Earth with the vehicle 400 km above 0 N 0 E; stations Near (2 degrees east, well above the
// minimum elevation) and Far (30 degrees east, below the horizon).
class PlacesDraw : public testing::Test {
protected:
    void SetUp() override {
        SCENE_GL_OR_SKIP();
        earth_ = Earth, mars_ = Mars;
        TerrainMode = 1;
        test::SetShape(Earth, 6378137, 6356752.3);
        test::PlaceVehicleAbove(Earth, 0, 0, 400000);
        Earth.RotationRate = 0;
        Stations = {Place("Near", 0, 2, 0), Place("Far", 0, 30, 0)};
        StationCount = 2;
        StationFirst = 0, StationLast = 1;
        StationAngle = 0.1;
        TargetList.assign(1, {});
        TargetCount = 0;
        Selected = {};
        RenderTools = ToolFlags::HiddenPoints;
        FrameScale = 0, DistanceKm = 0;
        SatelliteDistance = 0, ObjectVisibility = 0;
        FrameBody = CodeEarth;
    }
    void TearDown() override {
        Earth = earth_, Mars = mars_;
        Stations.clear();
        StationCount = 0;
        Locations.clear();
        LocationCount = 0;
        Satellites.clear();
        SatelliteCount = 0;
        SatelliteFirst = SatelliteLast = 0;
        TargetList.clear();
        TargetCount = 0;
    }
    // Window pixel of a station's scene position in the capture of half size `half`.
    std::array<double, 2> StationPixel(int i, double half) {
        double d = 0, e = 0, x = 0, y = 0, z = 0;
        GeodeticToBodyXYZ(Stations[size_t(i)], d, e, x, y, z, 0);
        return test::Pixel(half, x, y);
    }
    test::SavedOptions saved_;
    BodyRecord earth_, mars_;
};

TEST_F(PlacesDraw, StationSeesTheVehicleOrShowsRed) {
    test::ProbeMarkers markers;
    constexpr double half = 5e6;
    const auto lines = test::Capture(half, [] { DrawRadioStations(false); });
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(test::SameColour(lines[0].v[0].rgba, test::Rgba(ColorStationLine)));
    EXPECT_NEAR(std::hypot(lines[0].v[1].x, lines[0].v[1].y), 0, 1e3); // ends at the vehicle

    const std::vector<Mark> marks = CaptureMarks(half, [] { DrawRadioStations(false); });
    ASSERT_EQ(marks.size(), 2u);
    // Walked from the last station down: Far first.
    const std::pair<int, int> expected[] = {{test::kRed, 1}, {test::kGreen, 0}};
    for (size_t k = 0; k < 2; ++k) {
        EXPECT_EQ(marks[k].tag, expected[k].first);
        const auto at = StationPixel(expected[k].second, half);
        EXPECT_NEAR(marks[k].x, at[0], 1.5);
        EXPECT_NEAR(marks[k].y, at[1], 1.5);
    }

    // The flat view: the same markers at (longitude, latitude), Near's line to the vehicle.
    const auto flatMarks =
        CaptureMarks(1.0, [] { Squeezed([] { DrawRadioStationsFlat(false); }); });
    ASSERT_EQ(flatMarks.size(), 2u);
    EXPECT_EQ(flatMarks[1].tag, test::kGreen);
    EXPECT_NEAR(flatMarks[1].x, test::Pixel(1.0, 2 * kDeg, 0)[0], 1);
    const auto flatLines =
        test::Capture(1.0, [] { Squeezed([] { DrawRadioStationsFlat(false); }); });
    ASSERT_EQ(flatLines.size(), 1u);
    EXPECT_NEAR(flatLines[0].v[1].x, 0, 1e-3);

    // The target link only from a place that sees the vehicle.
    EXPECT_EQ(test::Capture(half, [] { DrawTargetLink(Stations[1], false); }).size(), 0u);
    const auto link = test::Capture(half, [] { DrawTargetLink(Stations[0], false); });
    ASSERT_EQ(link.size(), 1u);
    EXPECT_TRUE(test::SameColour(link[0].v[0].rgba, test::Rgba(ColorStationTarget)));
}

TEST_F(PlacesDraw, TargetsNetworkAndSelection) {
    Stations.push_back(Place("Third", 0, 3, 0));
    StationCount = 3;
    Locations = {Place("Here", 0, 1, CodeEarth), Place("There", 0, 4, CodeEarth)};
    LocationCount = 2;
    struct Case {
        const char *what;
        std::vector<TargetEntry> targets; // rows 1 ..
        int32_t first, last;
        ObjectRef selected;
        std::vector<int32_t> stations, locations;
    } cases[] = {
        {"whole network from the last down", {}, 0, 2, {}, {2, 1, 0}, {}},
        {"network 1 .. 1", {}, 1, 1, {}, {1}, {}},
        {"network past the list", {}, 1, 9, {ObjectStation, 2}, {1}, {}},
        {"targets only, bad entries skipped",
         {{1, 7}, {99, 7}, {-1, 7}, {1, 8}, {5, 8}, {0, 3}},
         0,
         2,
         {},
         {1},
         {1}},
        {"the selected target left out",
         {{1, 7}, {0, 7}, {1, 8}},
         0,
         2,
         {ObjectStation, 1},
         {0},
         {1}},
    };
    for (const Case &c : cases) {
        TargetList.assign(1, {});
        TargetList.insert(TargetList.end(), c.targets.begin(), c.targets.end());
        TargetCount = int32_t(c.targets.size());
        StationFirst = c.first, StationLast = c.last;
        Selected = c.selected;
        EXPECT_EQ(StationsToDraw(), c.stations) << c.what;
        if (TargetCount > 0) {
            EXPECT_EQ(TargetIndices(ObjectLocation, LocationCount), c.locations) << c.what;
        }
    }
    Selected = {};
    TargetList = {{}, {1, 7}};
    TargetCount = 9; // more rows than the list holds
    EXPECT_EQ(StationsToDraw(), (std::vector<int32_t>{1}));

    // The ground target: a row of the target list, or without targets a station by its row.
    TargetList = {{}, {1, 8}};
    TargetCount = 1;
    int32_t kind = 0, index = 0;
    for (auto [target, ok, k, i] :
         {std::tuple{-1, true, 8, 1}, {-2, false, 0, 0}, {3, false, 0, 0}}) {
        MissionTarget = target;
        kind = index = 0;
        EXPECT_EQ(GroundTarget(kind, index), ok) << target;
        if (ok) {
            EXPECT_EQ(std::pair(kind, index), std::pair(k, i));
        }
    }
    TargetCount = 0;
    MissionTarget = -3;
    EXPECT_TRUE(GroundTarget(kind, index));
    EXPECT_EQ(std::pair(kind, index), std::pair(int32_t(ObjectStation), 2));
    MissionTarget = -4;
    EXPECT_FALSE(GroundTarget(kind, index));
    MissionTarget = 0;
}

// A location on Mars stands on Mars on the globe and is left out of the flat view.
TEST_F(PlacesDraw, LocationOnMars) {
    test::ProbeMarkers markers;
    test::SetShape(Mars, 300000, 300000);
    Mars.TiltX = Mars.TiltY = Mars.RotationAngle = 0;
    Mars.X = 2e6, Mars.Y = 0, Mars.Z = 0;
    const PlaceRecord crater = Place("Crater", 0, 0, CodeMars);
    const auto globe = CaptureMarks(5e6, [&] { DrawLocation(crater, true); });
    ASSERT_EQ(globe.size(), 2u); // the marker and the text
    const auto at = test::Pixel(5e6, 2e6, 300000);
    EXPECT_NEAR(globe[0].x, at[0], 1.5);
    EXPECT_NEAR(globe[0].y, at[1], 1.5);
    EXPECT_TRUE(CaptureMarks(1.0, [&] { DrawLocationFlat(crater, true); }).empty());
    EXPECT_EQ(
        CaptureMarks(1.0, [] { DrawLocationFlat(Place("Here", 0, 1, CodeEarth), false); }).size(),
        1u);
}

TEST_F(PlacesDraw, LabelTexts) {
    SatelliteDistance = 50000;
    SatelliteRecord s;
    s.Name = "ISS";
    const double a = Earth.EquatorialRadius;
    struct Case {
        bool info;
        std::string station, farSatellite, nearSatellite;
    } cases[] = {
        {false, "Near", "ISS", "ISS"},
        {true, "Near\b\r\b12.35km 45.0º", "ISS\b\r\b400.00km", "ISS\b\r\b400.00km\b\r\b20.00km"},
    };
    for (const Case &c : cases) {
        RenderTools = c.info ? ToolFlags::InfoLabel : 0;
        EXPECT_EQ(StationLabelText(Stations[0], 12345.678, 45 * kDeg), c.station);
        EXPECT_EQ(SatelliteLabelText(s, a + 400000, 60000), c.farSatellite);
        EXPECT_EQ(SatelliteLabelText(s, a + 400000, 20000), c.nearSatellite);
    }
}

SatelliteRecord Circular(const std::string &name, double a, double n) {
    SatelliteRecord s;
    s.Name = name;
    s.SemiMajorAxis = a;
    s.MeanMotion = n;
    return s;
}

// A whole revolution of ground track crosses the date line once: two strips, the sample at the
// seam left out, no segment across the map.
TEST_F(PlacesDraw, GroundTrackSplitsAtTheDateLine) {
    Earth.RotationRate = 7.292115e-5;
    const SatelliteRecord s = Circular("LEO", 6778000, 0.0011313);
    std::vector<Primitive> lines;
    for (const Primitive &p :
         test::Capture(4.0, [&] { Squeezed([&] { DrawSatelliteFlat(s, false, true, false); }); }))
        if (p.kind == Primitive::Line)
            lines.push_back(p);
    const auto strips = test::Strips(lines, 1e-9);
    ASSERT_EQ(strips.size(), 2u);
    EXPECT_EQ(strips[0].size() + strips[1].size(), 360u);
    for (const Primitive &p : lines)
        EXPECT_LT(std::abs(p.v[1].x - p.v[0].x), 1.5707963);
}

// Seen from the turning Earth a geostationary satellite's orbit shrinks to a short curve; in the
// inertial frame it is a whole circle.
TEST_F(PlacesDraw, GeostationaryOrbitEarthFixed) {
    const double n = 7.292115e-5, a = 42164000;
    Earth.RotationRate = n;
    const SatelliteRecord s = Circular("GEO", a, n);
    for (auto [body, small] : {std::pair{CodeEarthAlias, true}, {CodeEarth, false}}) {
        FrameBody = body;
        double x = 0, y = 0, z = 0, r = 0;
        SatellitePosition(Earth, s, SimTime + LaunchTime, x, y, z, r);
        double spread = 0;
        for (const Primitive &p : test::Capture(5e7, [&] { DrawSatellite(s, false, true, false); }))
            if (p.kind == Primitive::Line)
                for (const auto &v : p.v)
                    spread = std::max(spread, std::hypot(v.x - x, v.y - y, v.z - z));
        if (small)
            EXPECT_LT(spread, 0.01 * a);
        else
            EXPECT_GT(spread, 1.9 * a);
    }
}

// ObjectVisibility 0 never reduces a satellite to a point; a limit below its distance does.
// Without labels and orbits the group is one batch of points.
TEST_F(PlacesDraw, FarSatellitesAndTheBatch) {
    test::ProbeMarkers markers;
    Satellites = {Circular("A", 7e6, 0.001), Circular("B", 8e6, 0.0009),
                  Circular("C", 9e6, 0.0007)};
    SatelliteCount = 3;
    SatelliteFirst = 1, SatelliteLast = 2;
    const auto points = [](const std::function<void()> &draw) {
        size_t n = 0;
        for (const Primitive &p : test::Capture(2e7, draw))
            n += p.kind == Primitive::Point;
        return n;
    };
    for (auto [visibility, reduced] : {std::pair{0.0, false}, {1.0, true}}) {
        ObjectVisibility = visibility;
        const auto draw = [] { DrawSatellite(Satellites[0], true, false, false); };
        EXPECT_EQ(points(draw), reduced ? 1u : 0u) << visibility;
        EXPECT_EQ(CaptureMarks(2e7, draw).size(), reduced ? 0u : 2u) << visibility;
    }
    ObjectVisibility = 0;
    EXPECT_EQ(points([] { DrawSatellites(false, false); }), 2u);
    SatelliteLast = 7; // past the list
    EXPECT_EQ(points([] { DrawSatellites(false, false); }), 2u);
}

} // namespace
} // namespace tarvo
