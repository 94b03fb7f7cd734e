// Object references over small catalogues: validation, lookup by name, names and the body an
// object lies on.
#include "common/settings_text.h"
#include "engine/catalogue_refs.h"
#include "render/render_hooks.h"
#include "render/selection.h"
#include "startup/info_sources.h"
#include "startup/names.h"
#include "startup/places.h"
#include "startup/satellites.h"
#include "startup/stars.h"
#include "state/simulation.h"
#include "state/views.h"
#include "world/bodies.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tarvo {
namespace {

// Fills the global catalogues with a few known records and checks what the selection functions
// make of references into them. A reference is a kind and an index, and most outcomes turn on
// whether that index lies below the count of its catalogue. Catalogues, counts, the selection, the
// measurement and the display switches are all globals, so the fixtures and tests put known values
// in and later clear or restore them. The page-name fixture builds on the plain one, adding names
// that need escaping or rearranging. Functions with output parameters are given odd starting
// values, which shows whether a refusal writes to them.
class SelectionTest : public testing::Test {
protected:
    // Each catalogue is a vector with a separate count, and both have to be set together, since
    // the count is what marks an index as past the end.
    void SetUp() override {
        InitNames();
        Moons.assign(2, SmallBodyRecord{});
        Moons[0].Name = "Io";
        Moons[1].Name = "Europa";
        MoonCount = 2;
        Locations.assign(1, PlaceRecord{});
        Locations[0].Name = "Base";
        Locations[0].Group = CodeMoon;
        LocationCount = 1;
        Satellites.assign(2, SatelliteRecord{});
        // Inside one Earth diameter (6.8e6 against 12756274), while the next orbit at 4.2e7 is
        // outside it; BodyUnderAnObject needs one satellite on each side.
        Satellites[0].SemiMajorAxis = 6.8e6;
        Satellites[1].SemiMajorAxis = 4.2e7; // geostationary
        SatelliteCount = 2;
        // Saved before the fixed diameter goes in, so that TearDown can put back whatever the
        // program had.
        savedDiameter = Earth.Diameter;
        Earth.Diameter = 12756274;
    }
    void TearDown() override {
        Moons.clear();
        MoonCount = 0;
        Locations.clear();
        LocationCount = 0;
        Satellites.clear();
        SatelliteCount = 0;
        Earth.Diameter = savedDiameter;
    }
    double savedDiameter = 0;
};

TEST_F(SelectionTest, ValidateClearsWhatNamesNothing) {
    struct Case {
        ObjectRef ref;
        bool valid;
    };
    // Planet 99 passes because the index is not checked for that kind. Catalogue kinds are checked
    // at both ends: with two moons, 1 is the last valid index, and 2 and -1 are refused.
    const Case cases[] = {
        {{ObjectPlanet, 99}, true}, {{ObjectGhost, 11}, true},   {{ObjectSpacecraft, 0}, true},
        {{ObjectMoon, 1}, true},    {{ObjectMoon, 2}, false},    {{ObjectMoon, -1}, false},
        {{ObjectComet, 0}, false},  {{ObjectLocation, 0}, true}, {{ObjectCity, 0}, false},
        {{15, 0}, false},           {{ObjectNone, 3}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.ref.Kind << " " << c.ref.Index);
        // Validation rewrites the reference it is given, so it works on a copy and the table entry
        // stays available for comparison.
        ObjectRef r = c.ref;
        EXPECT_EQ(ValidateObjectRef(r), c.valid);
        EXPECT_EQ(r.Kind, c.valid ? c.ref.Kind : 0);
        // A refused reference loses its index as well as its kind: {ObjectNone, 3} comes back with
        // index 0.
        EXPECT_EQ(r.Index, c.valid ? c.ref.Index : 0);
    }
}

TEST_F(SelectionTest, FindAndName) {
    EXPECT_EQ(FindObject(ObjectPlanet, "Mars"), CodeMars);
    // A ghost goes by the planet's name with an apostrophe added, and the plain name does not find
    // it, so the two kinds cannot be mixed up by name.
    EXPECT_EQ(FindObject(ObjectGhost, "Mars'"), CodeMars);
    EXPECT_EQ(FindObject(ObjectGhost, "Mars"), -1);
    EXPECT_EQ(FindObject(ObjectPlanet, "mars"), -1); // exact, case-sensitive
    EXPECT_EQ(FindObject(ObjectMoon, "Europa"), 1);
    EXPECT_EQ(FindObject(ObjectMoon, ""), -1);
    // The spacecraft has a display name, checked below, but cannot be looked up by it.
    EXPECT_EQ(FindObject(ObjectSpacecraft, "Spacecraft"), -1);
    EXPECT_EQ(GetObjectName(ObjectPlanet, CodeEarth), "Earth");
    EXPECT_EQ(GetObjectName(ObjectGhost, CodeMoon), "Moon'");
    EXPECT_EQ(GetObjectName(ObjectMoon, 0), "Io");
    // An index past the two moons gives an empty name instead of reading beyond the vector.
    EXPECT_EQ(GetObjectName(ObjectMoon, 5), "");
    EXPECT_EQ(GetObjectName(ObjectSpacecraft, 0), "Spacecraft");
    EXPECT_EQ(GetObjectName(20, 0), "");
}

TEST_F(SelectionTest, BodyUnderAnObject) {
    // No body is expected to have the code -7, so finding it afterwards means the function left
    // the output alone.
    int32_t code = -7;
    EXPECT_TRUE(GetObjectBody({ObjectSatellite, 0}, code));
    EXPECT_EQ(code, CodeEarth);
    code = -7;
    EXPECT_FALSE(GetObjectBody({ObjectSatellite, 1}, code)); // farther out than a diameter
    // The code is written even though the answer is false, so a caller has to go by the return
    // value and not by the code.
    EXPECT_EQ(code, CodeEarth);
    EXPECT_TRUE(GetObjectBody({ObjectLocation, 0}, code));
    EXPECT_EQ(code, CodeMoon);
    code = -7;
    EXPECT_FALSE(GetObjectBody({ObjectPlanet, CodeMars}, code));
    // For a planet, unlike the distant satellite above, the output is not touched.
    EXPECT_EQ(code, -7);
    // No city is loaded here, yet index 4 still gives the Earth: for this kind the body follows
    // from the kind alone, without a range check.
    EXPECT_TRUE(GetObjectBody({ObjectCity, 4}, code));
    EXPECT_EQ(code, CodeEarth);
}

TEST_F(SelectionTest, PositionsOfBodiesGhostsAndTheSpacecraft) {
    Mars.X = 1, Mars.Y = 2, Mars.Z = 3;
    double x = 9, y = 9, z = 9;
    EXPECT_TRUE(GetObjectPosition({ObjectPlanet, CodeMars}, x, y, z));
    // The sum stands for all three coordinates: 1 + 2 + 3 replaces the starting 9 + 9 + 9.
    EXPECT_EQ(x + y + z, 6);
    EXPECT_TRUE(GetObjectPosition({ObjectSpacecraft, 0}, x, y, z));
    EXPECT_EQ(x + y + z, 0);
    x = 9;
    EXPECT_FALSE(GetObjectPosition({99, 0}, x, y, z));
    // An unknown kind is refused, but x is still reset from 9 to 0, so a failed call does not
    // leave the old position in place.
    EXPECT_EQ(x, 0);
}

// Page names from a small Info.ini and small catalogues.
class PageNameTest : public SelectionTest {
protected:
    void SetUp() override {
        // The base has to run first: it creates the two satellites whose designators are filled in
        // below, and its two moons are then replaced by four.
        SelectionTest::SetUp();
        savedInfo_ = InfoText;
        savedPages_ = InfoPages;
        InfoText = "[Info]\r\nMars=Mars_(planet)\r\nJupiter=Jupiter\r\nSirius=Sirius_(star)\r\n";
        // Each prefix ends in its own slot number, so an expected page also shows which kind's
        // prefix was used.
        for (size_t k = 1; k <= 12; ++k)
            InfoPages[k] = "https://wiki.example/" + std::to_string(k) + "/";
        Moons.assign(4, SmallBodyRecord{});
        Moons[0].Name = "Io";
        // A name of this form already contains a slash and is expected without the "_(moon)"
        // ending that the other moons get.
        Moons[1].Name = "S/2004 S 12";
        // The two bytes after "Caf" are one UTF-8 letter, and each is escaped separately as
        // %C3%A9. The # and ? must be escaped too, or a browser would read them as the start of a
        // fragment or a query.
        Moons[2].Name = "Caf\xC3\xA9 #1?";
        Moons[3].Name = "50% Moon";
        MoonCount = 4;
        Asteroids.assign(3, SmallBodyRecord{});
        // A number followed by a year and letters is a provisional designation, and its page puts
        // the number in brackets: (12345)_2004_AB.
        Asteroids[0].Name = "12345 2004 AB";
        Asteroids[1].Name = "433 Eros";
        Asteroids[2].Name = "12345 0999 AB"; // not a year
        AsteroidCount = 3;
        Comets.assign(2, SmallBodyRecord{});
        Comets[0].Name = "1P Halley";
        Comets[1].Name = "C 2020 F3 (NEOWISE)";
        CometCount = 2;
        // The trailing blanks must be dropped and the two-digit year completed: 98067A becomes
        // 1998-067A, and 05001B below becomes 2005-001B.
        Satellites[0].Designator = "98067A  ";
        Satellites[1].Designator = "05001B";
        Stations.assign(1, PlaceRecord{});
        Stations[0].Name = "Goldstone";
        // Places are stored in radians, while their pages carry degrees with six decimals,
        // latitude first: 35.426700,-116.890000.
        Stations[0].Latitude = 35.4267 * M_PI / 180;
        Stations[0].Longitude = -116.89 * M_PI / 180;
        StationCount = 1;
        TrackerStars.assign(2, StarTrackerRecord{});
        TrackerStars[0].Name = "Sirius (Alpha CMa)";
        TrackerStars[1].Name = "Vega";
        TrackerStarCount = 2;
        Cities = {{-33.8688 * M_PI / 180, 151.2093 * M_PI / 180, 0, 0, 0, "Sydney"}};
        CityCount = 1;
    }
    // What this class added is undone first and the base's part last, the reverse of SetUp.
    void TearDown() override {
        TrackerStars.clear();
        TrackerStarCount = 0;
        Cities.clear();
        CityCount = 0;
        InfoText = savedInfo_;
        InfoPages = savedPages_;
        Asteroids.clear();
        AsteroidCount = 0;
        Comets.clear();
        CometCount = 0;
        Stations.clear();
        StationCount = 0;
        SelectionTest::TearDown();
    }
    std::string savedInfo_;
    std::array<std::string, 14> savedPages_;
};

TEST_F(PageNameTest, PageNamesByKind) {
    struct Case {
        ObjectRef ref;
        std::string page; // after the kind's prefix; "-" for no page
    };
    const Case cases[] = {
        {{ObjectPlanet, CodeMars}, "Mars_(planet)"},
        {{ObjectGhost, CodeJupiter}, "Jupiter"},
        {{ObjectMoon, 0}, "Io_(moon)"},
        {{ObjectMoon, 1}, "S/2004_S_12"},
        {{ObjectMoon, 2}, "Caf%C3%A9_%231%3F_(moon)"},
        {{ObjectMoon, 3}, "50%25_Moon_(moon)"},
        {{ObjectAsteroid, 0}, "(12345)_2004_AB"},
        {{ObjectAsteroid, 1}, "433_Eros"},
        {{ObjectAsteroid, 2}, "12345_0999_AB"},
        {{ObjectComet, 0}, "1P/Halley"},
        {{ObjectComet, 1}, "C/2020_F3"},
        {{ObjectSatellite, 0}, "1998-067A"},
        {{ObjectSatellite, 1}, "2005-001B"},
        {{ObjectStation, 0}, "35.426700,-116.890000"},
        {{ObjectStar, 0}, "Sirius_(star)"},
        {{ObjectStar, 1}, ""}, // no Info.ini key: the prefix alone
        {{ObjectCity, 0}, "-33.868800,151.209300"},
        {{ObjectCity, 1}, "-"},
        {{ObjectMoon, 9}, "-"},
        {{ObjectSpacecraft, 0}, "-"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.ref.Kind << " " << c.ref.Index);
        // The expected prefix uses the kind as slot number, except that a ghost is expected under
        // 1; the same text is written into the ghost's slot just below.
        const std::string prefix = "https://wiki.example/" +
                                   std::to_string(c.ref.Kind == ObjectGhost ? 1 : c.ref.Kind) + "/";
        if (c.ref.Kind == ObjectGhost)
            InfoPages[ObjectGhost] = prefix;
        // A dash in the table expects no page at all, which is a different result from the star
        // without a key, where the prefix is still returned.
        EXPECT_EQ(ObjectPageName(c.ref), c.page == "-" ? "" : prefix + c.page);
    }
}

TEST_F(PageNameTest, AnEmptyPrefixOpensNothingForAnyKindAndOpeningGoesToTheBrowser) {
    std::vector<std::string> opened;
    // The hook stands in for the browser and collects the pages. It refers to a local vector, so
    // the hook table has to be reset before this test returns.
    RenderHooks.BrowserExplore = [&](const std::string &page, bool info) {
        EXPECT_TRUE(info);
        opened.push_back(page);
    };
    Selected = {ObjectMoon, 0};
    // The function takes its object from Selected, which is why each call here is preceded by an
    // assignment to it.
    ShowObjectPage(false);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "https://wiki.example/2/Io_(moon)");
    InfoPages.fill("");
    // Drops the page opened above, so that anything found after the loop was opened by the loop.
    opened.clear();
    for (const ObjectRef ref : {ObjectRef{ObjectPlanet, CodeMars},
                                {ObjectGhost, CodeMars},
                                {ObjectMoon, 0},
                                {ObjectComet, 0},
                                {ObjectAsteroid, 0},
                                {ObjectStar, 0},
                                {ObjectSatellite, 0},
                                {ObjectStation, 0},
                                {ObjectCity, 0}}) {
        EXPECT_EQ(ObjectPageName(ref), "") << ref.Kind;
        Selected = ref;
        ShowObjectPage(false);
    }
    EXPECT_TRUE(opened.empty());
    Selected = {};
    RenderHooks = RenderHookTable{};
}

TEST_F(SelectionTest, SelectingExtendsOrDropsTheMeasurement) {
    const int32_t savedRun = RunState;
    RunState = 1; // no redraw
    ClearMeasureRefs();
    SelectObject(ObjectMoon, 0, false, true, false);
    EXPECT_EQ(Selected, (ObjectRef{ObjectMoon, 0}));
    EXPECT_EQ(LastSelected, (ObjectRef{ObjectMoon, 0}));
    // Kind 0 deselects.
    SelectObject(0, 0, false, true, false);
    EXPECT_EQ(Selected.Kind, 0);
    EXPECT_EQ(LastSelected, (ObjectRef{ObjectMoon, 0})); // kind 0 keeps the last one

    // A started measurement: the second entry follows the selection, unless it is the vertex.
    MeasureRefs = {ObjectRef{ObjectPlanet, CodeMars}, ObjectRef{ObjectMoon, 0}, ObjectRef{}};
    // Entry 0 is Mars and entry 1 is moon 0; selecting moon 1 with measuring on replaces entry 1
    // and leaves no third entry.
    SelectObject(ObjectMoon, 1, false, false, true);
    EXPECT_EQ(MeasureRefs[1], (ObjectRef{ObjectMoon, 1}));
    // Mars is already the vertex in entry 0. Moving entry 1 there would measure from Mars to
    // itself, so moon 1 stays.
    SelectObject(ObjectPlanet, CodeMars, false, false, true);
    EXPECT_EQ(MeasureRefs[1], (ObjectRef{ObjectMoon, 1}));
    // With a third entry only the third moves, never onto the first two.
    MeasureRefs[2] = {ObjectSatellite, 0};
    SelectObject(ObjectSatellite, 1, false, false, true);
    EXPECT_EQ(MeasureRefs[2], (ObjectRef{ObjectSatellite, 1}));
    // Moon 1 is entry 1 of the measurement, so the third entry keeps satellite 1.
    SelectObject(ObjectMoon, 1, false, false, true);
    EXPECT_EQ(MeasureRefs[2], (ObjectRef{ObjectSatellite, 1}));
    // Without measure the ruler goes.
    SelectObject(ObjectMoon, 0, false, false, false);
    EXPECT_EQ(MeasureRefs[0].Kind, 0);
    EXPECT_EQ(MeasureRefs[2].Kind, 0);
    Selected = LastSelected = {};
    RunState = savedRun;
}

TEST_F(SelectionTest, ReloadWithFewerRecordsClearsWhatNoLongerFits) {
    int refreshed = 0;
    RenderHooks.RefreshSearchList = [&] { ++refreshed; };
    Selected = {ObjectSatellite, 1};
    LastSelected = {ObjectSatellite, 1};
    MeasureRefs = {ObjectRef{ObjectPlanet, CodeMars}, ObjectRef{ObjectMoon, 0}, ObjectRef{}};
    // Simulates a reload that leaves one satellite: index 1, valid a moment ago, is now one past
    // the end.
    Satellites.resize(1);
    SatelliteCount = 1;
    RefreshObjectRefs();
    EXPECT_EQ(Selected.Kind, 0);
    EXPECT_EQ(LastSelected.Kind, 0);
    // Mars and moon 0 are both still valid, yet the measurement is dropped as a whole.
    EXPECT_EQ(MeasureRefs[0].Kind, 0);
    EXPECT_EQ(refreshed, 1);
    // Index 0 still fits the shorter list, so a refresh must leave this selection alone.
    Selected = {ObjectSatellite, 0};
    RefreshObjectRefs();
    EXPECT_EQ(Selected, (ObjectRef{ObjectSatellite, 0}));
    Selected = {};
    RenderHooks = RenderHookTable{};
}

TEST_F(SelectionTest, ShownFollowsTheFamilySwitches) {
    const int32_t savedTools = RenderTools, savedExt = RenderToolsExt;
    const int32_t savedFirst = SatelliteFirst, savedLast = SatelliteLast;
    struct Case {
        ObjectRef ref;
        int32_t tools, ext;
        bool shown;
    };
    // Restricts the satellite group to index 1, which makes satellite 0 hidden even with the
    // satellite switch on.
    SatelliteFirst = 1;
    SatelliteLast = 1;
    Moons[1].Class = -16; // a moon of Pluto
    // The Sun and the spacecraft need no switch, and a ghost needs both the planet and the
    // trajectory switch. The moon of Pluto is shown with Moons alone but hidden once Asteroids is
    // on as well. With -1 every switch is on, and a reference to nothing is still not shown.
    const Case cases[] = {
        {{ObjectPlanet, CodeSun}, 0, 0, true},
        {{ObjectPlanet, CodeMars}, 0, 0, false},
        {{ObjectPlanet, CodeMars}, ToolFlags::Planets, 0, true},
        {{ObjectGhost, CodeMars}, ToolFlags::Planets, 0, false},
        {{ObjectGhost, CodeMars}, ToolFlags::Planets, ToolFlagsExt::TrajectoryPlanets, true},
        {{ObjectMoon, 0}, ToolFlags::Moons, 0, true},
        {{ObjectMoon, 1}, ToolFlags::Moons, 0, true},
        {{ObjectMoon, 1}, ToolFlags::Moons | ToolFlags::Asteroids, 0, false},
        {{ObjectMoon, 5}, ToolFlags::Moons, 0, false},
        {{ObjectSatellite, 0}, ToolFlags::Satellites, 0, false}, // outside the group
        {{ObjectSatellite, 1}, ToolFlags::Satellites, 0, true},
        {{ObjectSpacecraft, 0}, 0, 0, true},
        {{ObjectNone, 0}, -1, -1, false},
    };
    // A selected object counts as shown whatever the switches say, so a leftover selection could
    // hide a wrong answer in the table.
    Selected = {};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.ref.Kind << " " << c.ref.Index);
        RenderTools = c.tools;
        RenderToolsExt = c.ext;
        ObjectRef r = c.ref;
        EXPECT_EQ(IsObjectShown(r), c.shown);
        // Asking about a hidden object also clears the reference passed in, hence the copy.
        EXPECT_EQ(r.Kind, c.shown ? c.ref.Kind : 0);
    }
    // The selected object is always shown.
    RenderTools = 0;
    Selected = {ObjectMoon, 0};
    ObjectRef r = Selected;
    EXPECT_TRUE(IsObjectShown(r));
    Selected = {};
    RenderTools = savedTools;
    RenderToolsExt = savedExt;
    SatelliteFirst = savedFirst;
    SatelliteLast = savedLast;
}

TEST_F(SelectionTest, GroundObjectsAndSurfacePositions) {
    Stations.assign(1, PlaceRecord{});
    // Named like the location of the fixture, so that the lookup has to choose between the two
    // lists.
    Stations[0].Name = "Base";
    StationCount = 1;
    int32_t index = 7;
    EXPECT_EQ(FindGroundObject("Base", index), ObjectStation); // a station before a location
    EXPECT_EQ(index, 0);
    Stations.clear();
    StationCount = 0;
    EXPECT_EQ(FindGroundObject("Base", index), ObjectLocation);
    EXPECT_EQ(FindGroundObject("Nowhere", index), 0);
    // A failed search overwrites the index with -1, so the 0 from the previous hit cannot be
    // mistaken for a result.
    EXPECT_EQ(index, -1);
    EXPECT_EQ(FindGroundObject("", index), 0);

    // Three different values, so swapped outputs would show: the function returns longitude before
    // latitude, while place records are filled latitude first.
    Locations[0].Latitude = 0.5, Locations[0].Longitude = -1, Locations[0].Altitude = 12;
    double lon = 9, lat = 9, alt = 9;
    EXPECT_TRUE(GetObjectSurfacePos({ObjectLocation, 0}, lon, lat, alt));
    EXPECT_EQ(lon, -1);
    EXPECT_EQ(lat, 0.5);
    EXPECT_EQ(alt, 12);
    EXPECT_FALSE(GetObjectSurfacePos({ObjectPlanet, CodeMars}, lon, lat, alt));
    // The refusal clears all three outputs, which held -1, 0.5 and 12 from the location.
    EXPECT_EQ(lon + lat + alt, 0);

    // Airports, seaports and cities are places on the Earth by their own lists.
    Seaports = {{0.25, 0.75, 3, 0, 0, "Harbour"}};
    SeaportCount = 1;
    EXPECT_EQ(FindObject(ObjectSeaport, "Harbour"), 0);
    EXPECT_EQ(GetObjectName(ObjectSeaport, 0), "Harbour");
    EXPECT_TRUE(GetObjectSurfacePos({ObjectSeaport, 0}, lon, lat, alt));
    EXPECT_EQ(lon, 0.75);
    EXPECT_EQ(lat, 0.25);
    int32_t code = 0;
    EXPECT_TRUE(GetObjectBody({ObjectSeaport, 0}, code));
    EXPECT_EQ(code, CodeEarth);
    double x = 0, y = 0, z = 0;
    EXPECT_TRUE(GetObjectPosition({ObjectSeaport, 0}, x, y, z));
    // Only asks that the harbour is away from the Earth's centre; a position that ignored
    // latitude, longitude and radius would give a distance of 0.
    EXPECT_GT(std::hypot(x - Earth.X, y - Earth.Y, z - Earth.Z), 0);
    // One seaport is loaded, so index 1 is the first that must be refused.
    ObjectRef beyond{ObjectSeaport, 1};
    EXPECT_FALSE(ValidateObjectRef(beyond));
    EXPECT_EQ(beyond.Kind, 0);
    EXPECT_FALSE(GetObjectPosition({ObjectCity, 0}, x, y, z)); // no cities loaded
    Seaports.clear();
    SeaportCount = 0;
}

} // namespace
} // namespace tarvo
