/*
 * Checks that the airspace catalogue survives being saved to Airspace.bin and loaded back, and
 * that damaged files leave its lists consistent. The fixture points AirwaysFolder at a fresh
 * temporary folder, resets the shared globals and records what the list hook receives. Tests fill
 * the globals with a small sample, save it and load it again, in some cases from altered bytes.
 * Because the catalogue is global state, it is cleared both before and after each test.
 */
#include "startup/airspaces.h"

#include "engine/catalogue_refs.h"
#include "startup/binary_records.h"
#include "startup/catalogue_hooks.h"
#include "startup/startup.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "state/views.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

namespace tarvo::test {
namespace {

ZoneRecord Square(const std::string &name, float lat, float lon, float floor, float ceiling) {
    ZoneRecord z;
    z.Name = name;
    z.Floor = floor;
    z.Ceiling = ceiling;
    z.CentreLatitude = lat;
    z.CentreLongitude = lon;
    z.HalfHeight = z.HalfWidth = 0.01f;
    z.LabelLatitude = lat;
    z.LabelLongitude = lon;
    z.Color = 0x0000FF;
    // The ring is closed: the fifth point repeats the first, so four corners give a PointCount of
    // 5. The count has to match the size of Points, or the loader drops the record.
    z.Points = {{lat - 0.01f, lon - 0.01f},
                {lat - 0.01f, lon + 0.01f},
                {lat + 0.01f, lon + 0.01f},
                {lat + 0.01f, lon - 0.01f},
                {lat - 0.01f, lon - 0.01f}};
    z.PointCount = 5;
    return z;
}

class AirspacesTest : public ::testing::Test {
protected:
    std::filesystem::path root;
    std::vector<std::pair<std::string, std::string>> lists;
    void SetUp() override {
        char pattern[] = "/tmp/tarvo-airspaces-XXXXXX";
        // mkdtemp overwrites the X characters in place, so the pattern must be a writable array.
        root = mkdtemp(pattern);
        AirwaysFolder = root.string() + "/";
        CatalogueHooks = {};
        AirspaceHooks = {};
        AirspaceHooks.SetList = [this](const std::string &list, const std::string &entries,
                                       int32_t) { lists.emplace_back(list, entries); };
        // With this value the loader reads the airspaces themselves; at 0 it can stop after the
        // zone list.
        AirspaceDetection = 255;
        AirspaceZone = AirspaceGroup = AirspaceItem = -1;
        FreeAirspaces(false);
        AirspaceZones.clear();
    }
    void TearDown() override {
        FreeAirspaces(false);
        AirspaceZones.clear();
        AirspaceDetection = 0;
        // The list hook captures the fixture, so it must not outlive it.
        AirspaceHooks = {};
        std::filesystem::remove_all(root);
    }
    // Two zones: "Alpha" with groups "CTR - ONE" (2 airspaces) and "CTR - TWO" (1); "Beta" with
    // group "R - THREE" (1).
    void StoreSample() {
        // Each Index is the position of the first child, and the closing Last entry marks the end.
        // Beta therefore covers group 2 alone, and group 1 covers airspace 2 alone.
        AirspaceZones = {{0, 0, "Alpha"}, {2, 0, "Beta"}, {3, 0, "Last"}};
        AirspaceGroups = {
            {0, 0, "CTR - ONE"}, {2, 0, "CTR - TWO"}, {3, 0, "R - THREE"}, {4, 0, "Last"}};
        Airspaces = {
            Square("FIRST CTR", 0.5f, 0.1f, -100, 40000), Square("SECOND", 0.6f, 0.1f, 0, 40000),
            Square("THIRD", 0.7f, 0.1f, 1000, 1.524f), Square("O'HARE-X", 0.8f, 3.1f, 0, 500)};
        AirspaceCount = 4;
        SaveAirspaces();
    }
    std::string FileBytes() {
        std::ifstream in(root / "Airspace.bin", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void WriteBytes(const std::string &bytes) {
        std::ofstream(root / "Airspace.bin", std::ios::binary) << bytes;
    }
};

TEST_F(AirspacesTest, RoundTripWithTitleCaseAndAltitudeRules) {
    StoreSample();
    // Copied before the globals are freed, so the file's values can be compared with the
    // originals.
    const ZoneRecord saved = Airspaces[3];
    FreeAirspaces(false);
    AirspaceZones.clear();
    ASSERT_TRUE(LoadAirspaces(false));
    ASSERT_EQ(AirspaceCount, 4);
    ASSERT_EQ(AirspaceZones.size(), 3u);
    EXPECT_EQ(AirspaceZones[1].Name, "Beta");
    EXPECT_EQ(AirspaceZones[2].Index, 3);
    ASSERT_EQ(AirspaceGroups.size(), 4u);
    EXPECT_EQ(AirspaceGroups[0].Name, "Ctr - One");
    EXPECT_EQ(AirspaceGroups[3].Name, "Last");
    EXPECT_EQ(Airspaces[0].Name, "First Ctr");
    EXPECT_EQ(Airspaces[3].Name, "O'Hare-X");
    // Negative floor: 0, no cap on the ceiling; else the ceiling is capped; both on 10 ft steps.
    EXPECT_FLOAT_EQ(Airspaces[0].Floor, 0);
    // 3.048 m is 10 ft. 40000 / 3.048 is about 13123.4, which gives 13123 steps. With a floor of 0
    // the same ceiling is held to 9843 steps, or about 30001.46 m.
    EXPECT_FLOAT_EQ(Airspaces[0].Ceiling, float(std::floor(40000 / 3.048 + 0.5) * 3.048));
    EXPECT_FLOAT_EQ(Airspaces[1].Ceiling, 30001.46484375f);
    EXPECT_FLOAT_EQ(Airspaces[2].Floor, float(328 * 3.048));
    // 1.524 m is half a step and rounds up to a whole one. The ceiling may end up below the floor,
    // as it does here.
    EXPECT_FLOAT_EQ(Airspaces[2].Ceiling, 3.048f);
    const ZoneRecord &z = Airspaces[3];
    EXPECT_EQ(z.Color, saved.Color);
    EXPECT_EQ(z.PointCount, 5);
    ASSERT_EQ(z.Points.size(), 5u);
    EXPECT_EQ(z.Points[2].Latitude, saved.Points[2].Latitude);
    EXPECT_EQ(z.CentreLongitude, saved.CentreLongitude);
    EXPECT_TRUE(PointInZone(z, 0.8, 3.1));
    EXPECT_EQ(AirspaceInside.size(), 5u);

    // The zone follows from the group: airspace 2 lies in group 1 of zone 0, airspace 3 in group 2
    // of zone 1. An index outside the list, such as 4 or -1, gives 0.
    EXPECT_EQ(AirspaceZoneOf(2), 0);
    EXPECT_EQ(AirspaceZoneOf(3), 1);
    EXPECT_EQ(AirspaceZoneOf(4), 0);
    EXPECT_EQ(AirspaceZoneOf(-1), 0);
    EXPECT_EQ(AirspaceGroupOf(1), 0);
    EXPECT_EQ(AirspaceGroupOf(2), 1);
    EXPECT_EQ(AirspaceGroupOf(3), 2);
}

TEST_F(AirspacesTest, OnlyTheZoneListWhileNothingNeedsTheAirspaces) {
    StoreSample();
    FreeAirspaces(false);
    AirspaceDetection = 0;
    // The fixture doesn't restore these two globals, so the test does it itself.
    const int32_t layers = Layers, tools = RenderTools;
    Layers |= 0x4;
    RenderTools &= ~0x4000000;
    EXPECT_FALSE(LoadAirspaces(false));
    EXPECT_EQ(AirspaceCount, 0);
    EXPECT_EQ(AirspaceZones.size(), 3u);
    RenderTools |= 0x4000000;
    EXPECT_TRUE(LoadAirspaces(false));
    Layers = layers;
    RenderTools = tools;
}

TEST_F(AirspacesTest, FilterResetsTheGroupAndListsTheZonesGroups) {
    StoreSample();
    ASSERT_TRUE(LoadAirspaces(false));
    AirspaceGroup = 1;
    lists.clear();
    // Group 1 belongs to Alpha, so choosing zone 1 makes it stale and it falls back to -1. Beta's
    // one group is then listed after the fixed first entry.
    FilterAirspaces(1, -2, -2, false);
    EXPECT_EQ(AirspaceZone, 1);
    EXPECT_EQ(AirspaceGroup, -1);
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_EQ(lists[0].second, "All zones|Alpha|Beta");
    EXPECT_EQ(lists[1].second, "All groups|R - Three");
    FilterAirspaces(7, -2, -2, false); // out of range
    EXPECT_EQ(AirspaceZone, -1);
    EXPECT_EQ(lists.back().second, "All groups");
}

TEST_F(AirspacesTest, TruncatedAndCorruptFilesNeverCrash) {
    StoreSample();
    const std::string good = FileBytes();
    // Every prefix loads what it holds up to the cut.
    for (size_t n = 0; n < good.size(); n += 7) {
        WriteBytes(good.substr(0, n));
        LoadAirspaces(false);
        // The cut always falls short of the full size, so the fourth airspace is never whole.
        EXPECT_LE(AirspaceCount, 3) << n;
        EXPECT_EQ(AirspaceInside.size(), size_t(AirspaceCount) + 1);
    }
    // The fixed seed damages the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(42);
    for (int round = 0; round < 300; ++round) {
        std::string bytes = good;
        for (int k = 0; k < 4; ++k)
            bytes[random() % bytes.size()] = char(random());
        WriteBytes(bytes);
        LoadAirspaces(false);
        for (int32_t i = 0; i < AirspaceCount; ++i)
            ASSERT_EQ(size_t(Airspaces[size_t(i)].PointCount), Airspaces[size_t(i)].Points.size());
        // Results are ignored: the calls just have to cope with damaged indexes, and with -1 when
        // nothing was loaded.
        AirspaceZoneOf(0);
        AirspaceGroupOf(AirspaceCount - 1);
        FilterAirspaces(0, 0, 0, false);
    }
}

TEST_F(AirspacesTest, RecordsThatBreakTheirInvariantsAreDropped) {
    StoreSample();
    FreeAirspaces(false);
    // A huge zone count, then a record whose point count disagrees with its array.
    RecordWriter bad;
    bad.Long(0x7FFFFFFF);
    WriteBytes(bad.Bytes);
    EXPECT_FALSE(LoadAirspaces(false));

    AirspaceZones = {{0, 0, "Z"}, {1, 0, "Last"}};
    AirspaceGroups = {{0, 0, "G"}, {2, 0, "Last"}};
    Airspaces = {Square("Wrong", 0.1f, 0.1f, 0, 100), Square("Right", 0.2f, 0.2f, 0, 100)};
    // The record now claims 900 points but holds 5. The loader drops it, still reads the next one,
    // and that one moves up to position 0.
    Airspaces[0].PointCount = 900;
    AirspaceCount = 2;
    SaveAirspaces();
    ASSERT_TRUE(LoadAirspaces(false));
    ASSERT_EQ(AirspaceCount, 1);
    EXPECT_EQ(Airspaces[0].Name, "Right");
}

TEST_F(AirspacesTest, SavingReplacesTheFileInOneStep) {
    StoreSample();
    const std::string first = FileBytes();
    AirspaceCount = 0;
    Airspaces.assign(1, {});
    SaveAirspaces();
    EXPECT_NE(FileBytes(), first);
    size_t files = 0;
    for ([[maybe_unused]] const auto &entry : std::filesystem::directory_iterator(root))
        ++files;
    EXPECT_EQ(files, 1u); // no temporary file left behind
    EXPECT_FALSE(LoadAirspaces(false));
}

} // namespace
} // namespace tarvo::test
