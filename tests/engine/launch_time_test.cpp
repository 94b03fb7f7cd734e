// The launch date and time fields: absolute and relative settings, the clamp to the launch
// range, the tenths, and the re-initialisation only while stopped at time 0.
#include "common/display_settings.h"
#include "engine/launch_fields.h"
#include "engine/launch_time.h"
#include "engine/reset.h"
#include "state/simulation.h"

#include <gtest/gtest.h>

#include <limits>

namespace tarvo {
namespace {

// Replaces the reset behind LaunchTimeReset with a recorder, so the setters run without a real
// reset: resets counts the calls and flags keeps the last argument.
class LaunchTimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        MissionFields = DefaultMissionFields();
        LaunchTimeReset = [this](const LaunchResetFlags &f) {
            ++resets;
            flags = f;
        };
        // Stopped at time 0 is the state in which a setter may reset, so each test starts from it.
        RunState = 0;
        SimTime = 0;
    }
    // The recorder captures this fixture, so it must not stay installed once the fixture is gone.
    void TearDown() override { LaunchTimeReset = ResetWithFlags; }
    static std::string Fields() {
        return MissionFields.Text("Date") + " " + MissionFields.Text("Time");
    }
    int resets = 0;
    LaunchResetFlags flags{};
};

TEST_F(LaunchTimeTest, WritesClampedDateAndTimeAbsoluteOrRelative) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // An absolute value counts seconds from 2000-01-01 12:00:00; a relative one is added to the
    // fields. Fractions are cut, not rounded: 3600.25 s after 12:09:00 gives 13:09:00, and 0.97 s
    // with tenths gives .9. Results outside the years 100 to 9999 stop at the first or last second
    // of that range, even for 1e300.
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
        // The previous case overwrote both fields, so each case writes its own start.
        MissionFields.SetText("Date", c.date);
        MissionFields.SetText("Time", c.time);
        SetLaunchTime(c.value, c.relative, false, c.tenths);
        EXPECT_EQ(Fields(), c.expected) << c.date << " " << c.time << " + " << c.value;
    }
    // The state would allow a reset, but the third argument was false in each call.
    EXPECT_EQ(resets, 0);
}

TEST_F(LaunchTimeTest, ReinitialisesOnlyWhenAskedAndStoppedAtTimeZero) {
    // The request is made in all three cases; a nonzero time or a running simulation is enough to
    // suppress the reset.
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

TEST_F(LaunchTimeTest, TheSettersResetWithTheirOwnFlags) {
    // The two setters differ in the last two flags: -1 from SetLaunchTime, 0 from
    // SetLaunchDateText.
    SetLaunchTime(86400, true, true, false);
    EXPECT_EQ(flags, (LaunchResetFlags{0, 0, -1, -1, -1, -1, -1, -1, -1}));
    // An empty text leaves its field alone, so the default 12:09:00 stays. The call with false
    // below changes the time but does not reset, hence two resets in total.
    SetLaunchDateText("2012-03-01", "", true);
    EXPECT_EQ(Fields(), "2012-03-01 12:09:00");
    EXPECT_EQ(flags, (LaunchResetFlags{0, 0, -1, -1, -1, -1, -1, 0, 0}));
    SetLaunchDateText("", "21:00:00", false);
    EXPECT_EQ(Fields(), "2012-03-01 21:00:00");
    EXPECT_EQ(resets, 2);
}

TEST_F(LaunchTimeTest, TheSiteIsClampedWrappedAndWrittenWithItsAltitude) {
    constexpr double deg = 0.0174532925199433;
    // The fixture does not save the unit settings, so the test puts them back itself.
    const int16_t english = EnglishUnits;
    const int32_t degrees = Degrees;
    Degrees = 0; // decimal degrees
    // Latitude stops at the poles, while longitude wraps by 360 degrees: 190 becomes -170, written
    // 170W, and -200 becomes 160E. Altitude comes in metres and is rounded to a whole unit: 1234.4
    // m is 4049.9 ft, written 4050ft. An altitude of 0 gives an empty text.
    struct Case {
        double lat, lon, alt;
        bool englishUnits;
        const char *latText, *lonText, *altText;
        double latOut, lonOut;
    } cases[] = {
        {100 * deg, 190 * deg, 0, false, "90.000000N", "170.000000W", "", 90, -170},
        {-95 * deg, -200 * deg, 1234.4, true, "90.000000S", "160.000000E", "4050ft", -90, 160},
        {28.5 * deg, -16.6 * deg, 376.6, false, "28.500000N", "16.600000W", "377m", 28.5, -16.6},
    };
    for (const Case &c : cases) {
        EnglishUnits = c.englishUnits;
        // A text to be overwritten, so that the empty result for altitude 0 shows it was really
        // cleared.
        MissionFields.SetText("Alt", "5m");
        double lat = c.lat, lon = c.lon, alt = c.alt;
        SetSetupPosition(lat, lon, alt, false, false, "0.000000");
        EXPECT_EQ(MissionFields.Text("Lat"), c.latText);
        EXPECT_EQ(MissionFields.Text("Lon"), c.lonText);
        EXPECT_EQ(MissionFields.Text("Alt"), c.altText);
        EXPECT_NEAR(lat, c.latOut * deg, 1e-9) << "updated in place";
        EXPECT_NEAR(lon, c.lonOut * deg, 1e-9);
    }
    // Relative: added to the texts, the altitude left alone; then the reset at time 0.
    MissionFields.SetText("Lat", "28.2N");
    MissionFields.SetText("Lon", "16.6W");
    MissionFields.SetText("Alt", "5m");
    // Offsets in radians: 28.2 + 0.3 gives 28.5N, and 16.6W moved 1 degree east gives 15.6W. The
    // 99 must not show up in the altitude text.
    double lat = 0.3 * deg, lon = 1 * deg, alt = 99;
    SetSetupPosition(lat, lon, alt, true, true, "0.0");
    EXPECT_EQ(MissionFields.Text("Lat"), "28.5N");
    EXPECT_EQ(MissionFields.Text("Lon"), "15.6W");
    EXPECT_EQ(MissionFields.Text("Alt"), "5m");
    EXPECT_EQ(flags, (LaunchResetFlags{0, 0, -1, -1, -1, -1, -1, -1, -1}));
    // The absolute calls above asked for no reset, so this one is the first counted.
    EXPECT_EQ(resets, 1);
    EnglishUnits = english;
    Degrees = degrees;
}

} // namespace
} // namespace tarvo
