/*
 * Takes the list of places through loading, adding, deleting, clearing and saving, using .lst
 * files in a Locations folder under the fixture's root. LoadLocations gathers the files into the
 * global Locations with its counter LocationCount, and SaveLocations writes Locations.lst. Adding
 * and deleting with -1 take their input from the text in MissionFields, so the tests fill those
 * fields first. Latitudes and longitudes are held in radians, altitudes in metres, and the
 * expected texts use degrees with a compass letter.
 */
#include "startup/locations.h"

#include "engine/catalogue_refs.h"
#include "engine/launch_fields.h"
#include "startup/names.h"
#include "state/simulation.h"
#include "tests/startup/presets_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace tarvo::test {
namespace {

constexpr double Deg = M_PI / 180;

class LocationsTest : public DataFolderTest {
protected:
    // The base class goes first. Fresh mission fields keep one test's typed location from reaching
    // the next.
    void SetUp() override {
        DataFolderTest::SetUp();
        InitNames();
        MissionFields = LaunchFields{};
    }
    std::filesystem::path File(const std::string &name) const { return root / "Locations" / name; }
    static std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (int32_t i = 0; i < LocationCount; ++i)
            names.push_back(Locations[i].Name);
        return names;
    }
    // Adds a place the way the entry fields do: 20W is stored as a negative longitude and 1km as
    // 1000.
    static void Add(const std::string &name) {
        MissionFields.SetText("Location", name);
        MissionFields.SetText("Lat", "10N");
        MissionFields.SetText("Lon", "20W");
        MissionFields.SetText("Alt", "1km");
        AddLocation(-1);
    }
};

// Only a process that has loaded nothing yet shows it: the case runs in a fresh one of its own.
TEST_F(LocationsTest, SavingBeforeAnyLoadKeepsTheFile) {
    // The "fast" style would fork this process along with everything earlier tests loaded.
    // "threadsafe" starts the test program again and runs just this case.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A failed check in the child would not reach the parent, so the outcome travels as the exit
    // code, and the printed text shows up in the failure message.
    EXPECT_EXIT(
        {
            Write(File("Locations.lst"), "Earth,Mine,1N,1E,0\r\n");
            SaveLocations();
            const std::string kept = Read(File("Locations.lst"));
            std::fprintf(stderr, "Locations.lst: \"%s\"\n", kept.c_str());
            std::exit(kept == "Earth,Mine,1N,1E,0\r\n" ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(LocationsTest, EmptyFolderGivesTenerife) {
    LoadLocations(false);
    ASSERT_EQ(LocationCount, 1);
    EXPECT_EQ(Locations[0].Group, 5);
    EXPECT_EQ(Locations[0].Name, "Tenerife");
    EXPECT_NEAR(Locations[0].Latitude, 28.2 * Deg, 1e-12);
    EXPECT_NEAR(Locations[0].Longitude, -16.6 * Deg, 1e-12);
    EXPECT_EQ(Locations[0].Altitude, 0);
    EXPECT_EQ(LocationAvailable.size(), 1u);
    EXPECT_EQ(LocationLine(Locations[0]), "Earth,Tenerife,28.2N,16.6W,0");
}

TEST_F(LocationsTest, LinesReadAndWriteBack) {
    struct Case {
        const char *line;
        int32_t group;
        const char *written;
    };
    // Written back, the body name takes its standard case and km becomes metres, -1.9km giving
    // -1900. An unknown body falls back to Earth, group 5, and 190E turns into 190 - 360 = -170,
    // so 170W.
    const Case cases[] = {
        {"moon,Tranquility,0.67N,23.47E,-1.9km", 6, "Moon,Tranquility,0.67N,23.47E,-1900"},
        {"MARS,Gale,5.4S,137.8E,0", 11, "Mars,Gale,5.4S,137.8E,0"},
        {"Titan,Somewhere,1N,190E,2m", 5, "Earth,Somewhere,1N,170W,2"},
    };
    for (const Case &c : cases) {
        PlaceRecord p = ParseLocation(c.line);
        EXPECT_EQ(p.Group, c.group) << c.line;
        EXPECT_EQ(LocationLine(p), c.written) << c.line;
    }
}

TEST_F(LocationsTest, FileWithoutFinalLineEndDoesNotFuseWithTheNext) {
    // Joined without a line break, the last altitude and the next file's first line would read as
    // "0Earth,Three" and two places would merge into one.
    Write(File("A.lst"), "Earth,One,1N,1E,0\r\nEarth,Two,2N,2E,0");
    Write(File("B.lst"), "Earth,Three,3N,3E,0\r\nEarth,Four,4N,4E,0\r\n");
    LoadLocations(false);
    EXPECT_EQ(Names(), (std::vector<std::string>{"One", "Two", "Three", "Four"}));
    EXPECT_NEAR(Locations[1].Altitude, 0, 0);
    EXPECT_EQ(LocationAvailable.size(), 4u);
}

TEST_F(LocationsTest, EmptyLineEndsTheWholeList) {
    // The blank line hides the rest of this file and also B.lst, which is read after it.
    Write(File("A.lst"), "Earth,One,1N,1E,0\r\n\r\nEarth,Hidden,2N,2E,0\r\n");
    Write(File("B.lst"), "Earth,Later,3N,3E,0\r\n");
    LoadLocations(false);
    EXPECT_EQ(Names(), std::vector<std::string>{"One"});
}

TEST_F(LocationsTest, LocationsListDoesNotGrowAcrossStartAndExit) {
    Write(File("Locations.lst"), "Earth,Home,1N,1E,0\r\nMoon,Base,2N,2E,0\r\n");
    Write(File("Spaceports.lst"), "Earth,Kourou,5.2N,52.8W,0\r\n");
    // The first load finds 2 + 1 places, and later ones 4 because of Added. If the Spaceports
    // entry were saved into Locations.lst as well, it would be read twice and the count would
    // climb.
    for (int cycle = 0; cycle < 3; ++cycle) {
        LoadLocations(false);
        EXPECT_EQ(LocationCount, 3 + (cycle > 0 ? 1 : 0)) << cycle;
        if (cycle == 0)
            Add("Added");
        SaveLocations();
    }
    EXPECT_EQ(Read(File("Locations.lst")),
              "Earth,Added,10N,20W,1000\r\nEarth,Home,1N,1E,0\r\nMoon,Base,2N,2E,0\r\n");
    EXPECT_EQ(Read(File("Spaceports.lst")), "Earth,Kourou,5.2N,52.8W,0\r\n");
}

TEST_F(LocationsTest, AddSortsAmongEarthLocationsBeforeOtherBodies) {
    // Sorting ignores case and stays among the Earth places, so "alpha" goes to the front while
    // the Moon's Alpha remains last.
    Write(File("Locations.lst"), "Earth,Bravo,1N,1E,0\r\nEarth,delta,1N,1E,0\r\n"
                                 "Moon,Alpha,1N,1E,0\r\n");
    LoadLocations(false);
    Add("alpha");
    Add("Charlie");
    Add("Echo");
    EXPECT_EQ(Names(),
              (std::vector<std::string>{"alpha", "Bravo", "Charlie", "delta", "Echo", "Alpha"}));
    EXPECT_EQ(Locations[2].Group, 5);
    EXPECT_NEAR(Locations[2].Latitude, 10 * Deg, 1e-12);
    EXPECT_NEAR(Locations[2].Altitude, 1000, 1e-9);
    EXPECT_EQ(LocationAvailable.size(), 6u);
}

TEST_F(LocationsTest, DeleteAndClearAll) {
    Write(File("Locations.lst"), "Earth,One,1N,1E,0\r\nMoon,Base,2N,2E,0\r\n"
                                 "Earth,Two,1N,1E,0\r\nEarth,Three,1N,1E,0\r\n");
    LoadLocations(false);
    MissionFields.SetText("Location", "two"); // names match exactly
    DeleteLocation(-1);
    // An index past the end changes nothing, and neither does the name that differs in case, so
    // four places remain.
    DeleteLocation(17);
    EXPECT_EQ(LocationCount, 4);
    MissionFields.SetText("Location", "Two");
    DeleteLocation(-1);
    EXPECT_EQ(Names(), (std::vector<std::string>{"One", "Base", "Three"}));

    // Clearing removes the Earth places One and Three and keeps the one on the Moon.
    ClearLocations();
    EXPECT_EQ(Names(), std::vector<std::string>{"Base"});
    SaveLocations();
    EXPECT_EQ(Read(File("Locations.lst")), "Moon,Base,2N,2E,0\r\n");

    // Deleting the last place leaves the list empty; Tenerife is filled in on loading, not here.
    DeleteLocation(0);
    EXPECT_EQ(LocationCount, 0);
    EXPECT_TRUE(Locations.empty());
}

} // namespace
} // namespace tarvo::test
