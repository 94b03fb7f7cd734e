/*
 * Checks how station CSV files and the built-in network end up in the global station tables. The
 * fixture gives each test an empty temporary folder and hooks that copy the "Station network" list
 * into `listed`. A test writes its files, calls LoadGroundStations, then reads Stations,
 * StationNetworks and the selected range. SelectStationNetwork works on those loaded tables, so it
 * has to come after a load.
 */
#include "startup/stations.h"

#include "startup/catalogue_hooks.h"
#include "startup/startup.h"
#include "state/settings.h"
#include "state/simulation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

namespace tarvo {
namespace {

class StationsTest : public ::testing::Test {
protected:
    std::filesystem::path root;
    std::vector<std::pair<std::string, int32_t>> listed;
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so the pattern has to be a writable array.
        char pattern[] = "/tmp/tarvo-skycat-XXXXXX";
        root = mkdtemp(pattern);
        StationsFolder = root.string() + "/";
        CatalogueHooks = CatalogueHookTable{};
        CatalogueHooks.ClearList = [this](const std::string &list) {
            if (list == "Station network")
                listed.clear();
        };
        CatalogueHooks.AddToList = [this](const std::string &list, const std::string &text,
                                          int32_t data) {
            if (list == "Station network")
                listed.emplace_back(text, data);
        };
    }
    void TearDown() override {
        // The hooks capture this fixture, so they are dropped before it is destroyed.
        CatalogueHooks = CatalogueHookTable{};
        std::filesystem::remove_all(root);
    }
    void Write(const std::string &name, const std::string &bytes) {
        std::ofstream(root / name, std::ios::binary) << bytes;
    }
};

constexpr double kDeg = M_PI / 180;

TEST_F(StationsTest, BuiltInNetworkWithoutFiles) {
    // Group 16 matches neither network; the load must still end with the full range 0 to 2.
    StationsGroup = 16; // stale
    LoadGroundStations(false);
    ASSERT_EQ(StationCount, 3);
    // Entry 0 covers all stations and entry 1 is the DSN, hence two networks for three stations.
    ASSERT_EQ(StationNetworks.size(), 2u);
    EXPECT_EQ(StationNetworks[1].Name, "NASA DSN");
    EXPECT_EQ(StationNetworks[1].First, 0);
    EXPECT_EQ(Stations[0].Name, "Canberra 34STD");
    EXPECT_NEAR(Stations[0].Latitude, -35.2192 * kDeg, 1e-12);
    EXPECT_NEAR(Stations[0].Longitude, 148.9814 * kDeg, 1e-12);
    EXPECT_EQ(Stations[0].Altitude, 554);
    EXPECT_EQ(Stations[2].Name, "Goldstone 34STD");
    EXPECT_NEAR(Stations[2].Longitude, -116.8056 * kDeg, 1e-12);
    EXPECT_EQ(Stations[2].Group, 1);
    EXPECT_EQ(StationFirst, 0);
    EXPECT_EQ(StationLast, 2);
    EXPECT_EQ(StationSeen, std::vector<uint8_t>(3, 0));
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].first, "All stations");
    EXPECT_EQ(listed[1], (std::pair<std::string, int32_t>("NASA DSN", 0)));
}

TEST_F(StationsTest, NetworksFollowFileOrderAndFilesJoinWithoutSeparator) {
    // Covers the accepted notations: "1 km" becomes 1000, 10°30' becomes 10.5 degrees, and a W
    // suffix makes the longitude negative.
    Write("1.csv", "A,a1,10,20,1 km\r\nA,a2,-10°30',20W,5\r\nB,b1,0,0,0\r\n");
    Write("2.csv", "A,a3,1,2,3\r\nC,c1,1,2,3"); // no final line end
    Write("3.csv", "D,d1,1,2,3\r\nD,d2,1,2,3\r\n");
    Write("notes.txt", "X,x,1,2,3\r\n");
    LoadGroundStations(false);
    // c1's line runs into d1's: its altitude field reads "3D".
    ASSERT_EQ(StationCount, 6);
    std::vector<std::string> networks;
    for (auto &g : StationNetworks)
        networks.push_back(g.Name + "@" + std::to_string(g.First));
    // A network is a run of neighbouring stations with the same name, so the A line in 2.csv opens
    // group 3 instead of joining group 1.
    EXPECT_EQ(networks, (std::vector<std::string>{"@0", "A@0", "B@2", "A@3", "C@4", "D@5"}));
    EXPECT_EQ(Stations[0].Altitude, 1000);
    EXPECT_NEAR(Stations[1].Latitude, -10.5 * kDeg, 1e-12);
    EXPECT_NEAR(Stations[1].Longitude, -20 * kDeg, 1e-12);
    EXPECT_EQ(Stations[3].Group, 3);
    EXPECT_EQ(Stations[4].Name, "c1");
    EXPECT_EQ(Stations[5].Name, "d2");

    // The cases share state, so their order matters. A negative number keeps the current group: -1
    // stays at 2, -7 stays at 0. Six is past the last index, 5, and falls back to group 0 with the
    // full range.
    struct {
        int32_t n, group, first, last;
    } cases[] = {{2, 2, 2, 2}, {-1, 2, 2, 2}, {4, 4, 4, 4}, {5, 5, 5, 5},
                 {1, 1, 0, 1}, {0, 0, 0, 5},  {6, 0, 0, 5}, {-7, 0, 0, 5}};
    for (auto c : cases) {
        SelectStationNetwork(c.n);
        EXPECT_EQ(StationsGroup, c.group) << c.n;
        EXPECT_EQ(StationFirst, c.first) << c.n;
        EXPECT_EQ(StationLast, c.last) << c.n;
    }
}

TEST_F(StationsTest, ReadingStopsAtAnEmptyLineAndAGrowingListKeepsEveryStation) {
    std::string text;
    for (int i = 0; i < 250; ++i)
        text += "N,s" + std::to_string(i) + ",1,2,3\r\n";
    // The blank line ends reading, so "late" is not counted.
    Write("a.csv", text + "\r\nN,late,1,2,3\r\n");
    LoadGroundStations(false);
    ASSERT_EQ(StationCount, 250);
    // The vector holds exactly the loaded stations, with no spare entries left from growing.
    EXPECT_EQ(Stations.size(), 250u);
    EXPECT_EQ(Stations[249].Name, "s249");
}

// A number too large for a double is a malformed field: it reads as 0 and the lines after it
// are read as usual.
TEST_F(StationsTest, NumbersBeyondADoubleReadAsZero) {
    const std::string digits(400, '9');
    // The oversized fields cover an exponent, a long digit string and a negative value; their
    // neighbours, such as the longitude 2 of s1, must survive.
    Write("a.csv", "N,s1,1e999,2,3\r\nN,s2,1," + digits + ",-1e999\r\nN,s3,1,2,3\r\n");
    LoadGroundStations(false);
    ASSERT_EQ(StationCount, 3);
    EXPECT_EQ(Stations[0].Latitude, 0);
    EXPECT_NEAR(Stations[0].Longitude, 2 * kDeg, 1e-12);
    EXPECT_EQ(Stations[0].Altitude, 3);
    EXPECT_NEAR(Stations[1].Latitude, 1 * kDeg, 1e-12);
    EXPECT_EQ(Stations[1].Longitude, 0);
    EXPECT_EQ(Stations[1].Altitude, 0);
    EXPECT_EQ(Stations[2].Name, "s3");
}

} // namespace
} // namespace tarvo
