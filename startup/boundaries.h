// Populated areas (Populated.bin) and the countries' land and water boundaries (Country.bin) of
// the Airways folder. The arrays are the event checks' catalogues (engine/catalogue_refs.h).
#pragma once

#include "common/hook_entries.h"

#include <functional>

namespace tarvo {

// Calls up into the renderer; an empty entry does nothing.
struct BoundaryHookTable {
    std::function<void()> DeletePopulatedLists; // globe and flat map
    std::function<void()> DeleteBoundaryLists;  // land and water, globe and flat map
};
extern BoundaryHookTable BoundaryHooks;
// Every entry of the table by name, for the walk over the bound program.
std::vector<HookEntry> HookEntries(const BoundaryHookTable &t);

// A short or corrupt file keeps the records read before the fault; a record that breaks its
// invariants (point count, closed ring size, finite values) is dropped. The counts are the
// records kept.
void LoadPopulatedAreas(bool redraw);
void FreePopulatedAreas(bool redraw);
// Water boundaries, then the land boundaries in normal detail, replaced by the high-detail set
// while the map layer bit 0x400000 is set and the file holds one.
void LoadCountryBoundaries(bool redraw);
// Reads Country.bin of the Airways folder on a thread, for the next LoadCountryBoundaries of
// that file.
void StartCountryReadAhead();
void FreeCountryBoundaries(bool redraw);

} // namespace tarvo
