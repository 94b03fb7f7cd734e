// Loading every world catalogue the build ships: the terrain and geoid grids (Terrain folder)
// and the places, airways, airspaces, populated areas and country boundaries (Airways folder)
// of the program folder, with airspace detection on so that the airspaces are read too.
// Goal: under 1 s.
//
//   build/bench/world_catalogues_load
#include "startup/airspaces.h"
#include "startup/airways.h"
#include "startup/boundaries.h"
#include "startup/places.h"
#include "startup/startup.h"
#include "startup/terrain_grids.h"
#include "state/settings.h"
#include "state/simulation.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

using namespace tarvo;

void LoadAll() {
    if (!LoadTerrain())
        return;
    LoadCities(true, false);
    LoadSeaports(true, false);
    LoadAirports(true, false);
    LoadAirways(true, false);
    LoadAirspaces(false);
    LoadPopulatedAreas(false);
    LoadCountryBoundaries(false);
}

void BM_LoadWorldCatalogues(benchmark::State &state) {
    TerrainFolder = TARVO_PROGRAM_DIR "/Terrain/";
    AirwaysFolder = TARVO_PROGRAM_DIR "/Airways/";
    if (!std::filesystem::exists(TerrainFolder + "Terrain.bin")) {
        state.SkipWithError("no Terrain.bin in " TARVO_PROGRAM_DIR "/Terrain");
        return;
    }
    TerrainMode = 2;
    AirspaceDetection = 255;
    for (auto _ : state) {
        LoadAll();
        benchmark::DoNotOptimize(Earth.Geoid.data());
        state.PauseTiming();
        FreeTerrain();
        state.ResumeTiming();
    }
    const auto bytes = [](const std::string &f) {
        std::error_code ec;
        const auto n = std::filesystem::file_size(f, ec);
        return ec ? 0.0 : double(n);
    };
    state.counters["geoid_bytes"] = bytes(TerrainFolder + "Geoid.bin");
}
BENCHMARK(BM_LoadWorldCatalogues)->Unit(benchmark::kMillisecond);

} // namespace
