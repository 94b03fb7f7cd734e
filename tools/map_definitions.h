// The map definitions of Terrain/Maps.ini and the Web Mercator addressing of world pixels and
// tiles: what the Map window's map and overlay menus offer, the tile URL templates and the paths
// of the tile cache.
//
// Maps.ini: lines up to the first empty one; "#" starts a comment, "+" an overlay. Ten comma
// fields, neither quoted nor trimmed: name, body, tile size (the leading number, halves to
// even), four numbers nobody uses, extension, web page, and the template (the rest of the line,
// commas included). A definition is not offered (skipped like a comment) when its tile size is
// not a power of two from 1 to 2^16, or when its name or extension is empty, holds a path
// separator, "..", or a control character: so no tile is written outside Terrain/<Name>/.
//
// World pixels are 64-bit: at zoom 20 a 2048-pixel tile map is 2^31 pixels wide.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tarvo {

inline constexpr double kMapTwoPi = 6.28318530717959;
inline constexpr double kMapHalfPi = 1.5707963267949;

struct MapDefinition {
    std::string Name;
    int32_t Body = 5; // BodyCode, the Earth
    int32_t TileSize = 256;
    std::string Ext;
    std::string WebPage;
    std::string Template;
    int32_t MinZoom = 0;
    int32_t MaxZoom = 20;
};

struct OverlayDefinition {
    std::string Name;
    std::string Ext;
    std::string Template;
};

// One item of the map or overlay menu: Tag the definition text, Caption its name.
struct MapMenuItem {
    std::string Tag;
    std::string Caption;
};

// The menus' contents: Maps[0] "Default" (the local map), Overlays[0] "None".
struct MapMenus {
    std::vector<MapMenuItem> Maps{{"", "Default"}};
    std::vector<MapMenuItem> Overlays{{"", "None"}};
};

// The menus of the text of Maps.ini; an empty text (a missing file) gives the built-in line
// (MapDefaultDefinition) alone.
MapMenus ReadMapMenus(const std::string &text);
// ReadMapMenus of TerrainFolder + "Maps.ini".
MapMenus LoadMapMenus();

// A base map's definition text (the whole line) and an overlay's (without its "+").
MapDefinition ParseMapDefinition(const std::string &tag);
OverlayDefinition ParseOverlayDefinition(const std::string &tag);
// Whether a definition text may be offered (see above).
bool MapDefinitionOffered(const std::string &tag);

// World pixel to latitude and longitude (radians) in a world of mapPixels pixels, and back.
// LL2XY clamps the row to the world and wraps the column (longitude +180 degrees is column 0).
void XY2LL(double &lat, double &lon, int64_t x, int64_t y, int64_t mapPixels);
void LL2XY(double lat, double lon, int64_t &x, int64_t &y, int64_t mapPixels);

// The address of tile (x, y) at zoom z of a template.
std::string TileURL(const std::string &templ, int64_t x, int64_t y, int32_t z);
std::string QuadKey(int64_t x, int64_t y, int32_t z, char first, bool flip);
std::string WikiKey(int64_t x, int64_t y);

// The largest integer not above a / b (b > 0): tile numbers of world pixels left of 0.
int64_t FloorDiv(int64_t a, int64_t b);

// TerrainFolder-relative cache file: folder + name/z/x/y.ext.tile.
std::string TileCachePath(const std::string &folder, const std::string &name, int32_t z,
                          int64_t x, int64_t y, const std::string &ext);

} // namespace tarvo
