/*
 * Turns mission texts into a vehicle and compares the stage records, the current-stage copies and
 * the setup message with values worked out by hand. The fields are global state: a test edits
 * MissionFields, StoreSetup takes them over, and BuildStages then fills StageData and SetupError.
 * StageData runs from the top of the vehicle down, with the payload at 0, the hover element at 1
 * and the first stage last, and its masses include everything above the element. Flight therefore
 * starts at the highest index and SetCurrentStage moves towards lower ones. Further tests cover
 * the helpers for fuel multiplicity, stage mass ratios, model lists and released objects.
 */
#include "reset_test_support.h"

#include "engine/stages.h"

#include <cmath>
#include <fstream>
#include <functional>

namespace tarvo {
namespace {

// Standard gravity in m/s². It links thrust, Isp and mass flow: thrust = flow * kG0 * Isp.
constexpr double kG0 = 9.80665;

// Build must run after the field edits of a test, since the stage records only follow the fields
// through it. Reading StageData before that gives the previous vehicle.
class StagesTest : public ResetWorld {
protected:
    // The stage build alone, from the mission fields.
    void Build() {
        StoreSetup();
        // Cleared between the two calls, so the message a test compares can only come from
        // BuildStages and not from StoreSetup or an earlier build.
        SetupError.clear();
        BuildStages();
    }
    // Own values of an element: what it adds to the stack above it.
    static double OwnMass(size_t j) { return StageData[j].FullMass - StageData[j - 1].FullMass; }
    // EmptyMass still carries the full elements above, so those are subtracted, not their empty
    // masses. Stage 2 with 146.6 kg at 5% dry stands on 10 kg: 17.33 - 10 = 7.33 kg. Here and in
    // OwnMass j must be at least 1, because j - 1 would wrap at the payload.
    static double OwnDry(size_t j) { return StageData[j].EmptyMass - StageData[j - 1].FullMass; }
};

// Every text of the stage-parameter checks: a rejected text gives its fallback and the element's
// name with the check's message.
TEST_F(StagesTest, EveryParameterCheck) {
    using Check = std::function<void(const StageRecord &)>;
    // The row selects the element: 1 to 5 are the stages, 6 is the hover stage and 7 the payload.
    // An empty message means that the text must be accepted without complaint.
    struct Case {
        int row;
        const char *field, *text, *message;
        Check check;
    };
    // Returns a copy of the last element at the time of the call, so it must be called after
    // Build. Checks for rows other than 1 ignore it and index StageData themselves.
    const auto stage = [] { return StageData.back(); }; // row 1 is the first stage
    // The sign of ControlLimit tells its kind: a limit in newtons is stored positive (5N gives 5),
    // a relative one negative (10% gives -0.1). Stages refuse the Am2 unit and the payload refuses
    // the percentage, so the same text passes in one row and fails in another. ControlI is stored
    // as its reciprocal, 4 giving 0.25, and 0 stays 0 instead of being divided by. An empty text
    // can have a default that differs from the fallback of a rejected one: LiftToDrag gives 1 when
    // empty but 0 when refused.
    const Case cases[] = {
        {1, "DragCf", "-1", "Stage 1 drag coefficient out of range",
         [](const StageRecord &e) {
             // A refused coefficient still leaves a table of one entry, so the table is not empty
             // after an error.
             EXPECT_EQ(e.DragCount, 1);
             EXPECT_EQ(e.DragTable, std::vector<double>{0});
         }},
        {1, "DragCf", "1.2", "", [](const StageRecord &e) { EXPECT_EQ(e.DragTable[0], 1.2); }},
        {1, "LiftToDrag", "-2", "Stage 1 lift to drag ratio out of range",
         [](const StageRecord &e) { EXPECT_EQ(e.LiftDragRatio, 0); }},
        {1, "LiftToDrag", "", "", [](const StageRecord &e) { EXPECT_EQ(e.LiftDragRatio, 1); }},
        {1, "LiftToDrag", "4", "", [](const StageRecord &e) { EXPECT_EQ(e.LiftDragRatio, 4); }},
        {1, "Control", "2Am2", "Stage 1 control thrust limit out of range",
         [](const StageRecord &e) { EXPECT_EQ(e.ControlLimit, 0); }},
        {1, "Control", "10%", "",
         [](const StageRecord &e) { EXPECT_DOUBLE_EQ(e.ControlLimit, -0.1); }},
        {1, "Control", "-5N", "Stage 1 control thrust limit out of range",
         [](const StageRecord &e) { EXPECT_EQ(e.ControlLimit, 0); }},
        {1, "Control", "5N", "", [](const StageRecord &e) { EXPECT_EQ(e.ControlLimit, 5); }},
        {7, "Control", "10%", "Payload control thrust limit out of range",
         [](const StageRecord &) { EXPECT_EQ(StageData[0].ControlLimit, 0); }},
        {7, "Control", "2Am2", "",
         [](const StageRecord &) { EXPECT_LT(StageData[0].ControlLimit, 0); }},
        {1, "ControlP", "-1", "Stage 1 parameter P out of range",
         [](const StageRecord &e) { EXPECT_EQ(e.PidP, 0); }},
        {1, "ControlI", "-4", "Stage 1 parameter I out of range",
         [](const StageRecord &e) { EXPECT_EQ(e.PidI, 0); }},
        {1, "ControlI", "4", "", [](const StageRecord &e) { EXPECT_EQ(e.PidI, 0.25); }},
        {1, "ControlI", "0", "", [](const StageRecord &e) { EXPECT_EQ(e.PidI, 0); }},
        {1, "ControlD", "-1", "Stage 1 parameter D out of range",
         [](const StageRecord &e) { EXPECT_EQ(e.PidD, 0); }},
        {1, "InertiaX", "-1", "Stage 1 moment of inertia X out of range",
         [](const StageRecord &e) { EXPECT_EQ(e.MomentX, 0); }},
        {1, "InertiaY", "-1", "Stage 1 moment of inertia Y out of range",
         [](const StageRecord &e) { EXPECT_EQ(e.MomentY, 0); }},
        {1, "InertiaZ", "-1", "Stage 1 moment of inertia Z out of range",
         [](const StageRecord &e) { EXPECT_EQ(e.MomentZ, 0); }},
        {1, "CenterX", "-1m", "", [](const StageRecord &e) { EXPECT_EQ(e.MassCenterX, -1); }},
        {1, "Battery", "-1Ah", "Stage 1 battery charge out of range",
         [](const StageRecord &e) { EXPECT_EQ(e.BatteryCapacity, 0); }},
        {1, "Imax", "-1A", "Stage 1 maximum current out of range",
         [](const StageRecord &e) { EXPECT_EQ(e.MaxCurrent, 0); }},
        {1, "Vmax", "-5V", "Stage 1 maximum voltage out of range",
         [](const StageRecord &e) { EXPECT_EQ(e.MaxVoltage, 0); }},
        {1, "Power", "-1W", "Stage 1 electrical power out of range",
         [](const StageRecord &e) { EXPECT_EQ(e.ElectricPower, 0); }},
        {1, "Tmin", "-1K", "Stage 1 minimum temperature out of range",
         [](const StageRecord &e) { EXPECT_EQ(e.MinTemperature, 0); }},
        {1, "Tmax", "-1K", "Stage 1 maximum temperature out of range",
         [](const StageRecord &e) { EXPECT_EQ(e.MaxTemperature, 0); }},
        {1, "Emissivity", "-0.5", "Stage 1 emissivity out of range",
         [](const StageRecord &e) { EXPECT_EQ(e.SurfaceEmissivity, 0); }},
        {1, "Emissivity", "", "",
         [](const StageRecord &e) { EXPECT_EQ(e.SurfaceEmissivity, 0.25); }},
        {1, "Mass", "-1kg", "Stage 1 mass out of range",
         [](const StageRecord &) { EXPECT_NEAR(OwnMass(StageData.size() - 1), 0.01, 1e-12); }},
        {1, "Length", "-1m", "Stage 1 length out of range", [](const StageRecord &) {}},
        {1, "Area", "-1m", "Stage 1 area out of range",
         [](const StageRecord &e) { EXPECT_EQ(e.Diameter, 0.5); }},
        {1, "Dry", "100%", "Stage 1 dry mass out of range",
         [](const StageRecord &) {
             // A dry mass of 100% would leave no propellant. The fallback is 90% of the element's
             // own mass, for 1319.4 kg about 1187.5 kg.
             const size_t j = StageData.size() - 1;
             EXPECT_NEAR(OwnDry(j), 0.9 * OwnMass(j), 1e-9);
         }},
        {1, "Dry", "0kg", "Stage 1 dry mass out of range",
         [](const StageRecord &) {
             // At the other end, a dry mass of zero falls back to 10%, about 131.9 kg of 1319.4
             // kg.
             const size_t j = StageData.size() - 1;
             EXPECT_NEAR(OwnDry(j), 0.1 * OwnMass(j), 1e-9);
         }},
        {6, "Dry", "100%", "Hover dry mass out of range", [](const StageRecord &) {}},
        {1, "Delay", "-1s", "Stage 1 delay out of range",
         [](const StageRecord &e) { EXPECT_EQ(e.StartDelay, 0); }},
        {2, "Delay", "7s", "", [](const StageRecord &) { EXPECT_EQ(StageData[2].StartDelay, 7); }},
        // A rejected Isp is 0, which then takes the propellant's value.
        {1, "IspS", "-1", "Stage 1 Isp at sea level out of range",
         [](const StageRecord &e) { EXPECT_DOUBLE_EQ(e.SeaLevelIsp, 233.4); }},
        {1, "IspV", "-1", "Stage 1 Isp in vacuum out of range",
         [](const StageRecord &e) { EXPECT_DOUBLE_EQ(e.VacuumIsp, 258.7); }},
        {1, "IspS", "200", "", [](const StageRecord &e) { EXPECT_DOUBLE_EQ(e.SeaLevelIsp, 200); }},
        {1, "Fuel", "Unobtainium", "Stage 1 propellant not defined",
         [](const StageRecord &e) {
             // With an unknown propellant the stage is still complete enough to compute with: both
             // Isp values are 250, so vacuum and sea-level thrust agree.
             EXPECT_EQ(e.VacuumIsp, 250);
             EXPECT_EQ(e.SeaLevelIsp, 250);
             EXPECT_EQ(e.Volume, 0.007);
             EXPECT_DOUBLE_EQ(e.ThrustVacuum, 2 * e.FullMass * kG0);
             // kG0 cancels out: twice the weight of 1476 kg at an Isp of 250 gives 2 * 1476 / 250
             // = 11.808 kg/s.
             EXPECT_DOUBLE_EQ(e.MassFlow, e.ThrustVacuum / kG0 / 250);
         }},
        {7, "Mass", "0", "Payload mass out of range",
         [](const StageRecord &) { EXPECT_EQ(StageData[0].FullMass, 0.01); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.field) + "(" + std::to_string(c.row) + ") = " + c.text);
        // Each case starts from the defaults again; otherwise a bad text from an earlier row would
        // still be there and add its own message.
        MissionFields = DefaultMissionFields();
        MissionFields.SetRowText(c.field, c.row, c.text);
        Build();
        EXPECT_EQ(SetupError, c.message);
        c.check(stage());
    }
}

TEST_F(StagesTest, BuildMessagesHaveNoNamePrefix) {
    struct Case {
        const char *field;
        int row;
        const char *text, *message;
    };
    // A row of -1 marks a field that has no rows and is set with SetText. In the second case the
    // 9.5 kg hover stage and 0.5 kg payload use up the 10 kg, leaving nothing for the stages.
    const Case cases[] = {
        {"Mass", 0, "0", "Total mass out of range"},
        {"Mass", 0, "10kg", "Total mass too low"}, // all taken by the hover stage and payload
        {"Abort", -1, "3", "Stage abort number out of range"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        MissionFields = DefaultMissionFields();
        if (c.row < 0)
            MissionFields.SetText(c.field, c.text);
        else
            MissionFields.SetRowText(c.field, c.row, c.text);
        Build();
        EXPECT_EQ(SetupError, c.message);
    }
    // Holds for the last case only: the refused abort number 3 falls back to 4, the same value as
    // for an empty text.
    EXPECT_EQ(AbortStageNumber, 4);
}

TEST_F(StagesTest, AbortNumberAndJettison) {
    struct Case {
        const char *text;
        bool box;
        int32_t stage;
        bool jettison;
    };
    // The sign of the number is a second way to ask for jettison: -2 means stage 2 with jettison
    // although the box is off. A fraction is cut, 2.5 giving 2, and a text that is no number gives
    // 4 without a message. Both fields are set in each case, so the defaults need not be restored.
    for (const Case c :
         {Case{"", false, 4, false}, Case{"-2", false, 2, true}, Case{"1", true, 1, true},
          Case{"2.5", false, 2, false}, Case{"abc", false, 4, false}}) {
        SCOPED_TRACE(c.text);
        MissionFields.SetText("Abort", c.text);
        MissionFields.SetChecked("Jettison", c.box);
        Build();
        EXPECT_EQ(AbortStageNumber, c.stage);
        EXPECT_EQ(AbortJettison, c.jettison);
        EXPECT_EQ(SetupError, "");
    }
}

TEST_F(StagesTest, MassSplitAndStackOrder) {
    Build();
    ASSERT_EQ(StageData.size(), 4u); // payload, hover, stage 2, stage 1
    EXPECT_DOUBLE_EQ(StageData[0].FullMass, 0.5);
    EXPECT_DOUBLE_EQ(StageData[1].FullMass, 10); // 9.5 kg hover on the payload
    // The stage ratios share the total without hover and payload: 1466 kg.
    EXPECT_NEAR(OwnMass(2), 146.6, 1e-9);
    // 90% of 1466 kg. Together with 146.6 kg for stage 2 and the 10 kg above, this gives back the
    // total of 1476 kg.
    EXPECT_NEAR(OwnMass(3), 1319.4, 1e-9);
    EXPECT_NEAR(OwnDry(2), 0.05 * 146.6, 1e-9);
    EXPECT_NEAR(StageData[3].FullMass, 1476, 1e-9);
    // SourceRow leads from an element back to its mission row, which is needed because the stack
    // order is the reverse of the row order.
    EXPECT_EQ(StageData[2].SourceRow, 2);
    EXPECT_EQ(StageData[3].SourceRow, 1);
    // CurrentStage is an index into StageData and not a stage number: 3 here is the first stage.
    EXPECT_EQ(CurrentStage, 3);
    EXPECT_EQ(FirstStageIndex, 3);
    EXPECT_NEAR(Mass, 1476, 1e-9);
    EXPECT_NEAR(VehiclePropellant,
                StageData[1].PropellantMass + StageData[2].PropellantMass +
                    StageData[3].PropellantMass,
                1e-9);
    // Lengths and surfaces grow from the top down, areas never shrink.
    for (size_t j = 1; j < StageData.size(); ++j) {
        EXPECT_GT(StageData[j].StackLength, StageData[j - 1].StackLength);
        EXPECT_GT(StageData[j].SurfaceArea, StageData[j - 1].SurfaceArea);
        EXPECT_GE(StageData[j].FrontArea, StageData[j - 1].FrontArea);
    }
}

TEST_F(StagesTest, HoverOffTakesThePayloadMassAndLeavesTheRatiosToTheStages) {
    MissionFields.SetStageChecked(6, false);
    Build();
    // The element stays in the list with no mass of its own, so the stages keep their indices from
    // 2 upwards. The ratios now share 1476 - 0.5 = 1475.5 kg, and stage 2 gets 147.55 kg.
    EXPECT_EQ(StageData[1].FullMass, StageData[0].FullMass);
    EXPECT_EQ(StageData[1].PropellantMass, 0);
    EXPECT_NEAR(OwnMass(2), 0.1 * 1475.5, 1e-9);
    EXPECT_EQ(SetupError, "");
}

TEST_F(StagesTest, PayloadRatioMakesTheTotalAFractionOfOneKilogram) {
    MissionFields.SetRowText("Mass", 7, "10%");
    MissionFields.SetRowText("Mass", 0, "50%");
    // Without the hover stage the payload and the two stages share the total: 50% of 1 kg is 0.5
    // kg, and the payload's 10% of that is 0.05 kg.
    MissionFields.SetStageChecked(6, false);
    Build();
    EXPECT_NEAR(StageData.back().FullMass, 0.5, 1e-12);
    EXPECT_NEAR(StageData[0].FullMass, 0.05, 1e-12);
}

TEST_F(StagesTest, FuelMultiplicity) {
    struct Case {
        const char *text, *name;
        double count;
    };
    // A count is a lower-case x followed by digits at the end of the name. "Toxilynx2" is
    // therefore split at its second x, while "APCPx" and "Mix x3 blend" stay whole. Decimals are
    // cut, so x2.7 gives 2. A zero is passed on as 0, and it is left to BuildStages to refuse it.
    for (const Case c :
         {Case{"APCPx3", "APCP", 3}, Case{"APCP", "APCP", 1}, Case{"APCPX3", "APCPX3", 1},
          Case{"Toxilyn", "Toxilyn", 1}, Case{"Toxilynx2", "Toxilyn", 2}, Case{"APCPx", "APCPx", 1},
          Case{"APCPx2.7", "APCP", 2}, Case{"APCPx0", "APCP", 0},
          Case{"Mix x3 blend", "Mix x3 blend", 1}}) {
        SCOPED_TRACE(c.text);
        std::string name;
        double count;
        SplitFuelText(c.text, name, count);
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(count, c.count);
    }

    MissionFields.SetRowText("Fuel", 2, "APCPx3");
    Build();
    // Payload, hover stage, three copies of stage 2 at indices 2 to 4, and the first stage moved
    // to index 5.
    ASSERT_EQ(StageData.size(), 6u);
    for (size_t j = 2; j <= 4; ++j) {
        EXPECT_EQ(StageData[j].SourceRow, 2);
        EXPECT_EQ(StageData[j].FuelName, "APCP");
        // The mass share is not divided among the copies: each one gets the whole 10% of 1466 kg.
        EXPECT_NEAR(OwnMass(j), 146.6, 1e-9);
    }
    EXPECT_EQ(SetupError, "");

    MissionFields.SetRowText("Fuel", 2, "APCPx0");
    Build();
    // A refused count still leaves one element for the row, so the stack has its usual size.
    EXPECT_EQ(StageData.size(), 4u);
    EXPECT_EQ(SetupError, "Stage 2 multistage out of range");

    // A row that is off still reports its count.
    MissionFields.SetRowText("Fuel", 4, "APCPx0");
    // Row 2 gets a valid text again, so that the message can only come from row 4.
    MissionFields.SetRowText("Fuel", 2, "APCP");
    Build();
    EXPECT_EQ(SetupError, "Stage 4 multistage out of range");

    // This count does not fit into 32 bits. It has to end in the same message as 0 and must not
    // wrap to a usable number.
    MissionFields.SetRowText("Fuel", 4, "APCPx100000000000");
    Build();
    EXPECT_EQ(SetupError, "Stage 4 multistage out of range");
}

TEST_F(StagesTest, ANameWithAnXIsNotCutThere) {
    // The name contains an x followed by letters, so the lookup only succeeds if the whole text is
    // used. The last column, 190s, is the sea-level Isp expected below.
    PropellantTable += "|Toxilyn|100%|Toxilyn||20atm|1atm|5:1|2000K|1.2g/cm³|2$/kg|Solid|Linear|0|"
                       "5%|210s|190s\r\n";
    MissionFields.SetRowText("Fuel", 1, "Toxilyn");
    Build();
    EXPECT_EQ(SetupError, "");
    EXPECT_EQ(StageData.back().FuelName, "Toxilyn");
    EXPECT_DOUBLE_EQ(StageData.back().SeaLevelIsp, 190);
}

TEST_F(StagesTest, ThrustTexts) {
    // The burn rate of every speed unit gives the same flow; a burn time is not a rate.
    const auto flowOf = [this](const char *text) {
        MissionFields.SetRowText("Thrust", 1, text);
        Build();
        EXPECT_EQ(SetupError, "");
        return StageData.back().MassFlow;
    };
    const double rate = flowOf("10m/s");
    const StageRecord &e = StageData.back();
    // The burn crosses half the diameter at the given speed, so it lasts Diameter / 2 / 10
    // seconds. The propellant divided by that time is the flow: a width of 0.5 m would burn for
    // 0.025 s.
    EXPECT_NEAR(rate, 2 * e.PropellantMass * 10 / e.Diameter, 1e-9);
    EXPECT_NEAR(flowOf("36km/h"), rate, 1e-9);
    EXPECT_NEAR(flowOf("36kph"), rate, 1e-9);
    // The converted speeds are rounded (393.7 in/s is 9.99998 m/s), hence the wider, relative
    // tolerance here and for knots.
    EXPECT_NEAR(flowOf("393.7in/s"), rate, 1e-3 * rate);
    EXPECT_NEAR(flowOf("19.438kn"), rate, 1e-3 * rate);

    // The unit decides the meaning: h alone is a burn time in hours although km/h is a speed, and
    // m alone means minutes, so 2m is 120 s.
    EXPECT_NEAR(flowOf("36h"), StageData.back().PropellantMass / (36 * 3600), 1e-12);
    EXPECT_NEAR(flowOf("2m"), StageData.back().PropellantMass / 120, 1e-12);
    const double flow = flowOf("10s");
    const StageRecord &s = StageData.back();
    EXPECT_NEAR(flow, s.PropellantMass / 10, 1e-12);
    // ThrustDelta is what the thrust loses from vacuum to sea level. The flow is the same in both,
    // so the two thrusts relate like their Isp values, 258.7 / 233.4 or about 1.108.
    const double seaLevel = flow * kG0 * s.SeaLevelIsp;
    EXPECT_NEAR(s.ThrustVacuum - s.ThrustDelta, seaLevel, 1e-6);
    EXPECT_NEAR(s.ThrustVacuum, seaLevel * 258.7 / 233.4, 1e-6);

    flowOf("5kN");
    const StageRecord &f = StageData.back();
    // A thrust in newtons is taken as the sea-level value, so the flow follows from the sea-level
    // Isp: 5000 / (9.80665 * 233.4) is about 2.184 kg/s.
    EXPECT_NEAR(f.ThrustVacuum - f.ThrustDelta, 5000, 1e-9);
    EXPECT_NEAR(f.MassFlow, 5000 / kG0 / 233.4, 1e-12);

    flowOf("150%"); // 1.5 times the weight of the stack from this stage up
    const StageRecord &w = StageData.back();
    EXPECT_NEAR(w.ThrustVacuum - w.ThrustDelta, 1.5 * w.FullMass * kG0, 1e-6);
}

TEST_F(StagesTest, ThePropellantCurveIsStretchedToTheBurn) {
    Build();
    const StageRecord &e = StageData.back(); // APCP: the built-in curve
    ASSERT_GT(e.CurvePointCount, 2);
    const double burn = e.PropellantMass / e.MassFlow;
    const double thrust = e.ThrustVacuum - e.ThrustDelta;
    EXPECT_NEAR(e.CurvePoints.back().Time, burn, 1e-9);
    double impulse = 0;
    // Trapezoid sum over the curve. Stretching it in time must keep the total impulse equal to the
    // constant sea-level thrust times the burn time; otherwise the curve would change the
    // performance of the stage.
    for (size_t k = 1; k < e.CurvePoints.size(); ++k)
        impulse += (e.CurvePoints[k - 1].Thrust + e.CurvePoints[k].Thrust) / 2 *
                   (e.CurvePoints[k].Time - e.CurvePoints[k - 1].Time);
    EXPECT_NEAR(impulse, thrust * burn, 1e-6 * thrust * burn);
    // 0 means that the current stage has a curve, read from its start. A stage without curve
    // points gets -1, as the advance to stage 2 shows further down.
    EXPECT_EQ(ThrustCurveIndex, 0);
    // N2O4/MMH has the linear curve: constant thrust.
    EXPECT_EQ(StageData[2].CurvePointCount, 0);
}

TEST_F(StagesTest, AnEngineFileGivesItsSizeThrustAndCurve) {
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // LoadEngines reads it. Binary mode keeps the line ends exactly as written.
    std::ofstream(empty_ / "TK18.eng", std::ios::binary)
        << "TK18 18 70 P 0.0125 0.0350 Tarvo\r\n0.05 20\r\n0.2 15\r\n0.8 10\r\n1 0\r\n";
    LoadEngines(false, false);
    MissionFields.SetRowText("Fuel", 1, "TK18");
    // A text in this field would take precedence over the Isp of the engine, which is compared
    // below.
    MissionFields.SetRowText("IspS", 1, "");
    Build();
    EXPECT_EQ(SetupError, "");
    EngineRecord engine;
    ASSERT_TRUE(GetEngine(engine, "TK18"));
    const StageRecord &e = StageData.back();
    EXPECT_DOUBLE_EQ(e.Diameter, 0.018);
    EXPECT_DOUBLE_EQ(e.ThrustVacuum, engine.VacuumThrust);
    EXPECT_DOUBLE_EQ(e.ThrustVacuum - e.ThrustDelta, engine.SeaLevelThrust);
    EXPECT_DOUBLE_EQ(e.SeaLevelIsp, engine.SeaLevelIsp);
    EXPECT_DOUBLE_EQ(e.MassFlow, engine.MassFlow);
    // One point more than the four in the file, whose first one is only at 0.05 s.
    EXPECT_EQ(e.CurvePointCount, 5);
    EXPECT_NEAR(e.Cost, e.PropellantMass * 37.85, 1e-9);
}

TEST_F(StagesTest, WithoutDiametersTheReferenceIsTheCubeRootOfTheVolume) {
    Build(); // every Area is "10%"
    double volume = 0;
    for (const StageRecord &e : StageData)
        volume += e.Volume;
    // For a cylinder whose diameter is a fraction f of its length, V = pi / 4 * d² * d / f, so d
    // is the cube root of f times the cube root of 4V / pi. With f = 0.1 the first factor is about
    // 0.464. The volume is that of the whole stack, payload included.
    const double length = std::cbrt(4 * volume / kPi);
    for (size_t j = 1; j < StageData.size(); ++j)
        EXPECT_NEAR(StageData[j].Diameter, std::cbrt(0.1) * length, 1e-9);
    EXPECT_DOUBLE_EQ(StageData[0].Diameter, 0.15); // the payload keeps its own fallback
}

TEST_F(StagesTest, CalcStagesWorkedExample) {
    const double r = StageMassRatio(100, 10, 2);
    const double root = (std::sqrt(37.0) - 1) / 2; // 10 (1 + r + r²) = 100
    EXPECT_NEAR(r, 2.54138126514910, 1e-13);
    // The result may be rounded down but must not exceed the exact root, as the stages would then
    // need more than the total mass.
    EXPECT_LE(r, root);

    MissionFields.SetRowText("Mass", 0, "100kg");
    MissionFields.SetRowText("Mass", 7, "10kg");
    MissionFields.SetStageChecked(6, false);
    for (int i = 3; i <= 5; ++i)
        MissionFields.SetRowText("Mass", i, "untouched");
    CalcStages();
    // With r = 2.5414 the stages weigh 10r = 25.4 kg and 10r² = 64.6 kg. The percentages refer to
    // the 90 kg without payload: 28.2% and 71.8%.
    EXPECT_EQ(MissionFields.RowText("Mass", 2), "28.2%");
    EXPECT_EQ(MissionFields.RowText("Mass", 1), "71.8%");
    EXPECT_EQ(MissionFields.RowText("Mass", 3), "untouched");
    EXPECT_FALSE(SetupLoading);

    // With the total equal to the payload there is no ratio to find, and the fields must keep
    // their texts.
    MissionFields.SetRowText("Mass", 0, "10kg"); // not above the payload
    MissionFields.SetRowText("Mass", 1, "kept");
    CalcStages();
    EXPECT_EQ(MissionFields.RowText("Mass", 1), "kept");
}

// A ratio of ten or more: the default mission's 1476 kg over 10 kg of payload and hover stage.
TEST_F(StagesTest, CalcStagesRatioAboveTen) {
    const double root = (std::sqrt(1 + 4 * 146.6) - 1) / 2; // 10 (1 + r + r²) = 1476
    const double r = StageMassRatio(1476, 10, 2);
    EXPECT_NEAR(r, root, 1e-12);
    EXPECT_LE(r, root);
    // With one stage the equation is linear: 1 + r = 1000000, so r = 999999.
    EXPECT_NEAR(StageMassRatio(1e6, 1, 1), 1e6 - 1, 1e-6); // a ratio of several decades

    MissionFields = DefaultMissionFields();
    CalcStages();
    // r is about 11.618, so stage 2 weighs 116.2 kg of the 1466 kg shared by the stages.
    EXPECT_EQ(MissionFields.RowText("Mass", 2), "7.9%");
    EXPECT_EQ(MissionFields.RowText("Mass", 1), "92.1%");
}

TEST_F(StagesTest, CurrentStageCopiesAndAdvance) {
    MissionFields.SetRowText("ControlI", 2, "4");
    Build();
    StageData[3].StartDelay = 0;
    EXPECT_EQ(NextStageDelay, 4); // stage 2 fires 4 s after stage 1 is dropped
    EXPECT_EQ(StageFullMass, StageData[3].FullMass);
    // Moves on from the first stage to stage 2 and loads the copies again. The Mass has to become
    // that of the remaining stack, without the dropped element.
    SetCurrentStage(true, true);
    EXPECT_EQ(CurrentStage, 2);
    EXPECT_EQ(StageNumber, 2);
    EXPECT_EQ(Mass, StageData[2].FullMass);
    EXPECT_EQ(StagePidI, 0.25);
    EXPECT_EQ(ThrustCurveIndex, -1);
    EXPECT_EQ(NextStageDelay, 0); // element 2 is the last stage
    EXPECT_EQ(StageLength, StageData[2].StackLength);
    EXPECT_EQ(ReferenceArea, StageData[2].FrontArea);

    // A value no stage has, so that any reload of the mass would show.
    Mass = 1;
    SetCurrentStage(false, false); // a snapshot restore keeps the mass
    EXPECT_EQ(Mass, 1);
}

TEST_F(StagesTest, ModelListsFollowTheElement) {
    SetupHooks.SatelliteModelList = [] { return 100; };
    SetupHooks.HoverModelList = [] { return 200; };
    SetupHooks.StageModelLists = [] { return 300; };
    Build();
    // The list of a stage is the base plus its number, 300 + 1 for the first stage. Hover stage
    // and payload use their own base unchanged.
    EXPECT_EQ(VehicleModelList, 301);
    CurrentStage = 1;
    EXPECT_EQ(GetStageModel(), 200);
    CurrentStage = 0;
    EXPECT_EQ(GetStageModel(), 100);
    CurrentStage = 2;
    // The element index only selects the kind of model; the offset comes from StageNumber and is
    // limited to 5, so 9 gives 305.
    StageNumber = 9;
    EXPECT_EQ(GetStageModel(), 305);
}

TEST_F(StagesTest, ReleasedObjectsGrowFromTheResetEntry) {
    Earth.X = 10;
    Earth.VX = 3;
    ShipVelocityX = 5;
    // Positions and velocities are stored relative to the Earth: 0 - 10 = -10 and 5 - 3 = 2. The
    // argument true makes this the entry at index 0.
    AddReleasedObject(true);
    ASSERT_EQ(ReleasedObjects.size(), 1u);
    EXPECT_EQ(ReleasedObjects[0].X, -10);
    EXPECT_EQ(ReleasedObjects[0].VelocityX, 2);
    Earth.X = 20;
    AddReleasedObject(false);
    // The count leaves out the entry made at the reset, so it is one less than the size of the
    // list and equals the index of the newest object.
    ASSERT_EQ(ReleasedObjectCount, 1);
    ASSERT_EQ(ReleasedObjects.size(), 2u);
    EXPECT_EQ(ReleasedObjects[0].X, -10);
    EXPECT_EQ(ReleasedObjects[1].X, -20);
}

} // namespace
} // namespace tarvo
