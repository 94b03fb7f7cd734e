// Map layers of the Earth: the airspace filter and the airway rule, the flat view's breaks at the
// date line (also in the picture), ground polygons and prisms, the lifts on the globe, the
// density of airports, the selected place labelled with its layer off, airway segments, the land
// colour by texture set and the kept layer lists, and bad filters and thin zones drawn safely.
#include "earth_scene.h"

#include "engine/catalogue_refs.h"
#include "render/body_textures.h"
#include "scene/map_layers.h"
#include "startup/airspaces.h"
#include "startup/airways.h"
#include "startup/named_colours.h"
#include "startup/places.h"
#include "startup/settings_pending.h"

namespace tarvo {
namespace {

using test::CaptureMarks;
using test::kDeg;
using test::Mark;
using test::Primitive;

ZoneRecord Zone(const std::string &name, std::vector<std::pair<float, float>> lonLat,
                float floor = 0, float ceiling = 0) {
    ZoneRecord z;
    z.Name = name;
    for (auto [lon, lat] : lonLat)
        z.Points.push_back({lat, lon});
    z.PointCount = int32_t(z.Points.size());
    if (!z.Points.empty()) {
        z.CentreLatitude = z.Points[0].Latitude;
        z.CentreLongitude = z.Points[0].Longitude;
        z.LabelLatitude = z.CentreLatitude;
        z.LabelLongitude = z.CentreLongitude;
    }
    z.Floor = floor, z.Ceiling = ceiling;
    z.Color = 0x0000FF;
    return z;
}

// A closed square of side 0.1 rad at (lon, lat).
ZoneRecord Square(const std::string &name, float lon, float lat, float floor = 0,
                  float ceiling = 0) {
    return Zone(
        name,
        {{lon, lat}, {lon + 0.1f, lat}, {lon + 0.1f, lat + 0.1f}, {lon, lat + 0.1f}, {lon, lat}},
        floor, ceiling);
}

PlaceRecord Place(const std::string &name, double lon, double lat, double extra, int32_t group) {
    PlaceRecord p;
    p.Name = name;
    p.Longitude = lon, p.Latitude = lat, p.Size = extra, p.Group = group;
    return p;
}

// Two zones: France with groups FR-A (airspaces 0, 1) and FR-B (2); Spain with ES-A (3, 4).
class MapLayers : public testing::Test {
protected:
    void SetUp() override {
        SCENE_GL_OR_SKIP();
        AirspaceZones = {{0, 0, "France"}, {2, 0, "Spain"}, {3, 0, "Last"}};
        AirspaceGroups = {{0, 0, "FR-A"}, {2, 0, "FR-B"}, {3, 0, "ES-A"}, {5, 0, "Last"}};
        Airspaces = {Square("A0", 0.0f, 0.0f), Square("A1", 0.2f, 0.0f), Square("A2", 0.4f, 0.0f),
                     Square("A3", 0.6f, 0.0f), Square("A4", 0.8f, 0.0f)};
        AirspaceCount = 5;
        AirspaceZone = AirspaceGroup = AirspaceItem = -1;
        RenderTools = ToolFlags::Airways | ToolFlags::HiddenPoints;
        RenderToolsLabels = LabelFlags::Airways;
        Layers = MapFlags::Airspaces;
        FrameDistance = 1e5;
        LiftUnit = 0;
        Selected = {};
        // Places other suites leave behind would be drawn with these.
        Airports.clear();
        AirportCount = 0;
        Seaports.clear();
        SeaportCount = 0;
        Cities.clear();
        CityCount = 0;
        DeleteAirspaceLayerLists();
        DeleteBoundaryLayerLists();
    }
    void TearDown() override {
        DeleteAirspaceLayerLists();
        DeleteBoundaryLayerLists();
        DeletePopulatedLayerLists();
        AirspaceZones.clear();
        AirspaceGroups.clear();
        Airspaces.clear();
        AirspaceCount = 0;
        Airways.clear();
        AirwayCount = 0;
        Airports.clear();
        AirportCount = 0;
        Cities.clear();
        CityCount = 0;
        LandLimits.clear();
        LandLimitCount = 0;
        AirspaceZone = AirspaceGroup = AirspaceItem = -1;
        EarthTexture = texture_;
    }
    void Filter(int32_t zone, int32_t group, int32_t item) {
        AirspaceZone = zone, AirspaceGroup = group, AirspaceItem = item;
        DeleteAirspaceLayerLists();
    }
    test::SavedOptions saved_;
    std::string texture_ = EarthTexture;
};

TEST_F(MapLayers, FilterSelectsZonesGroupsAndItems) {
    struct Case {
        int32_t zone, group, item;
        std::vector<int32_t> chosen;
    } cases[] = {
        {-1, -1, -1, {0, 1, 2, 3, 4}},
        {0, -1, -1, {0, 1, 2}},
        {0, 1, -1, {2}},
        {0, 0, 1, {1}},
        {1, -1, -1, {3, 4}},
        {-1, -1, 1, {1, 4}},
        {2, -1, -1, {}},
        {9, -1, -1, {}},
        {0, 2, -1, {}},
        {0, 0, 9, {}},
        {-1, -1, 7, {}},
    };
    for (const Case &c : cases) {
        Filter(c.zone, c.group, c.item);
        EXPECT_EQ(FilteredAirspaces(), c.chosen) << c.zone << " " << c.group << " " << c.item;
    }
    AirspaceCount = 2; // fewer loaded than the groups name
    Filter(-1, -1, -1);
    EXPECT_EQ(FilteredAirspaces(), (std::vector<int32_t>{0, 1}));
}

TEST_F(MapLayers, AirwaysOnlyWithoutAirspacesAllZonesOrSpain) {
    struct Case {
        int32_t zone, count;
        const char *spainName;
        bool shown;
    } cases[] = {
        {-1, 5, "Spain", true}, {0, 5, "Spain", false}, {1, 5, "Spain", true},
        {1, 5, "spain", false}, {1, 0, "spain", true},  {9, 5, "Spain", false},
    };
    for (const Case &c : cases) {
        AirspaceZones[1].Name = c.spainName;
        AirspaceZone = c.zone, AirspaceCount = c.count;
        EXPECT_EQ(AirwaysShown(), c.shown) << c.zone << " " << c.spainName;
    }
}

// An airway over four fixes with the segment values 1, 0, 2 and 5: the first and the third
// segment are drawn, the last fix's value has no segment.
TEST_F(MapLayers, AirwaySegmentsWithAPositiveValue) {
    AirwayRecord w;
    w.Name = "UN870";
    w.PointCount = 4;
    const double values[4] = {1, 0, 2, 5};
    for (int i = 0; i < 4; ++i) {
        w.Points[size_t(i)].Longitude = 10 * i;
        w.Points[size_t(i)].Latitude = 5;
        w.Points[size_t(i)].SegmentValue = values[i];
    }
    Airways = {w};
    AirwayCount = 1;
    Layers = MapFlags::LowerAirways;
    std::vector<std::pair<double, double>> segments;
    for (const Primitive &p : test::Capture(1.0, [] { DrawAirspacesFlat(); }))
        if (p.kind == Primitive::Line)
            segments.push_back({p.v[0].x / kDeg, p.v[1].x / kDeg});
    ASSERT_EQ(segments.size(), 2u);
    EXPECT_NEAR(segments[0].first, 0, 1e-3);
    EXPECT_NEAR(segments[0].second, 10, 1e-3);
    EXPECT_NEAR(segments[1].first, 20, 1e-3);
    EXPECT_NEAR(segments[1].second, 30, 1e-3);

    // With the filter on France no airway is drawn; on Spain it is.
    Filter(0, -1, -1);
    EXPECT_TRUE(test::Capture(1.0, [] { DrawAirspacesFlat(); }).empty());
    Filter(1, -1, -1);
    EXPECT_FALSE(test::Capture(1.0, [] { DrawAirspacesFlat(); }).empty());

    EXPECT_EQ(AirwaySegmentText("UN870", 2.5, false), "UN870\r 2.5");
    EXPECT_EQ(AirwaySegmentText("L5", 120, true), "L5\r\b 120");
}

// Altitudes squeezed into the capture's cube.
constexpr double kSqueeze = 1e-4;
void DrawAirspacesFlatSqueezed() {
    glScaled(1, 1, kSqueeze);
    DrawAirspacesFlat();
}

// Flat view: a zone that crosses the date line leaves no edge across the map, in its outline, its
// walls and its roof, with and without the altitude flag.
TEST_F(MapLayers, FlatZonesBreakAtTheDateLine) {
    Airspaces = {Zone("Pacific",
                      {{3.0f, 0.1f}, {-3.0f, 0.1f}, {-3.0f, 0.3f}, {3.0f, 0.3f}, {3.0f, 0.1f}},
                      1000, 5000)};
    AirspaceCount = 1;
    AirspaceGroups = {{0, 0, "G"}, {1, 0, "Last"}};
    AirspaceZones = {{0, 0, "Pacific"}, {1, 0, "Last"}};
    for (bool altitude : {false, true}) {
        Layers = MapFlags::Airspaces | (altitude ? MapFlags::AirwaysAltitude : 0);
        DeleteAirspaceLayerLists();
        size_t edges = 0;
        for (const Primitive &p : test::Capture(4.0, DrawAirspacesFlatSqueezed))
            for (size_t i = 0; i < p.v.size(); ++i) {
                const auto &a = p.v[i], &b = p.v[(i + 1) % p.v.size()];
                if (p.kind == Primitive::Line && i + 1 == p.v.size())
                    break;
                EXPECT_LT(std::abs(a.x - b.x), 3.1416) << (altitude ? "prism" : "ground");
                ++edges;
            }
        EXPECT_GT(edges, 0u);
    }
}

// The same zone in the picture: the rows through it stay dark across the middle of the map.
TEST_F(MapLayers, FlatZoneLeavesNoLineAcrossTheMap) {
    Airspaces = {
        Zone("Pacific", {{3.0f, 0.1f}, {-3.0f, 0.1f}, {-3.0f, 0.3f}, {3.0f, 0.3f}, {3.0f, 0.1f}})};
    AirspaceCount = 1;
    AirspaceGroups = {{0, 0, "G"}, {1, 0, "Last"}};
    AirspaceZones = {{0, 0, "Pacific"}, {1, 0, "Last"}};
    const int32_t ground = ColorAirspacesLineGround;
    ColorAirspacesLineGround = int32_t(0xFF000000u);
    test::SetOrthoScene(3.2);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    DrawAirspacesFlat();
    glFinish();
    int lit = 0;
    for (double lat : {0.1, 0.2, 0.3}) {
        const int row = int(test::Pixel(3.2, 0, lat)[1]);
        for (int x = 40; x < test::kWindowSize - 40; ++x)
            for (int dy = -1; dy <= 1; ++dy) {
                const auto p = test::BackPixel(x, row + dy);
                lit += p[0] + p[1] + p[2] > 30;
            }
    }
    EXPECT_EQ(lit, 0);
    // The outline near the edges of the map is there.
    const auto edge = test::Pixel(3.2, 3.0, 0.2);
    int outline = 0;
    for (int dx = -2; dx <= 2; ++dx) {
        const auto p = test::BackPixel(int(edge[0]) + dx, int(edge[1]));
        outline += p[0] > 100;
    }
    EXPECT_GT(outline, 0);
    ColorAirspacesLineGround = ground;
}

// Ground polygons with one outline, or prisms with one outlined panel per edge.
TEST_F(MapLayers, GroundPolygonsOrPrisms) {
    Airspaces = {Square("A0", 0.0f, 0.0f, 1000, 3000)};
    AirspaceCount = 1;
    AirspaceGroups = {{0, 0, "G"}, {1, 0, "Last"}};
    AirspaceZones = {{0, 0, "Z"}, {1, 0, "Last"}};
    const auto outlines = [] {
        DeleteAirspaceLayerLists();
        std::vector<Primitive> lines;
        for (const Primitive &p : test::Capture(1.0, DrawAirspacesFlatSqueezed))
            if (p.kind == Primitive::Line)
                lines.push_back(p);
        return test::Strips(lines, 1e-6);
    };
    Layers = MapFlags::Airspaces;
    auto ground = outlines();
    ASSERT_EQ(ground.size(), 1u);
    EXPECT_EQ(ground[0].size(), 5u);
    for (const auto &v : ground[0])
        EXPECT_NEAR(v.z, 0, 1);

    Layers = MapFlags::Airspaces | MapFlags::AirwaysAltitude;
    auto prism = outlines();
    ASSERT_EQ(prism.size(), 4u); // one panel per edge of the closed square
    for (const auto &panel : prism) {
        ASSERT_EQ(panel.size(), 4u);
        EXPECT_NEAR(panel[0].z / kSqueeze, 3000, 1);
        EXPECT_NEAR(panel[2].z / kSqueeze, 1000, 1);
    }
}

// On the globe the ground outline is lifted by LiftUnit / 20 and a roof by LiftUnit / 100 of
// the radius.
TEST_F(MapLayers, GlobeLifts) {
    const BodyRecord earth = Earth;
    TerrainMode = 0;
    test::SetShape(Earth, 6378137, 6378137);
    test::PlaceVehicleAbove(Earth, 0, 0, 0);
    Earth.X = Earth.Y = Earth.Z = 0;
    LiftUnit = 20000;
    Airspaces = {Square("A0", 0.0f, 0.0f, 1000, 3000)};
    AirspaceCount = 1;
    AirspaceGroups = {{0, 0, "G"}, {1, 0, "Last"}};
    AirspaceZones = {{0, 0, "Z"}, {1, 0, "Last"}};
    const double a = Earth.EquatorialRadius;
    struct Case {
        int32_t layers;
        double radius;
    } cases[] = {
        {MapFlags::Airspaces, a + 20000.0 / 20},
        {MapFlags::Airspaces | MapFlags::AirwaysAltitude, (a + 3000) * (1 + 20000.0 / 100 / a)}};
    for (const Case &c : cases) {
        Layers = c.layers;
        DeleteAirspaceLayerLists();
        double highest = 0;
        for (const Primitive &p : test::Capture(7e6, [] { DrawAirspaces(); }))
            for (const auto &v : p.v)
                highest = std::max(highest, std::hypot(v.x, v.y, v.z));
        EXPECT_NEAR(highest, c.radius, 3) << c.layers;
    }
    DeleteAirspaceLayerLists();
    Earth = earth;
}

// Airports at 2,000 km: Low labels those with an extra value of at most 5; High draws those up
// to 8, as points only. A selected airport is labelled with its layer off; so is a city.
TEST_F(MapLayers, AirportDensityAndSelectedPlaces) {
    test::ProbeMarkers markers;
    const double extras[] = {3, 5, 6, 8, 9};
    for (int i = 0; i < 5; ++i)
        Airports.push_back(Place("P" + std::to_string(i), 0.1 * i, 0.5, extras[i], 0));
    AirportCount = 5;
    FrameDistance = 2e6;
    RenderToolsLabels = LabelFlags::Airways;
    const auto drawn = [](const std::vector<Mark> &marks) {
        std::vector<int> at;
        for (const Mark &m : marks)
            if (m.tag == test::kGreen)
                at.push_back(int(std::lround((m.x / test::kWindowSize * 2 - 1) * 10)));
        return at;
    };
    const auto points = [] {
        std::vector<int> at;
        for (const Primitive &p : test::Capture(1.0, [] { DrawAirspacesFlat(); }))
            if (p.kind == Primitive::Point)
                at.push_back(int(std::lround(p.v[0].x * 10)));
        return at;
    };
    Layers = MapFlags::Airports | MapFlags::AirportsLabels;
    EXPECT_EQ(drawn(CaptureMarks(1.0, [] { DrawAirspacesFlat(); })), (std::vector<int>{0, 1}));
    EXPECT_TRUE(points().empty());
    Layers |= MapFlags::LabelsDensity;
    EXPECT_TRUE(drawn(CaptureMarks(1.0, [] { DrawAirspacesFlat(); })).empty());
    EXPECT_EQ(points(), (std::vector<int>{0, 1, 2, 3}));

    Layers = 0;
    RenderTools = ToolFlags::HiddenPoints;
    FrameDistance = 5e7;
    Selected = {ObjectAirport, 4};
    EXPECT_EQ(drawn(CaptureMarks(1.0, [] { DrawAirspacesFlat(); })), (std::vector<int>{4}));

    Cities = {Place("Small", 0.3, 0.5, 10, 0)};
    CityCount = 1;
    Selected = {ObjectCity, 0};
    EXPECT_EQ(drawn(CaptureMarks(1.0, [] { DrawCitiesFlat(); })), (std::vector<int>{3}));
    Selected = {ObjectCity, 5}; // past the list: nothing, no fault
    EXPECT_TRUE(drawn(CaptureMarks(1.0, [] { DrawCitiesFlat(); })).empty());
}

// The land boundaries' colour follows the texture set name exactly; the list keeps its geometry
// until it is deleted.
TEST_F(MapLayers, LandBoundaryColourAndKeptList) {
    RenderToolsExt = ToolFlagsExt::Boundaries;
    Layers = MapFlags::LandLimits;
    LandLimits = {Zone("L", {{0.1f, 0.1f}, {0.2f, 0.1f}})};
    LandLimitCount = 1;
    struct Case {
        const char *texture;
        int32_t colour;
    } cases[] = {{"White", ColorLandLineDark}, {"white", ColorLandLine}, {"", ColorLandLine}};
    ColorLandLineDark = int32_t(0xFF404040u);
    ColorLandLine = int32_t(0xFFFFFFFFu);
    for (const Case &c : cases) {
        EarthTexture = c.texture;
        DeleteBoundaryLayerLists();
        const auto prims = test::Capture(1.0, [] { DrawBoundariesFlat(); });
        ASSERT_EQ(prims.size(), 1u);
        EXPECT_TRUE(test::SameColour(prims[0].v[0].rgba, test::Rgba(c.colour))) << c.texture;
    }
    LandLimits[0].Points[1].Longitude = 0.5f;
    EXPECT_NEAR(test::Capture(1.0, [] { DrawBoundariesFlat(); })[0].v[1].x, 0.2, 1e-3);
    DeleteBoundaryLayerLists();
    EXPECT_NEAR(test::Capture(1.0, [] { DrawBoundariesFlat(); })[0].v[1].x, 0.5, 1e-3);
    FrameDistance = 1e8; // beyond the boundaries' limit
    EXPECT_TRUE(test::Capture(1.0, [] { DrawBoundariesFlat(); }).empty());
}

// Zones of 0, 1 and 2 points, an empty catalogue, counts larger than the lists and filters past
// their ends: every drawer runs, and the zones that can be drawn are.
TEST_F(MapLayers, ThinZonesAndBadIndicesDrawTheRest) {
    Airspaces = {Zone("none", {}), Zone("one", {{0.1f, 0.1f}}),
                 Zone("two", {{0.1f, 0.1f}, {0.2f, 0.1f}}), Square("ok", 0.5f, 0.5f)};
    AirspaceCount = 9;
    AirspaceGroups = {{0, 0, "G"}, {4, 0, "Last"}};
    AirspaceZones = {{0, 0, "Z"}, {1, 0, "Last"}};
    LandLimits = {Zone("one", {{0.1f, 0.1f}})};
    LandLimitCount = 3;
    PopulatedAreaCount = 2; // with no records
    RenderToolsExt = ToolFlagsExt::Boundaries;
    Layers = MapFlags::Airspaces | MapFlags::AirspacesLabels | MapFlags::LandLimits |
             MapFlags::PopulatedAreas | MapFlags::Airports | MapFlags::AirwaysAltitude;
    RenderToolsLabels = LabelFlags::Airways;
    Selected = {ObjectAirspace, 12};
    bool square = false;
    for (const Primitive &p : test::Capture(1.0, [] {
             DrawAirspacesFlat();
             DrawBoundariesFlat();
             DrawAirspaces();
             DrawAirports();
             DrawBoundaries();
         }))
        square |= p.kind == Primitive::Line && std::abs(p.v[0].x - 0.5) < 1e-3;
    EXPECT_TRUE(square);
    for (auto [zone, group, item] : {std::tuple{7, -1, -1}, {0, 5, -1}, {0, -1, 40}}) {
        Filter(zone, group, item);
        EXPECT_NO_THROW(test::Capture(1.0, [] {
            DrawAirspacesFlat();
            DrawAirports();
        }));
    }
    PopulatedAreaCount = 0;
}

} // namespace
} // namespace tarvo
