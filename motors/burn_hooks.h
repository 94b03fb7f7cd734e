// Calls from the burn's headless logic up into the Burn editor window, its report and its
// exports. The window fills the table once; an empty entry does nothing and answers false, so
// the burn runs headless (Burn.Update then does nothing: the window counts as hidden).
#pragma once

#include "common/hook_entries.h"

#include <cstdint>
#include <functional>
#include <string>

namespace tarvo {

struct BurnHookTable {
    // The Burn editor is shown.
    std::function<bool()> Visible;
    // The burn graph, the grain section views and the summary panel from the samples, the
    // graph's cursor moved by pos (relative: by that many rows).
    std::function<void(int32_t mode, int32_t pos, bool relative)> Draw;
    // The pictures and the motor data pane cleared, the message drawn in place of the graph.
    std::function<void(const std::string &message)> ShowFailure;
    // The motor data (sizes, impulse, times, averages) into the pane, after a successful run.
    std::function<void()> Report;
    // Mode 1: the thrust curve file; mode 2: the custom engine file.
    std::function<void(int32_t mode)> Export;
};

extern BurnHookTable BurnHooks;
// Every entry of the table by name, for the walk over the bound program.
std::vector<HookEntry> HookEntries(const BurnHookTable &t);

} // namespace tarvo
