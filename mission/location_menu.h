// The Locations menu of the Setup window (and of the Map window): one item per Earth location of
// the program's list, in list order, and the items that add, delete and clear locations.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tarvo {

struct LocationItem {
    std::string caption; // the location's name
    bool checked = false;
    int32_t index = 0; // in Locations
};

// The items of the Earth locations. For the Setup window an item is checked when the Lat, Lon
// and Alt texts read as its site and the Location text is its name; for the Map window
// (mapPosition: the map's position text) when the last two words of the text read as its
// latitude and longitude.
std::vector<LocationItem> LocationItems(bool useMap, const std::string &mapPosition = {});

// Chooses the k-th Earth location for the Setup window: Location, Lat, Lon and Alt (empty for
// 0) are written and, at time 0, the simulation is reset. Nothing for a k past the list.
void ApplyLocation(int32_t k);

// Add (the Setup window's site as a new Earth location), Delete (the location named like the
// Location text) and Clear all (every Earth location); each then redraws the views while the
// simulation is stopped.
void AddSetupLocation();
void DeleteSetupLocation();
void ClearEarthLocations();

} // namespace tarvo
