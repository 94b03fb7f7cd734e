// Calls from the catalogue loaders (stations, sensors, lenses, satellites, small bodies) up into
// the Options lists, the renderer and the run loop. Start-up fills the table once; an empty entry
// does nothing and gives the neutral answer, so the loaders run headless in tests.
#pragma once

#include "common/hook_entries.h"

#include <cstdint>
#include <functional>
#include <string>

namespace tarvo {

class Downloader;

struct CatalogueHookTable {
    // Options lists by caption ("Station network", "Sensor", "Lens", "Satellites", "Asteroid"):
    // emptied, then given entries with their item data.
    std::function<void(const std::string &list)> ClearList;
    std::function<void(const std::string &list, const std::string &text, int32_t data)> AddToList;
    // The renderer's object references after a catalogue changed.
    std::function<void()> RefreshObjectRefs;
    std::function<void(int32_t views)> RedrawViews;
    // True while the run loop runs (no redraw from the loaders then).
    std::function<bool()> Running;
    // Named textures of a small-body kind (2 moons, 3 comets, 4 asteroids).
    std::function<void(int32_t kind)> BindMinorBodies;
    // remember true: the selected object's name when it is of that kind ("" otherwise);
    // remember false: select the object of that name again.
    std::function<std::string(int32_t kind, const std::string &name, bool remember)>
        SelectObjectByName;
    // Let pending window messages run once; wait the milliseconds.
    std::function<void()> DoEvents;
    std::function<void(int32_t milliseconds)> Sleep;
    // The download control; unbound, downloads fail.
    Downloader *Download = nullptr;
};

extern CatalogueHookTable CatalogueHooks;
// Every entry of the table by name, for the walk over the bound program.
std::vector<HookEntry> HookEntries(const CatalogueHookTable &t);

} // namespace tarvo
