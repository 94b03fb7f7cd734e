/*
 * Compares the setup text that a reset writes to the log panel with expected text. A test changes
 * mission fields or global switches, calls Reset() and reads the result from logText_. Two
 * constants pin the long and the short form of the default mission as a whole, while the other
 * tests look for single lines. The text is built during the reset, so every switch and field must
 * be set before it, LogExtended included, which picks the form.
 */
#include "reset_test_support.h"

#include "common/text.h"

namespace tarvo {
namespace {

// The default mission as the panels come up. Masses, thrusts, Isp, burn times, impulses and
// costs were worked out by hand from the mission texts and the propellant table: 1476 kg in
// all, a 0.5 kg payload under a 9.5 kg hover stage, stages of 90 % and 10 % of the remaining
// 1466 kg with 5 % dry mass, thrusts of 1.5 and 3 times the weight of the stack above.
const char *const kLongForm = "Preset\t\tDefault\r\n"
                              "Time step\t\t50ms (adaptive)\r\n"
                              "Date\t\t2007 Jun 26 Tue 12:09:00\r\n"
                              "Coordinates\t28.2000N  16.6000W  0.00m\r\n"
                              "Heading - Speed\t87.2000º  409.895m/s\r\n"
                              "Curve\t\t90.0º, 29.0º to 03.0º\r\n"
                              "Altitude\t\t19.000km to 56.000km\r\n"
                              "Brake\t\t125.000km\r\n"
                              "Park Earth - Moon\t  -      -  \r\n"
                              "Limit Thrust - Lift\t  -      -  \r\n"
                              "Gravity model\tEarth, Moon & Sun\r\n"
                              "Terrain model\tSpherical\r\n"
                              "Atmosphere model\tNone\r\n"
                              "\r\n"
                              "  Spacecraft:\r\n"
                              "\r\n"
                              "Mass - Fuel - Cost\t1.476Mg  1.400Mg  $48,835\r\n"
                              "Dimensions\t4.69m x 455.66mm  1630.68cm²\r\n"
                              "Drag - Lift - Ratio\t0.467  1.0:1  10.3:1\r\n"
                              "\r\n"
                              "  Stage 1:\r\n"
                              "\r\n"
                              "Mass - Fuel - Cost\t1.319Mg  1.253Mg  $47,442\r\n"
                              "Dimensions\t3.82m x 455.66mm  1630.68cm²\r\n"
                              "Thrust SL - Vac\t21.712kN  24.065kN\r\n"
                              "Isp SL - Vac\t233.4s  258.7s\r\n"
                              "Burn - Dry mass\t132.1s  65.970kg  5.0%\r\n"
                              "Total impulse\t2.869MN·s  Class V\r\n"
                              "Emissivity - Temp\t0.30  250.0K  350.0K\r\n"
                              "Control - PID\tUnlimited  2.0  5.0  1.0\r\n"
                              "\r\n"
                              "  Stage 2:\r\n"
                              "\r\n"
                              "Mass - Fuel - Cost\t146.600kg  139.270kg  $1,320\r\n"
                              "Dimensions\t680.17mm x 455.66mm  1630.68cm²\r\n"
                              "Thrust SL - Vac\t2.304kN  2.354kN\r\n"
                              "Isp SL - Vac\t327.1s  334.2s\r\n"
                              "Burn - Dry mass\t193.9s  7.330kg  5.0%\r\n"
                              "Total impulse\t446.744kN·s  Class S\r\n"
                              "Emissivity - Temp\t0.30  250.0K  350.0K\r\n"
                              "Control - PID\tUnlimited  2.0  5.0  1.0\r\n"
                              "\r\n"
                              "  Hover:\r\n"
                              "\r\n"
                              "Mass - Fuel - Cost\t9.500kg  7.600kg  $72\r\n"
                              "Dimensions\t37.12mm x 455.66mm  1630.68cm²\r\n"
                              "Thrust SL - Vac\t294.200N  300.585N\r\n"
                              "Isp SL - Vac\t327.1s  334.2s\r\n"
                              "Burn - Dry mass\t82.9s  1.900kg  20.0%\r\n"
                              "Total impulse\t24.379kN·s  Class O\r\n"
                              "Emissivity - Temp\t0.30  250.0K  350.0K\r\n"
                              "Control - PID\tUnlimited  2.0  5.0  1.0\r\n"
                              "\r\n"
                              "  Payload:\r\n"
                              "\r\n"
                              "Mass\t\t500.000g\r\n"
                              "Dimensions\t150.00mm x 150.00mm  176.71cm²\r\n"
                              "Emissivity - Temp\t0.30  250.0K  350.0K\r\n"
                              "Control - PID\tUnlimited  2.0  5.0  1.0\r\n"
                              "\r\n";

// The same mission as in the long form, rounded for narrow columns and partly padded with zeros.
// For stage 1, 1.319Mg becomes 001.3Mg, 21.712kN becomes 021.7kN, 132.1s becomes 132s and $47,442
// becomes $47.4k; the hover stage's 82.9s becomes 083s. The whole text is compared, so tabs,
// double spaces and line ends count as much as the digits.
const char *const kShortForm = "Time step\t\t50ms (adaptive)\r\n"
                               "Date\t\t2007 Jun 26 Tue 12:09:00\r\n"
                               "Coordinates\t28.2000N  16.6000W  0.00m\r\n"
                               "Heading - Speed\t87.2000º  409.895m/s\r\n"
                               "Curve\t\t90.0º, 29.0º to 03.0º\r\n"
                               "Altitude\t\t19.000km to 56.000km\r\n"
                               "Drag - Lift - Ratio\t0.467  1.0:1  10.3:1\r\n"
                               "Dimensions\t4.69m x 455.66mm  1630.68cm²\r\n"
                               "Mass - Fuel - Cost\t1.476Mg  1.400Mg  $48,835\r\n"
                               "\r\n"
                               "\tMass\t T-SL\tT-Vac\tBurn   Cost\r\n"
                               "Stage 1\t001.3Mg\t 021.7kN\t024.1kN\t132s  $47.4k\r\n"
                               "Stage 2\t146.6kg\t 002.3kN\t002.4kN\t194s  $1.3k\r\n"
                               "Hover\t009.5kg\t 294.2N\t300.6N\t083s  $72.0\r\n"
                               "Payload\t500.0g\r\n"
                               "\r\n";

// Adds to ResetWorld the two globals that shape the text, AdaptiveStep and LogExtended, so that a
// test can change them without affecting the next one.
class OverviewTest : public ResetWorld {
protected:
    void SetUp() override {
        ResetWorld::SetUp();
        savedAdaptive_ = AdaptiveStep;
        // Both expected texts contain "50ms (adaptive)", which is printed only while this switch
        // is on, so the value must not depend on what ran before.
        AdaptiveStep = 255;
    }
    void TearDown() override {
        AdaptiveStep = savedAdaptive_;
        // Set to 0 outright, not to a saved value, so later tests start with the short form
        // whatever was in force before.
        LogExtended = 0;
        ResetWorld::TearDown();
    }
    uint8_t savedAdaptive_ = 0;
};

// Each form needs its own Reset(), since changing LogExtended alone does not rewrite a text
// already in the panel. The second comparison also shows that the reset replaces the long text and
// does not append to it.
TEST_F(OverviewTest, DefaultMissionLongAndShortForms) {
    LogExtended = 1;
    Reset();
    EXPECT_EQ(logText_, kLongForm);
    LogExtended = 0;
    Reset();
    EXPECT_EQ(logText_, kShortForm);
}

// Makes all its changes before a single reset and then looks for each resulting line. The changes
// touch different lines, so one cannot hide the effect of another.
TEST_F(OverviewTest, SwitchesAndEmptyValues) {
    LogExtended = 1;
    AdaptiveStep = 0;
    // An empty field is not the same as zero: this one prints Auto in place of the default
    // 125.000km.
    MissionFields.SetText("Brake", "");
    // Only the first half of a two-value line is filled here, and only the second half for the
    // lift limit below. The half left empty must keep its dash and its spacing.
    MissionFields.SetText("EarthPark", "1h");
    MissionFields.SetText("LiftLimit", "10º");
    MissionFields.SetStageChecked(6, false); // no hover stage: only the stages are listed
    // Rows 1, 2 and 7 each get a different control value, so each of the three expected lines
    // identifies its row: 10.0% for row 1, an integral term of 0.0 for row 2 and 3.000N for row 7.
    // The last one also shows that the row after the unticked stage 6 is still printed.
    MissionFields.SetRowText("ControlI", 2, "0");
    MissionFields.SetRowText("Control", 1, "10%");
    MissionFields.SetRowText("Control", 7, "3N");
    Reset();
    // The line end is part of the search text, so a leftover "(adaptive)" after 50ms would make
    // this fail.
    EXPECT_TRUE(Contains(logText_, "Time step\t\t50ms\r\n"));
    EXPECT_TRUE(Contains(logText_, "Brake\t\tAuto\r\n"));
    EXPECT_TRUE(Contains(logText_, "Park Earth - Moon\t1h     -  \r\n"));
    EXPECT_TRUE(Contains(logText_, "Limit Thrust - Lift\t  -    10.0º\r\n"));
    EXPECT_FALSE(Contains(logText_, "Hover"));
    EXPECT_TRUE(Contains(logText_, "Control - PID\tUnlimited  2.0  0.0  1.0\r\n"));
    EXPECT_TRUE(Contains(logText_, "Control - PID\t10.0%  2.0  5.0  1.0\r\n"));
    EXPECT_TRUE(Contains(logText_, "Control - PID\t3.000N  2.0  5.0  1.0\r\n"));
}

// A burn time is propellant divided by mass flow, and without thrust there is no flow to divide
// by. The text must then show 0.0s, not an infinite or undefined number.
TEST_F(OverviewTest, AStageWithoutFlowOrCurveHasNoBurnAndNoClass) {
    LogExtended = 1;
    MissionFields.SetStageChecked(2, false);
    MissionFields.SetRowText("Thrust", 1, "0");
    Reset();
    EXPECT_TRUE(Contains(logText_, "Burn - Dry mass\t0.0s  "));
    // The line must end directly after the unit: with no impulse there is no class letter to
    // print, and a trailing "Class" would break the match.
    EXPECT_TRUE(Contains(logText_, "Total impulse\t0.000N·s\r\n"));
}

TEST_F(OverviewTest, OnlyTheTextFlagWritesTheLogPanel) {
    // A marker is planted so that any write to the panel becomes visible. A reset with these
    // arguments leaves it alone, while the Reset() used by the tests above replaces the text.
    logText_ = "before";
    ResetSimulation(0, -1, -1, -1, -1, -1, -1, 0, 0);
    EXPECT_EQ(logText_, "before");
}

} // namespace
} // namespace tarvo
