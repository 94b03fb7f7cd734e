/*
 * Flies the vehicle through a state machine kept in FlightPhase. FlightProgramme runs the function
 * of the current phase, which sets thrust, throttle and heading and may move to another phase and
 * run it within the same call. Phases 0 and 1 cover the ascent with its staging, 5 waits for the
 * braking height, 2 brakes, 3 burns along the airflow, 4 points the payload, and 6 and 7 coast.
 * The heading comes from the control link, from the airflow or from the two controllers, which
 * share Attitude, AttitudeDelta and the integral and error terms from step to step.
 */
#include "engine/flight_programme.h"

#include "engine/catalogue_refs.h"
#include "engine/control_link.h"
#include "engine/dynamics.h"
#include "engine/events.h"
#include "engine/frontend.h"
#include "engine/stages.h"
#include "state/environment.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "world/bodies.h"
#include "world/environment.h"
#include "world/geodesy.h"

#include <algorithm>
#include <cmath>

namespace tarvo {

namespace {

bool On(uint8_t flag) {
    return flag != 0;
}

// A zero divisor gives 0 instead of infinity, so a zero time step or an element without length
// simply contributes nothing to the controllers.
double Ratio(double a, double b) {
    return b != 0 ? a / b : 0;
}

// Null for an index outside StageData, negative ones included. StartDelayOf and FullMassOf turn
// that into 0, so callers need no check of their own.
const StageRecord *Element(int32_t index) {
    return index >= 0 && size_t(index) < StageData.size() ? &StageData[size_t(index)] : nullptr;
}

double StartDelayOf(int32_t index) {
    const StageRecord *e = Element(index);
    return e ? e->StartDelay : 0;
}

double FullMassOf(int32_t index) {
    const StageRecord *e = Element(index);
    return e ? e->FullMass : 0;
}

void HeadingFromAttitude() {
    HeadingX = Attitude[8];
    HeadingY = Attitude[9];
    HeadingZ = Attitude[10];
    // Mode 2 marks a heading taken from the attitude matrix; mode 1 is set where a direction is
    // given outright, by the link or the airflow.
    HeadingMode = 2;
}

// An engine without thrust does not light: no engines-on event, and a vehicle still standing
// on the ground is reported once and the run pauses with it on the pad.
void Ignite() {
    Thrust = StageThrustVacuum;
    if (Thrust > 0) {
        EngineEvent = 1;
        return;
    }
    Thrust = 0;
    if (On(OnGround) && On(ThrustlessArmed)) {
        ThrustlessArmed = 0;
        // EventSave in both flags and mask suppresses the snapshot, and EventPause in the mask
        // forces the pause whatever the user's settings are. The latch is cleared first, so later
        // steps with the same dead engine stay silent.
        AddEvent("Stage " + std::to_string(StageNumber) + " cannot lift off", "", EventSave,
                 EventSave | EventPause);
    }
}

void FlyLinkVector() {
    HeadingX = AcceptedReply.X;
    HeadingY = AcceptedReply.Y;
    HeadingZ = AcceptedReply.Z;
    HeadingMode = 1;
}

void Phase4();
void Phase5();

// The end of the ascent at the abort stage.
void EndAscentAtAbort() {
    AscentEnded = 255;
    AscentEndTime = SimTime;
    if (CurrentStage > 0 && AbortJettison) {
        // The element below the current one is shed, and the mass cannot go below zero. Setting
        // the empty mass to the result leaves no propellant to burn.
        Mass = std::max(0.0, Mass - FullMassOf(CurrentStage - 1));
        StageEmptyMass = Mass;
    }
    FlightPhase = 7;
}

// Decides what the new current stage does. From index 2 up it ignites and continues the ascent;
// below that the ascent is over.
void NextStageRule() {
    if (CurrentStage < 2) {
        AscentEnded = 255;
        AscentEndTime = SimTime;
        // When element 1 is heavier than element 0 there is a stage left to brake with, so phase 5
        // waits for the braking height. With equal masses the vehicle switches to the next element
        // and points the payload.
        if (FullMassOf(1) > FullMassOf(0)) {
            FlightPhase = 5;
            Phase5();
        } else {
            SetCurrentStage(true, true);
            FlightPhase = 4;
            Phase4();
        }
        return;
    }
    Ignite();
    PitchProgramme();
}

void Phase0() {
    // The extremes start from the present altitude, so that later comparisons do not measure
    // against values of an earlier run.
    MaxAltitudeEarth = MinAltitudeEarth = Earth.Altitude;
    MaxAltitudeMoon = MinAltitudeMoon = Moon.Altitude;
    if (AbortStageNumber < StageNumber) {
        EndAscentAtAbort();
        return;
    }
    // Has to precede the FlightProgramme call below: with the phase still 0 that call would come
    // back here without end.
    FlightPhase = 1;
    const double delay = StartDelayOf(CurrentStage);
    // The start delay is honoured only above index 1. Until IgnitionTime phase 1 steers without
    // thrust.
    if (delay > 0 && CurrentStage > 1) {
        Thrust = 0;
        IgnitionTime = SimTime + delay;
        FlightProgramme();
        return;
    }
    NextStageRule();
}

void Phase1() {
    // Zero thrust past the ignition time has three outcomes: propellant left means ignite, an
    // empty stage before the abort stage means staging, and an empty abort stage ends the ascent.
    // An engine that fails to light leaves the thrust at 0, so the test repeats on the next step.
    if (Thrust == 0 && SimTime >= IgnitionTime) {
        if (Mass > StageEmptyMass) {
            Ignite();
        } else if (StageNumber < AbortStageNumber) {
            // The spent stage is released before SetCurrentStage, while CurrentStage still refers
            // to it.
            if (CurrentStage > 2 && On(EmptyStages))
                AddReleasedObject(false);
            SetCurrentStage(true, true);
            NextStageRule();
            return;
        } else {
            EndAscentAtAbort();
            return;
        }
    }
    PitchProgramme();
}

void LandingBurnStart() {
    if (!(StageThrustVacuum > 0))
        return; // an engine without thrust does not light
    EngineEvent = 1;
    // The mark from which DeltaVSummary counts the delta-V of the landing. It is set here and not
    // in Ignite, so relighting a partly burned stage does not move it.
    DeltaVAtHover = DeltaVTotal;
    BurnStartTime = SimTime;
    Thrust = StageThrustVacuum;
}

void Phase3();

void Phase2() {
    if (LinkFlies(LinkConfig.LandingManeuver)) {
        Throttle = AcceptedReply.Throttle;
        FlyLinkVector();
        return;
    }
    // Without airspeed there is no direction to brake against; throttle and heading keep their
    // last values.
    if (Airspeed == 0)
        return;
    if (Thrust != 0) {
        // The throttle grows with the square of the speed and with falling height. At 100 m/s,
        // mass 1000 and thrust 20000, a height of 1000 m gives 0.5, and 400 m gives 1.25, capped
        // at 1. Below 1 m the throttle is cut, which also keeps the division away from zero.
        if (HeightAboveGround >= 1)
            Throttle = std::min(
                1.0, Ratio(Airspeed * Airspeed * Mass, StageThrustVacuum * HeightAboveGround));
        else
            Throttle = 0;
    } else if (SimTime >= IgnitionTime) {
        // A stage still at full mass starts its landing burn. A partly burned one is relit or
        // dropped according to MoonParkDelay; an empty one does neither.
        if (Mass >= StageFullMass) {
            LandingBurnStart();
        } else if (StageEmptyMass < Mass) {
            // MoonParkDelay selects the course: -604800 or less gives up the stage and goes to
            // phase 4, a smaller negative value such as -3600 lights it and goes to phase 3, and
            // zero or more lights it and keeps braking.
            if (MoonParkDelay <= -604800) {
                AscentEnded = 255;
                SetCurrentStage(true, true);
                FlightPhase = 4;
                Phase4();
                return;
            }
            Ignite();
            if (MoonParkDelay < 0) {
                FlightPhase = 3;
                Phase3();
                return;
            }
        }
    }
    if (On(LandingManeuverOption)) {
        AttitudeController(-AirflowX, -AirflowY, -AirflowZ);
    } else {
        HeadingX = -AirflowX;
        HeadingY = -AirflowY;
        HeadingZ = -AirflowZ;
        HeadingMode = 1;
    }
}

// Holds the heading along the airflow, opposite to phase 2, for as long as the engine burns. Zero
// thrust, also after an ignition that failed, leads to the coast of phase 6.
void Phase3() {
    if (Thrust != 0) {
        if (Airspeed > 0) {
            HeadingX = AirflowX;
            HeadingY = AirflowY;
            HeadingZ = AirflowZ;
            HeadingMode = 1;
        }
        return;
    }
    FlightPhase = 6;
}

// The direction of the payload's target; false when there is nothing to point at.
bool PointingTarget(double &x, double &y, double &z) {
    const int32_t mainView = -1;
    if (On(StationVisibility) && StationsInView > 0) {
        if (TargetCount > 0) {
            // Negative values of MissionTarget select list entries. With a target list -1 means
            // TargetList[1], so its element 0 is not used; with stations -1 means Stations[0]. A
            // value that selects nothing is reset to 0 and resolved to a body below.
            const int32_t k = -MissionTarget;
            if (k >= 1 && k <= TargetCount && size_t(k) < TargetList.size() &&
                CallFrontend(EngineFrontend.GetObjectPosition, TargetList[size_t(k)].Kind,
                             TargetList[size_t(k)].Index, x, y, z))
                return true;
            MissionTarget = 0;
        } else {
            const int32_t i = -1 - MissionTarget;
            if (i >= 0 && i < StationCount && size_t(i) < Stations.size()) {
                GeodeticToEarthXYZ(Stations[size_t(i)], x, y, z);
                return true;
            }
            MissionTarget = 0;
        }
    } else if (TargetCount > 0) {
        MissionTarget = 0;
    } else if (CallFrontend(EngineFrontend.ViewFollowMode, mainView) == 3) {
        MissionTarget = CallFrontend(EngineFrontend.ViewLookAt, mainView);
    } else if (CallFrontend(EngineFrontend.ViewFollowMode, 0) == 3 &&
               CallFrontend(EngineFrontend.ViewHasGlContext, 0)) {
        MissionTarget = CallFrontend(EngineFrontend.ViewLookAt, 0);
    } else if (On(StationVisibility)) {
        MissionTarget = CodeEarth;
    } else {
        return false;
    }
    // Values below 5 are not body codes, including the 0 left by a failed lookup above, so the
    // reference body takes their place.
    if (MissionTarget < 5)
        MissionTarget = ReferenceBody;
    // Code 17 stands for the object selected in the frontend. When its position cannot be had, the
    // reference body is used.
    if (MissionTarget == 17) {
        int32_t kind = 0, index = 0;
        CallFrontend(EngineFrontend.SelectedObject, kind, index);
        if (kind != 0 && kind != 14 &&
            CallFrontend(EngineFrontend.GetObjectPosition, kind, index, x, y, z))
            return true;
        MissionTarget = ReferenceBody;
    }
    // Both an unknown code and the Earth alias end up as the Earth, so b is never null below.
    const BodyRecord *b = BodyOfCode(MissionTarget);
    if (!b || MissionTarget == CodeEarthAlias) {
        MissionTarget = CodeEarth;
        b = &Earth;
    }
    x = b->X;
    y = b->Y;
    z = b->Z;
    return true;
}

void Phase4() {
    if (LinkFlies(LinkConfig.SatelliteControl)) {
        FlyLinkVector();
        MissionTarget = 0;
        return;
    }
    if (!On(SatelliteControlOption))
        return;
    double x = 0, y = 0, z = 0;
    if (!PointingTarget(x, y, z))
        return;
    // AttitudeController works with unit vectors, hence the division by the length. A target at
    // zero distance has no direction and is skipped.
    const double r = std::sqrt(x * x + y * y + z * z);
    if (!(r > 0))
        return;
    AttitudeController(x / r, y / r, z / r);
}

// Without the landing manoeuvre option the engine lights at once and the heading flips against the
// airflow. With it the vehicle starts out aligned with the airflow, without rotation, and phase 2
// turns it around while the start delay runs.
void BrakingStart() {
    FlightPhase = 2;
    AscentEnded = 255;
    if (!On(LandingManeuverOption)) {
        LandingBurnStart();
        HeadingX = -AirflowX;
        HeadingY = -AirflowY;
        HeadingZ = -AirflowZ;
        HeadingMode = 1;
        return;
    }
    MatrixIdentity(AttitudeDelta);
    MatrixToward(Attitude, AirflowX, AirflowY, AirflowZ);
    IgnitionTime = SimTime + StartDelayOf(CurrentStage);
    Phase2();
}

void Phase5() {
    if (!(Airspeed > 0) || ReferenceBody == CodeEarth)
        return;
    // A positive BrakeValue is a preset height. Otherwise the height is worked out each step and
    // stored negative, because a positive result would be taken for a preset on the next step.
    if (BrakeValue > 0) {
        if (HeightAboveGround <= BrakeValue)
            BrakingStart();
        return;
    }
    if (!(StageThrustVacuum > 0))
        return;
    // The distance needed to stop at full thrust, gravity left out. At 1000 m/s, mass 1000 and
    // thrust 20000 this is 25000 m, stored as -25000, and braking starts once the height is no
    // more than that.
    BrakeValue = -Airspeed * Airspeed * Mass / (2 * StageThrustVacuum);
    if (-BrakeValue >= HeightAboveGround && On(PlanetCollision))
        BrakingStart();
}

// Rotation of a controller axis and the limit applied to it.
struct Axis {
    // Force and Integral refer to the shared state, so LimitAxis changes it directly. The angular
    // acceleration u is a copy that the caller must read back.
    double &Force;
    double &Integral;
    double u;
    double arm;
    double limit;
};

void LimitAxis(Axis &a) {
    // A limit of 0 means no limit. When the force is clipped, u is recomputed to match it, and the
    // integral is cleared so that it does not keep growing while the control is saturated.
    if (a.limit > 0 && std::abs(a.Force) > a.limit) {
        a.Force = std::copysign(a.limit, a.Force);
        a.u = Ratio(a.Force, a.arm);
        a.Integral = 0;
    }
}

} // namespace

// Tested from the top down: above the curve's end the end angle holds, and below the launch
// altitude the launch angle. In between each of the two segments is interpolated over its own
// altitude range.
double CommandedPitchAngle(double h) {
    double angle = LaunchAngle;
    if (h >= CurveEndAltitude)
        angle = CurveEndAngle;
    else if (h >= CurveStartAltitude)
        Interpolate(h, CurveStartAltitude, CurveEndAltitude, angle, CurveStartAngle, CurveEndAngle);
    else if (h >= LaunchAltitude)
        Interpolate(h, LaunchAltitude, CurveStartAltitude, angle, LaunchAngle, CurveStartAngle);
    return angle;
}

void PitchProgramme() {
    if (LinkFlies(LinkConfig.LaunchTrajectory)) {
        Throttle = AcceptedReply.Throttle;
        HeadingX = AcceptedReply.X;
        HeadingY = AcceptedReply.Y;
        HeadingZ = AcceptedReply.Z;
        // Turns the reply from axes at the launch site into the simulation's axes: first by
        // latitude, then by longitude with the Earth's rotation, then by the tilt. Rotations do
        // not commute, so the order has to stay.
        if (LinkConfig.AlignInputAxes) {
            HeadingX = -HeadingX;
            HeadingY = -HeadingY;
            Rotate2D(LaunchLatitude - kHalfPi, HeadingY, HeadingZ);
            Rotate2D(LaunchLongitude + LaunchRotation, HeadingX, HeadingY);
            Rotate2D(Earth.TiltX, HeadingY, HeadingZ);
        }
        HeadingMode = 1;
        return;
    }
    // Here AttitudeError carries the commanded angle itself; PitchControlStep subtracts the axis
    // angle from it.
    AttitudeError = CommandedPitchAngle(Earth.Altitude);
    double x = Earth.X, y = Earth.Y, z = Earth.Z;
    MatrixTransformVector(Attitude, x, y, z, false);
    SetAxisZenith(y, z);
    if (On(LaunchTrajectoryOption)) {
        PitchController();
    } else {
        // Without the option the axis is turned straight onto the commanded angle. Clearing the
        // forces and AttitudeDelta keeps old control action from lingering.
        ControlForceX = ControlForceY = ControlForceZ = 0;
        MatrixIdentity(AttitudeDelta);
        MatrixRotateX(Attitude, AxisZenithAngle - AttitudeError, true);
    }
    HeadingFromAttitude();
}

namespace {

// The controller turns the axis by -u dt^2 per step, which is stable only at short steps: a
// longer step (the adaptive step far from the Earth) runs it in pieces of at most this length.
constexpr double kControlStepMax = 0.1;

void PitchControlStep(double dt) {
    const double e = AttitudeError - AxisZenithAngle;
    ControlIntegralX += e * dt;
    const double d = Ratio(e - ControlErrorX, dt);
    // A PID law in which StagePidP scales all three terms. The result is an angular acceleration.
    double u = (ControlIntegralX * StagePidI + e + d * StagePidD) * StagePidP;
    ControlErrorX = e;
    ControlIntegralY = ControlIntegralZ = 0;
    ControlErrorY = ControlErrorZ = 0;
    double inertia = StageMomentX;
    if (inertia == 0) {
        const double r = StageDiameter / 2;
        // The propellant is taken as burning from the centre outwards: a full stage is a solid
        // cylinder, an empty one a thin shell, and at half fuel the inner radius is about 0.71 r.
        const double fuel =
            std::clamp(Ratio(Mass - StageEmptyMass, StageFullMass - StageEmptyMass), 0.0, 1.0);
        const double ri = r * std::sqrt(1 - fuel);
        inertia = (3 * (r * r + ri * ri) + StageLength * StageLength) * Mass / 12;
    }
    // Inertia divided by a lever of half the length, which converts the angular acceleration into
    // a sideways force at the stage's end.
    const double k = Ratio(2 * inertia, StageLength);
    ControlForceX = u * k;
    ControlForceY = ControlForceZ = 0;
    if (StageControlLimit != 0) {
        // A positive limit is a force; a negative one is a share of StageThrustDelta, so -0.05
        // with 200000 allows 10000.
        const double limit =
            StageControlLimit > 0 ? StageControlLimit : -StageControlLimit * StageThrustDelta;
        if (std::abs(ControlForceX) > limit) {
            ControlForceX = std::copysign(limit, ControlForceX);
            u = Ratio(ControlForceX, k);
            ControlIntegralX = 0;
        }
    }
    if (On(Statistics))
        MaxControlForce = std::max(MaxControlForce, std::abs(ControlForceX));
    if (u != 0) {
        // AttitudeDelta is the rotation made per step and persists between steps. Adding u dt² to
        // it changes the turning rate, and the product with Attitude then applies the turn.
        MatrixRotateX(AttitudeDelta, -u * dt * dt, false);
        MatrixMultiply3(AttitudeDelta, Attitude, true);
    }
}

} // namespace

void PitchController() {
    SettleAngle(AxisZenithAngle); // a value already where the programme set it
    // A step of 0.25 s gives 3 pieces of about 0.083 s. The small subtraction keeps a quotient
    // just above a whole number through rounding from costing another piece.
    const int32_t pieces =
        TimeStep > kControlStepMax ? int32_t(std::ceil(TimeStep / kControlStepMax - 1e-9)) : 1;
    const double dt = TimeStep / pieces;
    for (int32_t i = 0; i < pieces; ++i) {
        // The previous piece has turned Attitude, so the zenith angle is measured again. The first
        // piece uses the value set by PitchProgramme.
        if (i > 0) {
            double x = Earth.X, y = Earth.Y, z = Earth.Z;
            MatrixTransformVector(Attitude, x, y, z, false);
            SetAxisZenith(y, z);
        }
        PitchControlStep(dt);
    }
}

void AttitudeController(double tx, double ty, double tz) {
    // Long steps are not divided as in PitchController; the controller just acts as if no more
    // than 0.1 s had passed.
    const double dt = std::min(TimeStep, 0.1);
    const double qx = tx - HeadingX, qy = ty - HeadingY, qz = tz - HeadingZ;
    // For unit vectors q is the squared sine of half the angle between target and heading. At
    // right angles q is 0.5 and the angle comes out as 90 degrees; the bounds avoid a division by
    // zero at opposite directions.
    const double q = (qx * qx + qy * qy + qz * qz) / 4;
    AttitudeError = q <= 0 ? 0 : q >= 1 ? kPi : 2 * std::atan(std::sqrt(q) / std::sqrt(1 - q));
    MatrixTransformVector(Attitude, tx, ty, tz, false);
    // In body axes an offset along y is corrected by turning about x, and the reverse. The target
    // direction says nothing about roll, so the z error is taken from the roll in AttitudeDelta
    // and only damps it.
    const double ex = -ArcSin(ty), ey = -ArcSin(tx), ez = -3 * ArcSin(AttitudeDelta[1]);
    // The onboard Deviation instrument shows the x and y components, each on its own axis.
    DeviationAngleX = ey;
    DeviationAngleY = ex;
    ControlIntegralX += ex * dt;
    const double dx = Ratio(ex - ControlErrorX, dt);
    double ux = (ex + ControlIntegralX * StagePidI + dx * StagePidD) * StagePidP;
    ControlErrorX = ex;
    ControlIntegralY += ey * dt;
    const double dy = Ratio(ey - ControlErrorY, dt);
    double uy = (ey + ControlIntegralY * StagePidI + dy * StagePidD) * StagePidP;
    ControlErrorY = ey;
    ControlIntegralZ += ez * dt;
    const double dz = Ratio(ez - ControlErrorZ, dt);
    // Roll uses fixed gains in place of the stage's PID values.
    double uz = (ez + 5 * ControlIntegralZ + dz) * 2;
    ControlErrorZ = ez;

    const double r = StageDiameter / 2, L = StageLength;
    const double inertia = (3 * r * r + L * L) * Mass / 12;
    // A moment given for the stage replaces the solid-cylinder estimate. About z the estimate is
    // Mass r² / 2, which divided by the lever r leaves Mass r / 2.
    const double armX = Ratio(StageMomentX != 0 ? StageMomentX : inertia, L / 2);
    const double armY = Ratio(StageMomentY != 0 ? StageMomentY : inertia, L / 2);
    const double armZ = StageMomentZ != 0 ? Ratio(StageMomentZ, r) : Mass * r / 2;
    ControlForceX = ux * armX;
    ControlForceY = uy * armY;
    ControlForceZ = uz * armZ;
    double limitXY = 0, limitZ = 0;
    if (StageControlLimit > 0) {
        limitXY = limitZ = StageControlLimit;
    } else if (StageControlLimit < 0) {
        // In this controller a negative limit is a torque, divided by each axis's lever: -1000
        // with a length of 20 allows a force of 100 on x and y.
        limitXY = Ratio(-StageControlLimit, L / 2);
        limitZ = Ratio(-StageControlLimit, r);
    }
    Axis axes[3] = {{ControlForceX, ControlIntegralX, ux, armX, limitXY},
                    {ControlForceY, ControlIntegralY, uy, armY, limitXY},
                    {ControlForceZ, ControlIntegralZ, uz, armZ, limitZ}};
    for (Axis &a : axes)
        LimitAxis(a);
    ux = axes[0].u;
    uy = axes[1].u;
    uz = axes[2].u;
    if (On(Statistics))
        MaxControlForce = std::max({MaxControlForce, std::abs(ControlForceX),
                                    std::abs(ControlForceY), std::abs(ControlForceZ)});
    const double dt2 = dt * dt;
    if (ux != 0)
        MatrixRotateX(AttitudeDelta, -ux * dt2, false);
    if (uy != 0)
        MatrixRotateY(AttitudeDelta, -uy * dt2, false);
    if (uz != 0)
        MatrixRotateZ(AttitudeDelta, -uz * dt2, false);
    // Applied even when all corrections are zero, so that a rotation already under way continues.
    MatrixMultiply3(AttitudeDelta, Attitude, true);
    HeadingFromAttitude();
}

// Runs once through the phase current at entry. Phase functions may change FlightPhase and call
// their successor, so its value can differ on return.
void FlightProgramme() {
    switch (FlightPhase) {
    case 0:
        Phase0();
        break;
    case 1:
        Phase1();
        break;
    case 2:
        Phase2();
        break;
    case 3:
        Phase3();
        break;
    case 4:
        Phase4();
        break;
    case 5:
        Phase5();
        break;
    default:
        break; // 6 and 7 coast
    }
}

} // namespace tarvo
