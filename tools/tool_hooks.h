// Calls from the tools' headless logic up into the renderer and the windows, and into windows
// not built yet. Start-up fills the table once; an empty entry does nothing and gives the
// neutral answer (""), so the tools run headless in tests.
#pragma once

#include "common/hook_entries.h"

#include <cstdint>
#include <functional>
#include <string>

namespace tarvo {

struct ToolHookTable {
    // The report overlay: amount, relative, redraw, reset.
    std::function<void(int32_t amount, bool relative, bool force, bool back)> ScrollReport;
    // The burn editor re-reads the materials list.
    std::function<void()> UpdateMaterials;
    // The burn editor's current burn preset name (its File field) and its burn-rate field.
    std::function<std::string()> BurnPresetName;
    std::function<std::string()> BurnRateName;
    // The map window's menu of maps is built again, then its mode set (-1: the current one).
    std::function<void()> InitMapMenu;
    std::function<void(int32_t mode, bool refresh)> SetMapMode;
    // The Link window's Num, PosX and PosY of the local map's selected waypoint.
    std::function<void(int32_t num, const std::string &x, const std::string &y)>
        LinkWaypointFields;
};

extern ToolHookTable ToolHooks;
// Every entry of the table by name, for the walk over the bound program.
std::vector<HookEntry> HookEntries(const ToolHookTable &t);

} // namespace tarvo
