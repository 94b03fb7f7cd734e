// The geoid grid the build makes from EGM96 (scripts/make-world-data), against PROJ's own
// evaluation of the same model with cs2cs. Skipped when the build has no grid or cs2cs is
// missing.
#include "startup/startup.h"
#include "startup/terrain_grids.h"
#include "state/settings.h"
#include "state/simulation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>

namespace tarvo::test {
namespace {

constexpr double kDeg = 0.0174532925199433;

// Geoid undulations (m) from cs2cs: ellipsoidal height 0 becomes the orthometric height -N.
std::vector<double> ProjUndulations(const std::vector<std::pair<double, double>> &points) {
    std::string input;
    for (const auto &[lat, lon] : points)
        input += std::to_string(lat) + " " + std::to_string(lon) + " 0\n";
    const std::string in = testing::TempDir() + "geoid-points.txt";
    FILE *f = std::fopen(in.c_str(), "w");
    std::fputs(input.c_str(), f);
    std::fclose(f);
    const std::string cmd = "cs2cs -f %.4f EPSG:4979 +to +proj=longlat +datum=WGS84 "
                            "+geoidgrids=egm96_15.gtx +type=crs < " + in + " 2>/dev/null";
    std::vector<double> n;
    FILE *p = popen(cmd.c_str(), "r");
    if (!p)
        return n;
    char line[256];
    while (std::fgets(line, sizeof line, p)) {
        std::istringstream s(line);
        double a, b, h;
        if (s >> a >> b >> h)
            n.push_back(-h);
    }
    pclose(p);
    return n;
}

TEST(WorldData, ShippedGeoidAgreesWithProjsEgm96) {
    const std::string folder = std::string(TARVO_PROGRAM_DIR) + "/Terrain/";
    if (!std::filesystem::exists(folder + "Geoid.bin"))
        GTEST_SKIP() << "no geoid grid in the build";
    // Points on the 2.5' samples, so the nearest-sample lookup meets the exact point; among
    // them the geoid's low and high, the date line and the last rows.
    const std::vector<std::pair<double, double>> points = {
        {0, 0},          {28.5, -80.625},      {4.75, 78.75},     {-6, 145},
        {45.25, 5.75},   {27.9583333333333, 86.9166666666667},  {-89.9583333333333, 10},
        {89.9583333333333, -45}, {-33.875, 151.2083333333333}, {10, 180},
        {10, -179.9583333333333}, {64.125, -21.9583333333333},
    };
    const std::vector<double> proj = ProjUndulations(points);
    if (proj.size() != points.size())
        GTEST_SKIP() << "cs2cs with egm96_15.gtx not available";
    const std::string oldFolder = TerrainFolder;
    TerrainFolder = folder;
    TerrainMode = 2;
    TerrainScale = 1;
    ASSERT_TRUE(LoadTerrain());
    for (size_t i = 0; i < points.size(); ++i) {
        const auto [lat, lon] = points[i];
        // Whole metres are stored: half a metre of rounding.
        EXPECT_NEAR(GeoidHeight(lat * kDeg, lon * kDeg), proj[i], 0.5 + 1e-3)
            << lat << " " << lon;
        // The terrain lookup without tiles is the geoid at the sample at or south-west of it.
        EXPECT_NEAR(TerrainHeight(lat * kDeg, lon * kDeg), proj[i], 1.5) << lat << " " << lon;
    }
    FreeTerrain();
    TerrainMode = 0;
    TerrainFolder = oldFolder;
}

} // namespace
} // namespace tarvo::test
