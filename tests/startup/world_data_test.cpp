// The world data the build makes from public data sets (scripts/make-world-data), against
// independent readings of the sources: the geoid against PROJ's own evaluation of EGM96 with
// cs2cs, the cities and airports against the GeoNames and OpenFlights records, the country
// outlines against GDAL's reading of the Natural Earth source; and a flight over the made
// boundaries raising the territory events. Each test is skipped when the build has not made
// its file or the peer is missing.
#include "../engine/engine_test_support.h"

#include "common/field_readers.h"
#include "common/files.h"
#include "engine/catalogue_refs.h"
#include "engine/event_catalogue.h"
#include "startup/boundaries.h"
#include "startup/places.h"
#include "startup/startup.h"
#include "startup/terrain_grids.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "state/views.h"
#include "world/ranges.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

namespace tarvo::test {
namespace {

constexpr double kDeg = 0.0174532925199433;

// Geoid undulations (m) from cs2cs: ellipsoidal height 0 becomes the orthometric height -N.
std::vector<double> ProjUndulations(const std::vector<std::pair<double, double>> &points) {
    std::string input;
    for (const auto &[lat, lon] : points)
        input += std::to_string(lat) + " " + std::to_string(lon) + " 0\n";
    const std::string in = testing::TempDir() + "geoid-points.txt";
    FILE *f = std::fopen(in.c_str(), "w");
    std::fputs(input.c_str(), f);
    std::fclose(f);
    const std::string cmd = "cs2cs -f %.4f EPSG:4979 +to +proj=longlat +datum=WGS84 "
                            "+geoidgrids=egm96_15.gtx +type=crs < " + in + " 2>/dev/null";
    std::vector<double> n;
    FILE *p = popen(cmd.c_str(), "r");
    if (!p)
        return n;
    char line[256];
    while (std::fgets(line, sizeof line, p)) {
        std::istringstream s(line);
        double a, b, h;
        if (s >> a >> b >> h)
            n.push_back(-h);
    }
    pclose(p);
    return n;
}

TEST(WorldData, ShippedGeoidAgreesWithProjsEgm96) {
    const std::string folder = std::string(TARVO_PROGRAM_DIR) + "/Terrain/";
    if (!std::filesystem::exists(folder + "Geoid.bin"))
        GTEST_SKIP() << "no geoid grid in the build";
    // Points on the 2.5' samples, so the nearest-sample lookup meets the exact point; among
    // them the geoid's low and high, the date line and the last rows.
    const std::vector<std::pair<double, double>> points = {
        {0, 0},          {28.5, -80.625},      {4.75, 78.75},     {-6, 145},
        {45.25, 5.75},   {27.9583333333333, 86.9166666666667},  {-89.9583333333333, 10},
        {89.9583333333333, -45}, {-33.875, 151.2083333333333}, {10, 180},
        {10, -179.9583333333333}, {64.125, -21.9583333333333},
    };
    const std::vector<double> proj = ProjUndulations(points);
    if (proj.size() != points.size())
        GTEST_SKIP() << "cs2cs with egm96_15.gtx not available";
    const std::string oldFolder = TerrainFolder;
    TerrainFolder = folder;
    TerrainMode = 2;
    TerrainScale = 1;
    ASSERT_TRUE(LoadTerrain());
    for (size_t i = 0; i < points.size(); ++i) {
        const auto [lat, lon] = points[i];
        // Whole metres are stored: half a metre of rounding.
        EXPECT_NEAR(GeoidHeight(lat * kDeg, lon * kDeg), proj[i], 0.5 + 1e-3)
            << lat << " " << lon;
        // The terrain lookup without tiles is the geoid at the sample at or south-west of it.
        EXPECT_NEAR(TerrainHeight(lat * kDeg, lon * kDeg), proj[i], 1.5) << lat << " " << lon;
    }
    FreeTerrain();
    TerrainMode = 0;
    TerrainFolder = oldFolder;
}

// --- The catalogues of the Airways folder ---

const std::string kAirways = std::string(TARVO_PROGRAM_DIR) + "/Airways/";

// Points the loaders at the build's Airways folder for one test.
class BuildAirways {
public:
    BuildAirways() : old_(AirwaysFolder) { AirwaysFolder = kAirways; }
    ~BuildAirways() { AirwaysFolder = old_; }

private:
    std::string old_;
};

bool Made(const std::string &file) {
    return std::filesystem::exists(kAirways + file);
}

TEST(WorldData, CitiesAreGeoNamesGroupedByCountry) {
    if (!Made("City.csv"))
        GTEST_SKIP() << "no City.csv in the build";
    BuildAirways folder;
    LoadCities(true, false);
    EXPECT_GT(CityCount, 100000);
    // GeoNames' records as the pinned package holds them.
    struct City {
        const char *country, *name;
        double latitude, longitude, population;
    };
    const City cases[] = {
        {"Japan", "Tokyo", 35.68950, 139.69171, 8336599},
        {"United Kingdom", "London", 51.50853, -0.12574, 7556900},
        {"Brazil", "São Paulo", -23.54750, -46.63611, 10021295},
        {"United States", "Cocoa Beach", 28.32055, -80.60922, 11595},
        // ISO's name "Congo, The Democratic Republic of the" cannot stand in the file.
        {"Dem. Rep. Congo", "Kinshasa", -4.32758, 15.31357, 7785965},
        // GeoNames' own code XK; "Łódź" has no Windows-1252 "Ł" or "ź".
        {"Kosovo", "Pristina", 42.67272, 21.16688, 550000},
        {"Poland", "Lódz", 51.77058, 19.47395, 768755},
    };
    for (const City &c : cases) {
        SCOPED_TRACE(c.name);
        const auto it = std::find_if(Cities.begin(), Cities.begin() + CityCount,
                                     [&](const PlaceRecord &p) {
                                         return p.Name == c.name &&
                                                CityGroups[size_t(p.Group)].Name == c.country;
                                     });
        ASSERT_NE(it, Cities.begin() + CityCount);
        EXPECT_NEAR(it->Latitude, c.latitude * kDeg, 1e-9);
        EXPECT_NEAR(it->Longitude, c.longitude * kDeg, 1e-9);
        EXPECT_EQ(it->Size, c.population);
    }
    // One group a country, the largest city first; none below 1,000 inhabitants.
    std::set<std::string> countries;
    for (size_t g = 1; g < CityGroups.size(); ++g)
        EXPECT_TRUE(countries.insert(CityGroups[g].Name).second) << CityGroups[g].Name;
    for (int32_t i = 0; i < CityCount; ++i) {
        const PlaceRecord &p = Cities[size_t(i)];
        ASSERT_GE(p.Size, 1000) << p.Name;
        if (i > 0 && Cities[size_t(i - 1)].Group == p.Group) {
            ASSERT_GE(Cities[size_t(i - 1)].Size, p.Size) << p.Name;
        }
    }
    ClearCities();
}

TEST(WorldData, AirportsAreOpenFlightsRankedByImportance) {
    if (!Made("Airport.csv"))
        GTEST_SKIP() << "no Airport.csv in the build";
    BuildAirways folder;
    // The zone field is the country's name: an airspace zone file named after it finds it.
    const std::vector<GroupEntry> oldZones = AirspaceZones;
    AirspaceZones = {{0, 0, "germany"}, {1, 0, "Last"}};
    LoadAirports(true, false);
    AirspaceZones = oldZones;
    // The codes of the lines, which the loader drops: line i is airport i.
    const std::string text = ReadAllText(kAirways + "Airport.csv");
    std::map<std::string, int32_t> byCode;
    int32_t pos = 1, lines = 0;
    while (pos > 0) {
        std::string line = NextLine(text, pos);
        if (line.empty())
            break;
        byCode.emplace(NextField(line), lines++);
    }
    EXPECT_EQ(AirportCount, lines);
    EXPECT_GT(AirportCount, 7000);
    constexpr double kFoot = 0.3048;
    struct Airport {
        const char *code, *name;
        double latitude, longitude, feet, size;
        int32_t zone;
    };
    const Airport cases[] = {
        {"FRA", "Frankfurt Am Main International Airport", 50.033333, 8.570556, 364, 1, 0},
        {"YUL", "Montreal / Pierre Elliott Trudeau International Airport", 45.470600, -73.740799,
         118, 1, -1},
        // Airline service without "International" in the name; an airfield with an ICAO code
        // alone: shown only at the high label density (up to 8, the low one up to 5).
        {"LHR", "London Heathrow Airport", 51.470600, -0.461941, 83, 3, -1},
        {"EGLJ", "Chalgrove Airport", 51.676102, -1.080830, 240, 6, -1},
    };
    for (const Airport &c : cases) {
        SCOPED_TRACE(c.code);
        ASSERT_EQ(byCode.count(c.code), 1u);
        const PlaceRecord &p = Airports[size_t(byCode[c.code])];
        EXPECT_EQ(p.Name, c.name);
        EXPECT_NEAR(p.Latitude, c.latitude * kDeg, 1e-9);
        EXPECT_NEAR(p.Longitude, c.longitude * kDeg, 1e-9);
        EXPECT_NEAR(p.Altitude, c.feet * kFoot, 1e-6);
        EXPECT_EQ(p.Size, c.size);
        EXPECT_EQ(p.Group, c.zone);
    }
    ClearAirports();
}

// The npm packages' folder of the build's cache (scripts/make-world-data).
std::string PackageCache() {
    const char *xdg = std::getenv("XDG_CACHE_HOME");
    const char *home = std::getenv("HOME");
    const std::string cache = xdg && *xdg ? xdg : std::string(home ? home : "") + "/.cache";
    return cache + "/tarvo/packages/";
}

// GDAL's areas (square degrees, holes taken out) of the source's countries by name.
std::map<std::string, double> OgrAreas(const std::string &file,
                                       const std::vector<std::string> &names) {
    std::string list;
    for (const auto &n : names)
        list += (list.empty() ? "'" : ",'") + n + "'";
    const std::string cmd = "ogrinfo -ro -q '" + file +
                            "' -sql \"SELECT name, OGR_GEOM_AREA FROM countries WHERE name IN (" +
                            list + ")\" 2>/dev/null";
    std::map<std::string, double> areas;
    FILE *p = popen(cmd.c_str(), "r");
    if (!p)
        return areas;
    char buffer[4096];
    std::string name;
    while (std::fgets(buffer, sizeof buffer, p)) {
        const std::string line(buffer);
        const size_t eq = line.find(" = ");
        if (eq == std::string::npos)
            continue;
        std::string value = line.substr(eq + 3);
        value.erase(value.find_last_not_of("\r\n") + 1);
        if (line.find("name (String)") != std::string::npos)
            name = value;
        else if (line.find("OGR_GEOM_AREA (Real)") != std::string::npos)
            areas[name] += std::stod(value);
    }
    pclose(p);
    return areas;
}

// The planar area (square degrees) of the records of one name.
double Area(const std::vector<ZoneRecord> &zones, int32_t count, const std::string &name) {
    double area = 0;
    for (int32_t i = 0; i < count; ++i) {
        const ZoneRecord &z = zones[size_t(i)];
        if (z.Name != name)
            continue;
        double twice = 0;
        for (size_t k = 0; k + 1 < z.Points.size(); ++k)
            twice += double(z.Points[k].Longitude) * z.Points[k + 1].Latitude -
                     double(z.Points[k + 1].Longitude) * z.Points[k].Latitude;
        area += std::fabs(twice) / 2 / (kDeg * kDeg);
    }
    return area;
}

TEST(WorldData, CountryOutlinesMatchNaturalEarth) {
    const std::string source = PackageCache() + "world-atlas-2.0.2/package/";
    if (!Made("Country.bin") || !std::filesystem::exists(source + "countries-10m.json"))
        GTEST_SKIP() << "no Country.bin in the build or no world-atlas source";
    // Countries without holes in both scales, Lesotho an enclave of South Africa.
    const std::vector<std::string> names = {"France", "Japan", "Chile", "Indonesia", "Lesotho"};
    BuildAirways folder;
    const int32_t oldLayers = Layers;
    for (const char *scale : {"50m", "10m"}) {
        SCOPED_TRACE(scale);
        const auto ogr = OgrAreas(source + "countries-" + scale + ".json", names);
        if (ogr.size() != names.size())
            GTEST_SKIP() << "ogrinfo cannot read the source";
        Layers = std::string(scale) == "10m" ? oldLayers | 0x400000 : oldLayers & ~0x400000;
        LoadCountryBoundaries(false);
        for (const auto &n : names)
            EXPECT_NEAR(Area(LandLimits, LandLimitCount, n), ogr.at(n), 1e-4 * ogr.at(n)) << n;
    }
    Layers = oldLayers;
    FreeCountryBoundaries(false);
}

// Great-circle distance (m) on the sphere of the mean Earth radius.
double Distance(double lat1, double lon1, double lat2, double lon2) {
    const double h = std::pow(std::sin((lat2 - lat1) / 2), 2) +
                     std::cos(lat1) * std::cos(lat2) * std::pow(std::sin((lon2 - lon1) / 2), 2);
    return 2 * 6371008.8 * std::asin(std::sqrt(h));
}

TEST(WorldData, WatersLieTwoHundredNauticalMilesOffTheCoast) {
    if (!Made("Country.bin"))
        GTEST_SKIP() << "no Country.bin in the build";
    BuildAirways folder;
    const int32_t oldLayers = Layers;
    Layers &= ~0x400000;
    LoadCountryBoundaries(false);
    Layers = oldLayers;
    const auto named = [](const std::vector<ZoneRecord> &zones, int32_t count,
                          const std::string &name) {
        std::vector<const ZoneRecord *> out;
        for (int32_t i = 0; i < count; ++i)
            if (zones[size_t(i)].Name == name)
                out.push_back(&zones[size_t(i)]);
        return out;
    };
    // Islands far from any other coast: every vertex of their zones lies 370.4 km from the
    // nearest point of their outline (the outline's own vertices, a few hundred metres apart).
    for (const char *island : {"Bermuda", "Saint Helena", "Heard Island and McDonald Islands"}) {
        SCOPED_TRACE(island);
        const auto land = named(LandLimits, LandLimitCount, island);
        const auto waters = named(SeaLimits, SeaLimitCount, island);
        ASSERT_FALSE(land.empty());
        ASSERT_FALSE(waters.empty());
        for (const ZoneRecord *w : waters)
            for (const ZonePoint &p : w->Points) {
                double nearest = 1e9;
                for (const ZoneRecord *l : land)
                    for (const ZonePoint &q : l->Points)
                        nearest = std::min(nearest, Distance(p.Latitude, p.Longitude,
                                                             q.Latitude, q.Longitude));
                ASSERT_NEAR(nearest, 370400, 1500);
            }
    }
    // No waters for a land-locked country, nor for Antarctica.
    EXPECT_TRUE(named(SeaLimits, SeaLimitCount, "Switzerland").empty());
    EXPECT_TRUE(named(SeaLimits, SeaLimitCount, "Antarctica").empty());
    FreeCountryBoundaries(false);
}

// A flight over the made boundaries raises the territory events of the engine.
class WorldTerritories : public EngineWorld {
protected:
    void SetUp() override {
        EngineWorld::SetUp();
        FullReset();
        log_.clear();
    }
};

TEST_F(WorldTerritories, AFlightAcrossBordersAndCoastsNamesTheCountries) {
    if (!Made("Country.bin"))
        GTEST_SKIP() << "no Country.bin in the build";
    BuildAirways folder;
    const int32_t oldLayers = Layers;
    const uint8_t oldDetection = AreaDetection;
    AreaDetection = 255;
    const std::pair<double, double> path[] = {
        {46.2044, 6.1432},   // Geneva
        {45.7640, 4.8357},   // Lyon
        {38.571, -7.909},    // Evora
        {38.7, -11.5},       // 200 km off the coast
        {38.7, -16.0},       // 560 km off it
        {-29.3167, 27.4833}, // Maseru, inside South Africa
        {-29.1167, 26.2167}, // Bloemfontein
        {65.8, -174.0},      // Chukotka, east of the 180 degree meridian
        {64.84, -147.72},    // Fairbanks
        {-80.0, 1.0},        // Antarctica
    };
    const std::vector<std::string> expected = {
        "Enter Switzerland territory",        "Exit Switzerland territory",
        "Enter France territory",             "Exit France territory",
        "Enter Portugal territory",           "Exit Portugal territory",
        "Enter Portugal waters",              "Exit Portugal waters",
        "Enter Lesotho territory",            "Exit Lesotho territory",
        "Enter South Africa territory",       "Exit South Africa territory",
        "Enter Russian Federation territory", "Exit Russian Federation territory",
        "Enter United States territory",      "Exit United States territory",
        "Enter Antarctica territory",
    };
    for (const bool high : {false, true}) {
        SCOPED_TRACE(high ? "high detail" : "normal detail");
        Layers = high ? oldLayers | 0x400000 : oldLayers & ~0x400000;
        LoadCountryBoundaries(false);
        CurrentTerritory = 0;
        log_.clear();
        for (const auto &[lat, lon] : path) {
            LaunchLatitude = lat * kDeg;
            LaunchLongitude = lon * kDeg;
            LaunchAltitude = 1000;
            RunReplayAreaChecks();
        }
        EXPECT_EQ(EventLines(), expected);
    }
    Layers = oldLayers;
    AreaDetection = oldDetection;
    CurrentTerritory = 0;
    FreeCountryBoundaries(false);
}

// The rings are cut along the 180 degree meridian (and Antarctica along the prime meridian as
// well): the land on either side of a cut is found, under the right name, in both details.
TEST(WorldData, LandOnBothSidesOfTheCutsIsFound) {
    if (!Made("Country.bin"))
        GTEST_SKIP() << "no Country.bin in the build";
    BuildAirways folder;
    struct Place {
        double latitude, longitude;
        const char *country;
    };
    const Place places[] = {
        {66.0, 175.0, "Russian Federation"}, {65.8, -174.0, "Russian Federation"},
        {-16.85, 179.98, "Fiji"},            {-16.85, -179.98, "Fiji"},
        {-85.5, 179.5, "Antarctica"},        {-85.5, -179.5, "Antarctica"},
        {-80.0, 0.5, "Antarctica"},          {-80.0, -0.5, "Antarctica"},
    };
    const int32_t oldLayers = Layers;
    for (const bool high : {false, true}) {
        Layers = high ? oldLayers | 0x400000 : oldLayers & ~0x400000;
        LoadCountryBoundaries(false);
        for (const Place &p : places) {
            SCOPED_TRACE(::testing::Message() << p.latitude << " " << p.longitude
                                              << (high ? " high" : " normal"));
            const auto it = std::find_if(
                LandLimits.begin(), LandLimits.begin() + LandLimitCount, [&](const ZoneRecord &z) {
                    return PointInZone(z, p.latitude * kDeg, p.longitude * kDeg);
                });
            ASSERT_NE(it, LandLimits.begin() + LandLimitCount);
            EXPECT_EQ(it->Name, p.country);
        }
    }
    Layers = oldLayers;
    FreeCountryBoundaries(false);
}

} // namespace
} // namespace tarvo::test
