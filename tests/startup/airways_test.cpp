/*
 * Checks that routes from Airway.bin and Rnav.bin reach the global route lists intact, and that
 * short or damaged files leave just the whole, valid ones. Helpers build each file in memory with
 * values computed from the position of the fix, so a misplaced field shows up as a wrong number.
 * The fixture writes the files to a temporary folder and frees the shared lists before and after
 * each test.
 */
#include "startup/airways.h"

#include "startup/binary_records.h"
#include "startup/catalogue_hooks.h"
#include "startup/startup.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

namespace tarvo::test {
namespace {

// Splits the bit pattern of the double into two 32-bit numbers, low half first. memcpy keeps the
// bits, where a cast would convert the value.
void PutDouble(RecordWriter &out, double value) {
    uint64_t bits = 0;
    std::memcpy(&bits, &value, 8);
    out.Long(int32_t(uint32_t(bits)));
    out.Long(int32_t(uint32_t(bits >> 32)));
}

// A route whose fix i lies at latitude base + i, level 100 + i, segment value i.
void PutRoute(RecordWriter &out, const std::string &name, int32_t count, double base) {
    // Every fix slot is written whatever the count says, blank from count onwards. A bad count
    // such as 31 or -1 thus leaves the record's layout whole, and the route after it can still be
    // read.
    out.Text(name);
    out.Long(count);
    for (int i = 0; i < kAirwayPoints; ++i) {
        out.Text(i < count ? "FIX" + std::to_string(i) : "");
        for (double v : {base + i, -base, 0.0, 0.0, 0.0, 100.0 + i, double(i)})
            PutDouble(out, i < count ? v : 0);
    }
}

class AirwaysTest : public ::testing::Test {
protected:
    std::filesystem::path root;
    void SetUp() override {
        char pattern[] = "/tmp/tarvo-airways-XXXXXX";
        root = mkdtemp(pattern);
        AirwaysFolder = root.string() + "/";
        CatalogueHooks = {};
        FreeAirways();
    }
    void TearDown() override {
        FreeAirways();
        std::filesystem::remove_all(root);
    }
    void Write(const std::string &name, const std::string &bytes) {
        std::ofstream(root / name, std::ios::binary) << bytes;
    }
    static std::string Routes(std::initializer_list<std::pair<std::string, int32_t>> routes,
                              int32_t announced = -1) {
        RecordWriter out;
        // A negative announced count stands for the real number of routes; a larger one imitates a
        // file that ends early.
        out.Long(announced >= 0 ? announced : int32_t(routes.size()));
        double base = 10;
        for (const auto &[name, count] : routes)
            PutRoute(out, name, count, base++);
        return out.Bytes;
    }
};

TEST_F(AirwaysTest, BothFilesLoadTheirRoutes) {
    Write("Airway.bin", Routes({{"A1", 30}, {"B\u00E9", 1}}));
    Write("Rnav.bin", Routes({{"Q7", 2}}));
    LoadAirways(true, false);
    ASSERT_EQ(AirwayCount, 2);
    ASSERT_EQ(RnavRouteCount, 1);
    EXPECT_EQ(Airways[0].Name, "A1");
    EXPECT_EQ(Airways[0].PointCount, 30);
    EXPECT_EQ(Airways[0].Points[29].Fix, "FIX29");
    // A1 has base 10, so fix 29 lies at latitude 10 + 29 = 39 and level 100 + 29 = 129.
    EXPECT_DOUBLE_EQ(Airways[0].Points[29].Latitude, 39);
    EXPECT_DOUBLE_EQ(Airways[0].Points[29].Longitude, -10);
    EXPECT_DOUBLE_EQ(Airways[0].Points[29].Level, 129);
    EXPECT_DOUBLE_EQ(Airways[0].Points[29].SegmentValue, 29);
    EXPECT_EQ(Airways[1].Name, "B\u00E9"); // code page text
    EXPECT_EQ(RnavRoutes[0].Points[1].Fix, "FIX1");

    Write("Airway.bin", Routes({}));
    LoadAirways(true, false);
    EXPECT_EQ(AirwayCount, 0);
    // One record stays in the list even at a count of 0, so the list's size is no substitute for
    // AirwayCount.
    EXPECT_EQ(Airways.size(), 1u);
    EXPECT_EQ(RnavRouteCount, 1);
}

// An absent airway file ends the load before the Rnav routes, unlike one that announces zero
// routes, which lets it go on.
TEST_F(AirwaysTest, MissingAirwayFileSkipsTheRnavRoutes) {
    Write("Rnav.bin", Routes({{"Q7", 2}}));
    LoadAirways(true, false);
    EXPECT_EQ(AirwayCount, 0);
    EXPECT_EQ(RnavRouteCount, 0);
}

TEST_F(AirwaysTest, ShortAndCorruptFilesKeepOnlyWholeValidRoutes) {
    // Three routes announced, one present: the count is the routes read.
    Write("Airway.bin", Routes({{"A1", 3}}, 3));
    LoadAirways(true, false);
    EXPECT_EQ(AirwayCount, 1);
    // A point count beyond the 30 fixes drops that route only.
    Write("Airway.bin", Routes({{"BAD", 31}, {"NEG", -1}, {"OK", 2}}));
    LoadAirways(true, false);
    ASSERT_EQ(AirwayCount, 1);
    EXPECT_EQ(Airways[0].Name, "OK");

    const std::string good = Routes({{"A1", 30}, {"A2", 5}});
    for (size_t n = 0; n < good.size(); n += 97) {
        Write("Airway.bin", good.substr(0, n));
        LoadAirways(true, false);
        EXPECT_LE(AirwayCount, 2);
    }
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        std::string bytes = good;
        for (int k = 0; k < 3; ++k)
            bytes[random() % bytes.size()] = char(random());
        Write("Airway.bin", bytes);
        LoadAirways(true, false);
        // A larger count would send readers past the fix slots of a route.
        for (int32_t i = 0; i < AirwayCount; ++i)
            ASSERT_LE(Airways[size_t(i)].PointCount, kAirwayPoints);
    }
}

} // namespace
} // namespace tarvo::test
