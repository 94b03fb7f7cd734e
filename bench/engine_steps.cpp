// Simulated time steps per second of the default mission (no views, no panels), with the
// Earth-Moon-Sun and the All-planets gravity models, one by one and in frames of the run loop,
// against a plain loop of the same forces and the same integration written out here. Both fly
// the default mission's vehicle from the same reset state; the plain loop keeps only the physics
// (thrust, mass flow, drag from the atmosphere table, gravity of the selected bodies, the
// bodies' mutual pulls), while the engine step also runs its flight programme, environment
// update, statistics and event checks. The vehicle's temperature and the axis, flight and attack
// angles, which the windows, the log and the flight record read (the next forces only in some
// phases), are worked out when they read them: once a frame in the program, every step in
// BM_EngineStepRead (as with the log open).
#include "engine/events.h"
#include "engine/frontend.h"
#include "engine/launch_fields.h"
#include "engine/reset.h"
#include "engine/run_loop.h"
#include "propulsion/engines.h"
#include "propulsion/propellant_table.h"
#include "propulsion/propulsion_hooks.h"
#include "state/environment.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "world/atmosphere_table.h"
#include "world/bodies.h"
#include "world/environment.h"

#include "bench/engine_world.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <string>

namespace {

using namespace tarvo;

void LoadWorld() {
    bench::LoadEngineWorld();
}

void ResetDefaultMission(uint8_t gravity) {
    GravityMode = gravity;
    MissionFields = DefaultMissionFields();
    ResetSimulation(-1, -1, -1, -1, 0, 0, 0, 0, 0);
    RunState = -1;
}

// Steps of the default mission, flown again from the start after 600 s or its end; with read,
// every step is also read as a window or the log reads it at a frame's end.
template <bool read> void FlySteps(benchmark::State &state) {
    LoadWorld();
    ResetDefaultMission(uint8_t(state.range(0)));
    for (auto _ : state) {
        if (!OneTimeStep() || SimTime > 600) {
            state.PauseTiming();
            ResetDefaultMission(uint8_t(state.range(0)));
            state.ResumeTiming();
        }
        if constexpr (read) {
            CompleteEnvironment();
            benchmark::DoNotOptimize(VehicleTemperature);
        }
    }
    state.SetItemsProcessed(state.iterations());
    RunState = 0;
}

void BM_EngineStep(benchmark::State &state) {
    FlySteps<false>(state);
}
BENCHMARK(BM_EngineStep)->Arg(3)->Arg(4);

void BM_EngineStepRead(benchmark::State &state) {
    FlySteps<true>(state);
}
BENCHMARK(BM_EngineStepRead)->Arg(3)->Arg(4);

// The same steps through the frame loop: one frame of 1000 steps per iteration, as a trajectory
// search runs them (the caller's one frame), with the loop's clock readings and frame end; the
// difference to BM_EngineStep/3 is the loop's own cost.
void BM_FrameOfSteps(benchmark::State &state) {
    LoadWorld();
    ResetDefaultMission(3);
    const double scale = TimeScale;
    TimeScale = 1000;
    int64_t steps = 0;
    for (auto _ : state) {
        if (SimTime > 600 || FlightPhase < 0) {
            state.PauseTiming();
            ResetDefaultMission(3);
            state.ResumeTiming();
        }
        const double before = SimTime;
        RunState = 0;
        Run(0);
        steps += int64_t(std::floor((SimTime - before) / TimeStep + 0.5));
    }
    state.SetItemsProcessed(steps);
    TimeScale = scale;
    RunState = 0;
}
BENCHMARK(BM_FrameOfSteps)->Unit(benchmark::kMillisecond);

// ---- The plain loop.

struct Body {
    double x, y, z, vx, vy, vz, gm;
};

struct Plain {
    std::array<Body, 11> bodies; // Earth, Moon, Sun, then the eight planets
    int count = 3;
    double vx = 0, vy = 0, vz = 0;
    double mass = 0, emptyMass = 0, thrust = 0, massFlow = 0, area = 0, cd = 0.5;
    double radius = 0;
    const std::vector<AtmosphereRow> *air = nullptr;
};

Body Of(const BodyRecord &b) {
    return {b.X, b.Y, b.Z, b.VX, b.VY, b.VZ, b.GM};
}

void ResetPlain(Plain &p, uint8_t gravity) {
    ResetDefaultMission(gravity);
    p.count = gravity == 4 ? 11 : 3;
    p.bodies = {Of(Earth),   Of(Moon),   Of(Sun),    Of(Mercury), Of(Venus), Of(Mars),
                Of(Jupiter), Of(Saturn), Of(Uranus), Of(Neptune), Of(Pluto)};
    p.vx = ShipVelocityX;
    p.vy = ShipVelocityY;
    p.vz = ShipVelocityZ;
    p.mass = Mass;
    p.emptyMass = StageEmptyMass;
    p.thrust = StageThrustVacuum;
    p.massFlow = StageMassFlow;
    p.area = ReferenceArea;
    p.radius = Earth.EquatorialRadius;
    p.air = &Earth.AtmosphereTable;
    RunState = 0;
}

void PlainStep(Plain &p, double dt) {
    Body &earth = p.bodies[0], &moon = p.bodies[1], &sun = p.bodies[2];
    double ax = 0, ay = 0, az = 0;
    // Gravity of every selected body at the vehicle.
    for (int i = 0; i < p.count; ++i) {
        const Body &b = p.bodies[size_t(i)];
        const double d2 = b.x * b.x + b.y * b.y + b.z * b.z;
        const double k = b.gm / (d2 * std::sqrt(d2));
        ax += k * b.x;
        ay += k * b.y;
        az += k * b.z;
    }
    // Air relative to the Earth, thrust along it, drag against it.
    const double rvx = p.vx - earth.vx, rvy = p.vy - earth.vy, rvz = p.vz - earth.vz;
    const double speed = std::sqrt(rvx * rvx + rvy * rvy + rvz * rvz);
    const double h =
        std::sqrt(earth.x * earth.x + earth.y * earth.y + earth.z * earth.z) - p.radius;
    double density = 0, pressure = 0, temperature = 0;
    if (h < 500000)
        AtmosphereAt(*p.air, h, density, pressure, temperature);
    if (speed > 0) {
        double a = 0;
        if (p.mass > p.emptyMass) {
            const double m0 = p.mass;
            p.mass -= p.massFlow * dt;
            a = 2 * p.thrust / (m0 + p.mass);
        }
        a -= 0.5 * p.cd * p.area * density * speed * speed / p.mass;
        ax += a * rvx / speed;
        ay += a * rvy / speed;
        az += a * rvz / speed;
    }
    p.vx += ax * dt;
    p.vy += ay * dt;
    p.vz += az * dt;
    // The Earth and the Moon pull each other; the Sun pulls them and the planets.
    const double ux = moon.x - earth.x, uy = moon.y - earth.y, uz = moon.z - earth.z;
    const double u2 = ux * ux + uy * uy + uz * uz, u3 = u2 * std::sqrt(u2);
    earth.vx += moon.gm / u3 * dt * ux;
    earth.vy += moon.gm / u3 * dt * uy;
    earth.vz += moon.gm / u3 * dt * uz;
    moon.vx -= earth.gm / u3 * dt * ux;
    moon.vy -= earth.gm / u3 * dt * uy;
    moon.vz -= earth.gm / u3 * dt * uz;
    for (int i = 0; i < p.count; ++i) {
        if (i == 2)
            continue;
        Body &b = p.bodies[size_t(i)];
        const double sx = b.x - sun.x, sy = b.y - sun.y, sz = b.z - sun.z;
        const double s2 = sx * sx + sy * sy + sz * sz;
        const double k = sun.gm / (s2 * std::sqrt(s2)) * dt;
        b.vx -= k * sx;
        b.vy -= k * sy;
        b.vz -= k * sz;
    }
    for (int i = 0; i < p.count; ++i) {
        Body &b = p.bodies[size_t(i)];
        b.x += (b.vx - p.vx) * dt;
        b.y += (b.vy - p.vy) * dt;
        b.z += (b.vz - p.vz) * dt;
    }
}

void BM_PlainStep(benchmark::State &state) {
    LoadWorld();
    const uint8_t gravity = uint8_t(state.range(0));
    Plain p;
    ResetPlain(p, gravity);
    const double dt = TimeStep;
    long steps = 0;
    for (auto _ : state) {
        PlainStep(p, dt);
        if (++steps * dt > 600) {
            state.PauseTiming();
            ResetPlain(p, gravity);
            steps = 0;
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(p.vx);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlainStep)->Arg(3)->Arg(4);

} // namespace
