// One environment update with the Earth-Moon-Sun gravity model and the table atmosphere: the
// vehicle climbing through the Earth's air at 30 km with the Moon and the Sun in place.
#include "state/environment.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "world/atmosphere_table.h"
#include "world/environment.h"

#include <benchmark/benchmark.h>

using namespace tarvo;

static void BM_UpdateEnvironment(benchmark::State &state) {
    PlanetsFolder = "/nonexistent-planets/";
    LoadPlanets(0);
    DefaultAtmosphere();
    GravityMode = 3;
    TerrainMode = 1;
    AtmosphereMode = 0;
    AdaptiveStep = 0;
    PlanetShadow = 255;
    DragCurve = {0.3, 0.35, 0.5, 0.45, 0.4, 0.35};
    DragCurvePoints = 6;
    DragCurveMachStep = 0.5;
    SurfaceArea = 20;
    ElectricalPower = 500;
    Earth.X = 1.2e6, Earth.Y = -6.1e6, Earth.Z = 1.5e6;
    Earth.PreviousDistance = 6.4e6;
    Moon.X = 3.0e8, Moon.Y = 2.0e8, Moon.Z = 1e7;
    Sun.X = -1.495978707e11, Sun.Y = 1e9, Sun.Z = 0;
    ShipVelocityX = 800, ShipVelocityY = 1200, ShipVelocityZ = 300;
    HeadingX = 0.2, HeadingY = 0.97, HeadingZ = 0.14;
    for (auto _ : state) {
        UpdateEnvironment();
        benchmark::DoNotOptimize(AirDensity);
        benchmark::DoNotOptimize(VehicleTemperature);
    }
    state.counters["Proximity"] = Proximity; // 3: in the air below 100 km
}
BENCHMARK(BM_UpdateEnvironment);
