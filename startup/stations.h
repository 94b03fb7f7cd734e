// Ground stations grouped in networks, read from the "*.csv" files of the Stations folder.
// Stations and StationNetworks live with the engine's catalogue references.
#pragma once

#include "engine/catalogue_refs.h"

#include <cstdint>

namespace tarvo {

extern int32_t StationFirst; // the station positions of the active network
extern int32_t StationLast;

// Used when the Stations folder holds no text.
extern const char *const BuiltInStations;

void LoadGroundStations(bool redraw);
// n = -1 keeps the current network; out-of-range values select all stations.
void SelectStationNetwork(int32_t n);

// Shared by the loaders: redraw all views unless the run loop runs.
void RedrawCatalogueViews();

} // namespace tarvo
