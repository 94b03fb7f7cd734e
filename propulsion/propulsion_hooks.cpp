/*
 * Holds the one table of calls that links the propulsion code to the windows and the engine, lists
 * its entries by name and resolves the two data folders.
 */
#include "propulsion/propulsion_hooks.h"

#include "common/files.h"

namespace tarvo {

PropulsionHookTable PropulsionHooks;

// A field added to the table must be added here by hand, or the walk misses it.
std::vector<HookEntry> HookEntries(const PropulsionHookTable &t) {
    // clang-format off
    return {
        TARVO_HOOK(ShowStatus),
        TARVO_HOOK(EnginesFolder),
        TARVO_HOOK(PropellantsFolder),
        TARVO_HOOK(InitPropellantEngine),
        TARVO_HOOK(SetEngineMenu),
        TARVO_HOOK(SetCurveList),
        TARVO_HOOK(PropellantSelected),
        TARVO_HOOK(UpdateStagesEngines),
        TARVO_HOOK(UpdateEditor),
        TARVO_HOOK(ResetIfIdle),
    };
    // clang-format on
}

// The entry is tested first because calling an empty std::function throws.
std::string EnginesFolderPath() {
    return PropulsionHooks.EnginesFolder ? PropulsionHooks.EnginesFolder() : AppDir + "Engines/";
}

std::string PropellantsFolderPath() {
    return PropulsionHooks.PropellantsFolder ? PropulsionHooks.PropellantsFolder()
                                             : AppDir + "Propellants/";
}

} // namespace tarvo
