/*
 * Checks the loaders of the city, seaport and airport CSV catalogues: each test writes a small
 * file into a temporary folder, loads it and looks at the global records, counts and groups.
 * AirwaysFolder leads the loaders to that folder, and CatalogueHooks lets the fixture count
 * refreshes and redraws and say whether the run loop is running. All of this state is global, so
 * the fixture clears it before each test. Inside a test it carries over, and several tests rely on
 * a second load meeting what the first one left.
 */
#include "startup/places.h"

#include "common/codepage.h"
#include "common/quantity_parse.h"
#include "startup/catalogue_hooks.h"
#include "startup/startup.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace tarvo::test {
namespace {

// Radians per degree: the files give degrees, the records hold radians. The constant is rounded,
// which is why angles are compared within 1e-12 and not exactly.
constexpr double kDeg = 0.0174532925199433;

class PlacesTest : public ::testing::Test {
protected:
    std::filesystem::path root;
    int refreshes = 0, redraws = 0;
    bool running = false;
    void SetUp() override {
        // mkdtemp writes the real name over the X's, so the pattern has to be a writable array and
        // not a pointer to a literal.
        char pattern[] = "/tmp/tarvo-places-XXXXXX";
        root = mkdtemp(pattern);
        AirwaysFolder = root.string() + "/";
        // Emptied before binding, so a hook that this fixture does not set cannot be left over
        // from another test.
        CatalogueHooks = {};
        CatalogueHooks.RefreshObjectRefs = [this] { ++refreshes; };
        CatalogueHooks.RedrawViews = [this](int32_t) { ++redraws; };
        CatalogueHooks.Running = [this] { return running; };
        ClearCities();
        ClearSeaports();
        ClearAirports();
        AirspaceZones.clear();
    }
    void TearDown() override {
        // The hooks capture this fixture, which is destroyed after the test; left bound, they
        // would point at a dead object.
        CatalogueHooks = {};
        AirspaceZones.clear();
        std::filesystem::remove_all(root);
    }
    void Write(const std::string &name, const std::string &bytes) {
        // Binary mode keeps the line ends and the code page bytes as written, and the temporary
        // stream closes at the end of the statement, so the file is complete before a load opens
        // it.
        std::ofstream(root / name, std::ios::binary) << bytes;
    }
};

TEST_F(PlacesTest, CitiesGetAGroupAtEveryChangeOfGroupName) {
    // The degree sign is the single byte B0 of the code page. The literal is split after it
    // because a hex escape takes in all hex digits that follow, and would swallow the 30 of the
    // minutes.
    Write("City.csv", "Unknown,Nowhere,1,2,3,4\r\n"
                      "A,Alpha,10.5,-20.25,100,1500.5 people\r\n"
                      "A,Beta,45\xB0"
                      "30',20 W,1 km,x\r\n"
                      "B,Gamma,-1,1,0,7\r\n"
                      "A,Delta,0,0\r\n"
                      "A,Last,5,5,5,5");
    LoadCities(true, true);
    ASSERT_EQ(CityCount, 6);
    ASSERT_EQ(Cities.size(), 6u);
    ASSERT_EQ(CityGroups.size(), 4u);
    const char *groups[] = {"Unknown", "A", "B", "A"};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(CityGroups[i].Name, groups[i]);
        EXPECT_EQ(CityGroups[i].Index, int32_t(i));
    }
    // A group is a run of equal names, not a distinct name: Unknown, A, A, B, A, A gives 0, 1, 1,
    // 2, 3, 3. The second run of A opens group 3 and does not return to group 1.
    const int32_t expected[] = {0, 1, 1, 2, 3, 3};
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(Cities[i].Group, expected[i]) << i;
    EXPECT_EQ(Cities[1].Name, "Alpha");
    EXPECT_NEAR(Cities[1].Latitude, 10.5 * kDeg, 1e-12);
    EXPECT_NEAR(Cities[1].Longitude, -20.25 * kDeg, 1e-12);
    EXPECT_DOUBLE_EQ(Cities[1].Altitude, 100);
    EXPECT_DOUBLE_EQ(Cities[1].Size, 1500.5);
    // 45 degrees 30 minutes is 45 + 30/60 = 45.5; on the next lines W makes 20 negative and 1 km
    // becomes 1000 metres.
    EXPECT_NEAR(Cities[2].Latitude, 45.5 * kDeg, 1e-12);
    EXPECT_NEAR(Cities[2].Longitude, -20 * kDeg, 1e-12);
    EXPECT_DOUBLE_EQ(Cities[2].Altitude, 1000);
    EXPECT_EQ(Cities[2].Size, 0); // no number
    EXPECT_EQ(Cities[3].Size, 7);
    EXPECT_EQ(Cities[4].Altitude, 0); // missing fields
    EXPECT_EQ(Cities[4].Size, 0);
    EXPECT_EQ(Cities[4].Name, "Delta");
    EXPECT_EQ(Cities[5].Name, "Last"); // no final line end
    EXPECT_GE(refreshes, 1);
    EXPECT_EQ(redraws, 1);
}

// Bare decimals are read by the catalogue itself; every field must come out as the full parsers
// read it, to the bit.
TEST_F(PlacesTest, NumberFieldsReadAsTheQuantityParsersReadThem) {
    // Plain numbers, odd forms such as a lone sign or two points, more digits than a double can
    // hold, and texts with units that need the full parsers.
    const std::string fields[] = {"10.5",
                                  "-20.25",
                                  "-0",
                                  "0",
                                  "007",
                                  "3.",
                                  ".5",
                                  "-.5",
                                  "1e3",
                                  " 12",
                                  "12 ",
                                  "+5",
                                  "-",
                                  ".",
                                  "..",
                                  "5-",
                                  "",
                                  "1.2.3",
                                  "12.34567890123456789012",
                                  "123456789012345678901234567",
                                  "45\xB0"
                                  "30'",
                                  "20 W",
                                  "1 km"};
    std::string text;
    for (const std::string &f : fields)
        text += "G,P," + f + "," + f + "," + f + "," + f + "\r\n";
    Write("City.csv", text);
    LoadCities(true, false);
    // No field, not even the empty one, may end the load or drop its row; otherwise the indexes
    // below would no longer match the fields.
    ASSERT_EQ(CityCount, int32_t(std::size(fields)));
    const auto parsed = [](auto parse) {
        double v = 0;
        try {
            // A parser that throws leaves v at 0, which is the value the catalogue must then hold
            // for that field.
            v = parse();
        } catch (const std::exception &) {
        }
        return v;
    };
    for (size_t i = 0; i < std::size(fields); ++i) {
        // The file holds code page bytes while the parsers are given UTF-8, so the field is
        // converted before the comparison.
        const std::string f = Cp1252ToUtf8(fields[i]);
        SCOPED_TRACE("field \"" + f + "\"");
        const PlaceRecord &c = Cities[i];
        const double lat = parsed([&] { return ParseAngle(f, false); });
        const double alt = parsed([&] { return ParseLength(f); });
        const double size = parsed([&] { return LeadingNumber(f); });
        // Comparing the bits tells -0 from 0, which == would call equal, and shows a difference in
        // the last digit.
        EXPECT_EQ(std::bit_cast<uint64_t>(c.Latitude), std::bit_cast<uint64_t>(lat));
        EXPECT_EQ(std::bit_cast<uint64_t>(c.Longitude), std::bit_cast<uint64_t>(lat));
        EXPECT_EQ(std::bit_cast<uint64_t>(c.Altitude), std::bit_cast<uint64_t>(alt));
        EXPECT_EQ(std::bit_cast<uint64_t>(c.Size), std::bit_cast<uint64_t>(size));
    }
}

TEST_F(PlacesTest, EmptyLinesAndMissingFilesGiveEmptyCatalogues) {
    Write("Seaport.csv", "\r\nG,Port,1,1,0,1\r\n");
    LoadSeaports(true, false);
    // An empty first line ends the list at once, yet one blank record and the group Unknown
    // remain. The count, not the size of the vector, tells how many places there are.
    EXPECT_EQ(SeaportCount, 0);
    ASSERT_EQ(Seaports.size(), 1u);
    EXPECT_EQ(Seaports[0].Name, "");
    ASSERT_EQ(SeaportGroups.size(), 1u);
    EXPECT_EQ(SeaportGroups[0].Name, "Unknown");

    // The list ends at the empty line, so the row after it is not read and the count is 2.
    Write("Seaport.csv", "G,Port,1,1,0,1\r\nG,Dock,2,2,0,2\r\n\r\nG,Ignored,3,3,0,3\r\n");
    LoadSeaports(true, false);
    EXPECT_EQ(SeaportCount, 2);

    std::filesystem::remove(root / "Seaport.csv"); // the old groups stay
    // The second argument below asks for a redraw, so the running flag is what holds it back here.
    running = true;
    LoadSeaports(true, true);
    EXPECT_EQ(SeaportCount, 0);
    EXPECT_EQ(Seaports.size(), 1u);
    EXPECT_EQ(redraws, 0); // never while the run loop runs
}

TEST_F(PlacesTest, LargeFilesGrowAndTrim) {
    std::string text;
    // Each row carries its own number in its name and size, so a row lost or moved while the list
    // grows shows up in the last record.
    for (int i = 0; i < 2500; ++i)
        text += "G,P" + std::to_string(i) + ",1,1,0," + std::to_string(i) + "\r\n";
    Write("City.csv", text);
    LoadCities(true, false);
    ASSERT_EQ(CityCount, 2500);
    EXPECT_EQ(Cities.size(), 2500u);
    EXPECT_EQ(Cities[2499].Name, "P2499");
    EXPECT_EQ(Cities[2499].Size, 2499);
}

// The cities read on a thread at start-up are the ones a load reads, and only for the file they
// were read from: a load from another folder reads its own.
TEST_F(PlacesTest, CitiesReadAheadAreTheCitiesOfTheirFileOnly) {
    const std::string text = "Unknown,Nowhere,1,2,3,4\r\nA,Alpha,10.5,-20.25,100,1500.5\r\n"
                             "A,Beta,45\xB0"
                             "30',20 W,1 km,x\r\nB,Gamma,-1,1,0,7";
    Write("City.csv", text);
    LoadCities(true, false);
    // Copies, because the clear and the next load replace the global lists.
    const std::vector<PlaceRecord> direct = Cities;
    const std::vector<GroupEntry> directGroups = CityGroups;
    ClearCities();

    // Started only after the file is written and the folder set, since the thread reads that file.
    StartCityReadAhead();
    LoadCities(true, false);
    ASSERT_EQ(CityCount, 4);
    ASSERT_EQ(Cities.size(), direct.size());
    for (size_t i = 0; i < direct.size(); ++i) {
        EXPECT_EQ(Cities[i].Name, direct[i].Name);
        EXPECT_EQ(Cities[i].Group, direct[i].Group);
        EXPECT_EQ(std::bit_cast<uint64_t>(Cities[i].Latitude),
                  std::bit_cast<uint64_t>(direct[i].Latitude));
        EXPECT_EQ(std::bit_cast<uint64_t>(Cities[i].Longitude),
                  std::bit_cast<uint64_t>(direct[i].Longitude));
        EXPECT_EQ(Cities[i].Altitude, direct[i].Altitude);
        EXPECT_EQ(Cities[i].Size, direct[i].Size);
    }
    ASSERT_EQ(CityGroups.size(), directGroups.size());
    for (size_t i = 0; i < directGroups.size(); ++i)
        EXPECT_EQ(CityGroups[i].Name, directGroups[i].Name);

    // Read ahead here, loaded from elsewhere.
    StartCityReadAhead();
    // The fixture knows only its own root, so this second folder is removed at the end of the
    // test.
    char pattern[] = "/tmp/tarvo-places-XXXXXX";
    const std::filesystem::path other = mkdtemp(pattern);
    std::ofstream(other / "City.csv", std::ios::binary) << "C,Elsewhere,1,1,0,1\r\n";
    AirwaysFolder = other.string() + "/";
    LoadCities(true, false);
    ASSERT_EQ(CityCount, 1);
    EXPECT_EQ(Cities[0].Name, "Elsewhere");
    // Taken once: the next load reads the file as it is now.
    std::ofstream(other / "City.csv", std::ios::binary) << "C,Again,1,1,0,1\r\nC,Twice,1,1,0,1";
    // The counts tell the sources apart: 4 would be the cities read ahead, 1 the previous load, 2
    // the file as it now stands.
    LoadCities(true, false);
    EXPECT_EQ(CityCount, 2);
    std::filesystem::remove_all(other);
}

TEST_F(PlacesTest, AirportsFindTheirZoneWithoutRegardToCase) {
    // Two zones differ only in case, so europe matches both index 0 and index 2; the first one
    // must win.
    AirspaceZones = {{0, 0, "Europe"}, {0, 0, "Asia"}, {0, 0, "EUROPE"}};
    Write("Airport.csv", "EDDF,europe,FRANKFURT/MAIN-RHEIN INTL,50,8.5,100 m,3\r\n"
                         "XXXX,Mars,SOMEWHERE,0,0,0,1\r\n"
                         "YYYY,ASIA,o'neill field");
    LoadAirports(true, false);
    ASSERT_EQ(AirportCount, 3);
    EXPECT_EQ(Airports[0].Group, 0);
    // A capital follows a slash, hyphen, apostrophe or blank, and the other letters become small.
    EXPECT_EQ(Airports[0].Name, "Frankfurt/Main-Rhein Intl");
    EXPECT_NEAR(Airports[0].Longitude, 8.5 * kDeg, 1e-12);
    EXPECT_EQ(Airports[0].Size, 3);
    // An airport whose zone is not in the list is kept, with -1 in place of a zone index; do not
    // index AirspaceZones with it unchecked.
    EXPECT_EQ(Airports[1].Group, -1);
    EXPECT_EQ(Airports[2].Group, 1);
    EXPECT_EQ(Airports[2].Name, "O'Neill Field");
}

} // namespace
} // namespace tarvo::test
