// The Setup fields' arrow keys on the mission fields, with the real reset: a step moves the
// launch at once only while the simulation time is 0; a typed text waits for the next reset.
#include "common/calendar.h"
#include "common/display_settings.h"
#include "common/field_stepping.h"
#include "engine/launch_time.h"
#include "engine/run_loop.h"
#include "mission/setup_steps.h"
#include "tests/engine/engine_test_support.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tarvo::test {
namespace {

// The modifier keys the tests pretend are down, as bits: 1 is Shift, 2 is Ctrl. Held hands them to
// the stepping code through ModifierKeysSource.
int32_t HeldKeys = 0;
int32_t Held() { return HeldKeys; }

class SetupStepsTest : public EngineWorld {
protected:
    void SetUp() override {
        EngineWorld::SetUp();
        ModifierKeysSource = Held;
        HeldKeys = 0;
        // The step resets are installed before the full reset, which takes the default texts into
        // the launch values, so each test starts at time 0 with both in agreement.
        InstallStepResets();
        FullReset();
    }
    // The hooks and the loading flag are global and would reach into later tests, so they are
    // cleared before the base class takes its world down.
    void TearDown() override {
        ModifierKeysSource = nullptr;
        StepFieldReset = nullptr;
        SetupLoading = false;
        EngineWorld::TearDown();
    }
    static constexpr double kDeg = 0.0174532925199433;
};

TEST_F(SetupStepsTest, AStepMovesTheLaunchAtTimeZeroAndOnlyTheTextAfterAStep) {
    EXPECT_NEAR(LaunchLatitude, 28.2 * kDeg, 1e-12);
    EXPECT_TRUE(StepSetupField("Lat", true));
    EXPECT_EQ(MissionFields.Text("Lat"), "28.3N");
    EXPECT_NEAR(LaunchLatitude, 28.3 * kDeg, 1e-12);

    // West is negative in LaunchLongitude: "20W" will read as -20 degrees once a reset takes it.
    MissionFields.SetText("Lon", "20W"); // typed: nothing moves yet
    EXPECT_NEAR(LaunchLongitude, -16.6 * kDeg, 1e-12);

    tarvo::Run(RunSingleStep); // the run's own reset takes the typed text
    ASSERT_GT(SimTime, 0);
    EXPECT_NEAR(LaunchLongitude, -20 * kDeg, 1e-12);
    // Time is now past 0: the text goes on to 28.4N while the launch stays at the 28.3 degrees of
    // the last reset.
    EXPECT_TRUE(StepSetupField("Lat", true));
    EXPECT_EQ(MissionFields.Text("Lat"), "28.4N");
    EXPECT_NEAR(LaunchLatitude, 28.3 * kDeg, 1e-12);
}

TEST_F(SetupStepsTest, AStepThatChangesNothingDoesNotReset) {
    // Serves as a tracer: as long as LaunchLongitude stays at -16.6 degrees, no step below has
    // caused a reset.
    MissionFields.SetText("Lon", "20W"); // a reset would take this text
    // 90º is the top of the range, so a step up leaves the text alone and reports false. The same
    // holds for "0.0S" stepped down.
    MissionFields.SetText("Angle", "90º");
    EXPECT_FALSE(StepSetupField("Angle", true));
    MissionFields.SetText("Lat", "0.0S");
    EXPECT_FALSE(StepSetupField("Lat", false));
    EXPECT_EQ(MissionFields.Text("Lat"), "0.0S");
    EXPECT_FALSE(StepSetupField("TimeStep", true)); // does not step
    EXPECT_NEAR(LaunchLongitude, -16.6 * kDeg, 1e-12);

    // While this flag is set a step must not even touch the text, or it would overwrite what the
    // preset is writing.
    SetupLoading = true; // a preset is being written
    EXPECT_FALSE(StepSetupField("Alt", true));
    EXPECT_EQ(MissionFields.Text("Alt"), "");
    SetupLoading = false;
    EXPECT_TRUE(StepSetupField("Alt", true)); // an empty Alt steps from 0
    EXPECT_EQ(MissionFields.Text("Alt"), "1");
    // The first step that changes something resets, and that reset takes the waiting "20W" along.
    EXPECT_NEAR(LaunchLongitude, -20 * kDeg, 1e-12);
}

TEST_F(SetupStepsTest, AnglesResetThroughTheSteppingMember) {
    MissionFields.SetText("Lon", "20W");
    HeldKeys = 2; // Ctrl: tenfold
    EXPECT_TRUE(StepSetupField("Heading", true));
    EXPECT_EQ(MissionFields.Text("Heading"), "88.2º");
    EXPECT_NEAR(LaunchLongitude, -20 * kDeg, 1e-12);
    tarvo::Run(RunSingleStep);
    // Ctrl is still held, so 29º goes down by ten to 19º. The curve's angle counts from 90 degrees
    // and stays at 90 - 29 = 61, not 71, since time has left 0.
    EXPECT_TRUE(StepSetupField("StartAngle", false));
    EXPECT_EQ(MissionFields.Text("StartAngle"), "19º");
    EXPECT_NEAR(CurveStartAngle, (90 - 29) * kDeg, 1e-12); // not reset after time 0
}

TEST_F(SetupStepsTest, DateAndTimeKeysTakeShiftFirstThenCtrl) {
    // A date step is one day, 365 days with Shift and 30 with Ctrl: 2007-12-31 plus 365 days is
    // 2008-12-30, as 2008 is a leap year. A time step is one minute, one hour with Shift and one
    // second with Ctrl. Shift wins when both are held (3), and bit 4 changes nothing. The last row
    // stops at the final second of year 9999 instead of running over.
    struct Case {
        const char *field, *date, *time;
        bool up;
        int32_t keys;
        const char *after; // date and time
    } cases[] = {
        {"Date", "2007-12-31", "12:00:00", true, 0, "2008-01-01 12:00:00"},
        {"Date", "2007-12-31", "12:00:00", true, 1, "2008-12-30 12:00:00"},
        {"Date", "2007-12-31", "12:00:00", true, 3, "2008-12-30 12:00:00"},
        {"Date", "2007-12-31", "12:00:00", false, 2, "2007-12-01 12:00:00"},
        {"Date", "2007-12-31", "12:00:00", true, 4, "2008-01-01 12:00:00"},
        {"Time", "2007-06-26", "00:00:30", false, 2, "2007-06-26 00:00:29"},
        {"Time", "2007-06-26", "00:00:30", false, 0, "2007-06-25 23:59:30"},
        {"Time", "2007-06-26", "00:00:30", true, 1, "2007-06-26 01:00:30"},
        {"Time", "9999-12-31", "23:59:30", true, 0, "9999-12-31 23:59:59"},
    };
    for (const Case &c : cases) {
        MissionFields.SetText("Date", c.date);
        MissionFields.SetText("Time", c.time);
        HeldKeys = c.keys;
        StepSetupField(c.field, c.up);
        // Date and time are compared together because a time step can cross midnight: 00:00:30
        // less a minute is 23:59:30 of the day before.
        EXPECT_EQ(MissionFields.Text("Date") + " " + MissionFields.Text("Time"), c.after)
            << c.field << " " << c.date << " " << c.time << " keys " << c.keys;
    }
}

TEST_F(SetupStepsTest, TheDragButtonsMoveADayOrAMinutePerPixel) {
    std::vector<LaunchResetFlags> resets;
    // Records the flags in place of resetting, so the test can count the resets asked for. It
    // refers to a local list, so ResetWithFlags is put back at the end.
    LaunchTimeReset = [&](const LaunchResetFlags &f) { resets.push_back(f); };
    MissionFields.SetText("Date", "2007-06-26");
    MissionFields.SetText("Time", "12:09:00");
    // The arguments are whether the time is dragged, the mouse button, the pixels moved with up
    // negative, and whether the sync timer runs. Moving up goes later, moving down earlier.
    DragLaunchDate(false, 1, -1, false); // one pixel up on SelDate
    EXPECT_EQ(MissionFields.Text("Date"), "2007-06-27");
    DragLaunchDate(true, 1, 2, false); // two down on SelTime
    EXPECT_EQ(MissionFields.Text("Time"), "12:07:00");
    DragLaunchDate(false, 1, -1, true); // the sync timer runs
    DragLaunchDate(false, 3, -1, false); // not the left button alone
    EXPECT_EQ(MissionFields.Text("Date"), "2007-06-27");
    const auto clock = LaunchClock;
    // LaunchNow takes its moment from this clock, and 0 must come out as noon on 2000-01-01. The
    // real clock is put back right after the call.
    LaunchClock = [] { return 0.0; }; // J2000 itself
    LaunchNow();
    LaunchClock = clock;
    EXPECT_EQ(MissionFields.Text("Date") + " " + MissionFields.Text("Time"),
              "2000-01-01 12:00:00");
    // Two accepted drags and LaunchNow make three; the two refused drags asked for no reset.
    ASSERT_EQ(resets.size(), 3u);
    EXPECT_EQ(resets[0], (LaunchResetFlags{0, 0, -1, -1, -1, -1, -1, -1, -1}));
    LaunchTimeReset = ResetWithFlags;
}

} // namespace
} // namespace tarvo::test
