// Airspaces of Airspace.bin in the Airways folder: zones (one per KML file) holding groups
// holding the airspace polygons, with the zone and group filter of the Options window.
// Airspaces and AirspaceCount are the event checks' catalogue (engine/catalogue_refs.h); the
// zone list AirspaceZones is declared with the places (the airports look their zones up in it).
#pragma once

#include "common/hook_entries.h"
#include "startup/places.h"
#include "state/settings.h" // AirspaceZone, AirspaceGroup, AirspaceItem

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tarvo {

// Group g owns the airspaces AirspaceGroups[g].Index .. AirspaceGroups[g + 1].Index - 1; a last
// entry "Last" closes the last group (and in AirspaceZones the last zone).
extern std::vector<GroupEntry> AirspaceGroups;

// Calls up into the renderer and the Options lists; an empty entry does nothing.
struct AirspaceHookTable {
    // Deletes the airspace display lists of the globe and the flat map.
    std::function<void()> DeleteLists;
    // Options list "AirspaceZone" or "AirspaceGroup": its "|"-separated entries and the entry
    // to select.
    std::function<void(const std::string &list, const std::string &entries, int32_t selected)>
        SetList;
};
extern AirspaceHookTable AirspaceHooks;
// Every entry of the table by name, for the walk over the bound program.
std::vector<HookEntry> HookEntries(const AirspaceHookTable &t);

// Reads Airspace.bin: always the zone list; the groups and airspaces only while the airspace
// layer with the Airways tool, or airspace detection, is on. A short or corrupt file is read up
// to the fault; a record that breaks its invariants is dropped. True when an airspace loaded.
bool LoadAirspaces(bool redraw);
// Writes Airspace.bin from the three lists through a temporary file; errors are ignored.
void SaveAirspaces();
// Releases the airspaces and their groups; the zone list stays.
void FreeAirspaces(bool redraw);
// Zone and group positions of an airspace; 0 for a position that is no airspace.
int32_t AirspaceZoneOf(int32_t airspace);
int32_t AirspaceGroupOf(int32_t airspace);
// Sets the filter (-2 leaves a level as it is, -1 selects all) and refills the Options lists.
void FilterAirspaces(int32_t zone, int32_t group, int32_t item, bool redraw);

} // namespace tarvo
