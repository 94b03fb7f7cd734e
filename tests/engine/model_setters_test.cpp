/*
 * Checks what happens when the gravity, terrain or atmosphere model is switched through its
 * setter. The fixture swaps the window and demo callbacks for lambdas that count calls or return
 * canned answers, so a test sets the global modes, calls one setter and compares the mode and the
 * counters. Run state and simulation time decide how far a refresh goes, from nothing up to a full
 * reset. The modes, the weather grid and the hooks are globals shared by all tests, which is why
 * the fixture clears or restores several of them.
 */
#include "engine/model_setters.h"

#include "engine/demo_hooks.h"
#include "engine_test_support.h"
#include "world/weather_grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace tarvo {
namespace {

// Records what a setter asked of the windows: resets (the setup overview text is rewritten only
// by a reset), redraws, Data panel refreshes, Options window updates, questions.
class ModelSetters : public test::EngineWorld {
protected:
    // The callbacks go in before FullReset, so the reset itself raises some counters; they are
    // zeroed last, and a test then counts only what its setter caused.
    void SetUp() override {
        EngineWorld::SetUp();
        savedAtmosphereFolder_ = AtmosphereFolder;
        AtmosphereFolder = empty_.string() + "/"; // no model file in it
        ClearAtmosphericModel();
        DemoHooks = DemoHookTable();
        EngineFrontend.SetLogText = [this](const std::string &) { ++resets_; };
        EngineFrontend.RedrawViews = [this](int32_t) { ++redraws_; };
        EngineFrontend.RefreshDataPanel = [this] { ++dataRefreshes_; };
        EngineFrontend.OptionsUpdateSimulation = [this] { ++optionsShown_; };
        DemoHooks.GetViewerWords = [this] { return words_; };
        DemoHooks.SetViewerWords = [this](const ViewerWords &w) { words_ = w; };
        DemoHooks.OptionsUpdateTools = [this] { ++toolsShown_; };
        DemoHooks.AskOkCancel = [this](const std::string &text) {
            questions_.push_back(text);
            return answer_;
        };
        FullReset();
        resets_ = redraws_ = dataRefreshes_ = 0;
    }
    // Both the grid and the folder are globals, so a pretended model or the empty folder would
    // otherwise carry over into later tests.
    void TearDown() override {
        ClearAtmosphericModel();
        AtmosphereFolder = savedAtmosphereFolder_;
        DemoHooks = DemoHookTable();
        EngineWorld::TearDown();
    }
    // A loaded gridded model of two levels, as a finished download leaves it.
    static void PretendModelLoaded() { SizeWeatherGrid({1000.0f, 500.0f}); }

    std::string savedAtmosphereFolder_;
    ViewerWords words_;
    bool answer_ = false;
    // Only the first three are zeroed after the reset in SetUp. The tests that expect exact values
    // of the other two rely on FullReset not raising them.
    int resets_ = 0, redraws_ = 0, dataRefreshes_ = 0, optionsShown_ = 0, toolsShown_ = 0;
    std::vector<std::string> questions_;
};

TEST_F(ModelSetters, RefreshDependsOnRunStateAndTime) {
    struct Case {
        const char *name;
        int32_t runState;
        double simTime;
        bool refresh;
        int resets, redraws, dataRefreshes;
    };
    // Columns: run state, time, refresh flag, then the expected resets, redraws and data
    // refreshes. With the run stopped, time 0 gives 1, 1, 1 and time 12 gives 0, 1, 1.
    const Case cases[] = {
        {"stopped at 0: reset", 0, 0, true, 1, 1, 1},
        {"stopped later: environment and redraw", 0, 12, true, 0, 1, 1},
        {"running: nothing", -1, 12, true, 0, 0, 0},
        {"no refresh asked", 0, 0, false, 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Put back in every round, because a setter given the value already in force does nothing
        // and the case would then count no calls.
        GravityMode = 3;
        RunState = c.runState;
        SimTime = c.simTime;
        resets_ = redraws_ = dataRefreshes_ = 0;
        SetGravityModel(2, c.refresh);
        RunState = 0;
        EXPECT_EQ(GravityMode, 2);
        EXPECT_EQ(resets_, c.resets);
        EXPECT_EQ(redraws_, c.redraws);
        EXPECT_EQ(dataRefreshes_, c.dataRefreshes);
    }
}

TEST_F(ModelSetters, SameValueDoesNothingNotEvenTheRefresh) {
    GravityMode = 3;
    TerrainMode = 2;
    AtmosphereMode = 0;
    bool asked = false;
    // Both hooks raise the same flag; the assignment inside the return also makes the load report
    // success.
    DemoHooks.FreeTerrain = [&] { asked = true; };
    DemoHooks.LoadTerrain = [&] { return asked = true; };
    SetGravityModel(3, true);
    SetTerrainMode(2, true);
    SetAtmosphereModel(0, true, true);
    EXPECT_FALSE(asked);
    // The counters only go up, so a sum of 0 proves that each of them is 0.
    EXPECT_EQ(resets_ + redraws_ + dataRefreshes_ + optionsShown_, 0);
    EXPECT_TRUE(questions_.empty());
}

TEST_F(ModelSetters, AllPlanetsGravityUpdatesTheEnvironment) {
    GravityMode = 3;
    SimTime = 5;
    // Zeroed so that a position found afterwards must have been computed by the setter. The
    // nonzero time leads a stopped run to the environment update instead of the full reset.
    Jupiter.X = Jupiter.Y = Jupiter.Z = 0;
    SetGravityModel(4, true);
    EXPECT_EQ(GravityMode, 4);
    // The planets' places were computed before the model took effect.
    EXPECT_GT(std::hypot(Jupiter.X, Jupiter.Y, Jupiter.Z), 5e11);
    GravityMode = 3;
}

TEST_F(ModelSetters, MatrixTerrainWithoutDataKeepsTheMode) {
    TerrainMode = 1;
    // A failed load leaves mode 1 in force and skips the refresh although it was asked for. The
    // Options window is still updated once, so that it can show the mode that really applies.
    DemoHooks.LoadTerrain = [] { return false; };
    SetTerrainMode(2, true);
    EXPECT_EQ(TerrainMode, 1);
    EXPECT_EQ(optionsShown_, 1);
    EXPECT_EQ(resets_ + redraws_, 0);

    DemoHooks.LoadTerrain = [] { return true; };
    SetTerrainMode(2, true);
    EXPECT_EQ(TerrainMode, 2);
    EXPECT_EQ(resets_, 1);
}

TEST_F(ModelSetters, LeavingMatrixFreesTheGridsAndTheTerrainTool) {
    TerrainMode = 2;
    // Two bits are set, and only 0x4000 may go: 0x4001 becomes 0x1. Losing the other bit would
    // switch off an unrelated tool.
    words_.RenderTools = 0x4000 | 0x1;
    int freed = 0, sceneResets = 0;
    DemoHooks.FreeTerrain = [&] { ++freed; };
    DemoHooks.GraphicsReady = [] { return true; };
    DemoHooks.ResetSceneLists = [&] { ++sceneResets; };
    SetTerrainMode(1, false);
    EXPECT_EQ(TerrainMode, 1);
    EXPECT_EQ(freed, 1);
    EXPECT_EQ(words_.RenderTools, 0x1);
    EXPECT_EQ(toolsShown_, 1);
    EXPECT_EQ(sceneResets, 0); // still not spherical
    // The scene lists are reset on the change to mode 0, not on the change from 2 to 1. The grids
    // were freed on leaving mode 2, so the count stays at 1.
    SetTerrainMode(0, false);
    EXPECT_EQ(sceneResets, 1);
    EXPECT_EQ(freed, 1);
}

TEST_F(ModelSetters, AtmosphereWithoutModelFile) {
    struct Case {
        const char *name;
        bool ask, answer, downloadDelivers;
        uint8_t mode;
        size_t questions;
    };
    // Columns: ask, answer, whether the download delivers, then the expected mode and number of
    // questions. Mode 2 survives only when a model is loaded by the time the download hook
    // returns.
    const Case cases[] = {
        {"no question: back to off", false, false, false, 0, 0},
        {"download declined: back to off", true, false, false, 0, 1},
        {"download failed: back to off", true, true, false, 0, 1},
        {"download delivered: mode kept", true, true, true, 2, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each round starts without a grid and with mode 0; otherwise the last case's model, or an
        // unchanged mode, would hide what the setter does.
        ClearAtmosphericModel();
        AtmosphereMode = 0;
        questions_.clear();
        optionsShown_ = 0;
        answer_ = c.answer;
        int downloads = 0;
        DemoHooks.DownloadAtmosphere = [&] {
            ++downloads;
            if (c.downloadDelivers)
                PretendModelLoaded();
        };
        SetAtmosphereModel(2, c.ask, false);
        EXPECT_EQ(AtmosphereMode, c.mode);
        ASSERT_EQ(questions_.size(), c.questions);
        if (c.questions > 0) {
            EXPECT_EQ(questions_[0], "No atmospheric model found. Download it from server?");
        }
        EXPECT_EQ(downloads, c.answer ? 1 : 0);
        // The window is updated only when the setter falls back to 0, since the requested mode
        // then differs from the one in force.
        EXPECT_EQ(optionsShown_, c.mode == 0 ? 1 : 0);
    }
    AtmosphereMode = 0;
}

TEST_F(ModelSetters, AtmosphereOffKeepsTheGridWhileItsToolShowsIt) {
    for (bool toolOn : {true, false}) {
        SCOPED_TRACE(toolOn);
        // Loaded anew in each round, so both start with a grid. With bit 0x2000 set the grid
        // outlives the switch to mode 0; without it the record count drops to 0.
        PretendModelLoaded();
        AtmosphereMode = 1;
        words_.RenderTools = toolOn ? 0x2000 : 0;
        SetAtmosphereModel(0, false, false);
        EXPECT_EQ(AtmosphereMode, 0);
        EXPECT_EQ(GridRecordCount != 0, toolOn);
    }
}

} // namespace
} // namespace tarvo
