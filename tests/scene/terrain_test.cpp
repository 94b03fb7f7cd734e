// Terrain relief: the patch radius, the rows round the poles, the detail by distance, the height
// samples of the Earth's tiles and geoid and of the Moon's grid at the cell edges, and the patch
// itself read back from GL (heights on the sphere, the hill at its place, the lit side).
#include "earth_scene.h"

#include "scene/terrain.h"
#include "startup/terrain_grids.h"

#include <map>

namespace tarvo {
namespace {

using test::kDeg;

TEST(TerrainPatch, RadiusGrowsWithDistanceTowardsItsLimit) {
    struct Case {
        const TerrainKind *kind;
        double dist;
        int32_t radius;
    } cases[] = {
        {&EarthTerrain, 100000, 7}, {&EarthTerrain, 1000000, 19}, {&EarthTerrain, 1e12, 23},
        {&EarthTerrain, 0, 1},      {&MoonTerrain, 1e12, 46},     {&MarsTerrain, 1e12, 33},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TerrainPatchRadius(c.dist, *c.kind), c.radius) << c.dist;
}

// The band of rows and each row's half-width, with the cap folded over a pole.
TEST(TerrainPatch, RowsFoldOverThePoles) {
    std::map<int32_t, int32_t> north;
    for (const TerrainRow &r : TerrainRows(89, 7))
        north[r.phi] = r.halfWidth;
    ASSERT_EQ(north.begin()->first, 82);
    ASSERT_EQ(north.rbegin()->first, 89);
    EXPECT_EQ(north[82], 135);
    EXPECT_EQ(north[83], 165);
    for (int32_t phi = 84; phi <= 89; ++phi)
        EXPECT_EQ(north[phi], 180) << phi;

    const std::vector<TerrainRow> south = TerrainRows(-90, 1);
    ASSERT_EQ(south.size(), 2u);
    EXPECT_EQ(south[0].phi, -90);
    EXPECT_EQ(south[1].phi, -89);
    EXPECT_EQ(south[0].halfWidth, 180);
    EXPECT_EQ(south[1].halfWidth, 180);

    const std::vector<TerrainRow> equator = TerrainRows(0, 7);
    EXPECT_EQ(equator.front().phi, -7);
    EXPECT_EQ(equator[7].halfWidth, 7);
}

TEST(TerrainPatch, StepTables) {
    struct Case {
        const TerrainKind *kind;
        int32_t quality, d;
        double dist;
        int32_t step;
    } cases[] = {
        {&EarthTerrain, 0, 0, 400000, 1}, {&EarthTerrain, 0, 0, 600000, 2},
        {&EarthTerrain, 0, 2, 1e5, 15},   {&EarthTerrain, 1, 3, 1e5, 15},
        {&EarthTerrain, 2, 1, 1e5, 1},    {&EarthTerrain, 2, 4, 1e5, 15},
        {&EarthTerrain, 2, 40, 1e5, 60},  {&EarthTerrain, 7, 2, 1e5, 2},
        {&MoonTerrain, 0, 2, 100000, 1},  {&MoonTerrain, 0, 2, 200000, 2},
        {&MoonTerrain, 0, 5, 1e5, 8},     {&MoonTerrain, 1, 5, 1e5, 2},
        {&MarsTerrain, 1, 6, 1e5, 4},     {&MarsTerrain, 2, 14, 1e5, 4},
        {&MarsTerrain, 2, 15, 1e5, 8},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TerrainStep(*c.kind, c.quality, c.d, c.dist), c.step)
            << "quality " << c.quality << " d " << c.d;
}

// Near the date line the cells on its far side get the detail of their offset before the wrap,
// the same as the mirror cells on the near side.
TEST(TerrainPatch, DetailAcrossTheDateLineMatchesItsMirror) {
    std::map<std::pair<int32_t, int32_t>, int32_t> step;
    for (const TerrainCell &c : TerrainCells(EarthTerrain, 179, 10, 100000, 2))
        step[{c.phi, c.column}] = c.step;
    for (int32_t phi = 5; phi <= 15; ++phi)
        for (int32_t k = 1; k <= 5; ++k) {
            const int32_t east = 179 + k - 360, west = 179 - k; // Lc + k wrapped, Lc - k
            const std::pair<int32_t, int32_t> far{phi, east}, near{phi, west};
            ASSERT_TRUE(step.count(far)) << phi << " " << east;
            EXPECT_EQ(step[far], step[near]) << phi << " " << k;
        }
    const std::pair<int32_t, int32_t> acrossFromCentre{10, -180};
    EXPECT_EQ(step[acrossFromCentre], 1);
}

TEST(TerrainPatch, CentreCellUnderTheVehicle) {
    test::SavedOptions saved;
    TerrainMode = 1;
    BodyRecord b;
    test::SetShape(b, 6378137, 6356752.3);
    struct Case {
        double lat, lon;
        int32_t column, row;
    } cases[] = {{10.2, -179.5, 179, 10}, {-0.5, 0.5, -1, -1}, {89.6, 30.5, -31, 89}};
    for (const Case &c : cases) {
        test::PlaceVehicleAbove(b, c.lat, c.lon, 100000);
        int32_t column = 0, row = 0;
        TerrainCentreCell(b, column, row);
        EXPECT_EQ(column, c.column) << c.lat << " " << c.lon;
        EXPECT_EQ(row, c.row) << c.lat << " " << c.lon;
    }
}

// Synthetic Earth data: tile 1 in the cell just east of -180 (column heights 1000 + row), tile 2
// in the cell just west of 180 (heights 200 + column), tile 3 north of tile 2 (first row 3000 +
// column); a geoid of 10 m and a pole row of 50 m.
class EarthHeights : public testing::Test {
protected:
    void SetUp() override {
        Earth.TileIndex.assign(360 * 180, 0);
        Earth.TileIndex[90 * 360 + 0] = 1;
        Earth.TileIndex[90 * 360 + 359] = 2;
        Earth.TileIndex[91 * 360 + 359] = 3;
        Earth.Heights.assign(4 * 120 * 120, 0);
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 120; ++x) {
                Earth.Heights[(120 + y) * 120 + x] = int16_t(1000 + y);
                Earth.Heights[(240 + y) * 120 + x] = int16_t(200 + x);
                Earth.Heights[(360 + y) * 120 + x] = int16_t(y == 0 ? 3000 + x : -1);
            }
        Earth.TileCount = 3;
        Earth.Geoid.assign(size_t(8640) * 4320, 138);
        GeoidPoleRow.assign(8640, 178);
        TerrainScale = 1;
    }
    void TearDown() override {
        Earth.TileIndex.clear();
        Earth.Heights.clear();
        Earth.Geoid.clear();
        GeoidPoleRow.clear();
    }
    test::SavedOptions saved;
};

TEST_F(EarthHeights, SamplesAtTheCellEdges) {
    struct Case {
        const char *what;
        int32_t phi, column, u, v;
        double height;
    } cases[] = {
        {"inside the tile", 0, -180, 5, 7, 200 + 115 + 10},
        {"east edge from cell 0", 0, -180, 0, 7, 1007 + 10},
        {"north edge from the row above", 0, -180, 5, 120, 3115 + 10},
        {"north-east corner without a tile", 0, -180, 0, 120, 10},
        {"east edge of cell 0 without a neighbour tile", 0, 179, 0, 7, 10},
        {"inside cell 0", 0, 179, 30, 7, 1007 + 10},
        {"no tile: the geoid", 0, 100, 30, 30, 10},
        {"the geoid's pole row", 89, 0, 60, 120, 50},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(EarthTerrainSample(c.phi, c.column, c.u, c.v), c.height) << c.what;
    TerrainScale = 3;
    EXPECT_DOUBLE_EQ(EarthTerrainSample(0, 100, 30, 30), 30);
    EXPECT_DOUBLE_EQ(EarthTerrainSample(0, -180, 5, 7), 3 * (315 + 10));
}

// The Moon's grid with a step at column 0: the column at -180 takes its east edge from column 0,
// the column at 179 its west edge; the last row stands in for the pole.
TEST(GridHeights, StepAtColumnZero) {
    test::SavedOptions saved;
    TerrainScale = 2;
    BodyRecord moon;
    moon.Heights.assign(size_t(5760) * 2880, 0);
    for (int y = 0; y < 2880; ++y)
        moon.Heights[size_t(y) * 5760] = 500;
    moon.Heights[size_t(2879) * 5760 + 112] = -70; // the east edge of column 173
    struct Case {
        int32_t phi, column, u, v;
        double height;
    } cases[] = {
        {0, -180, 0, 3, 1000}, {0, -180, 1, 3, 0},     {0, 179, 16, 3, 1000},
        {0, 179, 15, 3, 0},    {89, 173, 0, 16, -140}, {89, 173, 0, 14, 0},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(GridTerrainSample(moon, c.phi, c.column, c.u, c.v), c.height)
            << c.phi << " " << c.column << " " << c.u << " " << c.v;
    BodyRecord empty;
    EXPECT_DOUBLE_EQ(GridTerrainSample(empty, 0, 0, 0, 0), 0);
}

// The patch drawn into GL: the vehicle 100 km above 0.5 N 0.5 E, a Gaussian hill of 2000 m in
// the cell under it and the geoid at 10 m elsewhere; no texture tiles.
class TerrainGL : public EarthHeights {
protected:
    void SetUp() override {
        SCENE_GL_OR_SKIP();
        EarthHeights::SetUp();
        Earth.TileIndex.assign(360 * 180, 0);
        Earth.TileIndex[90 * 360 + 180] = 1;
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 120; ++x) {
                const double r2 = (x - 60) * (x - 60) + (y - 60) * (y - 60);
                Earth.Heights[(120 + y) * 120 + x] =
                    int16_t(std::lround(2000 * std::exp(-r2 / 200)));
            }
        saved_ = Earth;
        test::SetShape(Earth, 6378137, 6356752.3);
        Earth.TileColumns = Earth.TileRows = 0;
        Earth.Tiles.clear();
        // Far enough for the coarse centre step, so the read-back stays small.
        FrameDistance = 500000;
        TerrainQuality = 0;
    }
    void TearDown() override {
        EarthHeights::TearDown();
        const BodyRecord keep = saved_;
        Earth = keep;
    }
    void Place(uint8_t mode) {
        TerrainMode = mode;
        test::PlaceVehicleAbove(Earth, 0.5, 0.5, 100000);
    }
    BodyRecord saved_;
};

TEST_F(TerrainGL, SphereModeAddsHeightsToTheEquatorialRadius) {
    Place(0);
    TerrainScale = 3;
    const double a = Earth.EquatorialRadius;
    double highest = 0;
    test::FeedbackVertex top{};
    size_t vertices = 0;
    for (const test::Primitive &p : test::Capture(7e6, [] { DrawEarthTerrain(-1); }))
        for (const test::FeedbackVertex &v : p.v) {
            const double r = std::hypot(v.x - Earth.X, v.y - Earth.Y, v.z - Earth.Z);
            EXPECT_GE(r, a + 30 - 3);
            EXPECT_LE(r, a + 3 * 2010 + 3);
            if (r > highest)
                highest = r, top = v;
            ++vertices;
        }
    ASSERT_GT(vertices, 0u);
    EXPECT_NEAR(highest - a, 3 * (2000 + 10), 3);
    // The top of the hill is the middle of its cell, 0.5 N 0.5 E: under the vehicle.
    EXPECT_NEAR(std::hypot(top.x, top.y, top.z), 100000 - 3 * 2010, 100);
}

TEST_F(TerrainGL, LitOnTheSunsSideInTheColourWithoutTiles) {
    Place(1);
    // Camera 1,900 km above the vehicle looking down; the light low over the eastern horizon
    // (east is -x in body axes near longitude 0).
    const double len = std::hypot(Earth.X, Earth.Y, Earth.Z);
    const double up[3] = {-Earth.X / len, -Earth.Y / len, -Earth.Z / len};
    test::LookAt(up[0] * 1.9e6, up[1] * 1.9e6, up[2] * 1.9e6, 0, 0, 0, 1e5, 1e7);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    const GLfloat none[4] = {0, 0, 0, 1};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, none);
    glEnable(GL_BLEND);
    const GLfloat sun[4] = {float(Earth.X + 1e11 * (-1 + 0.2 * up[0])),
                            float(Earth.Y + 1e11 * 0.2 * up[1]),
                            float(Earth.Z + 1e11 * 0.2 * up[2]), 1};
    const GLfloat bright[4] = {3, 3, 3, 1};
    glLightfv(GL_LIGHT0, GL_POSITION, sun);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, bright);
    glLightfv(GL_LIGHT0, GL_AMBIENT, none);
    glEnable(GL_LIGHT0);
    DrawEarthTerrain(int32_t(0xFF0000E0u));
    glFinish();
    const auto centre = test::Project(0, -100000, 0);
    const int toEast = test::Project(-300000, -100000, 0)[0] > centre[0] ? 1 : -1;
    int east = 0, west = 0, greenBlue = 0;
    for (int k = 30; k <= 90; k += 20) {
        const auto e = test::BackPixel(int(centre[0]) + toEast * k, int(centre[1]));
        const auto w = test::BackPixel(int(centre[0]) - toEast * k, int(centre[1]));
        east += e[0], west += w[0];
        greenBlue = std::max({greenBlue, e[1], e[2], w[1], w[2]});
    }
    EXPECT_GT(east, west * 3 / 2 + 40) << "east " << east << " west " << west;
    EXPECT_LE(greenBlue, 8);
    glDisable(GL_LIGHT0);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
}

} // namespace
} // namespace tarvo
