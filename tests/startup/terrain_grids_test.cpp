#include "startup/terrain_grids.h"

#include "common/display_settings.h"
#include "startup/startup.h"
#include "state/environment.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "world/bodies.h"
#include "world/environment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace tarvo::test {
namespace {

constexpr double kDeg = 0.0174532925199433;

void PutLong(std::string &b, int32_t v) {
    for (int i = 0; i < 4; ++i)
        b += char((uint32_t(v) >> (8 * i)) & 0xFF);
}
void PutShort(std::string &b, int16_t v) {
    b += char(uint16_t(v) & 0xFF);
    b += char(uint16_t(v) >> 8);
}

// Terrain.bin with the announced count, cells set to tile numbers, and the given tiles (each
// a function of column x and row y).
std::string TerrainFile(int32_t announced, const std::vector<std::pair<int, int32_t>> &cells,
                        const std::vector<int (*)(int, int)> &tiles) {
    std::string b;
    PutLong(b, announced);
    std::vector<int32_t> index(360 * 180, 0);
    for (auto [cell, tile] : cells)
        index[size_t(cell)] = tile;
    for (int32_t t : index)
        PutLong(b, t);
    for (auto tile : tiles)
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 120; ++x)
                PutShort(b, int16_t(tile(x, y)));
    return b;
}

class TerrainTest : public ::testing::Test {
protected:
    std::filesystem::path root;
    void SetUp() override {
        char pattern[] = "/tmp/tarvo-terrain-XXXXXX";
        root = mkdtemp(pattern);
        TerrainFolder = root.string() + "/";
        TerrainMode = 2;
        TerrainScale = 1;
        TerrainHooks = {};
    }
    void TearDown() override {
        FreeTerrain();
        TerrainMode = 0;
        TerrainScale = 1;
        TerrainHooks = {};
        std::filesystem::remove_all(root);
    }
    void Write(const std::string &name, const std::string &bytes) {
        std::ofstream(root / name, std::ios::binary) << bytes;
    }
    // The first rows of the geoid (the rest of the file missing) at one undulation.
    void ShortGeoid(int rows, int undulation) {
        Write("Geoid.bin", std::string(size_t(8640) * rows, char(128 + undulation)));
    }
};

int SouthTile(int x, int y) {
    return y * 100 + x;
}
int EdgeTile(int x, int) {
    return 500 + x;
}

TEST_F(TerrainTest, NearestSamplesOfTilesAndGeoid) {
    // Tile 1 covers lon 0..1, lat -90..-89; tile 2 the cells at both ends of the first row.
    Write("Terrain.bin", TerrainFile(2, {{180, 1}, {0, 2}, {359, 2}}, {SouthTile, EdgeTile}));
    ShortGeoid(30, 10);
    ASSERT_TRUE(LoadTerrain());
    EXPECT_EQ(Earth.TileCount, 2);
    EXPECT_EQ(Moon.Heights.size(), size_t(5760) * 2880); // missing Moon.bin: heights 0
    EXPECT_EQ(Mars.Heights[0], 0);

    struct Case {
        double latDeg, lonDeg, expected;
    } cases[] = {
        {-90 + 3.2 / 120, 7.1 / 120, 10 + 307}, // tile 1, x 7, y 3
        {-90 + 3.6 / 120, 7.6 / 120, 10 + 408}, // rounds to the next sample
        {-89.5, -10, 10},                       // no tile: the geoid alone
        {-90, 180, 10 + 500},                   // x 43200 wraps to sample 0
        {-90, -180, 10 + 500},                  //
        {-90, -180 - 0.6 / 120, 10 + 619},      // sample -1 is sample 43199
        {0, 0, 0},                              // beyond the short geoid file: undulation 0
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(TerrainHeight(c.latDeg * kDeg, c.lonDeg * kDeg), c.expected)
            << c.latDeg << " " << c.lonDeg;
    EXPECT_DOUBLE_EQ(GeoidHeight(-90 * kDeg, 0), 10);

    // The environment update reads the same grids.
    double ground = 0, geoid = 0;
    EarthGroundAt(Earth, (-90 + 3.2 / 120) * kDeg, 7.1 / 120 * kDeg, 1, ground, geoid);
    EXPECT_DOUBLE_EQ(ground, 317);

    TerrainScale = 2;
    EXPECT_DOUBLE_EQ(TerrainHeight((-90 + 3.2 / 120) * kDeg, 7.1 / 120 * kDeg), 2 * 317);
    EXPECT_DOUBLE_EQ(GeoidHeight(-90 * kDeg, 0), 20);
    for (uint8_t mode : {0, 1}) {
        TerrainMode = mode;
        EXPECT_EQ(TerrainHeight((-90 + 3.2 / 120) * kDeg, 7.1 / 120 * kDeg), 0);
        EXPECT_EQ(GeoidHeight(-90 * kDeg, 0), 0);
    }
}

TEST_F(TerrainTest, PoleRowsAndMissingGeoid) {
    Write("Terrain.bin", TerrainFile(1, {{180, 1}}, {SouthTile}));
    ASSERT_TRUE(LoadTerrain()); // no Geoid.bin: tile heights alone
    EXPECT_DOUBLE_EQ(TerrainHeight((-90 + 3.2 / 120) * kDeg, 7.1 / 120 * kDeg), 307);
    EXPECT_EQ(GeoidHeight(0.3, 0.2), 0);

    std::string geoid(size_t(8640) * 4321, char(128));
    std::fill(geoid.end() - 2 * 8640, geoid.end() - 8640, char(128 + 9)); // row 4319
    std::fill(geoid.end() - 8640, geoid.end(), char(128 - 7));            // row 4320
    Write("Geoid.bin", geoid);
    ASSERT_TRUE(LoadTerrain());
    EXPECT_DOUBLE_EQ(GeoidHeight(90 * kDeg, 0.5), -7);
    EXPECT_DOUBLE_EQ(TerrainHeight(90 * kDeg, 0.5), 9);
}

TEST_F(TerrainTest, ForeignTileNumbersAndCountsReadAsNoTile) {
    // Five tiles announced, one present; cells name tiles that do not exist.
    Write("Terrain.bin",
          TerrainFile(5, {{180, 1}, {181, 3}, {182, -7}, {183, 99999}}, {SouthTile}));
    ShortGeoid(30, 10);
    ASSERT_TRUE(LoadTerrain());
    EXPECT_EQ(Earth.TileCount, 1);
    EXPECT_DOUBLE_EQ(TerrainHeight(-90 * kDeg, 0), 10);
    for (double lon : {1.5, 2.5, 3.5}) {
        EXPECT_DOUBLE_EQ(TerrainHeight(-89.5 * kDeg, lon * kDeg), 10) << lon;
        double ground = 0, geoid = 0;
        EarthGroundAt(Earth, -89.5 * kDeg, lon * kDeg, 1, ground, geoid);
        EXPECT_DOUBLE_EQ(ground, 10) << lon;
    }

    // A short Moon.bin keeps the rest of its grid at 0.
    std::string moon;
    PutShort(moon, 1234);
    Write("Moon.bin", moon + "\x01");
    ASSERT_TRUE(LoadTerrain());
    EXPECT_EQ(Moon.Heights[0], 1234);
    EXPECT_EQ(Moon.Heights[1], 0);
}

TEST_F(TerrainTest, FailuresReleaseEveryGrid) {
    const std::string good = TerrainFile(1, {{180, 1}}, {SouthTile});
    const std::string cases[] = {
        "",                                               // no Terrain.bin at all
        good.substr(0, 4 + 1000),                         // index cut short
        std::string("\xff\xff\xff\x7f") + good.substr(4), // count overflows the memory need
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        Write("Terrain.bin", good);
        ASSERT_TRUE(LoadTerrain());
        GroundHeight = 5;
        GeoidUndulation = 6;
        if (cases[i].empty())
            std::filesystem::remove(root / "Terrain.bin");
        else
            Write("Terrain.bin", cases[i]);
        EXPECT_FALSE(LoadTerrain()) << i;
        EXPECT_EQ(Earth.TileCount, 0);
        EXPECT_TRUE(Earth.Heights.empty() && Earth.TileIndex.empty() && Earth.Geoid.empty());
        EXPECT_TRUE(Moon.Heights.empty() && Mars.Heights.empty() && GeoidPoleRow.empty());
        EXPECT_EQ(GroundHeight, 0);
        EXPECT_EQ(GeoidUndulation, 0);
        EXPECT_DOUBLE_EQ(TerrainHeight(0.1, 0.1), 0);
    }
}

TEST_F(TerrainTest, NoMemoryQuestionWhenMemorySuffices) {
    Write("Terrain.bin", TerrainFile(1, {{180, 1}}, {SouthTile}));
    bool asked = false;
    TerrainHooks.AskOkCancel = [&](const std::string &) { return !(asked = true); };
    EXPECT_TRUE(LoadTerrain()); // 28,800 bytes fit in any machine's free memory
    EXPECT_FALSE(asked);
}

} // namespace
} // namespace tarvo::test
