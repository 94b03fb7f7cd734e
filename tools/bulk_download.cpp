#include "tools/bulk_download.h"

#include "common/files.h"
#include "platform/download/download.h"
#include "startup/catalogue_hooks.h"
#include "startup/map_settings.h"
#include "startup/startup.h"
#include "startup/status_note.h"
#include "tools/map_definitions.h"

#include <algorithm>

namespace tarvo {

BulkDownloadHookTable BulkDownloadHooks;

std::vector<HookEntry> HookEntries(const BulkDownloadHookTable &t) {
    // clang-format off
    return {
        TARVO_HOOK(ConfirmBulkDownload),
        TARVO_HOOK(Download),
    };
    // clang-format on
}
bool ZoneBusy = false;

namespace {

const std::string kEllipsis = " \u2026";

std::string LevelText(int32_t z) {
    return "Downloading zoom level:  " + std::to_string(z) + kEllipsis;
}

} // namespace

TileRange ZoneTiles(double lat1, double lat2, double lon1, double lon2, int32_t z,
                    int32_t tileSize) {
    const int64_t count = int64_t{1} << z, n = count * tileSize;
    int64_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    LL2XY(lat1, lon1, X1, Y1, n);
    LL2XY(lat2, lon2, X2, Y2, n);
    auto hold = [count](int64_t v) { return std::clamp<int64_t>(v, 0, count - 1); };
    TileRange r;
    r.x1 = hold(FloorDiv(X1, tileSize));
    r.y1 = hold(FloorDiv(Y1, tileSize));
    r.x2 = hold(FloorDiv(X2 + tileSize - 1, tileSize) - 1);
    r.y2 = hold(FloorDiv(Y2 + tileSize - 1, tileSize) - 1);
    return r;
}

void GetZone(double lat1, double lat2, double lon1, double lon2, int32_t zoom1, int32_t zoom2,
             int32_t tileSize, const std::string &ext, const std::string &tiles,
             const std::string &url) {
    if (Note().Active || ZoneBusy || tileSize <= 0)
        return;
    zoom1 = std::max(zoom1, 0);
    zoom2 = std::min(zoom2, 20);
    int64_t all = 0;
    for (int32_t z = zoom1; z <= zoom2; ++z)
        all += ZoneTiles(lat1, lat2, lon1, lon2, z, tileSize).Count();
    if (all > MapBulkTileLimit &&
        !(BulkDownloadHooks.ConfirmBulkDownload && BulkDownloadHooks.ConfirmBulkDownload(all)))
        return;
    ZoneBusy = true;
    Downloader *d = BulkDownloadHooks.Download ? BulkDownloadHooks.Download
                                               : CatalogueHooks.Download;
    auto stopped = [] {
        if (ContinueLongOperation())
            return false;
        ShowStatus("Download map aborted", 2000);
        ZoneBusy = false;
        return true;
    };
    for (int32_t z = zoom1; z <= zoom2; ++z) {
        // A stop during the level's last tile must not be re-armed by the next level's note.
        if (z > zoom1 && stopped())
            return;
        ShowStatus(LevelText(z), 0, -1);
        const TileRange r = ZoneTiles(lat1, lat2, lon1, lon2, z, tileSize);
        const int64_t total = (r.x2 - r.x1 + 1) * (r.y2 - r.y1 + 1);
        int64_t k = 1;
        for (int64_t x = r.x1; x <= r.x2; ++x)
            for (int64_t y = r.y1; y <= r.y2; ++y, ++k) {
                if (stopped())
                    return;
                std::string path = TileCachePath(TerrainFolder, tiles, z, x, y, ext);
                if (FileSize(path) > 0)
                    continue;
                ShowStatus("Downloading zoom level:  " + std::to_string(z) + "  (" +
                               std::to_string(k) + " of " + std::to_string(total) + ")" +
                               kEllipsis,
                           0, -1);
                if (d)
                    d->Begin(TileURL(url, x, y, z), path);
            }
    }
    ShowStatus("Download map completed", 2000);
    ZoneBusy = false;
}

} // namespace tarvo
