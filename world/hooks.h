// Calls from the world up into the layers above it (status note, renderer, engine). The program
// fills them at start-up; an empty hook does nothing, so the world runs headless in tests.
#pragma once

#include "common/hook_entries.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace tarvo {

struct WorldHookTable {
    // Shows a text on the intro window or the status note; "" hides it.
    std::function<void(const std::string &text)> ShowStatus;
    // Deletes the display lists of the eleven bodies, keeping their textures.
    std::function<void()> ResetBodyLists;
    // Re-initialises the simulation; each flag -1 redoes that part of the reset.
    std::function<void(const std::array<int16_t, 9> &flags)> ResetSimulation;
    // The text of the Setup window's preset name field.
    std::function<std::string()> PresetName;
};

extern WorldHookTable WorldHooks;
// Every entry of the table by name, for the walk over the bound program.
std::vector<HookEntry> HookEntries(const WorldHookTable &t);

} // namespace tarvo
