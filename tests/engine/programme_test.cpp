// The flight programme: the pitch curve, the turn of the axis, staging with start delays, the
// abort stage, the landing throttle, the controllers' limits and time step, parking coasts, and
// stages without length, diameter or propellant.
#include "engine_test_support.h"

#include "engine/event_catalogue.h"
#include "engine/flight_programme.h"

#include <cmath>

namespace tarvo {
namespace {

using test::EngineWorld;

// Runs single programme and controller functions on hand-set globals, mostly without stepping the
// simulation. Each test therefore sets the inputs it depends on, and several put options back at
// the end.
class ProgrammeTest : public EngineWorld {
protected:
    void SetUp() override {
        EngineWorld::SetUp();
        FullReset();
        log_.clear();
    }
    // The angle of the vehicle axis from the local vertical, from the attitude.
    double AxisFromVertical() const {
        // Works on copies, since the transform overwrites its arguments. The result carries a sign
        // and is measured in the vehicle's y-z plane.
        double x = Earth.X, y = Earth.Y, z = Earth.Z;
        MatrixTransformVector(Attitude, x, y, z, false);
        return Atan2(y, z);
    }
};

// The angle is linear between the curve's points and constant outside them. At 500 m it is half of
// 0.2, and 25500 m lies midway between 1000 and 50000, giving (0.2 + 1.4) / 2 = 0.8.
TEST_F(ProgrammeTest, PitchCurveByAltitude) {
    LaunchAltitude = 0;
    CurveStartAltitude = 1000;
    CurveEndAltitude = 50000;
    LaunchAngle = 0;
    CurveStartAngle = 0.2;
    CurveEndAngle = 1.4;
    EXPECT_DOUBLE_EQ(CommandedPitchAngle(-5), 0);
    EXPECT_DOUBLE_EQ(CommandedPitchAngle(500), 0.1);
    EXPECT_DOUBLE_EQ(CommandedPitchAngle(25500), 0.8);
    EXPECT_DOUBLE_EQ(CommandedPitchAngle(50000), 1.4);
    EXPECT_DOUBLE_EQ(CommandedPitchAngle(60000), 1.4);
}

TEST_F(ProgrammeTest, WithoutThePitchControllerTheAxisTurnsAtOnce) {
    LaunchTrajectoryOption = 0;
    // Altitudes of -1 place the vehicle past the end of the curve already, so the commanded angle
    // is simply CurveEndAngle.
    LaunchAltitude = -1;
    CurveStartAltitude = CurveEndAltitude = -1;
    CurveEndAngle = 0.3;
    FlightPhase = 1;
    Thrust = 1;
    PitchProgramme();
    EXPECT_NEAR(AttitudeError, 0.3, 1e-12);
    EXPECT_NEAR(AxisFromVertical(), 0.3, 1e-9);
    EXPECT_EQ(HeadingMode, 2);
    EXPECT_DOUBLE_EQ(HeadingX, Attitude[8]);
    LaunchTrajectoryOption = 255;
}

TEST_F(ProgrammeTest, PitchControllerTurnsTowardsTheCommandedAngle) {
    LaunchAltitude = -1;
    CurveStartAltitude = CurveEndAltitude = -1;
    // The target is set relative to the present axis, so the error starts at 0.1 rad whatever the
    // launch attitude. The test asks only that 40 calls reduce it, not that the controller has
    // settled.
    CurveEndAngle = AxisFromVertical() + 0.1;
    FlightPhase = 1;
    const double before = std::abs(CurveEndAngle - AxisFromVertical());
    for (int i = 0; i < 40; ++i)
        PitchProgramme();
    EXPECT_LT(std::abs(CurveEndAngle - AxisFromVertical()), before);
}

TEST_F(ProgrammeTest, AbortBelowTheFirstStageEndsTheAscentWithoutIgniting) {
    AbortStageNumber = 0;
    FlightPhase = 0;
    Thrust = 0;
    FlightProgramme();
    EXPECT_EQ(FlightPhase, 7);
    EXPECT_EQ(Thrust, 0);
    EXPECT_EQ(AscentEnded, 255);
    // The programme only sets the flag; the message is written here, so this call must come
    // second.
    AscentEndEvents();
    EXPECT_NE(log_.find("Aborted on launch"), std::string::npos);
}

TEST_F(ProgrammeTest, TheNextStageIgnitesAtTheFirstStepAfterItsDelay) {
    // The default mission's second stage starts 4 s after the first burns out.
    ASSERT_GE(StageData.size(), 4u);
    // The stages are stored in reverse: the next one to burn has the lower index, so CurrentStage
    // falls at ignition while StageNumber rises to 2.
    const double delay = StageData[size_t(CurrentStage - 1)].StartDelay;
    ASSERT_GT(delay, 0);
    double burnOut = -1;
    const int32_t first = CurrentStage;
    ASSERT_TRUE(StepUntil(
        [&] {
            // The condition is checked after a step, so the step's start is one TimeStep back.
            // Ignition is measured the same way below, which makes the two times comparable.
            if (burnOut < 0 && Thrust == 0 && FlightPhase == 1 && SimTime > 1)
                burnOut = SimTime - TimeStep; // the step that stopped the engine began here
            return CurrentStage < first;
        },
        400));
    ASSERT_GT(burnOut, 0);
    EXPECT_GE(SimTime - TimeStep, burnOut + delay - 1e-9);
    // Ignition can only happen at the start of a step, so it may come up to one step late but not
    // early.
    EXPECT_LT(SimTime - TimeStep, burnOut + delay + TimeStep);
    EXPECT_GT(Thrust, 0);
    EXPECT_EQ(StageNumber, 2);
}

TEST_F(ProgrammeTest, LandingThrottleBrakesOverTheHeightLeft) {
    FlightPhase = 2;
    Thrust = StageThrustVacuum = 1000;
    Mass = 50;
    Airspeed = 20;
    AirflowX = 1;
    AirflowY = AirflowZ = 0;
    LandingManeuverOption = 0;
    HeightAboveGround = 100;
    FlightProgramme();
    // Speed squared times mass over thrust times height: 20² · 50 / (1000 · 100) = 0.2. At 0.5 m
    // the same formula would give 40, but the engine is shut off there instead.
    EXPECT_DOUBLE_EQ(Throttle, 400 * 50 / (1000 * 100.0));
    EXPECT_DOUBLE_EQ(HeadingX, -1);
    HeightAboveGround = 0.5;
    FlightProgramme();
    EXPECT_EQ(Throttle, 0);
    LandingManeuverOption = 255;
}

// The limit is 0.1 · 200 = 20. The huge P gain demands far more, so the force sits at the limit,
// and the integral must stay 0 while it does, or it would wind up.
TEST_F(ProgrammeTest, NegativeControlLimitIsARatioOfTheThrustDelta) {
    StageControlLimit = -0.1;
    StageThrustDelta = 200;
    StagePidP = 1e6;
    StageMomentX = 1000;
    StageLength = 10;
    AttitudeError = AxisZenithAngle + 0.5;
    PitchController();
    EXPECT_DOUBLE_EQ(std::abs(ControlForceX), 20);
    EXPECT_EQ(ControlIntegralX, 0);
}

TEST_F(ProgrammeTest, ThreeAxisControllerStepsAtMostATenthOfASecond) {
    TimeStep = 1;
    ControlIntegralX = ControlIntegralY = ControlIntegralZ = 0;
    MatrixIdentity(Attitude);
    MatrixIdentity(AttitudeDelta);
    HeadingX = Attitude[8];
    HeadingY = Attitude[9];
    HeadingZ = Attitude[10];
    AttitudeController(0, std::sin(0.2), std::cos(0.2));
    // The integral grows by error times step: -0.2 · 0.1 = -0.02, where the full step of 1 s would
    // give -0.2. A target tilted towards y is corrected about x, hence ControlIntegralX.
    EXPECT_NEAR(ControlIntegralX, -std::asin(std::sin(0.2)) * 0.1, 1e-12);
    EXPECT_NEAR(AttitudeError, 0.2, 1e-9);
    TimeStep = 0.05;
}

TEST_F(ProgrammeTest, StagesWithoutLengthDiameterOrPropellantGiveNoNaN) {
    StageLength = 0;
    StageDiameter = 0;
    StageMomentX = StageMomentY = StageMomentZ = 0;
    // Equal full and empty masses mean no propellant, and zero moments leave nothing to divide a
    // torque by. The check below rejects infinities as well as NaN.
    StageFullMass = StageEmptyMass = Mass = 10;
    StageControlLimit = -0.5;
    AttitudeError = AxisZenithAngle + 0.3;
    PitchController();
    AttitudeController(1, 0, 0);
    for (double v : {ControlForceX, ControlForceY, ControlForceZ, ControlIntegralX,
                     ControlIntegralY, ControlIntegralZ, Attitude[0], Attitude[5], Attitude[10],
                     AttitudeDelta[0], HeadingX, HeadingY, HeadingZ})
        EXPECT_TRUE(std::isfinite(v));
}

TEST_F(ProgrammeTest, MoonParkingDelayCoastsAfterTheMoonsOrbitalSpeed) {
    MoonParkDelay = 700000;
    Statistics = 255;
    ReferenceBody = CodeMoon;
    PreviousReferenceBody = CodeMoon;
    MoonOrbitArmed = 255;
    Moon.Distance = 2e6;
    Earth.Distance = 3e8;
    // Twice the circular orbital speed, so the threshold is clearly passed.
    Moon.RelSpeed = 2 * std::sqrt(Moon.GM / Moon.Distance);
    Thrust = 500;
    SimTime = 1000;
    FlightStatisticsEvents();
    EXPECT_EQ(MoonOrbitArmed, 0);
    EXPECT_EQ(Thrust, 0);
    // The coast is not the full 700000 s but 700000 - 604800 = 95200 s, so whole seven-day spans
    // are not waited out here.
    EXPECT_DOUBLE_EQ(IgnitionTime, 1000 + 95200);
    EXPECT_EQ(EngineEvent, 2);
    SimTime = 0;
    MoonParkDelay = 0;
}

TEST_F(ProgrammeTest, EarthParkingCutsTheEngineWithTheOrbitalSpeedEvent) {
    Statistics = 255;
    ReferenceBody = PreviousReferenceBody = CodeEarth;
    Earth.RelSpeed = 2 * std::sqrt(Earth.GM / Earth.Distance);
    for (const double park : {0.0, 600.0}) {
        SCOPED_TRACE(park);
        EarthParkDelay = park;
        // Armed again for each round, with the event and the log cleared, so the second round
        // cannot pass on what the first one left.
        EarthOrbitArmed = 255;
        Thrust = 500;
        EngineEvent = 0;
        log_.clear();
        FlightStatisticsEvents();
        // Must follow the statistics call, which raises the engine event that this one reports.
        // With no parking delay the speed is still logged but the engine keeps running.
        EngineEvents();
        EXPECT_NE(log_.find("Orbital speed"), std::string::npos);
        EXPECT_EQ(log_.find("engines off") != std::string::npos, park > 0);
    }
    EarthParkDelay = 0;
}

} // namespace
} // namespace tarvo
