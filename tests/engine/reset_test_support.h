// A headless world for the reset, stage and overview tests: built-in planets, propellants, the
// built-in thrust and drag curves, no engine files, and the status note recorded.
#pragma once

#include "engine/frontend.h"
#include "engine/launch_fields.h"
#include "engine/reset.h"
#include "engine/setup_hooks.h"
#include "engine/setup_overview.h"
#include "propulsion/engines.h"
#include "propulsion/propellant_table.h"
#include "propulsion/propulsion_hooks.h"
#include "state/environment.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "world/bodies.h"
#include "../common/restore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace tarvo {

// Fixture that replaces the hook tables, loads the built-in data and sets the modes the tests
// expect. keep_ is a member, so it is built before SetUp() and destroyed after TearDown(); a
// global that a test changes and keep_ does not list has to be put back by the test.
class ResetWorld : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time from sharing, and at the end
        // deleting, one folder.
        empty_ = std::filesystem::temp_directory_path() /
                 ("tarvo_reset_empty_" + std::to_string(::getpid()));
        std::filesystem::create_directories(empty_);
        const std::string folder = empty_.string() + "/";
        // A fresh table drops hooks left by earlier tests; the same is done for the other two
        // tables.
        PropulsionHooks = PropulsionHookTable();
        PropulsionHooks.EnginesFolder = [folder] { return folder; };
        PropulsionHooks.PropellantsFolder = [folder] { return folder; };
        SetupHooks = SetupHookTable();
        SetupHooks.DataFolder = [folder] { return folder; };
        EngineFrontend = EngineFrontendTable();
        EngineFrontend.ShowStatus = [this](const std::string &text, int32_t ms) {
            notes_.push_back({text, ms});
        };
        EngineFrontend.SetLogText = [this](const std::string &text) { logText_ = text; };
        // Loading comes after the hooks, so that a loader asking for a folder gets the empty one.
        LoadPlanets(0);
        LoadThrustCurves(false, false);
        LoadEngines(false, false);
        LoadPropellants(false);
        LoadDragCurves();
        // Forgets notes shown during loading, so a test sees only those of its own resets.
        notes_.clear();
        ShowErrors = true;
        LogExtended = 0;
        GravityMode = 3;
        TerrainMode = 0;
        SimTime = 0;
        MissionFields = DefaultMissionFields();
    }
    void TearDown() override {
        // The recording hooks hold a pointer to this fixture and must be gone before it is
        // destroyed.
        EngineFrontend = EngineFrontendTable();
        SetupHooks = SetupHookTable();
        PropulsionHooks = PropulsionHookTable();
        std::filesystem::remove_all(empty_);
    }
    // A full reset of the mission fields.
    void Reset() { ResetSimulation(-1, -1, -1, -1, -1, -1, -1, 0, 0); }

    struct Note {
        std::string text;
        int32_t ms;
    };
    std::filesystem::path empty_;
    std::vector<Note> notes_;
    std::string logText_;
    // What the reset changes and the tests after this one read as the program starts.
    test::Restore keep_{ReferenceBody, PreviousReferenceBody, OrbitZone,  PreviousOrbitZone,
                        Proximity,     PreviousProximity,     ShowErrors, LogExtended,
                        GravityMode,   TerrainMode,           SimTime,    LaunchTime,
                        TimeStep,      FlightPhase,           MissionFields};
};

} // namespace tarvo
