/*
 * Checks the object search on small global catalogues: which rows a word finds, in what order, and
 * how rows follow a catalogue that is read again. Exec takes its kind, limit and sorting from the
 * globals SearchType, SearchItems and SearchSort, so a test sets them before the call. Each row
 * holds a name and one number that packs the kind with an index into that kind's list. Since a
 * reload can change those indexes, Update looks the names up again through a function the test
 * supplies.
 */
#include "tools/object_search.h"

#include "engine/catalogue_refs.h"
#include "startup/names.h"
#include "startup/places.h"
#include "startup/satellites.h"
#include "startup/stars.h"
#include "state/settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tarvo {
namespace {

// The class is a position in AsteroidClasses: Pallas has class 3, so the word "kuiper" can find it
// through "Kuiper belt".
SmallBodyRecord Body(const std::string &name, int16_t cls = 0) {
    SmallBodyRecord b;
    b.Name = name;
    b.Class = cls;
    return b;
}

PlaceRecord Place(const std::string &name, int32_t group = 0) {
    PlaceRecord p;
    p.Name = name;
    p.Group = group;
    return p;
}

// The group is a position in SatelliteGroups, so group 1 puts ISS and Hubble under "Space
// stations".
SatelliteRecord Sat(const std::string &name, int32_t group) {
    SatelliteRecord s;
    s.Name = name;
    s.Group = group;
    return s;
}

// Small catalogues of every kind the search walks; "sat" is in an asteroid, a moon, a
// satellite and a station name; "earth" in the Earth and a city.
class ObjectSearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitNames();
        SearchType = -1;
        SearchItems = 50;
        SearchSort = 0;
        // The unnamed third asteroid is there to be skipped: an empty word must list Ceres, Satya
        // and Pallas without a blank row.
        Asteroids = {Body("Ceres", 1), Body("Satya", 2), Body("", 2), Body("Pallas", 3)};
        // Counts are kept apart from the lists and have to match their sizes; this one includes
        // the unnamed entry.
        AsteroidCount = 4;
        AsteroidClasses = {"All asteroids", "Main belt", "Hungaria", "Kuiper belt"};
        Comets = {Body("Halley"), Body("Deep Impact")};
        CometCount = 2;
        CometClasses = {"All comets", "Periodic"};
        Moons = {Body("Phobos"), Body("Satellite Zero")};
        MoonCount = 2;
        TrackerStars.assign(1, StarTrackerRecord{});
        TrackerStars[0].Name = "Sirius";
        TrackerStarCount = 1;
        // The two members of group 1 are not neighbours, so a search by group has to go through
        // the whole list.
        Satellites = {Sat("ISS", 1), Sat("SATCOM 1", 2), Sat("Hubble", 1), Sat("Noaa 19", 3)};
        SatelliteCount = 4;
        SatelliteGroups = {{0, ""}, {0, "Space stations"}, {1, "Geostationary"}, {3, "Weather"}};
        Stations = {Place("Goldstone", 1), Place("Madrid", 1), Place("Satx Ground", 2)};
        StationCount = 3;
        StationNetworks = {{0, "All stations"}, {0, "Deep space"}, {2, "Amateur"}};
        Locations = {Place("Kourou"), Place("Baikonur")};
        LocationCount = 2;
        Airspaces.assign(1, ZoneRecord{});
        Airspaces[0].Name = "Restricted R-1";
        AirspaceCount = 1;
        Airports = {Place("Heathrow")};
        AirportCount = 1;
        Seaports = {Place("Rotterdam")};
        SeaportCount = 1;
        Cities = {Place("Earthville"), Place("Zürich"), Place("Ωmega")};
        CityCount = 3;
    }
    void TearDown() override {
        Asteroids.clear(), Comets.clear(), Moons.clear(), Satellites.clear();
        Stations.clear(), Locations.clear(), Airspaces.clear(), Airports.clear();
        Seaports.clear(), Cities.clear(), TrackerStars.clear(), SatelliteGroups.clear();
        StationNetworks.clear(), CometClasses.clear(), AsteroidClasses.clear();
        // The catalogues are global and outlive the test. Each count goes to zero along with its
        // list, otherwise it would reach past the end of an empty one.
        AsteroidCount = CometCount = MoonCount = SatelliteCount = StationCount = 0;
        LocationCount = AirspaceCount = AirportCount = SeaportCount = CityCount = 0;
        TrackerStarCount = 0;
        SearchType = -1, SearchItems = 50, SearchSort = 0;
    }
    // Runs a new search under the current global settings and returns the row names in row order,
    // so that a whole result can be compared at once.
    static std::vector<std::string> Names(const std::string &word) {
        ObjectSearch s;
        s.Exec(word);
        std::vector<std::string> names;
        for (const SearchRow &r : s.Rows)
            names.push_back(r.Name);
        return names;
    }
    using Names_ = std::vector<std::string>;
};

TEST_F(ObjectSearchTest, KindOrderLimitsCaseAndGroupsAsTable) {
    struct Case {
        const char *what;
        int32_t type, items, sort;
        std::string word;
        Names_ expected;
    };
    // A limit of 0 means no limit, and type -1 means all kinds. A word may match inside a name, as
    // "ur" does in Mercury. In the sorted row, "satx ground" comes before "satya" because x sorts
    // before y.
    const Case cases[] = {
        {"asteroids first, then moons, satellites, stations", -1, 0, 0, "sat",
         {"Satya", "Satellite Zero", "Saturn", "SATCOM 1", "Satx Ground"}},
        {"the limit 1 keeps the first match of the kind order", -1, 1, 0, "sat", {"Satya"}},
        {"the limit 2 ends inside the moons", -1, 2, 0, "sat", {"Satya", "Satellite Zero"}},
        {"capitals find the same rows, shown as stored", -1, 0, 0, "EARTH",
         {"Earth", "Earthville"}},
        {"lower case", -1, 0, 0, "earth", {"Earth", "Earthville"}},
        {"an empty word lists every named object up to the limit, asteroids first", -1, 3, 0,
         "", {"Ceres", "Satya", "Pallas"}},
        {"one kind: only the planets", 1, 0, 0, "ur", {"Mercury", "Saturn", "Uranus"}},
        {"sorted rows compare lower-cased names", -1, 0, 1, "sat",
         {"SATCOM 1", "Satellite Zero", "Saturn", "Satx Ground", "Satya"}},
        {"with Satellites chosen a group name lists its members", 6, 0, 0, "space st",
         {"ISS", "Hubble"}},
        {"with all kinds the first empty-list fallback is the asteroid classes", -1, 0, 0,
         "kuiper", {"Pallas"}},
        {"a satellite group while nothing matched before", -1, 0, 0, "weather", {"Noaa 19"}},
        {"stations by network while the list is empty", 7, 0, 0, "deep",
         {"Goldstone", "Madrid"}},
        {"non-ASCII names fold by Unicode's simple lower case", 12, 0, 0, "ωME", {"Ωmega"}},
        {"a word found nowhere", -1, 0, 0, "xyzzy", {}},
    };
    for (const Case &c : cases) {
        // All three settings are written on every pass, so nothing carries over from the row
        // before.
        SearchType = c.type;
        SearchItems = c.items;
        SearchSort = c.sort;
        EXPECT_EQ(Names(c.word), c.expected) << c.what;
    }
}

TEST_F(ObjectSearchTest, GroupFallbackRunsOnlyWhileNothingMatchedBefore) {
    // "geostationary" is a satellite group; with all kinds nothing matched before the
    // satellites, so the group's members come in.
    EXPECT_EQ(Names("geostat"), (Names_{"SATCOM 1"}));
    // "deep" names a comet, so the station network "Deep space" is not tried.
    EXPECT_EQ(Names("deep"), (Names_{"Deep Impact"}));
    // With only stations searched, the comet no longer fills the list first, so the network name
    // gets its turn.
    SearchType = 7;
    EXPECT_EQ(Names("deep"), (Names_{"Goldstone", "Madrid"}));
}

TEST_F(ObjectSearchTest, RowDataUnpacksToKindAndIndex) {
    ObjectSearch s;
    // Lifts the fixture's limit of 50, so rows of later kinds are not cut off.
    SearchItems = 0;
    s.Exec("o");
    ASSERT_FALSE(s.Rows.empty());
    for (const SearchRow &r : s.Rows) {
        const int32_t kind = ObjectDataKind(r.Data), index = ObjectDataIndex(r.Data);
        // Looks the name up again in the catalogue the row points to. Only the kinds in this chain
        // are compared with their lists; for the others the row's own name stands in.
        const std::string stored = kind == 1   ? BodyName(index)
                                   : kind == 2 ? Moons[size_t(index)].Name
                                   : kind == 3 ? Comets[size_t(index)].Name
                                   : kind == 6 ? Satellites[size_t(index)].Name
                                   : kind == 7 ? Stations[size_t(index)].Name
                                   : kind == 8 ? Locations[size_t(index)].Name
                                               : r.Name;
        EXPECT_EQ(stored, r.Name) << kind;
    }
    const auto phobos = std::find_if(s.Rows.begin(), s.Rows.end(),
                                     [](const SearchRow &r) { return r.Name == "Phobos"; });
    ASSERT_NE(phobos, s.Rows.end());
    // The kind is multiplied by 2^24 and the index added: Phobos is entry 0 of kind 2, which makes
    // 33554432.
    EXPECT_EQ(phobos->Data, 2 * 16777216 + 0);
    // 0xFFFFFF is the largest index that fits: the result is 218103807, and one more would carry
    // over into kind 13.
    EXPECT_EQ(PackObjectData(12, 0xFFFFFF), 12 * 16777216 + 16777215);
}

TEST_F(ObjectSearchTest, UpdateDropsVanishedRowsAndRebindsTheOthers) {
    ObjectSearch s;
    SearchType = 7;
    s.Exec("");
    // With stations chosen, the empty word lists all three, which gives Update one row to drop and
    // two to rebind.
    ASSERT_EQ(s.Rows.size(), 3u);
    // The station list is read again: Madrid is gone, Goldstone moved to the end.
    Stations = {Place("Satx Ground"), Place("Canberra"), Place("Goldstone")};
    // Returns the index of a name in the new list, or -1 when it is not there. The kind is tested
    // in the loop condition, so any kind other than 7 also ends at -1.
    auto find = [](int32_t kind, const std::string &name) -> int32_t {
        for (size_t i = 0; kind == 7 && i < Stations.size(); ++i)
            if (Stations[i].Name == name)
                return int32_t(i);
        return -1;
    };
    s.Update(find);
    // Rows keep their old order and only the indexes change: Goldstone goes from 0 to 2 and Satx
    // Ground from 2 to 0. Canberra does not appear, because Update does not search again.
    EXPECT_EQ(s.Rows, (std::vector<SearchRow>{{"Goldstone", PackObjectData(7, 2)},
                                              {"Satx Ground", PackObjectData(7, 0)}}));
}

TEST_F(ObjectSearchTest, TargetNamesKeepStationsAndLocationsInRowOrder) {
    const std::vector<SearchRow> rows{{"Earth", PackObjectData(1, 5)},
                                      {"Madrid", PackObjectData(7, 1)},
                                      {"Mars", PackObjectData(1, 11)},
                                      {"Kourou", PackObjectData(8, 0)},
                                      {"Goldstone", PackObjectData(7, 0)}};
    // The selection is given as 4, 1, 3, but the names come out by row: 1, 3, 4. Only kinds 7 and
    // 8 pass, each name followed by CR LF.
    EXPECT_EQ(TargetNamesText(rows, {4, 1, 3}), "Madrid\r\nKourou\r\nGoldstone\r\n");
    // Both selected rows are of kind 1, so nothing is left, not even a line end.
    EXPECT_EQ(TargetNamesText(rows, {0, 2}), "");
    EXPECT_EQ(TargetNames(rows, {3}), (std::vector<std::string>{"Kourou"}));
}

TEST(ItemLimit, CaptionsReadAsTheirNumber) {
    EXPECT_EQ(ItemLimitOf("1 item"), 1);
    EXPECT_EQ(ItemLimitOf("10000 items"), 10000);
    // Zero is the value the search takes as no limit, so this caption needs no special case later.
    EXPECT_EQ(ItemLimitOf("All items"), 0);
}

} // namespace
} // namespace tarvo
