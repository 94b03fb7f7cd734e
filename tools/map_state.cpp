/*
 * Stores the Map window's selection in one integer and reads it back.
 */
#include "tools/map_state.h"

namespace tarvo {

MapSelection MapState;

int32_t PackMapWord(const MapSelection &s) {
    // Each number keeps only its low 8 bits, so map 256 would be stored as 0.
    return (s.MapMode & 0xFF) | (s.MapOverlay & 0xFF) << 8 | (s.MapShowInfo ? 1 << 16 : 0) |
           (s.MapFollowMode ? 1 << 17 : 0) | (s.MapDownloadTiles ? 1 << 18 : 0);
}

void UnpackMapWord(int32_t word, MapSelection &s) {
    s.MapMode = word & 0xFF;
    s.MapOverlay = 0;
    s.MapShowInfo = (word & (1 << 16)) != 0;
    s.MapFollowMode = (word & (1 << 17)) != 0;
    s.MapDownloadTiles = (word & (1 << 18)) != 0;
}

} // namespace tarvo
