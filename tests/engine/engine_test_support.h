// A headless world for the run loop, dynamics, events and snapshot tests: built-in planets and
// propulsion data, the default mission, a clock the test moves, and a frontend that records
// what the engine asks of the windows.
#pragma once

#include "engine/catalogue_refs.h"
#include "engine/control_link.h"
#include "engine/events.h"
#include "engine/frontend.h"
#include "engine/launch_fields.h"
#include "engine/reset.h"
#include "engine/run_loop.h"
#include "engine/setup_hooks.h"
#include "engine/snapshots.h"
#include "engine/stages.h"
#include "propulsion/engines.h"
#include "propulsion/propellant_table.h"
#include "propulsion/propulsion_hooks.h"
#include "state/environment.h"
#include "state/paths.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "world/atmosphere_table.h"
#include "world/bodies.h"
#include "world/environment.h"
#include "../common/restore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace tarvo::test {

// The clock the run loop reads: each reading advances it by Tick seconds.
struct FakeClock {
    static inline double Now = 1000.25;
    static inline double Tick = 0.001;
    static double Read() {
        const double t = Now;
        Now += Tick;
        return t;
    }
};

// The vehicle's orbit about the Earth from its state now: semi-major axis (m, negative on an
// escape path), periapsis and apoapsis distances from the centre (m).
struct EarthOrbitNow {
    double a = 0, periapsis = 0, apoapsis = 0;
};
inline EarthOrbitNow EarthOrbit() {
    const double r[3] = {-Earth.X, -Earth.Y, -Earth.Z};
    const double v[3] = {ShipVelocityX - Earth.VX, ShipVelocityY - Earth.VY,
                         ShipVelocityZ - Earth.VZ};
    const double d = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
    const double s2 = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
    const double a = 1 / (2 / d - s2 / Earth.GM);
    const double hx = r[1] * v[2] - r[2] * v[1], hy = r[2] * v[0] - r[0] * v[2],
                 hz = r[0] * v[1] - r[1] * v[0];
    const double e = std::sqrt(std::max(0.0, 1 - (hx * hx + hy * hy + hz * hz) / (Earth.GM * a)));
    return {a, a * (1 - e), a > 0 ? a * (1 + e) : INFINITY};
}

class EngineWorld : public ::testing::Test {
protected:
    void SetUp() override {
        empty_ = std::filesystem::temp_directory_path() /
                 ("tarvo_engine_empty_" + std::to_string(::getpid()));
        std::filesystem::create_directories(empty_);
        const std::string folder = empty_.string() + "/";
        PropulsionHooks = PropulsionHookTable();
        PropulsionHooks.EnginesFolder = [folder] { return folder; };
        PropulsionHooks.PropellantsFolder = [folder] { return folder; };
        SetupHooks = SetupHookTable();
        SetupHooks.DataFolder = [folder] { return folder; };
        EngineFrontend = EngineFrontendTable();
        RunLoopSeams = RunLoopSeamTable();
        EngineFrontend.AppendLogText = [this](const std::string &text) { log_ += text; };
        // The frame end delivers input once per frame; the reset redraws without it.
        EngineFrontend.DoEvents = [this] {
            ++frames_;
            if (onFrame_)
                onFrame_();
        };
        EngineFrontend.VideoRecord = [this](int32_t command, const std::string &name) {
            recordings_.push_back({command, name});
        };
        RunClock = FakeClock::Read;
        LoadPlanets(0);
        LoadThrustCurves(false, false);
        LoadEngines(false, false);
        LoadPropellants(false);
        LoadDragCurves();
        savedAir_ = Earth.AtmosphereTable;
        savedGas_ = {Earth.GasConstant, Earth.Gamma};
        DefaultAtmosphere();
        saved_ = {GravityMode,    TerrainMode,       AtmosphereMode,  Statistics,
                  HiDefDetection, AtmosphereDrag,    AtmosphereLift,  EmptyStages,
                  RealTime,       BalloonTrajectory, PlanetCollision, AdaptiveStep};
        GravityMode = 3;
        TerrainMode = 0;
        AtmosphereMode = 0;
        AdaptiveStep = 0;
        VideoMode = 0;
        TimeScale = 10;
        StepsDue = 0;
        SimTime = 0;
        RunState = 0;
        FlightPhase = 0;
        SurfaceContact = GroundContact = 0; // a touchdown an earlier case left would end the run
        EventFlags = {};
        SilentEnd = 0;
        LinkConfig = ControlLinkConfig();
        MissionFields = DefaultMissionFields();
    }
    void TearDown() override {
        GravityMode = saved_[0];
        TerrainMode = saved_[1];
        AtmosphereMode = saved_[2];
        Statistics = saved_[3];
        HiDefDetection = saved_[4];
        AtmosphereDrag = saved_[5];
        AtmosphereLift = saved_[6];
        EmptyStages = saved_[7];
        RealTime = saved_[8];
        BalloonTrajectory = saved_[9];
        PlanetCollision = saved_[10];
        AdaptiveStep = saved_[11];
        EngineFrontend = EngineFrontendTable();
        RunLoopSeams = RunLoopSeamTable();
        SetupHooks = SetupHookTable();
        PropulsionHooks = PropulsionHookTable();
        RunState = 0;
        Earth.AtmosphereTable = savedAir_;
        Earth.GasConstant = savedGas_[0];
        Earth.Gamma = savedGas_[1];
        std::filesystem::remove_all(empty_);
    }

    void FullReset() { ResetSimulation(-1, -1, -1, -1, -1, -1, -1, 0, 0); }

    // Steps the simulation without the frame loop until the condition holds or the limit of
    // simulated seconds passes; false when the run stopped.
    bool StepUntil(const std::function<bool()> &done, double limit) {
        RunState = -1;
        while (!done() && SimTime < limit)
            if (!OneTimeStep())
                return false;
        return true;
    }

    // The Log panel lines that name events (not the indented detail lines).
    std::vector<std::string> EventLines() const {
        std::vector<std::string> lines;
        size_t at = 0;
        while (at < log_.size()) {
            size_t end = log_.find("\r\n", at);
            if (end == std::string::npos)
                end = log_.size();
            const std::string line = log_.substr(at, end - at);
            if (!line.empty() && line[0] != '\t') {
                const size_t text = line.find("  ");
                lines.push_back(text == std::string::npos ? line : line.substr(text + 2));
            }
            at = end + 2;
        }
        return lines;
    }

    struct Recording {
        int32_t command;
        std::string name;
    };
    std::filesystem::path empty_;
    std::string log_;
    int32_t frames_ = 0;
    std::function<void()> onFrame_;
    std::vector<Recording> recordings_;
    std::vector<uint8_t> saved_;
    std::vector<AtmosphereRow> savedAir_;
    std::array<double, 2> savedGas_{};
    // What the reset and the run change and the tests after this one read as the program starts.
    Restore keep_{ReferenceBody, PreviousReferenceBody, OrbitZone,  PreviousOrbitZone,
                  Proximity,     PreviousProximity,     VideoMode,  TimeScale,
                  TimeStep,      SimTime,               LaunchTime, FlightPhase,
                  MissionFields, LinkConfig,            RunClock,   RunState,
                  SurfaceContact, GroundContact,        OnGround};
};

} // namespace tarvo::test
