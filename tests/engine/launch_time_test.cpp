// The launch date and time fields: absolute and relative settings, the clamp to the launch
// range, the tenths, and the re-initialisation only while stopped at time 0.
#include "engine/launch_fields.h"
#include "engine/launch_time.h"
#include "engine/reset.h"
#include "state/simulation.h"

#include <gtest/gtest.h>

#include <limits>

namespace tarvo {
namespace {

class LaunchTimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        MissionFields = DefaultMissionFields();
        LaunchTimeReset = [this] { ++resets; };
        RunState = 0;
        SimTime = 0;
    }
    void TearDown() override { LaunchTimeReset = ResetSimulationFull; }
    static std::string Fields() {
        return MissionFields.Text("Date") + " " + MissionFields.Text("Time");
    }
    int resets = 0;
};

TEST_F(LaunchTimeTest, WritesClampedDateAndTimeAbsoluteOrRelative) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        std::string date, time;
        double value;
        bool relative, tenths;
        std::string expected;
    } cases[] = {
        {"2007-06-26", "12:09:00", 0, false, false, "2000-01-01 12:00:00"},
        {"2007-06-26", "12:09:00", 3600.25, true, false, "2007-06-26 13:09:00"},
        {"2007-06-26", "12:09:00", -86400, true, false, "2007-06-25 12:09:00"},
        {"2007-06-26", "12:09:00", 0.97, false, true, "2000-01-01 12:00:00.9"},
        {"9999-12-31", "23:00:00", 7200, true, false, "9999-12-31 23:59:59"},
        {"0100-01-01", "01:00:00", -7200, true, false, "0100-01-01 00:00:00"},
        {"2007-06-26", "12:09:00", 1e300, false, false, "9999-12-31 23:59:59"},
        // A value that is not a number writes nothing.
        {"2007-06-26", "12:09:00", nan, false, false, "2007-06-26 12:09:00"},
    };
    for (const Case &c : cases) {
        MissionFields.SetText("Date", c.date);
        MissionFields.SetText("Time", c.time);
        SetLaunchTime(c.value, c.relative, false, c.tenths);
        EXPECT_EQ(Fields(), c.expected) << c.date << " " << c.time << " + " << c.value;
    }
    EXPECT_EQ(resets, 0);
}

TEST_F(LaunchTimeTest, ReinitialisesOnlyWhenAskedAndStoppedAtTimeZero) {
    struct Case {
        int32_t runState;
        double simTime;
        int expected;
    } cases[] = {{0, 0, 1}, {0, 12, 0}, {RunStateRunning, 0, 0}};
    for (const Case &c : cases) {
        RunState = c.runState;
        SimTime = c.simTime;
        resets = 0;
        SetLaunchTime(60, true, true, false);
        EXPECT_EQ(resets, c.expected) << c.runState << " " << c.simTime;
    }
}

} // namespace
} // namespace tarvo
