// Program-wide state owned by the simulation engine.
//
// Positions and velocities are in the inertial frame whose origin is the vehicle, with ecliptic
// axes (x towards the vernal equinox, z to the ecliptic north pole); every body position is the
// body centre relative to the vehicle. The run loop, the reset and the snapshot jump write these;
// the world (ephemerides, orbits, environment update) reads them unless a comment says otherwise.
// SI units throughout: m, s, kg, N, rad, K.
//
// The environment values at the vehicle are the environment update's outputs and live in
// state/environment.h under these names: the surface altitude is NearAltitude, the air
// speed Airspeed, the radial speed VerticalSpeed, the lift direction LiftDirection*, the side
// direction (the turning axis of the lift) FlightPlaneNormal*, the wind WindEast/WindNorth, the
// solar pressure SolarWindPressure, the air-path angle FlightZenithAngle, the altitude zone
// Proximity/PreviousProximity, the solar zone OrbitZone/PreviousOrbitZone and the touchdown latch
// SurfaceContact. The geoid height under the vehicle is GeoidUndulation and the number format of
// event texts NumberFormat (common/display_settings.h).
//
// Values of the current stage keep the older names of this header: the drag table is DragCurve
// with DragCurveMachStep and DragCurvePoints, the stage's power ElectricalPower, its emissivity
// Emissivity, the stack's outer surface SurfaceArea and its largest cross-section ReferenceArea.
#pragma once

#include "common/vector_math.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tarvo {

struct ThrustPoint; // propulsion/engines.h

// ---- Vehicle motion.

// Vehicle inertial velocity, m/s.
extern double ShipVelocityX, ShipVelocityY, ShipVelocityZ;
// Acceleration of the current step: zeroed at its start, the non-gravitational terms first, then
// gravity. 0 after a reset.
extern double ShipAccelX, ShipAccelY, ShipAccelZ;
extern double ShipAcceleration; // its length
// The felt (non-gravitational) part, kept only while InertialNeeded is set.
extern double InertialAccelX, InertialAccelY, InertialAccelZ;
extern double InertialAcceleration;
extern double DragAcceleration; // drag deceleration of the step, m/s²
extern double LiftAcceleration; // lift acceleration of the step, m/s²

// ---- Attitude and attitude control.

// Unit vector along the vehicle's axis (the thrust direction).
extern double HeadingX, HeadingY, HeadingZ;
// Axis drawn for the vehicle: the launch axis at a reset, then written by the renderer.
extern double ShownAxisX, ShownAxisY, ShownAxisZ;
// Control force of the attitude controller per vehicle axis, N.
extern double ControlForceX, ControlForceY, ControlForceZ;
// Integral of the attitude error per axis (rad s) and the previous step's error (rad).
extern double ControlIntegralX, ControlIntegralY, ControlIntegralZ;
extern double ControlErrorX, ControlErrorY, ControlErrorZ;
// The vehicle's attitude; its third row is the vehicle axis. The reset and the flight programme
// turn it, the renderer multiplies by it.
extern Matrix4 Attitude;
// Rotation applied in each step (carries the rotation rate); identity after a reset.
extern Matrix4 AttitudeDelta;
// Pitch programme: commanded angle of the axis from the vertical; attitude controller: angle
// between the target direction and the axis.
extern double AttitudeError;
// Where Heading comes from in this step: 0 along the velocity, 1 set directly, 2 from Attitude.
extern int32_t HeadingMode;

// ---- Values of the current stage (copied by SetCurrentStage).

extern double StageFullMass;                    // vehicle mass when the stage starts, kg
extern double StageEmptyMass;                   // vehicle mass when its propellant is spent, kg
extern double StageMassFlow;                    // kg/s at full throttle
extern double StageThrustVacuum;                // N
extern double StageThrustDelta;                 // vacuum minus sea-level thrust, N
extern double StageVacuumIsp, StageSeaLevelIsp; // s
// Thrust curve of the stage (defined with the stage code, which knows ThrustPoint).
extern std::vector<ThrustPoint> StageCurvePoints;
extern int32_t StageCurvePointCount;
extern double StageLiftDragRatio; // 1 when the stage gives none
// Control thrust limit, N; negative: minus a ratio or a torque.
extern double StageControlLimit;
// Controller factors; StagePidI is the reciprocal of the entered I (0 = no integral term).
extern double StagePidP, StagePidI, StagePidD;
extern double StageMomentX, StageMomentY, StageMomentZ; // kg m²
// Delay of the element that fires next; 0 for the payload, the hover stage and the last stage.
extern double NextStageDelay;

// Drag table of the current stage: coefficient per Mach step from index 0.
extern std::vector<double> DragCurve;
extern double DragCurveMachStep; // default 0.1
extern int32_t DragCurvePoints;  // 0 = no curve
extern double ElectricalPower;   // W, the stage's power
extern double Emissivity;        // 0.25 when the stage's field is empty
extern double SurfaceArea;       // m², outer surface of the current stack

// ---- Vehicle totals and current stack.

extern double Mass;              // current total mass, kg, never below 0
extern double Thrust;            // current thrust, N (shown multiplied by Throttle)
extern double Throttle;          // 0..1
extern int32_t ThrustCurveIndex; // current curve point; -1 = constant thrust
extern double ReferenceArea;     // largest cross-section of the current stack, m²
extern double StageDiameter;     // diameter of the current element, m
extern double StageLength;       // length of the current stack, m
extern double VehicleSlenderness;
extern double VehicleVolume;     // m³
extern double VehicleCost;       // dollars
extern double VehiclePropellant; // kg
// StageData and ReleasedObjects with their counts are declared with the stage code
// (engine/stages.h).
extern int32_t CurrentStage;    // index of the current element of StageData
extern int32_t StageNumber;     // ordinal of the current stage, 1 after a reset
extern int32_t FirstStageIndex; // top element of StageData after the build

// ---- Launch values.

extern double LaunchLatitude, LaunchLongitude; // rad
extern double LaunchAltitude;                  // m
// Launch date and time, seconds since J2000 (UTC). The current time is LaunchTime + SimTime.
extern double LaunchTime;
extern double LaunchAzimuth;                        // rad, 0 north, pi/2 east
extern double LaunchAngle;                          // axis from the vertical at launch, rad
extern double CurveStartAngle, CurveEndAngle;       // pitch programme, rad from the vertical
extern double CurveStartAltitude, CurveEndAltitude; // m; the end is never below the start
extern double LaunchSpeed;                          // horizontal launch speed, m/s
extern double LaunchRotation;                       // Earth's rotation angle at launch, rad

// ---- Launch limits.

extern double EarthParkDelay;    // s, >= 0
extern double MoonParkDelay;     // s; negative values carry the setup text's suffix options
extern double ThrustLimitAccel;  // m/s²; 0 = no limit
extern double LiftLimitValue;    // >= 0: lift acceleration limit; < 0: minus an angle limit
extern double BrakeValue;        // m (or m/s), >= 0
extern double ParachuteArea;     // m²; negative: minus the square of a size ratio
extern bool AbortJettison;       // on abort the upper stages are jettisoned
extern int32_t AbortStageNumber; // the element count when there is no abort

// ---- Time and stepping.

// Simulation time in seconds since launch (0 before the first step), snapped to the step grid.
extern double SimTime;
// Time step in seconds (1e-6 to 10, default 0.05). The environment update may multiply or
// divide it by 10. Handlers change it through SetTimeStep (engine/run_loop.h).
extern double TimeStep;
// Steps per frame (a fraction: one step every 1/x frames), 0.01 to 1e9; changed through
// SetTimeScale (engine/run_loop.h).
extern double TimeScale;
extern int32_t StepsDue;         // steps still to run in the current frame
extern double RealTimeFactor;    // smoothed simulated / real seconds, never negative
extern double RealTimeFactorRun; // the same since the run started
extern double RunRealTime;       // real seconds spent in steps since the reset
extern double FrameStartClock;   // Clock at the start of the current frame's steps
extern double RunStartClock, RunStartSimTime;
extern double SpeedClock, SpeedSimTime;
extern int32_t FrameCount;    // frames since the last frame-rate measurement
extern double FrameRateClock; // Clock of the last frame-rate measurement
extern double FrameRate;      // frames/s, default 60
extern bool SyncActive;       // the launch time follows the wall clock
extern double SyncTime;       // s added to the launch time per sync tick
extern bool InertialNeeded;   // the step keeps the felt acceleration
extern bool Restarting;       // true while run command 6 reloads the main window

// ---- Flight phase, zones, events and targets.

// 0 on the pad, 1 ascent, 2 powered landing, 3 retro burn, 4 payload alone, 5 descent with the
// hover stage, 6 coasting after the retro burn, 7 ascent ended at the abort stage, -1 landed,
// -2 crashed.
extern int32_t FlightPhase;
extern std::string EventName; // latest event, the snapshot name; "0s  Launch" after a reset
extern double AscentEndTime;  // -1 until the ascent ended
extern double IgnitionTime;   // time from which the current stage's engine may ignite
extern double BurnStartTime;  // -1 until the landing burn started
// Mission targets of the setup's target list, elements 1 to TargetCount used: object index
// (-1 when not found) and object kind.
struct TargetEntry {
    int32_t Index = 0;
    int32_t Kind = 0;
};
extern std::vector<TargetEntry> TargetList;
extern int32_t TargetCount;
extern std::string SetupError; // first setup error of the latest reset, "" when none
extern bool SetupLoading;      // a preset is being written into the setup forms
// -1 running, 0 stopped, 4 or 5 reset pending at the end of the frame, 7 one step pending.
extern int32_t RunState;
enum RunStates : int32_t {
    RunStateRunning = -1,
    RunStateStopped = 0,
    RunStateResetAndRun = 4,
    RunStateReset = 5,
    RunStateOneStep = 7,
};
// RunCommand: the codes Run receives (1 and 2, the zoom codes, never reach it).
enum RunCommands : int32_t {
    RunContinue = 0,
    RunPlayPause = 3,
    RunResetAndRun = 4,
    RunReset = 5,
    RunRestart = 6,
    RunSingleStep = 7,
};
// Ground target of the payload pointing: 0 none, 5 and up a body code, 17 the selected object,
// below 0 a watched place or station (set by the station check and the flight programme).
extern int32_t MissionTarget;

// ---- Watch state of the event checks (sized by the reset and the catalogue loaders).

extern std::vector<uint8_t> StationSeen;       // 255 when the station saw the vehicle
extern std::vector<uint8_t> LocationAvailable; // the same for watched locations
extern int32_t StationsInView;
extern std::vector<uint8_t> AirspaceInside; // 255 when the vehicle was inside
extern int32_t AirspaceInsideCount;
// k > 0 inside land boundary k - 1; k < 0 inside sea boundary ~k; 0 none.
extern int32_t CurrentTerritory;
extern int32_t InPopulatedArea; // 1 + index of the populated area, 0 none
extern std::vector<uint8_t> SatelliteNear, AsteroidNear, CometNear, MoonNear;
extern int32_t SatelliteNearCount, AsteroidNearCount;
extern double SatelliteExposure, AsteroidExposure; // s of proximity since the reset

// ---- Flight statistics and DeltaV sums (cleared by ClearStatistics).

extern double MaxSpeedEarth, MinSpeedEarth;
extern double MaxAltitudeEarth, MinAltitudeEarth;
extern double MaxAltitudeMoon, MinAltitudeMoon;
extern double MaxAcceleration;
extern double MaxControlForce;
extern double DeltaVTotal, DeltaVAtHover, GravityLoss, DragLoss, LiftGain; // m/s
extern double TotalImpulse;                                                // N s

// ---- Display traces.

// Six traces of 101 samples for the onboard camera's deviation overlay.
using DeviationTraceBuffer = std::array<std::array<float, 101>, 6>;
extern DeviationTraceBuffer DeviationTrace;
extern int32_t DeviationIndex; // 0..100, advanced once per frame
// The onboard camera instruments' current history slot, 0..100: the same counter as
// DeviationIndex, under the name the drawers use.
extern int32_t &HistorySlot;
// The attitude controller's deviation angles (rad): minus the arcsine of the x, respectively y,
// component of the target direction in the vehicle frame.
extern double DeviationAngleX, DeviationAngleY;

// ---- Models and simulation switches.

// GravityModel 0 Disabled, 1 Earth, 2 Earth-Moon, 3 Earth-Moon-Sun, 4 All planets;
// TerrainModel 0 Spherical, 1 Ellipsoidal, 2 Matrix; AtmosphericModel 0 off, 1 Low, 2 Med, 3 High.
// Written by the model setters and the settings reader.
extern uint8_t GravityMode;
extern uint8_t TerrainMode;
extern uint8_t AtmosphereMode;

// The simulation switches the engine reads, 255 on and 0 off; the settings reader writes them.
// AdaptiveStep, PlanetCollision, PlanetShadow, Wind and LandingManeuverOption are held by the
// settings state (state/settings.h).
extern uint8_t AtmosphereDrag;
extern uint8_t AtmosphereLift;
extern uint8_t IspSeaLevel;
extern uint8_t SolarWind;
extern uint8_t LaunchTrajectoryOption;
extern uint8_t SatelliteControlOption;
extern uint8_t Statistics;
extern uint8_t BalloonTrajectory;
extern uint8_t EmptyStages;
extern uint8_t RealTime;
extern uint8_t SatelliteAlert;
extern uint8_t StationVisibility;
extern uint8_t AsteroidAlert;
extern uint8_t AirspaceDetection;
extern uint8_t HiDefDetection;
extern uint8_t AreaDetection;

// The trajectory calculator's mission time in seconds (216000 when its field is empty); the Calc
// window writes it, the ghost of a body is placed at LaunchTime + MissionDuration.
extern double MissionDuration;

} // namespace tarvo
