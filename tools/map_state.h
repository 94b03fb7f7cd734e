// The Map window's selection and switches, read by the canvas, the settings and the renderer.
// The settings word "MapMode" packs them: bits 0-7 the map, 8-15 the overlay, 16 "Show info",
// 17 "Follow mode", 18 "Download tiles".
#pragma once

#include <cstdint>

namespace tarvo {

struct MapSelection {
    int32_t MapMode = 0;    // 0 the local map, 1..n a web map
    int32_t MapOverlay = 0; // 0 none
    bool MapShowInfo = true;
    bool MapFollowMode = true;
    bool MapDownloadTiles = true;
};

extern MapSelection MapState;

// The settings word from MapState, and back (the overlay is not restored: it becomes 0).
int32_t PackMapWord(const MapSelection &s);
void UnpackMapWord(int32_t word, MapSelection &s);

} // namespace tarvo
