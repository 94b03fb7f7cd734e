// Sync mode and auto-pan: the commands against a fixed clock, with the launch fields, the
// re-initialisation, the Play icon, the Data panel and the video recorder recorded.
#include "app/bind_areas.h"
#include "camera_recorder.h"
#include "common/calendar.h"
#include "engine/frontend.h"
#include "engine/launch_fields.h"
#include "engine/launch_time.h"
#include "engine/reset.h"
#include "engine/run_loop.h"
#include "platform/toolkit/gl_surface.h"
#include "state/simulation.h"
#include "state/views.h"
#include "ui/main/key_map.h"
#include "ui/main/main_window.h"
#include "ui/main/sync_mode.h"
#include "ui_test_support.h"

#include <gtest/gtest.h>

namespace tarvo {
namespace {

using test::Recorded;
using Calls = std::vector<std::string>;

// 2020-01-01 12:00:00.57 UTC.
constexpr double kNow = 631152000.57;

// Fixture that drives SyncCommand by number with the services, the video recorder and the wall
// clock replaced by recorders and a constant. As the cases show, 1 toggles the mode, 2 enters it,
// 3 starts or stops the clock, 5 leaves, 7 is a tick, 8 and 9 jump forward and back, and 10 and 11
// step the rate up and down. Ticks are sent by hand, so nothing depends on real time.
class SyncModeTest : public ::testing::Test {
protected:
    // The main window a case makes sets MainView's window and surface; they go with it.
    test::Restore keepMain_{MainView};
    // What the cases set for the clock, put back for the cases after them.
    test::Restore keepRun_{RunState, SimTime, MissionFields, SyncTimerOn, AutoPan};
    static void SetUpTestSuite() { test::UiApp(); }
    void SetUp() override {
        test::BindCameraRecorder();
        MainServices.RefreshDataPanel = [] { test::Record("RefreshDataPanel"); };
        // Records the call but leaves SimTime as it is, so a case that sets SimTime keeps that
        // value after the reset.
        MainServices.ResetSimulation = [](const std::array<int16_t, 9> &) {
            test::Record("ResetSimulation");
        };
        EngineFrontend = {};
        EngineFrontend.ToolBarSetIcon = [](const std::string &b, int32_t state) {
            test::Record("SetIcon " + b, state);
        };
        // Reads the member at call time, so a case can change videoState after SetUp.
        EngineFrontend.VideoState = [this] { return videoState; };
        EngineFrontend.VideoRecord = [](int32_t c, const std::string &) {
            test::Record("VideoRecord", c);
        };
        LaunchTimeReset = [](const LaunchResetFlags &) { test::Record("Reset"); };
        SyncNow = [] { return kNow; };
        MissionFields = DefaultMissionFields();
        SyncActive = SyncTimerOn = AutoPan = false;
        SyncTime = 0;
        RunState = 0;
        SimTime = 0;
        SetSyncTimer(&timer);
        // Last, so that calls made during the setup do not count in a case.
        Recorded().clear();
    }
    void TearDown() override {
        // Both modes are left while the timer is still attached. The pointer is cleared afterwards
        // because the timer is a member and goes with the fixture.
        SetSyncMode(false);
        SetAutoPan(false);
        SetSyncTimer(nullptr);
        SyncActive = false;
        SyncTime = 0;
        MainServices = {};
        EngineFrontend = {};
        LaunchTimeReset = ResetWithFlags;
        SyncNow = [] { return NowJ2000(false); };
    }

    static std::string Fields() {
        return MissionFields.Text("Date") + " " + MissionFields.Text("Time");
    }
    // Checks the rule that the one timer is enabled exactly when the clock or auto-pan needs it,
    // along with the mode and clock flags.
    void ExpectState(bool active, bool clock) {
        EXPECT_EQ(SyncActive, active);
        EXPECT_EQ(SyncTimerOn, clock);
        EXPECT_EQ(timer.Enabled(), clock || AutoPan);
    }

    Timer timer{10, false};
    int32_t videoState = 0;
};

// From 5000, which is not on the list, up gives 21600 and down gives 3600, the neighbours on
// either side. The ends hold: 315360000 does not rise, and 0 does not fall below 0 outside sync
// mode.
TEST_F(SyncModeTest, RateStepsStopAtTheEndsAndMoveOffListRatesToTheNextListValue) {
    struct Case {
        double rate;
        int32_t command;
        double expected;
    } cases[] = {
        {315360000, 10, 315360000}, {0, 11, 0},      {5000, 10, 21600}, {5000, 11, 3600},
        {3600, 10, 21600},          {3600, 11, 600}, {0, 10, 1},        {-3600, 10, 0},
    };
    for (const Case &c : cases) {
        SyncTime = c.rate;
        SyncCommand(c.command);
        EXPECT_EQ(SyncTime, c.expected) << c.rate << " command " << c.command;
    }
    ExpectState(false, false);
}

TEST_F(SyncModeTest, EnteringStartsTheClockOnlyAtRateZeroOrWhenAskedTo) {
    SyncTime = 3600;
    SyncCommand(1);
    ExpectState(true, false);
    EXPECT_EQ(Recorded(), (Calls{"RefreshDataPanel"}));
    SyncCommand(1);
    ExpectState(false, false);

    // The third argument asks for the clock, so it starts although the rate is 3600.
    SyncCommand(2, 0, true);
    ExpectState(true, true);
    SyncCommand(5);

    // At rate 0 the clock starts and each tick writes the wall clock with tenths.
    SyncTime = 0;
    Recorded().clear();
    SyncCommand(2);
    ExpectState(true, true);
    SyncCommand(7);
    // Launch times count seconds from 2000-01-01 12:00. 631152000 seconds are 7305 days, which
    // gives noon on 2020-01-01, and .57 is cut to .5, not rounded to .6.
    EXPECT_EQ(Fields(), "2020-01-01 12:00:00.5");
    EXPECT_EQ(Recorded(), (Calls{"RefreshDataPanel", "Reset"}));

    // Away from time 0 the simulation is reset first; running, nothing happens.
    SyncCommand(5);
    SimTime = 12;
    Recorded().clear();
    SyncCommand(2);
    EXPECT_EQ(Recorded().front(), "ResetSimulation");
    SyncCommand(5);
    RunState = RunStateRunning;
    SyncCommand(2);
    ExpectState(false, false);
}

TEST_F(SyncModeTest, SlowerFromOneWhilePausedFollowsTheWallClock) {
    SyncTime = 1;
    SyncCommand(2);
    ExpectState(true, false);
    SyncCommand(11);
    EXPECT_EQ(SyncTime, 0);
    // Reaching rate 0 starts the clock without command 3, because at 0 the launch time follows the
    // wall clock.
    ExpectState(true, true);

    // Running at 1, slower shows the stopped icon and goes on at 0.
    SyncTime = 1;
    Recorded().clear();
    SyncCommand(11);
    EXPECT_EQ(SyncTime, 0);
    EXPECT_EQ(Recorded(), (Calls{"SetIcon Play 1"}));
}

// Both cases start 1000 seconds inside a limit and step 365 days, so a single tick overshoots. The
// time is held at the limit, the clock stops and the icon goes back, but sync mode itself stays
// on.
TEST_F(SyncModeTest, TicksClampAtEitherLaunchLimitAndPauseTheClock) {
    struct Case {
        double rate, start;
        std::string expected;
    } cases[] = {
        {31536000, LastLaunchTime - 1000, "9999-12-31 23:59:59"},
        {-31536000, FirstLaunchTime + 1000, "0100-01-01 00:00:00"},
    };
    for (const Case &c : cases) {
        SetLaunchTime(c.start, false, false, false);
        SyncTime = c.rate;
        SyncCommand(3);
        ExpectState(true, true);
        Recorded().clear();
        SyncCommand(7);
        EXPECT_EQ(Fields(), c.expected);
        EXPECT_EQ(Recorded(), (Calls{"Reset", "SetIcon Play 1"}));
        ExpectState(true, false);
        // Leaves the mode so that the second case again starts the clock with command 3 instead of
        // stopping it.
        SyncCommand(5);
    }
    // Within the range a tick adds the rate once.
    SetLaunchTime(0, false, false, false);
    SyncTime = 3600;
    SyncCommand(3);
    SyncCommand(7);
    EXPECT_EQ(Fields(), "2000-01-01 13:00:00");
}

TEST_F(SyncModeTest, JumpsOnlyWhilePausedAndTenfoldWithAModifier) {
    SetLaunchTime(0, false, false, false);
    SyncTime = 60;
    SyncCommand(2);
    SyncCommand(8);
    EXPECT_EQ(Fields(), "2000-01-01 12:01:00");
    // The modifier makes the jump ten times the rate: 12:01 minus 10 × 60 seconds is 11:51.
    SyncCommand(9, 1);
    EXPECT_EQ(Fields(), "2000-01-01 11:51:00");
    SyncCommand(3);
    SyncCommand(8);
    EXPECT_EQ(Fields(), "2000-01-01 11:51:00") << "no jump while the clock runs";
}

TEST_F(SyncModeTest, TheTickLeavesWhenTheSimulationMovedAndRecordsAFrameWhileStopped) {
    SyncTime = 3600;
    SyncCommand(3);
    // A simulation time other than 0 means that a run has moved on, so the next tick must leave
    // sync mode without touching the launch time: no Reset is recorded.
    SimTime = 5;
    Recorded().clear();
    SyncCommand(7);
    ExpectState(false, false);
    EXPECT_EQ(Recorded(), (Calls{"SetIcon Play 1", "RefreshDataPanel"}));

    // Off, a tick only records; running, not even that.
    videoState = -1;
    Recorded().clear();
    SyncCommand(7);
    SyncCommand(7);
    EXPECT_EQ(Recorded(), (Calls{"VideoRecord 7", "VideoRecord 7"}));
    RunState = RunStateRunning;
    Recorded().clear();
    SyncCommand(7);
    EXPECT_EQ(Recorded(), Calls{});
}

TEST_F(SyncModeTest, TheTimerRunsExactlyWhileTheClockOrAutoPanWantsIt) {
    SetAutoPan(true);
    EXPECT_TRUE(timer.Enabled());
    SyncTime = 3600;
    SyncCommand(3);
    SetAutoPan(false);
    EXPECT_TRUE(timer.Enabled());
    SetAutoPan(true);
    // Command 3 toggles: this second one stops the clock, and auto-pan alone then keeps the timer
    // going until it is switched off too.
    SyncCommand(3);
    EXPECT_TRUE(timer.Enabled());
    SetAutoPan(false);
    EXPECT_FALSE(timer.Enabled());

    // Auto-pan turns the main camera through RotateView, or directly while the clock runs.
    SetAutoPan(true);
    PanRate = 0.1;
    MainView.Yaw = 0;
    Recorded().clear();
    SyncTick();
    EXPECT_EQ(Recorded(), (Calls{"RotateView MainView 0.1 0 0 1"}));
    SyncCommand(3);
    Recorded().clear();
    SyncTick();
    // RotateView was merely recorded on the first tick, so Yaw was still 0. The second tick adds
    // PanRate itself, and the launch time's Reset is the one call recorded.
    EXPECT_DOUBLE_EQ(MainView.Yaw, 0.1);
    EXPECT_EQ(Recorded(), (Calls{"Reset"}));
}

TEST_F(SyncModeTest, ARunCommandLeavesSyncModeFirstThroughTheMainWindowsBinding) {
    MainWindow main;
    BindMouseHooksSync(main);
    SetSyncTimer(&main.Sync);
    SyncTime = 3600;
    MainServices.SyncCommand(3);
    EXPECT_TRUE(main.Sync.Enabled());
    // Saved by hand because keepRun_ does not cover FlightPhase.
    const int32_t phase = FlightPhase;
    FlightPhase = -1; // a landed flight: Play does nothing beyond leaving sync mode
    // Qualified because the test class inherits a member named Run from testing::Test, which would
    // hide the function.
    tarvo::Run(RunPlayPause);
    FlightPhase = phase;
    EXPECT_FALSE(SyncActive);
    EXPECT_FALSE(main.Sync.Enabled());
    // The main window's timer is destroyed at the end of this body, and TearDown still switches
    // the modes off through the attached timer.
    SetSyncTimer(&timer);
}

} // namespace
} // namespace tarvo
