// Terrain and geoid grids of the Earth, the Moon and Mars (the Matrix terrain model): loaded from
// the terrain folder into the body records and looked up at the nearest sample.
#pragma once

#include "common/hook_entries.h"
#include "world/terrain_lookup.h" // GeoidPoleRow, the lookups

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tarvo {

// What the loader needs of the windows. A missing hook: no pending input to deliver, the memory
// question answered OK, the main window hidden (so no error text).
struct TerrainHookTable {
    std::function<void()> DoEvents;
    // Warning box with OK and Cancel titled with the program title; true on OK.
    std::function<bool(const std::string &prompt)> AskOkCancel;
    std::function<bool()> MainWindowVisible;
};
extern TerrainHookTable TerrainHooks;
// Every entry of the table by name, for the walk over the bound program.
std::vector<HookEntry> HookEntries(const TerrainHookTable &t);

// Reads Terrain.bin, Geoid.bin, Moon.bin and Mars.bin of TerrainFolder. True when Terrain.bin
// was read; false after a failure or a declined memory question, with every grid released.
// Tile numbers outside 1..TileCount read as 0; a Terrain.bin that holds fewer tiles than it
// announces keeps the whole tiles present; a short geoid or height file keeps the rest of its
// grid at undulation 0 or height 0.
bool LoadTerrain();
// Releases every grid and clears GroundHeight and GeoidUndulation.
void FreeTerrain();

// Terrain height (m above the ellipsoid: tile height plus geoid) and geoid undulation (m) at a
// latitude and longitude in radians, times TerrainScale; 0 while TerrainMode < 2.
double TerrainHeight(double latitude, double longitude);
double GeoidHeight(double latitude, double longitude);

} // namespace tarvo
