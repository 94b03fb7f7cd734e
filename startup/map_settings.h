// Settings of the Map window that the tile and geocoding code reads: the built-in map used when
// Terrain/Maps.ini holds none, the geocoding service, and the size above which a bulk download
// asks before it starts.
#pragma once

#include <cstdint>
#include <string>

namespace tarvo {

// One definition line in the Maps.ini form (name, body, tile size, four numbers, extension,
// web page, template).
extern const char *const DefaultMapDefinitionLine;
extern std::string MapDefaultDefinition;
// Scheme and host of the geocoding service ("https://host"); empty: place names are not looked
// up.
extern std::string GeocodingService;
// A bulk download of more tiles than this asks first.
extern int32_t MapBulkTileLimit;

} // namespace tarvo
