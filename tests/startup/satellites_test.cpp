#include "startup/satellites.h"

#include "common/calendar.h"
#include "platform/download/download.h"
#include "startup/catalogue_hooks.h"
#include "startup/download_names.h"
#include "startup/startup.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "tests/world/loopback_http.h"
#include "world/kepler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace tarvo {
namespace {

const std::string kFixtures = std::string(TARVO_SOURCE_DIR) + "/tests/startup/fixtures/skycat/";

class SatellitesTest : public ::testing::Test {
protected:
    std::filesystem::path root;
    void SetUp() override {
        char pattern[] = "/tmp/tarvo-skycat-XXXXXX";
        root = mkdtemp(pattern);
        SatellitesFolder = root.string() + "/";
        CatalogueHooks = CatalogueHookTable{};
        SatelliteGroup = 0;
    }
    void TearDown() override {
        CatalogueHooks = CatalogueHookTable{};
        std::filesystem::remove_all(root);
    }
    void Write(const std::string &name, const std::string &bytes) {
        std::ofstream(root / name, std::ios::binary) << bytes;
    }
    void CopyFixture(const std::string &fixture, const std::string &name) {
        std::filesystem::copy_file(kFixtures + fixture, root / name);
    }
    static std::string Read(const std::filesystem::path &path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

// Reference fields of each element set, from the reference SGP4 reader.
std::map<std::string, std::map<std::string, double>> ReferenceFields(const std::string &tle) {
    std::map<std::string, std::map<std::string, double>> out;
    std::string cmd = "/usr/bin/python3 " + kFixtures + "sgp4_fields.py " + tle;
    FILE *p = popen(cmd.c_str(), "r");
    if (!p)
        return out;
    char buf[4096];
    while (fgets(buf, sizeof buf, p)) {
        std::stringstream line(buf);
        std::string name, item;
        std::getline(line, name, '|');
        while (std::getline(line, item, '|')) {
            size_t eq = item.find('=');
            out[name][item.substr(0, eq)] = std::stod(item.substr(eq + 1));
        }
    }
    pclose(p);
    return out;
}

// Real sets, and 30 sets written by SGP4's own exporter (make_exported.py: LEO to GEO,
// Molniya, GTO and Tundra, epochs 1990 to 2030): every field as the reference SGP4 reader reads
// it, and the Kepler position from the mean elements within 50 km of SGP4's at the epoch.
TEST_F(SatellitesTest, ElementsMatchTheReferenceReaderFieldByField) {
    struct Fixture {
        const char *file;
        int32_t count;
    };
    for (const Fixture &fixture : {Fixture{"real.tle", 2}, Fixture{"exported.tle", 30}}) {
        SCOPED_TRACE(fixture.file);
        auto ref = ReferenceFields(kFixtures + fixture.file);
        if (ref.empty())
            GTEST_SKIP() << "python3-sgp4 not available";
        std::filesystem::remove(root / "stations.txt");
        CopyFixture(fixture.file, "stations.txt");
        Write("Satellites.csv", "Real,https://example.org/elements/stations.txt\r\n");
        LoadSatellites(false);
        ASSERT_EQ(SatelliteCount, fixture.count);
        const double jdJ2000 = 2451545.0; // JD of J2000, 1 January 2000 12 h
        ASSERT_NEAR(DateToJ2000(2000, 1, 1, 12, 0, 0), 0, 1e-6);
        for (int32_t i = 0; i < SatelliteCount; ++i) {
            const SatelliteRecord &s = Satellites[size_t(i)];
            SCOPED_TRACE(s.Name);
            ASSERT_TRUE(ref.count(s.Name));
            auto &f = ref[s.Name];
            EXPECT_NEAR(s.Inclination, f["inclo"], 1e-12);
            EXPECT_NEAR(s.Node, f["nodeo"], 1e-12);
            EXPECT_NEAR(s.Periapsis, f["argpo"], 1e-12);
            EXPECT_NEAR(s.MeanAnomaly, f["mo"], 1e-12);
            EXPECT_DOUBLE_EQ(s.Eccentricity, f["ecco"]);
            EXPECT_NEAR(s.MeanMotion, f["no"], 1e-15);
            EXPECT_NEAR(s.MeanMotionDot, f["ndot"], 1e-15);
            EXPECT_NEAR(s.MeanMotionDDot, f["nddot"], 1e-18);
            EXPECT_NEAR(s.BStar, f["bstar"], 1e-15);
            EXPECT_NEAR(s.Epoch / 86400 + jdJ2000, f["jd"], 1e-7); // about 10 ms
            EXPECT_EQ(s.Revolution, f["revnum"]);
            EXPECT_EQ(s.ElementNumber, int32_t(f["elnum"]));
            EXPECT_EQ(s.Group, 1);
            // Kepler placing from mean elements against SGP4 at the epoch (the short-period
            // terms of SGP4 make the difference).
            double x, y, z, r;
            SatellitePosition(BodyRecord{}, s, s.Epoch, x, y, z, r);
            EXPECT_LT(std::hypot(x - f["x"], y - f["y"], z - f["z"]), 50e3);
            EXPECT_NEAR(r, f["r"], 50e3);
        }
    }
    EXPECT_EQ(Satellites[0].Designator, "90007A");
    EXPECT_EQ(Satellites[0].CatalogueNumber, "10001U");
}

// Damaged sets (make_exported.py): letters and other text in every kind of number field, moved
// points, short lines, swapped or wrong line numbers. Each one that the reference SGP4 reader
// refuses is skipped like a set with a wrong check digit; only the two good sets are kept.
TEST_F(SatellitesTest, DamagedSetsAreSkippedWhereverTheReferenceReaderRefusesThem) {
    auto ref = ReferenceFields(kFixtures + "damaged.tle");
    if (ref.empty())
        GTEST_SKIP() << "python3-sgp4 not available";
    CopyFixture("damaged.tle", "damaged.txt");
    Write("Satellites.csv", "Damaged,https://example.org/damaged.txt\r\n");
    LoadSatellites(false);
    std::set<std::string> kept;
    for (int32_t i = 0; i < SatelliteCount; ++i)
        kept.insert(Satellites[size_t(i)].Name);
    size_t refused = 0;
    for (const auto &[name, fields] : ref) {
        if (fields.count("refused")) {
            ++refused;
            EXPECT_FALSE(kept.count(name)) << name;
        }
    }
    EXPECT_GE(refused, 24u);
    // Beyond the reference reader: the wrong check digit and a blank left in a mantissa.
    EXPECT_EQ(kept, (std::set<std::string>{"GOOD GTO", "GOOD TUNDRA"}));
}

// A TLE line with its checksum column set.
std::string WithChecksum(std::string line) {
    int sum = 0;
    for (size_t i = 0; i < 68; ++i)
        sum += std::isdigit((unsigned char)line[i]) ? line[i] - '0' : line[i] == '-';
    line[68] = char('0' + sum % 10);
    return line;
}

TEST(TleFields, ExponentSignAndYearColumns) {
    const std::string name(24, ' ');
    struct Case {
        std::string line1;
        double dot, ddot, bstar;
        int32_t year;
        double day;
    } cases[] = {
        {"1 25544U 98067A   08264.51782528 -.00002182  00000-0 -11606-4 0  2927", -0.00002182, 0,
         -0.000011606, 2008, 264.51782528},
        {"1 00005U 58002B   57179.78495062  .00000023  12345-5  28098-4 0  4750", 0.00000023,
         0.12345e-5, 0.28098e-4, 1957, 179.78495062},
        {"1 00005U 58002B   56001.00000000 -.00000023 -12345+1  28098-4 0  4750", -0.00000023,
         -1.2345, 0.28098e-4, 2056, 1},
        {"1 00005U 58002B   00001.50000000  .00002182  00000-0  00000+0 0  4750", 0.00002182, 0, 0,
         2000, 1.5},
    };
    const std::string line2 =
        "2 00005  34.2682 348.7242 1859667 331.7664  19.3264 10.82419157413667";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line1);
        SatelliteRecord s;
        ASSERT_TRUE(ParseTleSet(name, WithChecksum(c.line1), line2, s));
        EXPECT_DOUBLE_EQ(s.MeanMotionDot, c.dot);
        EXPECT_DOUBLE_EQ(s.MeanMotionDDot, c.ddot);
        EXPECT_DOUBLE_EQ(s.BStar, c.bstar);
        EXPECT_NEAR(s.Epoch, DateToJ2000(c.year, 1, 1, 0, 0, 0) + (c.day - 1) * 86400, 1e-3);
    }
}

TEST(TleFields, SemiMajorAxisFromMeanMotion) {
    SatelliteRecord s;
    ASSERT_TRUE(ParseTleSet(
        std::string(24, 'X'),
        "1 00005U 58002B   00179.78495062  .00000023  00000-0  28098-4 0  4753",
        WithChecksum("2 00005  34.2682 348.7242 1859667 331.7664  19.3264 15.50000000413660"), s));
    EXPECT_NEAR(s.SemiMajorAxis, 6.795e6, 1e3);
}

TEST(TleFields, BadLinesLeaveTheRecordUntouched) {
    const std::string l1 = "1 25544U 98067A   08264.51782528 -.00002182  00000-0 -11606-4 0  2927";
    const std::string l2 = "2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391563537";
    std::string badSum = l1;
    badSum[68] = '8';
    std::string swapped = l2;
    swapped[0] = '1';
    const std::string name(24, 'N');
    struct {
        std::string name, l1, l2;
    } cases[] = {{name, badSum, l2},   {name, l1, WithChecksum(swapped)}, {name.substr(1), l1, l2},
                 {name + " ", l1, l2}, {name, l1.substr(0, 68), l2},      {name, l1, l2 + "0"}};
    for (const auto &c : cases) {
        SatelliteRecord s;
        s.Name = "kept";
        EXPECT_FALSE(ParseTleSet(c.name, c.l1, c.l2, s));
        EXPECT_EQ(s.Name, "kept");
        EXPECT_EQ(s.Inclination, 0);
    }
}

TEST_F(SatellitesTest, MalformedSetsAreSkippedWhole) {
    CopyFixture("faults.tle", "faults.txt");
    Write("Satellites.csv", "Faults,https://example.org/faults.txt\r\n");
    LoadSatellites(false);
    // Bad checksum, 23- and 25-character name lines and a cut line 1 are skipped; the last set
    // is kept although the file ends without a line end.
    ASSERT_EQ(SatelliteCount, 1);
    EXPECT_EQ(Satellites[0].Name, "GOOD");
    EXPECT_NEAR(Satellites[0].Eccentricity, 0.1859667, 1e-12);
    EXPECT_EQ(SatelliteNear.size(), 1u);
}

TEST_F(SatellitesTest, GroupRanges) {
    CopyFixture("real.tle", "a.txt");
    std::string five = Read(kFixtures + "real.tle") + Read(kFixtures + "real.tle");
    five += five.substr(0, five.size() / 4); // one more set: 5 in all
    Write("b.txt", five);
    Write("Satellites.csv",
          "A,http://h/x/a.txt\r\nB,http://h/y/b.txt?x=1\r\nC,http://h/none.txt\r\n");
    SatelliteGroup = 35; // stale value with only three groups
    LoadSatellites(false);
    ASSERT_EQ(SatelliteCount, 7);
    ASSERT_EQ(SatelliteGroups.size(), 4u);
    EXPECT_EQ(SatelliteFirst, 0);
    EXPECT_EQ(SatelliteLast, -1);
    struct {
        int32_t g, first, last;
    } cases[] = {{1, 0, 1}, {2, 2, 6}, {3, 7, 6}, {0, 0, 6}, {-1, 0, 6}, {9, 0, 6}};
    for (auto c : cases) {
        SelectSatelliteGroup(c.g);
        EXPECT_EQ(SatelliteFirst, c.first) << c.g;
        EXPECT_EQ(SatelliteLast, c.last) << c.g;
    }
    EXPECT_EQ(Satellites[2].Group, 2);
}

TEST_F(SatellitesTest, MissingListIsWrittenWithTheDefault) {
    LoadSatellites(false);
    EXPECT_EQ(Read(root / "Satellites.csv"), DefaultSatelliteList());
    EXPECT_NE(DefaultSatelliteList().find("/NORAD/elements/stations.txt\r\n"), std::string::npos);
    ASSERT_EQ(SatelliteGroups.size(), 2u);
    EXPECT_EQ(SatelliteGroups[1].Name, "Space stations");
    EXPECT_EQ(SatelliteCount, 0);
    EXPECT_EQ(Satellites.size(), 1u);
}

TEST_F(SatellitesTest, DownloadsFromLoopback) {
    testing::LoopbackHttp server;
    std::string good = Read(kFixtures + "real.tle");
    server.Serve("/a/one.txt", testing::LoopbackHttp::Ok(good));
    server.Serve("/b/two.txt", testing::LoopbackHttp::Truncated(good));
    server.Serve("/c/three.txt", testing::LoopbackHttp::Ok(good));
    Download download;
    CatalogueHooks.Download = &download;
    Write("two.txt", "old\r\n");

    // The second download is cut off: the first file stays, the old second one is untouched,
    // the third is never asked for and nothing is reloaded.
    Write("Satellites.csv", "One," + server.Url("/a/one.txt") + "\r\nTwo," +
                                server.Url("/b/two.txt") + "\r\nThree," +
                                server.Url("/c/three.txt") + "\r\n");
    SatelliteCount = 0;
    DownloadSatellites(false);
    EXPECT_EQ(Read(root / "one.txt"), good);
    EXPECT_EQ(Read(root / "two.txt"), "old\r\n");
    EXPECT_FALSE(std::filesystem::exists(root / "three.txt"));
    EXPECT_EQ(SatelliteCount, 0);

    // 404 and a body beyond the size cap are errors too; success reloads.
    server.Serve("/b/two.txt", testing::LoopbackHttp::NotFound());
    DownloadSatellites(false);
    EXPECT_EQ(Read(root / "two.txt"), "old\r\n");
    server.Serve("/b/two.txt", testing::LoopbackHttp::Ok(good));
    DownloadSatellites(false);
    EXPECT_EQ(Read(root / "three.txt"), good);
    EXPECT_EQ(SatelliteCount, 6);
}

} // namespace
} // namespace tarvo

namespace tarvo {
namespace {

TEST(DownloadNames, LocalNamesAreSafe) {
    struct {
        const char *url, *name;
    } cases[] = {
        {"https://h/NORAD/elements/stations.txt", "stations.txt"},
        {"https://h/gp.php?GROUP=stations&FORMAT=tle", "gp.php"},
        {"https://h/a/astorb.dat#part", "astorb.dat"},
        {"https://h/a/..", ""},
        {"https://h/a/.", ""},
        {"https://h/a/", ""},
        {"https://h/a/..%2F..%2Fetc", ".._2F.._2Fetc"},
        {"https://h/a/..\\..\\x.txt", "x.txt"},
        {"https://h/a/we ird:name*.txt", "we_ird_name_.txt"},
        {"plain.txt", "plain.txt"},
    };
    for (auto c : cases)
        EXPECT_EQ(SafeUrlFileName(c.url), c.name) << c.url;
}

} // namespace
} // namespace tarvo
