// The information box: its text over small catalogues, and where it goes.
#include "engine/catalogue_refs.h"
#include "frame/info_box.h"
#include "platform/toolkit/font_measure.h"
#include "render/labels.h"
#include "startup/airspaces.h"
#include "startup/names.h"
#include "startup/places.h"
#include "startup/stars.h"
#include "state/settings.h"
#include "world/bodies.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <string>

namespace tarvo {
namespace {

// Checks the text of the information box, the grouping of its numbers, the measuring of its text
// and its place in the view. The fixture fills the global catalogues with a few records, and
// ObjectInfoText turns an object's kind and index into a title, rows and a line count that are
// compared with a table. References that cannot be resolved must come back empty. The remaining
// tests need no catalogue: they pass plain numbers or strings and compare the result.
constexpr double AU = 1.495978707e11;

// The catalogues are globals, each with its own count variable, so a test sees exactly the records
// set here and must leave none of them to the next test.
class InfoBoxTest : public testing::Test {
protected:
    void SetUp() override {
        InitNames();
        PlanetsFolder = TARVO_SOURCE_DIR "/tests/render/no-body-files/"; // the built-in data
        LoadPlanets(0);
        Comets.assign(3, SmallBodyRecord{});
        Comets[0].SemiMajorAxis = 5.2044 * AU; // circular
        Comets[0].MeanMotion = 1e-8;
        Comets[1].SemiMajorAxis = -3e11; // hyperbolic
        Comets[1].Eccentricity = 1.2;
        // With an open orbit and no mean motion there is no period to give, so this comet's orbit
        // time is expected as "Unknown".
        Comets[1].MeanMotion = 0;
        Comets[2] = Comets[0];
        // A copy of the first comet apart from its class, so a failed lookup can only come from
        // the class.
        Comets[2].Class = 99; // no such class
        for (SmallBodyRecord &c : Comets)
            c.Name = "C 2020 X1";
        CometCount = 3;
        Airspaces.assign(2, ZoneRecord{});
        Airspaces[0].Name = "Low";
        // Heights are in metres and shown as flight levels, hundreds of feet rounded to the
        // nearest: 3000 m is 9843 ft, FL098, and 6000 m is 19685 ft, FL197. The floor of "Low" is
        // left at its default and reads "SFC".
        Airspaces[0].Ceiling = 3000;
        Airspaces[1].Name = "High";
        Airspaces[1].Floor = 3000;
        Airspaces[1].Ceiling = 6000;
        AirspaceCount = 2;
        AirspaceGroups = {{0, 0, "Class D"}, {2, 0, "Last"}};
        AirspaceZones = {{0, 0, "Zone A"}, {1, 0, "Last"}};
        TrackerStars.assign(1, StarTrackerRecord{});
        TrackerStars[0].Name = "Sirius";
        // 8.6 light years in metres; the row must turn it back into "8.6 light years".
        TrackerStars[0].Distance = 8.6 * 9.4607304725808e15;
        TrackerStars[0].Magnitude = -1.46f;
        TrackerStarCount = 1;
        // The number before the name picks the airspace zone: -1 gives the group "None", 0 gives
        // "Zone A".
        Airports = {{0.1, 0.2, 0, 0, -1, "Nowhere Field"}, {0.1, 0.2, 0, 0, 0, "Zoned Field"}};
        AirportCount = 2;
        // The same number picks a seaport group here, and 7 lies outside the one-entry list, so
        // "Lost Harbour" gets no box at all.
        Seaports = {{0, 0, 0, 0, 0, "Harbour"}, {0, 0, 0, 0, 7, "Lost Harbour"}};
        SeaportCount = 2;
        SeaportGroups = {{0, 0, "North Sea"}};
        Cities = {{0, 0, 0, 1234567, 0, "Big Town"}};
        CityCount = 1;
        CityGroups = {{0, 0, "Europe"}};
    }
    void TearDown() override {
        Comets.clear();
        // The counts go to zero together with their vectors; a count left standing would admit
        // indices into an emptied list.
        CometCount = 0;
        Airspaces.clear();
        AirspaceCount = 0;
        AirspaceGroups.clear();
        AirspaceZones.clear();
        TrackerStars.clear();
        TrackerStarCount = 0;
        Airports.clear();
        Seaports.clear();
        Cities.clear();
        AirportCount = SeaportCount = CityCount = 0;
        SeaportGroups.clear();
        CityGroups.clear();
    }
};

TEST_F(InfoBoxTest, TextByKind) {
    struct Case {
        ObjectRef ref;
        const char *title;
        // Counts the title, the empty line below it and the rows: 7 lines are a title, a gap and
        // five rows.
        int32_t lines;
        // Entries ending in "\r" pin the whole row; the others check only a label or part of a
        // value.
        std::vector<std::string> holds; // rows the text holds
    };
    const Case cases[] = {
        {{ObjectPlanet, CodeSun}, " Sun ", 7, {" Type:  Star \r", " Group:  Milky Way \r"}},
        {{ObjectGhost, CodeMars}, " Mars' ", 10, {" Type:  Planet \r", " Orbit time:  "}},
        {{ObjectGhost, CodeMoon}, " Moon' ", 10, {" Type:  Moon \r", " Apogee:  "}},
        {{ObjectComet, 0}, " C 2020 X1 ", 8, {" Apoapsis:  5.204AU \r", " Periapsis:  5.204AU \r"}},
        {{ObjectComet, 1},
         " C 2020 X1 ",
         8,
         {" Apoapsis:  Unknown \r", " Periapsis:  Unknown \r", " Perihelion date:  Unknown \r",
          " Orbit time:  Unknown"}},
        {{ObjectAirspace, 0},
         " Low ",
         7,
         {" Group:  Zone A \r", " Class:  Class D \r", "(SFC)", "(FL098)"}},
        {{ObjectAirspace, 1}, " High ", 7, {"(FL098)", "(FL197)"}},
        {{ObjectSpacecraft, 0}, " Spacecraft ", 3, {" Mission:  "}},
        {{ObjectStar, 0},
         " Sirius ",
         9,
         {" Type:  Star \r", " Group:  Milky Way \r", " Apparent magnitude:  -1.46 \r",
          " Distance:  8.6 light years", " Right ascension:  ", " Declination:  "}},
        {{ObjectAirport, 0}, " Nowhere Field ", 6, {" Type:  Airport \r", " Group:  None \r"}},
        {{ObjectAirport, 1}, " Zoned Field ", 6, {" Group:  Zone A \r", " Longitude:  "}},
        {{ObjectSeaport, 0}, " Harbour ", 6, {" Type:  Seaport \r", " Group:  North Sea \r"}},
        {{ObjectCity, 0},
         " Big Town ",
         7,
         {" Type:  City \r", " Group:  Europe \r", " Population:  1,234,567 \r",
          " Latitude:  "}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.ref.Kind << " " << c.ref.Index);
        std::string text, title;
        int32_t lines = 0;
        ASSERT_TRUE(ObjectInfoText(c.ref, text, title, lines));
        EXPECT_EQ(title, c.title);
        EXPECT_EQ(lines, c.lines);
        // rfind from position 0 can match only at the start, so this tests that the text opens
        // with the title and an empty line.
        EXPECT_EQ(text.rfind(std::string(c.title) + "\r\r", 0), 0u) << text;
        // The CRs between the lines: one fewer than the lines.
        EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), c.lines - 1) << text;
        for (const std::string &row : c.holds)
            EXPECT_NE(text.find(row), std::string::npos) << row << " in " << text;
    }
    // The comet's orbit time is its last row, ended by nothing.
    std::string text, title;
    int32_t lines = 0;
    // Must be an ASSERT: a failed lookup leaves the text empty, and size() - 7 below would wrap
    // round and make substr throw.
    ASSERT_TRUE(ObjectInfoText({ObjectComet, 1}, text, title, lines));
    EXPECT_EQ(text.substr(text.size() - 7), "Unknown");
}

TEST_F(InfoBoxTest, FailedLookupsGiveNoBox) {
    // Comet 3 and city 1 equal their counts, the first index past the end.
    for (const ObjectRef ref : {ObjectRef{ObjectComet, 2},
                                {ObjectComet, 3},
                                {ObjectSeaport, 1}, // group outside its list
                                {ObjectCity, 1},
                                {ObjectPlanet, 8},
                                {ObjectPlanet, 40},
                                {ObjectNone, 0},
                                {15, 0}}) {
        // Filled with leftovers, so the checks below show that a failed lookup clears the text and
        // the line count.
        std::string text = "x", title = "x";
        int32_t lines = 5;
        EXPECT_FALSE(ObjectInfoText(ref, text, title, lines)) << ref.Kind << " " << ref.Index;
        EXPECT_EQ(text, "");
        EXPECT_EQ(lines, 0);
    }
}

TEST(GroupThousandsTest, CommasWhateverTheLocale) {
    // Copied into a string because later setlocale calls may overwrite the buffer that the
    // returned pointer refers to.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    for (const char *locale : {"C", "de_DE.UTF-8", "fr_FR.UTF-8"}) {
        if (!std::setlocale(LC_ALL, locale))
            continue; // not installed here
        SCOPED_TRACE(locale);
        EXPECT_EQ(GroupThousands(1234567), "1,234,567");
        // 999 and 1000 are the two sides of the first comma; -1234 shows that the sign is not
        // counted as a digit.
        EXPECT_EQ(GroupThousands(999), "999");
        EXPECT_EQ(GroupThousands(1000), "1,000");
        EXPECT_EQ(GroupThousands(0), "0");
        EXPECT_EQ(GroupThousands(-1234), "-1,234");
    }
    // The locale belongs to the whole process. The checks above are EXPECTs, so a failure still
    // reaches this line.
    std::setlocale(LC_ALL, saved.c_str());
}

// The box keeps 15 px from the right edge: a width of 150 gives X = 800 - 15 - 150 = 635. Text 300
// wide gives 315, and a title of 200 with 32 of icons gives 255. Ten lines of 15 px plus 15 make
// the height 165. Under the logo the top is 40 + 15 = 55, whereas a toolbar's bottom, 60, is taken
// as it is.
TEST(InfoBoxPlaceTest, WidthAndTop) {
    struct Case {
        const char *what;
        int32_t textWidth, titleWidth;
        bool logo;
        int32_t toolbarRight, toolbarBottom;
        InfoBoxRect want;
    };
    // lh 15, 10 lines, icons 16 + 16 wide, view 800 wide; the logo ends at 40.
    const Case cases[] = {
        {"a short name is 150 wide, 15 from the top", 40, 30, false, -1, 0, {635, 15, 150, 165}},
        {"the text decides", 300, 30, false, -1, 0, {470, 15, 315, 165}},
        {"the title and icons decide", 40, 200, false, -1, 0, {530, 15, 255, 165}},
        {"below the logo", 40, 30, true, -1, 0, {635, 55, 150, 165}},
        {"below a toolbar reaching past the box", 40, 30, false, 700, 60, {635, 60, 150, 165}},
        {"a toolbar left of the box", 40, 30, false, 600, 60, {635, 15, 150, 165}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const InfoBoxRect r = InfoBoxPlace(10, c.textWidth, c.titleWidth, 15, 32, 800, c.logo, 40,
                                           c.toolbarRight, c.toolbarBottom);
        EXPECT_EQ(r.X, c.want.X);
        EXPECT_EQ(r.Y, c.want.Y);
        EXPECT_EQ(r.W, c.want.W);
        EXPECT_EQ(r.H, c.want.H);
    }
}

TEST(InfoBoxPlaceTest, TextIsMeasuredByItsWidestLine) {
    const FixedFontMeasure fixed(7, 15);
    SetFontMeasure(&fixed);
    int32_t w = 0, h = 0;
    MeasureMainText(" Mars \r\r Type:  Planet ", w, h);
    // The 15 here is the number of characters in " Type:  Planet ", spaces included, at 7 px each.
    EXPECT_EQ(w, 7 * 15);
    // Three lines of 15 px, since the empty one between the two CRs counts too.
    EXPECT_EQ(h, 3 * 15);
    // The measure is a local of this test, so the global pointer to it is dropped before it goes
    // out of scope.
    SetFontMeasure(nullptr);
}

} // namespace
} // namespace tarvo
