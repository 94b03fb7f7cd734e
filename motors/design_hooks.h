// Calls from the propellant editor's headless logic up into other windows. The windows fill the
// table; an empty entry does nothing.
#pragma once

#include "common/hook_entries.h"

#include <functional>

namespace tarvo {

struct DesignHookTable {
    // Burn.UpdateFuel: the chamber temperature (K), density (g/cm³), chamber molar mass (g/mol)
    // and ratio of specific heats, the burn then recomputed.
    // Called only while the burn editor is shown with the same propellant.
    std::function<void(double temperature, double density, double molarMass, double k)>
        UpdateFuel;
    // ComponentList was refilled.
    std::function<void()> ComponentsListed;
};

extern DesignHookTable DesignHooks;
// Every entry of the table by name, for the walk over the bound program.
std::vector<HookEntry> HookEntries(const DesignHookTable &t);

} // namespace tarvo
