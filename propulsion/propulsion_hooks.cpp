#include "propulsion/propulsion_hooks.h"

#include "common/files.h"

namespace tarvo {

PropulsionHookTable PropulsionHooks;

std::string EnginesFolderPath() {
    return PropulsionHooks.EnginesFolder ? PropulsionHooks.EnginesFolder() : AppDir + "Engines/";
}

std::string PropellantsFolderPath() {
    return PropulsionHooks.PropellantsFolder ? PropulsionHooks.PropellantsFolder()
                                             : AppDir + "Propellants/";
}

} // namespace tarvo
