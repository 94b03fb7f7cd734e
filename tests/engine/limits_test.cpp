/*
 * Checks how ReadLimits carries control and limit texts from MissionFields into the engine's
 * state: the elements in StageData, the copies kept for the current element, and the limits of the
 * whole mission. Reset builds StageData from the rows first; ReadLimits then applies later edits
 * to it. StageData runs from the payload at index 0 to stage 1 at the back, the reverse of the row
 * numbers.
 */
#include "reset_test_support.h"

#include "engine/limits.h"
#include "engine/stages.h"

namespace tarvo {
namespace {

class LimitsTest : public ResetWorld {};

// Rows with a gap (stage 2 off) and a multiplicity (stage 3 twice): each element takes the
// control texts of the row it was built from.
TEST_F(LimitsTest, ElementsReadTheirOwnRowsWhateverGapsAndMultiplicities) {
    MissionFields.SetStageChecked(2, false);
    MissionFields.SetStageChecked(3, true);
    MissionFields.SetRowText("Fuel", 3, "N2O4/MMHx2");
    Reset();
    ASSERT_EQ(StageData.size(), 5u); // payload, hover, stage 3 twice, stage 1
    // With row 2 missing and row 3 used twice, the row can't be computed from the index, so the
    // mapping is written out.
    const int rows[] = {7, 6, 3, 3, 1};
    for (int r : {1, 2, 3, 6, 7}) {
        // Each row gets its own values, for example 30, 3s and 3W in row 3, so a read from the
        // wrong row shows up.
        MissionFields.SetRowText("ControlP", r, std::to_string(10 * r));
        MissionFields.SetRowText("Delay", r, std::to_string(r) + "s");
        MissionFields.SetRowText("Power", r, std::to_string(r) + "W");
    }
    ReadLimits();
    for (size_t i = 0; i < StageData.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(StageData[i].PidP, 10 * rows[i]);
        EXPECT_EQ(StageData[i].ElectricPower, rows[i]);
        if (i > 0) {
            EXPECT_EQ(StageData[i].StartDelay, rows[i]);
        }
    }
    // The current element's copies are refreshed at once.
    EXPECT_EQ(StagePidP, 10);
    EXPECT_EQ(ElectricalPower, 1);
    EXPECT_EQ(NextStageDelay, 3); // the element below the first stage is a stage-3 instance
}

TEST_F(LimitsTest, ControlValuesAsTheRulesSay) {
    Reset();
    struct Case {
        int row;
        const char *field, *text;
        double StageRecord::*member;
        double expected;
    };
    // ControlI is stored as its reciprocal, 4 giving 0.25, with 0 for zero or negative input
    // instead of a division. An empty emissivity gives 0.25. A control limit in percent is stored
    // negative, 10% as -0.1, which tells it apart from a force such as 3N.
    const Case cases[] = {
        {1, "ControlI", "4", &StageRecord::PidI, 0.25},
        {1, "ControlI", "0", &StageRecord::PidI, 0},
        {1, "ControlI", "-2", &StageRecord::PidI, 0},
        {1, "ControlD", "-2", &StageRecord::PidD, 0},
        {1, "Emissivity", "", &StageRecord::SurfaceEmissivity, 0.25},
        {1, "Emissivity", "0.8", &StageRecord::SurfaceEmissivity, 0.8},
        {1, "Control", "10%", &StageRecord::ControlLimit, -0.1},
        {1, "Control", "3N", &StageRecord::ControlLimit, 3},
        {7, "Control", "5N", &StageRecord::ControlLimit, 5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.text);
        MissionFields.SetRowText(c.field, c.row, c.text);
        ReadLimits();
        // The cases use just rows 1 and 7, which are the two ends of StageData.
        const StageRecord &e = c.row == 7 ? StageData[0] : StageData.back();
        EXPECT_DOUBLE_EQ(e.*c.member, c.expected);
    }
    MissionFields.SetRowText("Control", 7, "2Am2");
    ReadLimits();
    EXPECT_LT(StageData[0].ControlLimit, 0); // a magnetic torque
}

TEST_F(LimitsTest, LimitsGiveNoMessagesAndRedrawWhenStopped) {
    Reset();
    int redraws = 0;
    EngineFrontend.RedrawViews = [&](int32_t first) {
        EXPECT_EQ(first, -2);
        ++redraws;
    };
    // Negative park times and parachute areas become 0. The thrust limit is read in units of
    // standard gravity, so 2 gives 19.6133 m/s2.
    MissionFields.SetText("EarthPark", "-5");
    MissionFields.SetText("MoonPark", "1mo");
    MissionFields.SetText("ThrustLimit", "2");
    MissionFields.SetText("Parachute", "-50%");
    MissionFields.SetText("TimeStep", "1"); // not a limit: left for the next reset
    const double step = TimeStep;
    RunState = 0;
    ReadLimits();
    EXPECT_EQ(SetupError, "");
    EXPECT_EQ(EarthParkDelay, 0);
    EXPECT_EQ(MoonParkDelay, -60 - 604800);
    EXPECT_DOUBLE_EQ(ThrustLimitAccel, 2 * 9.80665);
    EXPECT_EQ(ParachuteArea, 0);
    EXPECT_EQ(TimeStep, step);
    EXPECT_EQ(redraws, 1);
    // While running, the limits are read without another redraw.
    RunState = -1;
    ReadLimits();
    EXPECT_EQ(redraws, 1);
    RunState = 0;
}

TEST_F(LimitsTest, NextStageDelayIsZeroFromTheLastStageDown) {
    Reset();
    // Index 2 is the last stage, with the hover and the payload at 1 and 0, so no delay is pending
    // from there on. At index 3 the next element is stage 2, whose delay is 4s.
    for (int32_t current : {0, 1, 2}) {
        CurrentStage = current;
        ReadLimits();
        EXPECT_EQ(NextStageDelay, 0);
    }
    CurrentStage = 3;
    ReadLimits();
    EXPECT_EQ(NextStageDelay, 4);
}

} // namespace
} // namespace tarvo
