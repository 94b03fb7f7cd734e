// The catalogue loaders on damaged copies of good files (tests/common/mutations.h): no exception
// leaves a loader, every list stays within its array, and the mended file reloads whole. The
// reader ASan group runs these under AddressSanitizer and UndefinedBehaviorSanitizer.
#include "common/files.h"
#include "common/settings_text.h"
#include "startup/catalogue_hooks.h"
#include "startup/names.h"
#include "startup/satellites.h"
#include "startup/sensors.h"
#include "startup/small_bodies.h"
#include "startup/startup.h"
#include "startup/stations.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "tests/common/mutations.h"
#include "world/bodies.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace tarvo {
namespace {

// Folder of fixture files in the source tree. TARVO_SOURCE_DIR is set at build time, so the path
// holds whatever directory the test is run from.
const std::string kFixtures = std::string(TARVO_SOURCE_DIR) + "/tests/startup/fixtures/skycat/";

// Builds one fixed-width asteroid line: 266 blanks with the name from column 1 and the values laid
// over their own columns, then a line end.
std::string AsteroidRecord(const std::string &name) {
    std::string r(266, ' ');
    r.replace(0, name.size(), name);
    // Columns count from 1, so put(43, "  1.9") overwrites indices 42 to 46. It replaces as many
    // characters as it writes, which keeps later columns from shifting.
    auto put = [&r](size_t from, const std::string &text) {
        r.replace(from - 1, text.size(), text);
    };
    put(43, "  1.9");
    put(60, " 939");
    put(107, "20200531");
    put(116, "     10.0");
    put(127, "     20.0");
    put(138, "     30.0");
    put(149, "      5.0");
    put(159, "       0.1");
    put(170, "         2.7");
    return r + "\r\n";
}

class DamagedFilesTest : public ::testing::Test {
protected:
    std::filesystem::path root;
    void SetUp() override {
        // mkdtemp overwrites the X characters in place, so this has to be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/tarvo-damaged-XXXXXX";
        root = mkdtemp(pattern);
        const std::string folder = root.string() + "/";
        StationsFolder = SensorsFolder = PlanetsFolder = SatellitesFolder = folder;
        CatalogueHooks = CatalogueHookTable{};
        InitNames();
        // The addresses end in astorb.dat and Comets.ini, the same names under which the asteroid
        // and comet checks write their files.
        InfoText =
            "[Info]\r\nAsteroidsFile=https://h/astorb.dat\r\nCometsFile=https://h/Comets.ini\r\n";
        AsteroidDensity = 4;
    }
    // The settings are globals shared by the whole test process, so they are put back for the
    // tests that follow.
    void TearDown() override {
        CatalogueHooks = CatalogueHookTable{};
        InfoText.clear();
        AsteroidDensity = 0;
        std::filesystem::remove_all(root);
    }
    void Write(const std::string &name, const std::string &bytes) {
        // The unnamed stream is destroyed at the end of the statement, so the file is closed
        // before a loader opens it. Binary mode keeps the damaged bytes and line ends as they are.
        std::ofstream(root / name, std::ios::binary) << bytes;
    }
    // Loads each damaged copy of good, then good itself, which must give whole.
    void Check(const std::string &file, const std::string &good, const std::function<void()> &load,
               const std::function<int32_t()> &count, int32_t whole) {
        // Nothing is reset between copies: each load starts from what the previous one left in the
        // global lists.
        for (const std::string &bad : testing::Mutations(good, 300)) {
            Write(file, bad);
            // A failed ASSERT leaves Check but not the calling test, so the remaining catalogues
            // of that test are still tried.
            ASSERT_NO_THROW(load()) << file;
            // The count functions return -1 when the counter exceeds the array. A negative counter
            // becomes huge as size_t and ends up as -1 too.
            ASSERT_GE(count(), 0) << file;
        }
        Write(file, good);
        load();
        EXPECT_EQ(count(), whole) << file;
    }
};

TEST_F(DamagedFilesTest, StationsSensorsAndLenses) {
    Check(
        "a.csv", BuiltInStations, [] { LoadGroundStations(false); },
        [] { return Stations.size() >= size_t(StationCount) ? StationCount : -1; }, 3);
    // The same record twice must count as two, so equal entries are not merged.
    Check(
        "Sensors.lst", std::string(BuiltInSensor) + BuiltInSensor, [] { LoadSensors(false); },
        [] { return Sensors.size() >= size_t(SensorCount) ? SensorCount : -1; }, 2);
    Check(
        "Lenses.lst", std::string(BuiltInLens) + BuiltInLens, [] { LoadLenses(false); },
        [] { return Lenses.size() >= size_t(LensCount) ? LensCount : -1; }, 2);
}

TEST_F(DamagedFilesTest, MoonsCometsAndAsteroids) {
    Check(
        BodyName(CodeJupiter) + ".Moons.ini",
        "Io,1821.6,0,20000101.5,421800,0.004,84.129,342.021,0.036,43.977\n"
        "Europa,1560.8,0,20000101.5,671100,0.009,88.970,171.016,0.466,219.106\n",
        [] { LoadMoons(false); }, [] { return Moons.size() >= size_t(MoonCount) ? MoonCount : -1; },
        2);
    // Offsets here count from 0, unlike those in AsteroidRecord. The replaced lengths equal the
    // text lengths, so the line stays 120 characters long.
    std::string comet(120, ' ');
    comet.replace(0, 9, "1P/Halley");
    comet.replace(52, 11, "   0.587104");
    comet.replace(64, 10, "  0.967143");
    comet.replace(105, 13, "19860209.4589");
    // Two lines precede the records and must not be counted.
    Check(
        "Comets.ini", "h1\nh2\n" + comet + "\n" + comet + "\n", [] { LoadComets(false); },
        [] { return Comets.size() >= size_t(CometCount) ? CometCount : -1; }, 2);
    Check(
        "astorb.dat", AsteroidRecord("     1 Ceres") + AsteroidRecord("     2 Pallas"),
        [] { LoadAsteroids(false, false); },
        [] { return Asteroids.size() >= size_t(AsteroidCount) ? AsteroidCount : -1; }, 2);
}

TEST_F(DamagedFilesTest, SatelliteListAndElementSets) {
    const std::string elements = ReadAllText(kFixtures + "real.tle");
    Write("stations.txt", elements);
    auto load = [] { LoadSatellites(false); };
    auto count = [] { return Satellites.size() >= size_t(SatelliteCount) ? SatelliteCount : -1; };
    load();
    // The expected count comes from a first load of the undamaged file. The check for more than
    // zero keeps an empty result from passing as whole.
    const int32_t whole = SatelliteCount;
    ASSERT_GT(whole, 0);
    // This check runs without a Satellites.csv and ends by writing the good stations.txt back. The
    // next one relies on that, since it damages just the list that names the file.
    Check("stations.txt", elements, load, count, whole);
    Check("Satellites.csv", "Real,https://example.org/stations.txt\r\n", load, count, whole);
}

} // namespace
} // namespace tarvo
