/*
 * Checks the loading of populated areas from Populated.bin and of sea and land limits from
 * Country.bin, including the choice between two sets of land outlines. Files are built from
 * blocks, each a record count followed by that many zones. The country data can also be read ahead
 * on a thread before the loader takes it, and both paths must give the same result. The fixture
 * frees the shared lists and restores Layers, which the tests change.
 */
#include "startup/boundaries.h"

#include "engine/catalogue_refs.h"
#include "startup/binary_records.h"
#include "startup/catalogue_hooks.h"
#include "startup/startup.h"
#include "state/views.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

namespace tarvo::test {
namespace {

ZoneRecord Ring(const std::string &name, float lat) {
    ZoneRecord z;
    z.Name = name;
    z.CentreLatitude = lat;
    z.HalfHeight = z.HalfWidth = 0.1f;
    z.Floor = -50; // kept as stored: no altitude rules here
    // A closed triangle: three corners and the first one again, hence PointCount 4.
    z.Points = {{lat - 0.1f, -0.1f}, {lat - 0.1f, 0.1f}, {lat + 0.1f, 0.1f}, {lat - 0.1f, -0.1f}};
    z.PointCount = 4;
    return z;
}

void Block(RecordWriter &out, std::initializer_list<std::string> names) {
    out.Long(int32_t(names.size()));
    float lat = 0;
    // The latitude grows before each ring is built, so the first record is centred at 0.2 and the
    // second at 0.4.
    for (const auto &name : names)
        out.Zone(Ring(name, lat += 0.2f));
}

class BoundariesTest : public ::testing::Test {
protected:
    std::filesystem::path root;
    int32_t layers = 0;
    void SetUp() override {
        char pattern[] = "/tmp/tarvo-boundaries-XXXXXX";
        root = mkdtemp(pattern);
        AirwaysFolder = root.string() + "/";
        CatalogueHooks = {};
        layers = Layers;
        FreePopulatedAreas(false);
        FreeCountryBoundaries(false);
    }
    void TearDown() override {
        FreePopulatedAreas(false);
        FreeCountryBoundaries(false);
        Layers = layers;
        std::filesystem::remove_all(root);
    }
    void Write(const std::string &name, const std::string &bytes) {
        std::ofstream(root / name, std::ios::binary) << bytes;
    }
};

TEST_F(BoundariesTest, PopulatedAreasAsStored) {
    RecordWriter out;
    Block(out, {"CITY ONE", "City Two"});
    Write("Populated.bin", out.Bytes);
    LoadPopulatedAreas(false);
    ASSERT_EQ(PopulatedAreaCount, 2);
    EXPECT_EQ(PopulatedAreas[0].Name, "CITY ONE");
    EXPECT_EQ(PopulatedAreas[0].Floor, -50);
    EXPECT_TRUE(PointInZone(PopulatedAreas[1], 0.4, 0.0));
    std::filesystem::remove(root / "Populated.bin");
    // Loading without the file empties the list instead of keeping the earlier areas, and one
    // blank record remains.
    LoadPopulatedAreas(false);
    EXPECT_EQ(PopulatedAreaCount, 0);
    EXPECT_EQ(PopulatedAreas.size(), 1u);
}

// Each case also read ahead on a thread, as at start-up, with the high-detail layer chosen only
// after the reading began: the choice is made when the loader takes the blocks.
TEST_F(BoundariesTest, CountryBlocksAndTheHighDetailSet) {
    struct Case {
        // The blocks are sea, land and high-detail land, in file order. With the high set chosen,
        // H1 to H3 replace L1 and L2, but an empty high block falls back to the ordinary land.
        std::vector<std::vector<std::string>> blocks;
        bool high;
        int32_t sea, land;
        std::string firstLand;
    } cases[] = {
        {{{"S1"}, {"L1", "L2"}, {"H1", "H2", "H3"}}, false, 1, 2, "L1"},
        {{{"S1"}, {"L1", "L2"}, {"H1", "H2", "H3"}}, true, 1, 3, "H1"},
        {{{"S1"}, {"L1", "L2"}, {}}, true, 1, 2, "L1"},
        {{{}, {"L1"}, {"H1"}}, true, 0, 0, ""}, // no water block: nothing more is read
    };
    for (const bool ahead : {false, true})
        for (const auto &c : cases) {
            // Drops the previous case's data, so the counts below come from this file alone.
            FreeCountryBoundaries(false);
            RecordWriter out;
            for (const auto &names : c.blocks) {
                out.Long(int32_t(names.size()));
                for (const auto &name : names)
                    out.Zone(Ring(name, 0.3f));
            }
            Write("Country.bin", out.Bytes);
            // The layer bit first gets the opposite of what the case wants and is corrected after
            // the read-ahead starts. A reader that fixed its choice too early would therefore
            // return the wrong land set.
            Layers = c.high ? (layers & ~0x400000) : (layers | 0x400000);
            if (ahead)
                StartCountryReadAhead();
            Layers = c.high ? (layers | 0x400000) : (layers & ~0x400000);
            LoadCountryBoundaries(false);
            EXPECT_EQ(SeaLimitCount, c.sea) << ahead;
            EXPECT_EQ(LandLimitCount, c.land) << ahead;
            ASSERT_FALSE(LandLimits.empty());
            EXPECT_EQ(LandLimits[0].Name, c.firstLand) << ahead;
        }
}

TEST_F(BoundariesTest, DamagedFilesKeepTheWholeRecords) {
    RecordWriter out;
    Block(out, {"A", "B", "C"});
    const std::string good = out.Bytes;
    for (size_t n = 0; n < good.size(); n += 5) {
        Write("Populated.bin", good.substr(0, n));
        LoadPopulatedAreas(false);
        // The cut always loses the end of the third record, so at most two are whole.
        EXPECT_LE(PopulatedAreaCount, 2);
        EXPECT_GE(PopulatedAreas.size(), 1u);
    }
    std::mt19937 random(3);
    for (int round = 0; round < 300; ++round) {
        std::string bytes = good;
        for (int k = 0; k < 3; ++k)
            bytes[random() % bytes.size()] = char(random());
        // The damaged block is written twice to serve as both sea and land, so one file exercises
        // both lists.
        Write("Country.bin", bytes + bytes);
        LoadCountryBoundaries(false);
        for (int32_t i = 0; i < LandLimitCount; ++i)
            ASSERT_EQ(size_t(LandLimits[size_t(i)].PointCount),
                      LandLimits[size_t(i)].Points.size());
        // The list matches its count, except that a count of 0 still leaves one record.
        ASSERT_EQ(SeaLimits.size(), size_t(std::max(SeaLimitCount, 1)));
    }
}

} // namespace
} // namespace tarvo::test
