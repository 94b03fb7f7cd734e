#include "startup/map_settings.h"

namespace tarvo {

// The public OpenStreetMap tile service allows interactive viewing with the program's own user
// agent; it forbids bulk downloads (see the developers' guide).
const char *const DefaultMapDefinitionLine =
    "OpenStreetMap,Earth,256,16,1,19,18000,png,https://www.openstreetmap.org/,"
    "https://tile.openstreetmap.org/{z}/{x}/{y}.png";
std::string MapDefaultDefinition = DefaultMapDefinitionLine;
std::string GeocodingService;
int32_t MapBulkTileLimit = 2000;

} // namespace tarvo
