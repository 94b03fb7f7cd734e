// Bulk map download: every missing tile of an area of a base map, for a range of zoom levels,
// fetched ahead of use into the tile cache. It runs inline as one of the program's long
// operations (the status note's protocol): it shows its progress, delivers input before every
// tile and stops when the note is stopped. Tiles already cached with a size above 0 cost one
// file lookup and no request.
//
// Public tile services forbid mass downloading: a download of more than MapBulkTileLimit tiles
// asks first (ConfirmBulkDownload with the count) and starts only on OK.
#pragma once

#include "common/hook_entries.h"

#include <cstdint>
#include <functional>
#include <string>

namespace tarvo {

class Downloader;

struct BulkDownloadHookTable {
    // OK (true) or Cancel for a download of that many tiles; empty: Cancel.
    std::function<bool(int64_t tiles)> ConfirmBulkDownload;
    // Null: the download control of CatalogueHooks.
    Downloader *Download = nullptr;
};

extern BulkDownloadHookTable BulkDownloadHooks;
// Every entry of the table by name, for the walk over the bound program.
std::vector<HookEntry> HookEntries(const BulkDownloadHookTable &t);
// True while a bulk download runs.
extern bool ZoneBusy;

// The tiles of an area (corners north-west lat1, lon1 and south-east lat2, lon2, radians) at
// zoom z: first and last column and row, each held within the world. x1 > x2 where the area
// crosses the +-180 degree meridian at that level.
struct TileRange {
    int64_t x1 = 0, y1 = 0, x2 = -1, y2 = -1;
    int64_t Count() const { return x2 < x1 || y2 < y1 ? 0 : (x2 - x1 + 1) * (y2 - y1 + 1); }
};
TileRange ZoneTiles(double lat1, double lat2, double lon1, double lon2, int32_t z,
                    int32_t tileSize);

// Downloads every missing tile of the area for zoom levels zoom1 to zoom2 (URL the template,
// tiles the cache folder's map name). Does nothing while another long operation or bulk
// download runs.
void GetZone(double lat1, double lat2, double lon1, double lon2, int32_t zoom1, int32_t zoom2,
             int32_t tileSize, const std::string &ext, const std::string &tiles,
             const std::string &url);

} // namespace tarvo
