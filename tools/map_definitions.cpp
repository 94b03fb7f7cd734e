/*
 * Turns the text of Maps.ini into the map and overlay menus, and converts between world pixels,
 * latitude and longitude, tile addresses and cache paths. A definition is taken apart by
 * successive reads, each removing one field from the front of a working copy, so the order of the
 * reads is the file format. The menus keep the whole definition text as a tag, which the parse
 * functions can take apart again.
 */
#include "tools/map_definitions.h"

#include "common/calendar.h"
#include "common/errors.h"
#include "common/field_readers.h"
#include "common/files.h"
#include "common/text.h"
#include "startup/map_settings.h"
#include "startup/startup.h"
#include "world/bodies.h"

#include <algorithm>
#include <cmath>

namespace tarvo {

namespace {

bool SafeFileWord(const std::string &s) {
    // "." would put the tiles straight into the terrain folder.
    if (s.empty() || s.find("..") != std::string::npos ||
        s.find_first_not_of(". ") == std::string::npos)
        return false;
    // The unsigned type matters: as signed chars, the bytes of UTF-8 letters would be negative,
    // fall below 32 and get the word refused.
    for (unsigned char c : s)
        if (c < 32 || c == 127 || c == '/' || c == '\\')
            return false;
    return true;
}

// The leading number of the next field as a tile size; 0 when it is no usable size.
int32_t NextTileSize(std::string &text) {
    double v = 0;
    try {
        v = std::nearbyint(NextDouble(text));
    } catch (const OverflowError &) {
        return 0;
    }
    // Larger tiles would ask the canvas for gigabytes.
    if (!(v >= 1 && v <= 4096))
        return 0;
    return static_cast<int32_t>(v);
}

} // namespace

MapDefinition ParseMapDefinition(const std::string &tag) {
    std::string text = tag;
    MapDefinition d;
    d.Name = NextField(text);
    d.Body = BodyId(NextField(text));
    d.TileSize = NextTileSize(text);
    for (int i = 0; i < 4; ++i)
        NextField(text); // numbers nobody uses: skipped unread, so none can overflow
    d.Ext = NextField(text);
    d.WebPage = NextField(text);
    d.Template = text;
    return d;
}

OverlayDefinition ParseOverlayDefinition(const std::string &tag) {
    std::string text = tag;
    OverlayDefinition d;
    d.Name = NextField(text);
    NextField(text);
    // The tile size and the four numbers after it are passed over, so the extension comes from the
    // same place as in a base map's line.
    for (int i = 0; i < 5; ++i)
        NextField(text);
    d.Ext = NextField(text);
    NextField(text);
    d.Template = text;
    return d;
}

bool MapDefinitionOffered(const std::string &tag) {
    const MapDefinition d = ParseMapDefinition(tag);
    const int32_t ts = d.TileSize;
    // A power of two shares no bit with the number below it: 256 & 255 is 0, while 300 & 299 is
    // 296.
    return ts > 0 && (ts & (ts - 1)) == 0 && SafeFileWord(d.Name) && SafeFileWord(d.Ext);
}

MapMenus ReadMapMenus(const std::string &fileText) {
    // A file that starts with an empty line lists nothing either.
    const bool none = fileText.empty() || fileText[0] == '\n' || fileText.rfind("\r\n", 0) == 0;
    const std::string text = none ? MapDefaultDefinition : fileText;
    MapMenus m;
    int32_t pos = 1;
    while (pos > 0) {
        const std::string line = NextLine(text, pos);
        if (line.empty())
            break;
        if (line[0] == '#')
            continue;
        const bool overlay = line[0] == '+';
        const std::string tag = overlay ? line.substr(1) : line;
        // Overlays go through the base map test too, so one without a usable tile size is left out
        // although its own parser skips that field.
        if (!MapDefinitionOffered(tag))
            continue;
        std::string rest = tag;
        (overlay ? m.Overlays : m.Maps).push_back({tag, NextField(rest)});
    }
    return m;
}

MapMenus LoadMapMenus() {
    return ReadMapMenus(ReadAllText(TerrainFolder + "Maps.ini"));
}

void XY2LL(double &lat, double &lon, int64_t x, int64_t y, int64_t mapPixels) {
    const double n = static_cast<double>(mapPixels);
    lon = (static_cast<double>(x) / n - 0.5) * kMapTwoPi;
    lat = kMapHalfPi - 2 * std::atan(std::exp((static_cast<double>(y) / n - 0.5) * kMapTwoPi));
}

void LL2XY(double lat, double lon, int64_t &x, int64_t &y, int64_t mapPixels) {
    const double n = static_cast<double>(mapPixels);
    const double fx = std::floor((lon / kMapTwoPi + 0.5) * n + 0.5);
    // The mask wraps both ways but needs mapPixels to be a power of two: in a 256-pixel world
    // column 256 becomes 0 and -1 becomes 255.
    x = (std::isfinite(fx) ? static_cast<int64_t>(fx) : 0) & (mapPixels - 1);
    const double s = std::sin(lat);
    if (s >= 1) {
        y = 0;
    } else if (s <= -1) {
        y = mapPixels - 1;
    } else {
        const double fy = std::floor((0.5 - std::log((1 + s) / (1 - s)) / kMapTwoPi / 2) * n + 0.5);
        // Limiting the double first keeps the cast within int64_t; the integer clamp at the end
        // then brings a row of n down to the last one.
        y = std::isfinite(fy) ? static_cast<int64_t>(std::clamp(fy, -1.0, n)) : 0;
    }
    y = std::clamp<int64_t>(y, 0, mapPixels - 1);
}

std::string QuadKey(int64_t x, int64_t y, int32_t z, char first, bool flip) {
    std::string key(static_cast<size_t>(std::max(z, 0)), first);
    // Each pass takes the lowest bit of x and y and fills the key from its right end: x=3, y=5,
    // z=3 gives "213". Flip swaps the digits 2 and 3, so with 'q' the same tile gives "trs".
    for (int32_t p = z; p >= 1; --p) {
        int d = static_cast<int>(2 * (y & 1) + (x & 1));
        if (flip && (y & 1))
            d ^= 1;
        key[static_cast<size_t>(p - 1)] = static_cast<char>(first + d);
        x /= 2;
        y /= 2;
    }
    return key;
}

std::string WikiKey(int64_t x, int64_t y) {
    // The low two bits of y and x make a number from 0 to 15: x=5, y=6 gives 8 | 1 = 9.
    return std::to_string(((y * 4) & 15) | (x & 3));
}

std::string TileURL(const std::string &templ, int64_t x, int64_t y, int32_t z) {
    const int64_t tiles = int64_t{1} << std::clamp(z, 0, 40);
    std::string s = templ;
    if (s.find("{-x}") != std::string::npos)
        s = ReplaceAll(s, "{-x}", std::to_string(tiles - x - 1));
    else
        s = ReplaceAll(s, "{x}", std::to_string(x));
    if (s.find("{-y}") != std::string::npos)
        s = ReplaceAll(s, "{-y}", std::to_string(tiles - y - 1));
    else
        s = ReplaceAll(s, "{y}", std::to_string(y));
    s = ReplaceAll(s, "{z}", std::to_string(z));
    if (s.find("{quadkey}") != std::string::npos)
        s = ReplaceAll(s, "{quadkey}", QuadKey(x, y, z, '0', false));
    if (s.find("{qrstkey}") != std::string::npos)
        s = ReplaceAll(s, "{qrstkey}", QuadKey(x, y, z, 'q', true));
    if (s.find("{wiki}") != std::string::npos)
        s = ReplaceAll(s, "{wiki}", WikiKey(x, y));
    if (s.find("{date}") != std::string::npos)
        s = ReplaceAll(s, "{date}", FormatDateCompact(TodayJ2000(), 0));
    return s;
}

int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    // Integer division truncates towards 0: -1 / 256 gives 0 and must become -1, while -256 / 256
    // leaves no remainder and stays -1.
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

std::string TileCachePath(const std::string &folder, const std::string &name, int32_t z, int64_t x,
                          int64_t y, const std::string &ext) {
    return folder + name + "/" + std::to_string(z) + "/" + std::to_string(x) + "/" +
           std::to_string(y) + "." + ext + ".tile";
}

} // namespace tarvo
