/*
 * Checks the conversions between positions, world pixels, tile keys, URLs and cache paths, and the
 * reading of map definition lines. Pixels and quadkeys are compared with results from outside, the
 * cs2cs program of PROJ and a short Python script, so those tests need both tools on the machine.
 * LL2XY and XY2LL work in radians on a square world whose side is 2^zoom times the tile size. The
 * definition tests need no tools and feed text straight to the parsers.
 */
#include "tools/map_definitions.h"

#include "map_tiles_support.h"
#include "startup/map_settings.h"
#include "world/bodies.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace tarvo {
namespace {

using testing::CommandOutput;

constexpr double kDeg = 3.14159265358979323846 / 180;

// World pixels of a latitude and longitude by PROJ's spherical Web Mercator, as floating values.
void ProjPixels(double latDeg, double lonDeg, int64_t mapPixels, double &px, double &py) {
    std::ostringstream cmd;
    // Seventeen digits carry a double through the command's text without loss.
    cmd.precision(17);
    // EPSG:4326 puts latitude before longitude, so the order of the echoed numbers matters.
    cmd << "echo '" << latDeg << " " << lonDeg << "' | cs2cs -f %.9f EPSG:4326 EPSG:3857";
    std::istringstream out(CommandOutput(cmd.str()));
    // If the command prints nothing, both stay 0, the middle of the map, and the comparison in the
    // caller fails.
    double east = 0, north = 0;
    out >> east >> north;
    const double half = 20037508.342789244; // pi times the sphere's radius
    px = (east + half) / (2 * half) * double(mapPixels);
    // The projected square runs from -half to +half on both axes. Pixel rows count down from the
    // north edge, so the northing is subtracted where the easting is added.
    py = (half - north) / (2 * half) * double(mapPixels);
}

TEST(MapAddressing, WorldPixelsAgreeWithProj) {
    struct Case {
        double lat, lon;
        int zoom, tileSize;
    } cases[] = {{48.85, 2.35, 3, 256},      {-33.86, 151.21, 10, 256}, {40.7128, -74.006, 15, 256},
                 {64.1466, -21.94, 18, 512}, {-54.8, -68.3, 20, 256},   {35.68, 139.69, 20, 2048}};
    for (const Case &c : cases) {
        // The product needs 64 bits: zoom 20 with tiles of 2048 pixels gives 2^31, one more than a
        // signed 32-bit integer holds.
        const int64_t n = (int64_t{1} << c.zoom) * c.tileSize;
        double px = 0, py = 0;
        ProjPixels(c.lat, c.lon, n, px, py);
        int64_t x = 0, y = 0;
        LL2XY(c.lat * kDeg, c.lon * kDeg, x, y, n);
        SCOPED_TRACE(std::to_string(c.lat) + " " + std::to_string(c.zoom));
        // LL2XY rounds to the nearest pixel.
        EXPECT_LE(std::abs(double(x) - px), 0.5);
        EXPECT_LE(std::abs(double(y) - py), 0.5);
        double lat = 0, lon = 0;
        // The position of a whole pixel must convert back to that same pixel, even at zoom 20.
        XY2LL(lat, lon, x, y, n);
        int64_t x2 = 0, y2 = 0;
        LL2XY(lat, lon, x2, y2, n);
        EXPECT_EQ(x2, x);
        EXPECT_EQ(y2, y);
    }
}

TEST(MapAddressing, EdgesOfTheWorld) {
    const int64_t n = 256 * 8;
    int64_t x = 0, y = 0;
    // Web Mercator ends near 85 degrees, so 89 is held at the top row and -90 at the last one,
    // 2047.
    LL2XY(89 * kDeg, 0, x, y, n);
    EXPECT_EQ(y, 0);
    LL2XY(-90 * kDeg, 0, x, y, n);
    EXPECT_EQ(y, n - 1);
    // Longitude 180 is the same meridian as -180 and wraps to column 0 instead of giving n, which
    // lies outside the map.
    LL2XY(0, 180 * kDeg, x, y, n);
    EXPECT_EQ(x, 0);
    double lat = 1, lon = 1;
    XY2LL(lat, lon, n / 2, n / 2, n);
    EXPECT_EQ(lon, 0);
    EXPECT_NEAR(lat / kDeg, 0, 1e-12);
}

// Quadkeys and tile numbers recomputed from the published tile rules.
TEST(MapAddressing, KeysMatchThePublishedRules) {
    const std::string py = "/usr/bin/python3 -c \"\n"
                           "def quad(x, y, z):\n"
                           "    k = ''\n"
                           "    for i in range(z, 0, -1):\n"
                           "        m = 1 << (i - 1)\n"
                           "        d = (1 if x & m else 0) + (2 if y & m else 0)\n"
                           "        k += str(d)\n"
                           "    return k\n"
                           "for x, y, z in [(5, 2, 3), (0, 0, 0), (1000, 777, 11), (3, 3, 2)]:\n"
                           "    print(quad(x, y, z) or '-')\n"
                           "\"";
    std::istringstream out(CommandOutput(py));
    struct Case {
        int64_t x, y;
        int z;
    } cases[] = {{5, 2, 3}, {0, 0, 0}, {1000, 777, 11}, {3, 3, 2}};
    for (const Case &c : cases) {
        std::string expected;
        out >> expected;
        // The script prints '-' for the empty key of zoom 0, because reading with >> would skip an
        // empty line and shift the later answers.
        EXPECT_EQ(QuadKey(c.x, c.y, c.z, '0', false), expected == "-" ? "" : expected);
    }
    // In three bits x is 101 and y is 010. Each digit is the x bit plus twice the y bit, from the
    // top bit down: 1, 2, 1.
    EXPECT_EQ(QuadKey(5, 2, 3, '0', false), "121");
    // The digits are again 1, 2, 1, but with the flag set 2 becomes t, not the s that counting on
    // from q would give.
    EXPECT_EQ(QuadKey(5, 2, 3, 'q', true), "rtr");
    EXPECT_EQ(QuadKey(5, 2, 0, 'q', true), "");
    EXPECT_EQ(WikiKey(6, 3), "14");
}

TEST(MapAddressing, TemplatesAndCachePaths) {
    // At zoom 3 the tiles run from 0 to 7, so {-x} is 7 - 5 = 2 and {-y} is 7 - 2 = 5. Where the
    // mirrored form is present, the plain one stays in the URL untouched.
    struct Case {
        const char *templ, *url;
    } cases[] = {
        {"http://h/{z}/{x}/{y}.png", "http://h/3/5/2.png"},
        {"http://h/{-x}/{x}", "http://h/2/{x}"},
        {"http://h/{-y}/{y}", "http://h/5/{y}"},
        {"http://h/{quadkey}?{qrstkey}&{wiki}", "http://h/121?rtr&9"},
        {"http://h/{z}{z}", "http://h/33"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TileURL(c.templ, 5, 2, 3), c.url) << c.templ;
    // Only the length is checked, since the date changes daily: one letter and eight characters.
    EXPECT_EQ(TileURL("x{date}", 0, 0, 0).size(), 9u);
    EXPECT_EQ(TileCachePath("/t/", "Map", 20, 1048575, 7, " png"), "/t/Map/20/1048575/7. png.tile");
}

TEST(MapDefinitions, FileAsATable) {
    const std::string builtIn = "OpenStreetMap";
    // An empty line ends the list, so D is not read, and a leading one leaves only the built-in
    // map. Lines are refused for a tile size of 0, 300 or below zero, for a path separator in the
    // name or extension, and for an empty extension. A size of 256.5 rounds to 256 and passes.
    struct Case {
        const char *text;
        std::vector<std::string> maps, overlays;
    } cases[] = {
        {"", {builtIn}, {}},
        {"\r\nA,Earth,256,0,0,0,0,png,p,t", {builtIn}, {}},
        {"A,Earth,256,0,0,0,0,png,p,t\r\n# B\r\n+O,,256,0,0,0,0,png,,u\r\nC,Moon,512,0,0,0,0,jpg,,v"
         "\r\n\r\nD,Earth,256,0,0,0,0,png,,w",
         {"A", "C"},
         {"O"}},
        {"A,Earth,256,0,0,0,0,png,p,t\nB,Earth,256,0,0,0,0,png,p,t", {"A", "B"}, {}},
        {"Z0,Earth,0,0,0,0,0,png,,t\r\nZ300,Earth,300,0,0,0,0,png,,t\r\n"
         "Zn,Earth,-256,0,0,0,0,png,,t\r\n../x,Earth,256,0,0,0,0,png,,t\r\n"
         "E,Earth,256,0,0,0,0,png/../../y,,t\r\nF,Earth,256,0,0,0,0,,,t\r\n"
         "+a/b,Earth,256,0,0,0,0,png,,t\r\nOK,Earth,256.5,0,0,0,0,png,,t",
         {"OK"},
         {}},
        // A number beyond a double: an unusable size refuses the line, an unused one is skipped.
        {"Big,,1e309,0,0,0,0,png,,t\r\nA,Earth,256,1e999,0,0,0,png,,t\r\n"
         "+O,,256,0,0,0,1e999,png,,u",
         {"A"},
         {"O"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const MapMenus m = ReadMapMenus(c.text);
        std::vector<std::string> maps, overlays;
        // Entry 0 is the fixed choice, Default or None, and is checked separately below.
        for (size_t i = 1; i < m.Maps.size(); ++i)
            maps.push_back(m.Maps[i].Caption);
        for (size_t i = 1; i < m.Overlays.size(); ++i)
            overlays.push_back(m.Overlays[i].Caption);
        EXPECT_EQ(maps, c.maps);
        EXPECT_EQ(overlays, c.overlays);
        EXPECT_EQ(m.Maps[0].Caption, "Default");
        EXPECT_EQ(m.Overlays[0].Caption, "None");
    }
}

TEST(MapDefinitions, FieldsAreNeitherQuotedNorTrimmed) {
    // The template is everything after the ninth comma, so commas inside it survive. The blank
    // before png stays part of the extension.
    const MapDefinition d =
        ParseMapDefinition("Sat,moon,255.5,16,1,19,18000, png,https://p/,https://t/{z}?a=1,b=2");
    EXPECT_EQ(d.Name, "Sat");
    EXPECT_EQ(d.Body, CodeMoon);
    EXPECT_EQ(d.TileSize, 256); // halves to even
    EXPECT_EQ(d.Ext, " png");
    EXPECT_EQ(d.WebPage, "https://p/");
    EXPECT_EQ(d.Template, "https://t/{z}?a=1,b=2");
    // The line's own numbers 16, 1, 19 and 18000 do not reach the zoom range, which stays 0 to 20.
    EXPECT_EQ(d.MinZoom, 0);
    EXPECT_EQ(d.MaxZoom, 20);
    // Rounding halves upwards would give 255 here. The 255.5 above cannot tell the two rules
    // apart, since both give 256.
    EXPECT_EQ(ParseMapDefinition("S,Earth,254.5,0,0,0,0,png,,t").TileSize, 254);
    const OverlayDefinition o = ParseOverlayDefinition("Names,Mars,128,1,2,3,4,gif,page,u,v");
    EXPECT_EQ(o.Name, "Names");
    EXPECT_EQ(o.Ext, "gif");
    EXPECT_EQ(o.Template, "u,v");
    const MapDefinition b = ParseMapDefinition(DefaultMapDefinitionLine);
    EXPECT_EQ(b.TileSize, 256);
    EXPECT_EQ(b.Ext, "png");
    EXPECT_NE(b.Template.find("{x}"), std::string::npos);
}

} // namespace
} // namespace tarvo
