/*
 * Runs the demo missions, demo scenes and viewer modes against hooks that record what the engine
 * asks of its front end. Loading a mission fills MissionFields and posts a command, and running
 * that command then performs the reset, so the tests check both halves and their order. Viewer
 * modes read and write three option words through DemoHooks and also set engine globals such as
 * SnapPointsTime and GravityMode. Those globals outlive a test, so they are put back in TearDown
 * or at the end of the test that changes them.
 */
#include "engine/demos.h"

#include "engine/demo_hooks.h"
#include "engine/launch_setup.h"
#include "engine_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarvo {
namespace {

// Holds the viewer words and the viewer mode choice in memory in place of the real windows, and
// records posted commands, status texts and log resets. The lambdas capture this, so the fixture
// must be alive whenever a hook runs.
class Demos : public test::EngineWorld {
protected:
    void SetUp() override {
        EngineWorld::SetUp();
        DemoHooks = DemoHookTable();
        // TearDown reads these by index, so the order here must match the order there.
        savedWords_ = {MainPlane, PathPointsTime, SnapPointsTime, SatelliteControlOption};
        EngineFrontend.PostRunCommand = [this](int32_t command) {
            // Posted, not run: the panels must be filled already, and no reset ran inside.
            posted_.push_back(command);
            // Copies the reset count at the moment of posting, which lets a test tell a reset
            // before the post from one after it.
            resetsBeforePost_ = resets_;
        };
        // Each call that sets the log text is counted as one reset.
        EngineFrontend.SetLogText = [this](const std::string &) { ++resets_; };
        EngineFrontend.ShowStatus = [this](const std::string &text, int32_t) {
            notes_.push_back(text);
        };
        DemoHooks.GetViewerWords = [this] { return words_; };
        DemoHooks.SetViewerWords = [this](const ViewerWords &w) { words_ = w; };
        DemoHooks.ViewerModeChoice = [this] { return choice_; };
    }
    void TearDown() override {
        // Drops the lambdas that point into this fixture before it is destroyed.
        DemoHooks = DemoHookTable();
        MainPlane = savedWords_[0];
        SetPathPointsTime(savedWords_[1]);
        SnapPointsTime = savedWords_[2];
        SatelliteControlOption = static_cast<uint8_t>(savedWords_[3]);
        EngineWorld::TearDown();
    }

    ViewerWords words_;
    // With "None", loading a mission leaves the viewer settings alone, so a test has to ask for
    // "Auto".
    std::string choice_ = "None";
    std::vector<int32_t> posted_;
    std::vector<std::string> notes_;
    int resets_ = 0;
    // Stays -1 until something is posted, so a value of 0 also proves that a post happened.
    int resetsBeforePost_ = -1;
    std::vector<int32_t> savedWords_;
};

// Loads each mission over fresh default fields and compares the panel texts, overview and stage
// count with the tables below. The arrays kinds, overviews and shown are all indexed by k and must
// stay in the same order.
TEST_F(Demos, MissionPanelTextsAreExactlyAsWritten) {
    struct Field {
        const char *name;
        int row;                      // -1: a Setup field
        const char *leo, *geo, *moon; // nullptr: the row is not filled, its text stays
    };
    const Field fields[] = {
        {"Preset", -1, "LEO", "GEO", "Moon"},
        {"Location", -1, "Tenerife", "Amazon", "Tenerife"},
        {"Lat", -1, "28.2N", "0N", "28.2N"},
        {"Lon", -1, "16.6W", "50W", "16.6W"},
        {"Angle", -1, "90º", "90º", "90º"},
        {"StartAngle", -1, "47.2º", "25º", "29º"},
        {"EndAngle", -1, "0º", "0º", "3º"},
        {"Heading", -1, "90º", "90º", "87.2º"},
        {"StartAlt", -1, "33km", "33km", "19km"},
        {"EndAlt", -1, "250km", "66km", "56km"},
        {"Brake", -1, "2km", "2km", "125km"},
        {"TimeStep", -1, "", "", ""},
        {"Mass", 0, "30.5kg", "71.2kg", "1476kg"},
        {"Fuel", 2, "APCP", "N2O4/MMH", "N2O4/MMH"},
        {"Delay", 3, nullptr, "314m", nullptr},
        {"Dry", 3, nullptr, "59.88%", nullptr},
        {"Stage", 6, "0", "0", "1"},
        {"Mass", 6, nullptr, nullptr, "9.5kg"},
        {"Mass", 7, "20g", "20g", "500g"},
        {"Area", 7, "7cm²", "7cm²", "15cm"},
        {"DragCf", 1, "Round Nose", "Round Nose", "Round Nose"},
        {"Emissivity", 2, "0.25", "0.25", "0.25"},
    };
    const char *kinds[] = {"LEO", "GEO", "Moon"};
    const char *overviews[] = {
        "This mission puts a femto-satellite in a low Earth orbit of 250 km altitude using a "
        "mini-launcher.",
        "This mission puts a femto-satellite in a geostationary Earth orbit of 35,786 km altitude "
        "using a mini-launcher.",
        "This mission puts a ball-like pico-rover on the Moon using a direct trajectory whitout "
        "any parking orbits and using a direct landing trajectory. Landing point is not "
        "controlled.",
    };
    const int shown[] = {2, 3, 2};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(kinds[k]);
        // Starting from the defaults keeps one mission's texts out of the next. GEO sets Delay in
        // row 3 to 314m, and Moon does not fill that row, so without this line the 314m would
        // still be there when Moon is checked.
        const LaunchFields before = DefaultMissionFields();
        MissionFields = before;
        LoadDemoMission(std::string(kinds[k]));
        for (const Field &f : fields) {
            const char *wanted = k == 0 ? f.leo : k == 1 ? f.geo : f.moon;
            // For a nullptr entry the expected text is whatever the row held before the load.
            const std::string want = wanted != nullptr ? wanted : before.RowText(f.name, f.row);
            const std::string got =
                f.row < 0 ? MissionFields.Text(f.name) : MissionFields.RowText(f.name, f.row);
            // An unfilled hover box may read "" or "0": both mean unchecked.
            if (std::string(f.name) == "Stage" && want == "0")
                EXPECT_FALSE(MissionFields.StageChecked(f.row));
            else
                EXPECT_EQ(got, want) << f.name << "(" << f.row << ")";
        }
        EXPECT_EQ(MissionFields.Overview, overviews[k]);
        EXPECT_EQ(MissionFields.StagesShown, shown[k]);
    }
}

// Follows a mission from the load through the posted command to its first logged event, for each
// kind in turn.
TEST_F(Demos, EachMissionResetsAfterTheHandlerAndFliesToItsFirstEvent) {
    for (const char *kind : {"LEO", "GEO", "Moon"}) {
        SCOPED_TRACE(kind);
        posted_.clear();
        resets_ = 0;
        log_.clear();
        // A value other than the expected 0, so the check after the load shows that the load
        // itself changed it.
        TerrainMode = 1;
        LoadDemoMission(std::string(kind));
        EXPECT_EQ(TerrainMode, 0);
        ASSERT_EQ(posted_, std::vector<int32_t>{5});
        EXPECT_EQ(resetsBeforePost_, 0);
        // The tarvo:: qualifier is needed because a plain Run would find GoogleTest's own private
        // member Test::Run.
        tarvo::Run(5); // what the main window's key handler does with the posted command
        EXPECT_EQ(resets_, 1);
        EXPECT_EQ(RunState, 0);
        EXPECT_EQ(Launch.Preset, kind);
        EXPECT_EQ(SimTime, 0);
        ASSERT_TRUE(StepUntil([this] { return !EventLines().empty(); }, 120)) << log_;
        ASSERT_FALSE(EventLines().empty()) << "no event in 120 s";
        // Stops the run before the next mission is loaded.
        RunState = 0;
    }
}

// LEO replaces the model text set here, which costs one reload. GEO then finds no model text to
// change, so the count stays at 1.
TEST_F(Demos, MissionReloadsModelsOnlyWhenAModelTextChanged) {
    int reloads = 0;
    DemoHooks.LoadModels = [&] { ++reloads; };
    MissionFields.SetRowText("Model", 7, "Satellite.cob");
    LoadDemoMission(std::string("LEO"));
    EXPECT_EQ(reloads, 1);
    LoadDemoMission(std::string("GEO"));
    EXPECT_EQ(reloads, 1);
}

TEST_F(Demos, MissionChoosesItsViewerModeOnlyWhenOptionsSayAuto) {
    for (const char *choice : {"Auto", "None"}) {
        SCOPED_TRACE(choice);
        choice_ = choice;
        // A marker value: it survives when no mode is chosen, while the Moon mission mode replaces
        // it with 21600.
        SnapPointsTime = 1;
        LoadDemoMission(std::string("Moon"));
        EXPECT_EQ(SnapPointsTime, std::string(choice) == "Auto" ? 21600 : 1);
    }
}

// Applies each mode to chosen starting words and checks the resulting words and globals.
TEST_F(Demos, ViewerModeRows) {
    struct Case {
        const char *mode;
        ViewerWords before;
        ViewerWords after;
        int32_t plane, path, snap;
        uint8_t gravity;
    };
    // Every bit set. Starting from this shows which bits a mode clears: 0xA7FBFFFF is all ones
    // without 0x58040000. Starting from 0 shows which bits it sets.
    const int32_t all = -1;
    const Case cases[] = {
        {"Sub-orbital flight",
         {all, 0, 5},
         {static_cast<int32_t>(0xA7FBFFFF), 0x20, 447},
         1,
         5,
         300,
         3},
        {"Low Earth orbit",
         {all, 0, 5},
         {static_cast<int32_t>(0xA7FBFFFB), 0x20, 447},
         1,
         30,
         3600,
         3},
        {"Moon mission", {0, 0x1, 5}, {0x1F7, 0x131, 447}, 2, 30, 21600, 3},
        // Deep space with one of 0x58000000 keeps the old labels' 0xE bits.
        {"Deep space", {0x10000004, 0, 0xFF}, {0x100401F3, 0x130, 0xE | 0x1B1}, 0, 600, 86400, 4},
        {"Deep space", {0x4, 0, 0xFF}, {0x401F3, 0x130, 447}, 0, 600, 86400, 4},
        {"Default", {all, all, 1}, {0x14883F7, 0xC40EBFF, 447}, 2, 30, 21600, 3},
        {"", {0, 0, 1}, {0x14883F7, 0xC40EBFF, 447}, 2, 30, 21600, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        words_ = c.before;
        // Differs from each expected result, so a mode that failed to set gravity would be
        // noticed.
        GravityMode = 1;
        SetViewerMode(c.mode, false);
        EXPECT_EQ(words_.RenderTools, c.after.RenderTools);
        EXPECT_EQ(words_.RenderToolsExt, c.after.RenderToolsExt);
        EXPECT_EQ(words_.RenderToolsLabels, c.after.RenderToolsLabels);
        EXPECT_EQ(MainPlane, c.plane);
        EXPECT_EQ(PathPointsTime, c.path);
        EXPECT_EQ(SnapPointsTime, c.snap);
        EXPECT_EQ(GravityMode, c.gravity);
    }
    // Neither name is a mode of its own: the labels and gravity stay as they were, even with the
    // second argument true.
    for (const char *mode : {"Auto", "None"}) {
        words_ = {1, 2, 3};
        GravityMode = 1;
        SetViewerMode(mode, true);
        EXPECT_EQ(words_.RenderToolsLabels, 3);
        EXPECT_EQ(GravityMode, 1);
    }
    // TearDown does not restore GravityMode, so it is set here for the tests that follow.
    GravityMode = 3;
}

// The prefix is case-sensitive and includes the blank after it, so "Moon lander" matches while
// "Moonlander", "moon lander" and a bare "LEO" do not.
TEST_F(Demos, PresetNamePrefixes) {
    struct Case {
        const char *name;
        const char *mode;
    };
    for (const Case &c : {Case{"SOF test", "Sub-orbital flight"}, Case{"LEO x", "Low Earth orbit"},
                          Case{"Moon lander", "Moon mission"}, Case{"DS probe", "Deep space"},
                          Case{"Moonlander", ""}, Case{"moon lander", ""}, Case{"LEO", ""}}) {
        EXPECT_EQ(MissionTypeOfPreset(c.name), c.mode) << c.name;
    }
    // No known prefix: nothing unless forced, then the defaults.
    std::string name = "Moonlander";
    words_ = {0, 0, 1};
    SetMissionTypeFromPreset(name, false, false);
    EXPECT_EQ(words_.RenderToolsLabels, 1);
    // The third argument forces the change, and the result is the RenderTools word of the
    // "Default" mode.
    SetMissionTypeFromPreset(name, false, true);
    EXPECT_EQ(words_.RenderTools, 0x14883F7);
    // An empty name is the Setup preset's, handed back.
    MissionFields.SetText("Preset", "DS Voyage");
    name.clear();
    // The name is passed by reference: it comes back filled from the Setup field, and its "DS "
    // prefix selects Deep space, whose snap time is 86400.
    SetMissionTypeFromPreset(name, false, false);
    EXPECT_EQ(name, "DS Voyage");
    EXPECT_EQ(SnapPointsTime, 86400);
    GravityMode = 3;
}

// A RunState of -1 means running. Demos 1 and 2 then do nothing, leaving no note and ShipSize at
// its marker value 2, whereas demo 0 acts at once and sets ShipSize to 1.
TEST_F(Demos, DemoScenesWaitForAStopButDefaultSettingsDoNot) {
    RunState = -1;
    ShipSize = 2;
    RunDemo(1);
    RunDemo(2);
    EXPECT_TRUE(notes_.empty());
    EXPECT_EQ(ShipSize, 2);

    RunDemo(0);
    EXPECT_EQ(notes_, std::vector<std::string>{"Default settings restored"});
    EXPECT_EQ(ShipSize, 1);
    RunState = 0;

    notes_.clear();
    std::vector<int32_t> sync;
    // Captures a local by reference, so it may only be called while this test body runs.
    EngineFrontend.SyncCommand = [&](int32_t command) { sync.push_back(command); };
    RunDemo(2);
    EXPECT_EQ(notes_, std::vector<std::string>{"Jupiter moons fly-by"});
    EXPECT_EQ(MissionFields.Text("Date"), "2012-03-12");
    EXPECT_EQ(sync, std::vector<int32_t>{2});
    EXPECT_EQ(SyncTime, 60);
    EXPECT_EQ(GravityMode, 4);
    GravityMode = 3;
}

} // namespace
} // namespace tarvo
