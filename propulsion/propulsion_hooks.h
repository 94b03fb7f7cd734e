// Calls from the propulsion tables up into the windows and the engine. Start-up fills them; an
// empty entry does nothing (folders then default to the program folder's data folders), so the
// tables load and answer look-ups headless.
#pragma once

#include "common/hook_entries.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tarvo {

struct PropulsionHookTable {
    // Status note: a text for ms milliseconds (0 = until replaced); "" hides it.
    std::function<void(const std::string &text, int32_t ms)> ShowStatus;
    // The data folders, each ending in "/".
    std::function<std::string()> EnginesFolder;
    std::function<std::string()> PropellantsFolder;
    // (Re)initialises the propellant chemistry engine.
    std::function<void()> InitPropellantEngine;
    // The Stages engine menu: one visible item per ".eng" file name, in this order.
    std::function<void(const std::vector<std::string> &names)> SetEngineMenu;
    // The Propellant editor's Curve list: "Linear" then the parsed curve names.
    std::function<void(const std::vector<std::string> &names)> SetCurveList;
    // The Propellant editor selected a propellant of its list (it fills its fields from the row).
    std::function<void(const std::string &name)> PropellantSelected;
    // Stages.UpdateEngines: refreshes the stage fields that name engines.
    std::function<void()> UpdateStagesEngines;
    // Editor.Update with an empty name.
    std::function<void()> UpdateEditor;
    // A full reset when the simulation is stopped at time 0.
    std::function<void()> ResetIfIdle;
};

extern PropulsionHookTable PropulsionHooks;
// Every entry of the table by name, for the walk over the bound program.
std::vector<HookEntry> HookEntries(const PropulsionHookTable &t);

// The folders through the hooks, else AppDir + "Engines/" and AppDir + "Propellants/".
std::string EnginesFolderPath();
std::string PropellantsFolderPath();

} // namespace tarvo
