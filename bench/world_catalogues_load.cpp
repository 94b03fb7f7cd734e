// Loading every world catalogue the build ships: the terrain and geoid grids (Terrain folder)
// and the places, airways, airspaces, populated areas and country boundaries (Airways folder)
// of the program folder, with airspace detection on so that the airspaces are read too; and
// each of the Airways catalogues the build makes on its own. Goal: all of them under 1 s.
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
#include "state/views.h"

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

// One catalogue of the Airways folder; the range is the map layer bits (0x400000: the
// high-detail land boundaries).
template <void (*Load)(), const char *File> void BM_LoadCatalogue(benchmark::State &state) {
    AirwaysFolder = TARVO_PROGRAM_DIR "/Airways/";
    if (!std::filesystem::exists(AirwaysFolder + File)) {
        state.SkipWithError("the build has not made the file");
        return;
    }
    const int32_t layers = Layers;
    Layers = int32_t(state.range(0));
    for (auto _ : state)
        Load();
    Layers = layers;
}
constexpr char kCities[] = "City.csv", kAirports[] = "Airport.csv", kCountries[] = "Country.bin";
void Cities() {
    LoadCities(true, false);
}
void Airports() {
    LoadAirports(true, false);
}
void Countries() {
    LoadCountryBoundaries(false);
}
BENCHMARK(BM_LoadCatalogue<Cities, kCities>)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadCatalogue<Airports, kAirports>)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadCatalogue<Countries, kCountries>)
    ->Arg(0)
    ->Arg(0x400000)
    ->Unit(benchmark::kMillisecond);

} // namespace
