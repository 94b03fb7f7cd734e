// The headless world the engine benchmarks fly in: the built-in planets and propulsion data
// (no engine or propellant files), the default atmosphere, a fixed time step.
#pragma once

#include "propulsion/engines.h"
#include "propulsion/propellant_table.h"
#include "propulsion/propulsion_hooks.h"
#include "state/settings.h"
#include "world/atmosphere_table.h"
#include "world/bodies.h"

#include <filesystem>
#include <string>

namespace tarvo::bench {

inline void LoadEngineWorld() {
    static bool loaded = false;
    if (loaded)
        return;
    loaded = true;
    const std::string folder =
        (std::filesystem::temp_directory_path() / "tarvo_bench_engine_empty").string() + "/";
    std::filesystem::create_directories(folder);
    PropulsionHooks.EnginesFolder = [folder] { return folder; };
    PropulsionHooks.PropellantsFolder = [folder] { return folder; };
    LoadPlanets(0);
    LoadThrustCurves(false, false);
    LoadEngines(false, false);
    LoadPropellants(false);
    DefaultAtmosphere();
    AdaptiveStep = 0;
}

} // namespace tarvo::bench
