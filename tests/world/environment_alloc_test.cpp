// The environment update runs up to a billion times per frame: it must not allocate. Every
// global allocation of this test program is counted.
#include "world/environment.h"

#include "state/environment.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "world/atmosphere_table.h"
#include "world_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

namespace {
// Only differences between two readings mean anything, since start-up and the test framework
// allocate too.
long allocations = 0;
}

// Replaces the global operator for the whole program, so standard containers are counted as well.
// A size of 0 asks for one byte because malloc(0) may return null, which operator new must not.
void *operator new(std::size_t size) {
    ++allocations;
    if (void *p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
// Forwarding counts an array allocation once.
void *operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void *p) noexcept {
    std::free(p);
}
void operator delete[](void *p) noexcept {
    std::free(p);
}
// The compiler may call the sized or the unsized form, so both must hand malloc's memory back to
// free.
void operator delete(void *p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void *p, std::size_t) noexcept {
    std::free(p);
}

using namespace tarvo;

// Terrain, air table, drag curve, shadow, collision and adaptive step are all switched on so that
// the update has their work to do. Everything that allocates is set up before counting starts.
TEST(EnvironmentAllocation, UpdateAllocatesNothing) {
    test::Restore keep{PlanetsFolder, DragCurve, DragCurvePoints, GravityMode, TerrainMode,
                       AtmosphereMode, PlanetShadow, PlanetCollision, AdaptiveStep, SurfaceArea,
                       ElectricalPower, ShipVelocityX, HeadingZ, Proximity, PreviousProximity,
                       ReferenceBody, PreviousReferenceBody};
    test::KeepBodies(keep);
    PlanetsFolder = "/nonexistent-planets/";
    LoadPlanets(0);
    DefaultAtmosphere();
    Mars.AtmosphereTable = Earth.AtmosphereTable;
    Mars.GasConstant = 192.1;
    Mars.Gamma = 1.29;
    // A byte of 128 means 0 m, so 130 lifts the geoid by 2 m.
    Earth.Geoid.assign(size_t(8640) * 4320, 130);
    Earth.TileIndex.assign(size_t(360) * 180, 1);
    // Two tiles of 120 x 120 heights; index 1 in each cell picks the second, as 0 means no tile.
    Earth.Heights.assign(size_t(2) * 120 * 120, 50);
    Moon.Heights.assign(size_t(5760) * 2880, 10);
    DragCurve = {0.3, 0.5, 0.4};
    DragCurvePoints = 3;
    GravityMode = 4;
    TerrainMode = 2;
    AtmosphereMode = 3;
    PlanetShadow = 255;
    PlanetCollision = 255;
    AdaptiveStep = 255;
    SurfaceArea = 10;
    ElectricalPower = 100;
    ShipVelocityX = 100;
    HeadingZ = 1;
    const struct {
        const char *where;
        double earthY, moonY, marsZ;
        int32_t proximity, reference;
    } places[] = {
        {"in the Earth's air", -6.4e6, 3.8e8, 1e13, 3, 5},
        {"under the Earth's ground", -6.3e6, 3.8e8, 1e13, 3, 5},
        {"near the Moon", -4e8, 1.8e6, 1e13, 1, 6},
        {"in Mars's air", -1e12, 1e12, 3.4e6, 3, 11},
        {"among the planets", -1e12, 1e12, 1e13, 0, 7},
    };
    long before = allocations;
    // Without this check, a counter that never moved would also pass the zero tests below.
    delete new int(1); // the counter sees this program's allocations
    EXPECT_EQ(allocations - before, 1);
    for (const auto &p : places) {
        for (BodyRecord *b : {&Sun, &Mercury, &Venus, &Jupiter, &Saturn, &Uranus, &Neptune, &Pluto})
            b->X = 1e12, b->Y = 1e11, b->Z = 0;
        Earth.X = 0, Earth.Y = p.earthY, Earth.Z = 0;
        Moon.X = 0, Moon.Y = p.moonY, Moon.Z = 0;
        Mars.X = 0, Mars.Y = 0, Mars.Z = p.marsZ;
        // Read again for each place, because a failed check allocates its message.
        before = allocations;
        UpdateEnvironment();
        UpdateEnvironment();
        EXPECT_EQ(allocations - before, 0) << p.where;
        EXPECT_EQ(Proximity, p.proximity) << p.where;
        EXPECT_EQ(ReferenceBody, p.reference) << p.where;
    }
    // An emptied geoid grid counts as not loaded. The drag curve and its point count must be
    // cleared together.
    Earth.Geoid.clear();
    Earth.TileIndex.clear();
    Earth.Heights.clear();
    Moon.Heights.clear();
    DragCurve.clear();
    DragCurvePoints = 0;
}
