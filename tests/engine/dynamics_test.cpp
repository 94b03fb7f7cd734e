// The physics of a step: thrust, mass flow and burn-out, the ground hold, drag, gravity modes,
// released objects, and whole orbits and drops against independent solutions.
#include "engine_test_support.h"

#include "engine/dynamics.h"
#include "world/geodesy.h"

#include <cmath>

namespace tarvo {
namespace {

using test::EngineWorld;

constexpr double g0 = 9.80665;

class DynamicsTest : public EngineWorld {
protected:
    void SetUp() override {
        EngineWorld::SetUp();
        FullReset();
        OnGround = 0;
        FlightPhase = 6; // coasting: the programme leaves the vehicle alone
        Thrust = 0;
        Statistics = 0;
    }

    // Puts the vehicle at r (relative to the Earth's centre) with velocity v relative to the
    // Earth, and refreshes the environment.
    void PlaceRelativeToEarth(double rx, double ry, double rz, double vx, double vy, double vz) {
        ShiftAllBodies(-rx - Earth.X, -ry - Earth.Y, -rz - Earth.Z);
        ShipVelocityX = Earth.VX + vx;
        ShipVelocityY = Earth.VY + vy;
        ShipVelocityZ = Earth.VZ + vz;
        for (BodyRecord *b : {&Sun, &Earth, &Moon}) {
            b->Distance = std::sqrt(b->X * b->X + b->Y * b->Y + b->Z * b->Z);
            b->PreviousDistance = b->Distance;
        }
        UpdateEnvironment();
    }

    // The vehicle relative to the Earth.
    void Relative(double r[3], double v[3]) const {
        r[0] = -Earth.X;
        r[1] = -Earth.Y;
        r[2] = -Earth.Z;
        v[0] = ShipVelocityX - Earth.VX;
        v[1] = ShipVelocityY - Earth.VY;
        v[2] = ShipVelocityZ - Earth.VZ;
    }

    // Stage values of an engine burning in vacuum or air, without a curve.
    void ConstantEngine(double vacuum, double delta) {
        StageThrustVacuum = vacuum;
        StageThrustDelta = delta;
        StageVacuumIsp = 300;
        StageSeaLevelIsp = 250;
        StageMassFlow = 1;
        StageEmptyMass = 10;
        Mass = 100;
        Throttle = 1;
        ThrustCurveIndex = -1;
        Thrust = vacuum;
    }
};

TEST_F(DynamicsTest, ConstantThrustFollowsTheAirDensity) {
    struct Case {
        double density;
        uint8_t seaLevelIsp;
        double thrust;
    };
    for (const Case c : {Case{1.225, 255, 900}, Case{1.225, 0, 1000}, Case{0, 255, 1000}}) {
        ConstantEngine(1000, 100);
        AirDensity = c.density;
        IspSeaLevel = c.seaLevelIsp;
        ComputeForces();
        EXPECT_DOUBLE_EQ(Thrust, c.thrust);
    }
    IspSeaLevel = 255;
}

TEST_F(DynamicsTest, ThrustCurveIsSeaLevelThrustCorrectedByTheIspRatio) {
    struct Case {
        double density;
        double thrust;
    };
    for (const Case c : {Case{1.225, 100}, Case{0, 100 * 300.0 / 250}}) {
        ConstantEngine(0, 0);
        StageCurvePoints = {{0, 0}, {1, 100}, {3, 100}, {4, 0}};
        StageCurvePointCount = 4;
        ThrustCurveIndex = 0;
        IgnitionTime = 0;
        SimTime = 1.5;
        TimeStep = 0.05;
        Thrust = 1;
        AirDensity = c.density;
        IspSeaLevel = 255;
        ComputeForces();
        EXPECT_EQ(ThrustCurveIndex, 1);
        EXPECT_NEAR(Thrust, c.thrust, 1e-9);
        EXPECT_NEAR(StageMassFlow, 100 / g0 / 250, 1e-12);
    }
    // Past the last point the curve has ended: no impulse, the stage is spent.
    SimTime = 4;
    Thrust = 1;
    const double dv = DeltaVTotal;
    ComputeForces();
    EXPECT_EQ(Thrust, 0);
    EXPECT_EQ(Mass, StageEmptyMass);
    EXPECT_EQ(EngineEvent, 2);
    EXPECT_EQ(DeltaVTotal, dv);
    SimTime = 0;
}

TEST_F(DynamicsTest, BurnOutInsideAStepGivesOnlyTheRemainingImpulse) {
    ConstantEngine(1000, 0);
    AirDensity = 0;
    TimeStep = 1;
    StageMassFlow = 4; // dm = 4 kg in the step
    Mass = 12;         // but only 2 kg left
    StageEmptyMass = 10;
    NextStageDelay = 3;
    SimTime = 20;
    DeltaVTotal = TotalImpulse = 0;
    ComputeForces();
    const double force = 1000 * 2.0 / 4;
    EXPECT_DOUBLE_EQ(TotalImpulse, force * 1);
    EXPECT_DOUBLE_EQ(DeltaVTotal, 2 * force / (12 + 10));
    EXPECT_EQ(Mass, 10);
    EXPECT_EQ(Thrust, 0);
    EXPECT_DOUBLE_EQ(IgnitionTime, 23);
    EXPECT_EQ(EngineEvent, 2);
    SimTime = 0;
    TimeStep = 0.05;
}

TEST_F(DynamicsTest, ZeroIspOrMassGivesNoNaN) {
    ConstantEngine(1000, 0);
    StageSeaLevelIsp = 0;
    StageCurvePoints = {{0, 10}, {10, 10}};
    StageCurvePointCount = 2;
    ThrustCurveIndex = 0;
    Mass = 0;
    StageEmptyMass = 0;
    AirDensity = 1;
    ComputeForces();
    for (double v : {Thrust, ShipAccelX, ShipAccelY, ShipAccelZ, DragAcceleration, Mass})
        EXPECT_TRUE(std::isfinite(v));
}

TEST_F(DynamicsTest, DragIsDividedByOneMinusTwoPercentOfTheStep) {
    for (const double step : {10.0, 0.05}) {
        TimeStep = step;
        Thrust = 0;
        Mass = 1;
        AirDensity = 1;
        Airspeed = 10;
        DragCoefficient = 0.5;
        ReferenceArea = 2;
        ParachuteArea = 0;
        ComputeForces();
        EXPECT_NEAR(DragAcceleration, 50 / (1 - 0.02 * step), 1e-9);
    }
    TimeStep = 0.05;
}

TEST_F(DynamicsTest, OnThePadTheVehicleWaitsUntilItsEnginesLiftIt) {
    FullReset();
    ASSERT_EQ(OnGround, 255);
    PlanetCollision = 255;
    ConstantEngine(0, 0);
    Mass = 100;
    // Too weak: held at the launch point, at rest on the turning ground.
    StageThrustVacuum = Thrust = 0.5 * Mass * Earth.Gravity;
    for (int i = 0; i < 20; ++i) {
        ComputeForces();
        EXPECT_EQ(ShipAccelX, 0);
        EXPECT_EQ(ShipAccelY, 0);
        EXPECT_EQ(ShipAccelZ, 0);
        IntegrateStep();
        AdvanceTime();
        UpdateEnvironment();
        EXPECT_NEAR(HeightAboveGround, 0, 1e-3);
        EXPECT_NEAR(Earth.SurfSpeed, 0, 0.01);
    }
    EXPECT_EQ(OnGround, 255);
    EXPECT_EQ(GroundContact, 0);
    // Strong enough: it rises, and lifts off once 1 mm above the ground.
    StageThrustVacuum = Thrust = 3 * Mass * Earth.Gravity;
    HeadingX = -Earth.X / Earth.Distance;
    HeadingY = -Earth.Y / Earth.Distance;
    HeadingZ = -Earth.Z / Earth.Distance;
    int steps = 0;
    while (OnGround != 0 && steps < 100) {
        ComputeForces();
        IntegrateStep();
        AdvanceTime();
        UpdateEnvironment();
        ++steps;
    }
    EXPECT_EQ(GroundContact, 2);
    EXPECT_GT(HeightAboveGround, 0.001);
    EXPECT_LT(steps, 5);
}

TEST_F(DynamicsTest, WithoutGravityTheVehicleFloatsWhileTheMoonStillCirclesTheEarth) {
    GravityMode = 0;
    PlaceRelativeToEarth(7e6, 0, 0, 0, 0, 0);
    const double mvx = Moon.VX - Earth.VX, mvy = Moon.VY - Earth.VY, mvz = Moon.VZ - Earth.VZ;
    ComputeForces();
    EXPECT_EQ(ShipAcceleration, 0);
    IntegrateStep();
    const double dvx = Moon.VX - Earth.VX - mvx, dvy = Moon.VY - Earth.VY - mvy,
                 dvz = Moon.VZ - Earth.VZ - mvz;
    EXPECT_GT(std::sqrt(dvx * dvx + dvy * dvy + dvz * dvz), 0);
}

TEST_F(DynamicsTest, AReleasedObjectOnTheGroundTurnsWithTheEarth) {
    const double r = Earth.EquatorialRadius - 10;
    ReleasedObject o{0, r, 0, 1, 2, 3};
    TimeStep = 100;
    PropagateReleasedObject(o);
    EXPECT_NEAR(std::sqrt(o.X * o.X + o.Y * o.Y + o.Z * o.Z), r, 1e-6);
    EXPECT_NEAR(std::sqrt(o.VelocityX * o.VelocityX + o.VelocityY * o.VelocityY +
                          o.VelocityZ * o.VelocityZ),
                std::sqrt(14.0), 1e-9);
    // It moved along the rotation, east by about the rotation angle.
    const double moved = std::sqrt(o.X * o.X + (o.Y - r) * (o.Y - r) + o.Z * o.Z);
    EXPECT_NEAR(moved, r * std::abs(Earth.RotationRate) * 100 * std::cos(Earth.TiltX), 1e3);
    // Above the ground it falls under the Earth's gravity.
    ReleasedObject up{0, 2 * Earth.EquatorialRadius, 0, 0, 0, 0};
    TimeStep = 1;
    PropagateReleasedObject(up);
    EXPECT_NEAR(up.VelocityY, -Earth.GM / std::pow(2 * Earth.EquatorialRadius, 2), 1e-9);
    TimeStep = 0.05;
}

// ---- Whole flights against independent solutions.

class OrbitTest : public DynamicsTest {
protected:
    void SetUp() override {
        DynamicsTest::SetUp();
        GravityMode = 1;
        AtmosphereDrag = 0;
        AtmosphereLift = 0;
        AdaptiveStep = 0;
        PlanetCollision = 255;
    }
};

TEST_F(OrbitTest, VerticalDropInVacuumMatchesTheClosedForm) {
    // Semi-implicit Euler under a nearly constant pull g: x(n) = g dt^2 n (n + 1) / 2, which is
    // the closed form g t^2 / 2 plus the integrator's first-order term g t dt / 2.
    const double r0 = Earth.EquatorialRadius + 1000e3;
    for (const double step : {0.1, 0.05}) {
        FullReset();
        OnGround = 0;
        FlightPhase = 6;
        Thrust = 0;
        TimeStep = step;
        PlaceRelativeToEarth(0, 0, r0, 0, 0, 0);
        const double g = Earth.GM / (r0 * r0);
        RunState = -1;
        const int n = int(std::lround(10 / step));
        for (int i = 0; i < n; ++i)
            ASSERT_TRUE(OneTimeStep());
        double r[3], v[3];
        Relative(r, v);
        const double t = n * step, fallen = r0 - r[2];
        EXPECT_NEAR(fallen, g * t * t / 2 + g * t * step / 2, 0.05);
        EXPECT_NEAR(v[2], -g * t, 0.01);
        EXPECT_NEAR(r[0], 0, 1e-6);
    }
    RunState = 0;
}

// A 400 km circular orbit flown by the run loop's step and by a plain two-body loop of the same
// integrator: the Moon's pull on the Earth must not push the vehicle off the two-body path.
TEST_F(OrbitTest, EarthOnlyOrbitStaysOnTheTwoBodyPath) {
    TimeStep = 1;
    const double gm = Earth.GM, a = Earth.EquatorialRadius + 400e3;
    const double speed = std::sqrt(gm / a);
    const double incl = 0.9;
    PlaceRelativeToEarth(a, 0, 0, 0, speed * std::cos(incl), speed * std::sin(incl));
    double r[3], v[3];
    Relative(r, v);
    const double period = 2 * kPi * std::sqrt(a * a * a / gm);
    const int perRev = int(period);
    RunState = -1;
    long step = 0;
    for (const int revs : {1, 10, 100}) {
        while (step < long(revs) * perRev) {
            const double d = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
            const double k = -gm / (d * d * d);
            for (int i = 0; i < 3; ++i)
                v[i] += k * r[i];
            for (int i = 0; i < 3; ++i)
                r[i] += v[i];
            ASSERT_TRUE(OneTimeStep());
            ++step;
        }
        double er[3], ev[3];
        Relative(er, ev);
        const double dx = er[0] - r[0], dy = er[1] - r[1], dz = er[2] - r[2];
        EXPECT_LT(std::sqrt(dx * dx + dy * dy + dz * dz), 1.0) << revs << " revolutions";
    }
    RunState = 0;
    TimeStep = 0.05;
}

// A high circular orbit flown across tenfold changes of the step, made between steps as the
// adaptive step makes them, twice off the new grid: at every step the clock has advanced exactly
// as far as the integration (the Earth's turn counts the integrated time), and the period
// measured by the clock is Kepler's.
TEST_F(OrbitTest, ClockAndIntegrationAdvanceTogetherAcrossStepChanges) {
    TimeStep = 0.5;
    const double gm = Earth.GM, a = 42164e3;
    PlaceRelativeToEarth(a, 0, 0, 0, std::sqrt(gm / a), 0);
    const double period = 2 * kPi * std::sqrt(a * a * a / gm);
    const double angle0 = Earth.RotationAngle, t0 = SimTime;
    RunState = -1;
    int changes = 0;
    double crossing = 0, lastY = 0;
    while (SimTime < t0 + 1.02 * period) {
        const double t = SimTime - t0;
        if (TimeStep == 0.5 && (t == 1234.5 || t == 50001.5)) // off the 5 s grid
            TimeStep = 5, ++changes;
        else if (TimeStep == 5 && t >= 20000 && t < 40000)
            TimeStep = 0.5, ++changes;
        ASSERT_TRUE(OneTimeStep());
        ASSERT_NEAR(SimTime - t0, (Earth.RotationAngle - angle0) / Earth.RotationRate, 1e-4)
            << "at " << t << " s";
        ASSERT_EQ(std::fmod(SimTime, TimeStep), 0); // on the grid of the step in use
        double r[3], v[3];
        Relative(r, v);
        if (lastY < 0 && r[1] >= 0 && r[0] > 0)
            crossing = SimTime - t0 - r[1] / v[1];
        lastY = r[1];
    }
    EXPECT_EQ(changes, 3);
    // First-order integrator: a period error of the order of the step's angle.
    EXPECT_LT(std::abs(crossing / period - 1), 3 * 2 * kPi / period * 5);
    RunState = 0;
    TimeStep = 0.05;
}

TEST_F(OrbitTest, CircularOrbitKeepsItsEnergyAndPeriodOverAHundredOrbits) {
    TimeStep = 1;
    const double gm = Earth.GM, a = Earth.EquatorialRadius + 400e3;
    PlaceRelativeToEarth(a, 0, 0, 0, std::sqrt(gm / a), 0);
    const double e0 = -gm / (2 * a);
    const double period = 2 * kPi * std::sqrt(a * a * a / gm);
    // First-order integrator: energy and period errors of the order of the step's angle.
    const double order = 2 * kPi / period * TimeStep;
    RunState = -1;
    double firstRevError = 0, lastRevError = 0;
    std::vector<double> crossings;
    double lastY = 0;
    const long steps = long(100.5 * period);
    for (long i = 0; i < steps; ++i) {
        ASSERT_TRUE(OneTimeStep());
        double r[3], v[3];
        Relative(r, v);
        const double d = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
        const double e = (v[0] * v[0] + v[1] * v[1] + v[2] * v[2]) / 2 - gm / d;
        const double error = std::abs(e / e0 - 1);
        if (i < long(period))
            firstRevError = std::max(firstRevError, error);
        if (i > steps - long(period))
            lastRevError = std::max(lastRevError, error);
        if (lastY < 0 && r[1] >= 0 && r[0] > 0)
            crossings.push_back(SimTime - r[1] / v[1]);
        lastY = r[1];
    }
    EXPECT_LT(firstRevError, 2 * order);
    // No secular drift: the last orbit is no worse than the first.
    EXPECT_LT(lastRevError, firstRevError * 1.1 + 1e-12);
    ASSERT_GE(crossings.size(), 100u);
    const double measured = (crossings.back() - crossings.front()) / double(crossings.size() - 1);
    EXPECT_LT(std::abs(measured / period - 1), 3 * order);
    RunState = 0;
    TimeStep = 0.05;
}

} // namespace
} // namespace tarvo
