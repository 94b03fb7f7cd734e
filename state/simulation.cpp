/*
 * Holds the engine's shared state, together with the path and graph records declared in
 * state/paths.h. The start values describe a vehicle at rest, with its axis along z, no rotation
 * and the run stopped. Apart from SetPathPointsTime there is no logic: other code writes these
 * variables directly, so their ranges and sentinels must be kept by whoever assigns them.
 */
#include "state/simulation.h"

#include "state/paths.h"

namespace tarvo {

double ShipVelocityX = 0, ShipVelocityY = 0, ShipVelocityZ = 0;
double ShipAccelX = 0, ShipAccelY = 0, ShipAccelZ = 0;
double ShipAcceleration = 0;
double InertialAccelX = 0, InertialAccelY = 0, InertialAccelZ = 0;
double InertialAcceleration = 0;
double DragAcceleration = 0;
double LiftAcceleration = 0;

// Matches the third row of the identity Attitude below, so the axis agrees with HeadingMode 2 from
// the start. It must stay a unit vector.
double HeadingX = 0, HeadingY = 0, HeadingZ = 1;
double ShownAxisX = 0, ShownAxisY = 0, ShownAxisZ = 1;
double ControlForceX = 0, ControlForceY = 0, ControlForceZ = 0;
double ControlIntegralX = 0, ControlIntegralY = 0, ControlIntegralZ = 0;
double ControlErrorX = 0, ControlErrorY = 0, ControlErrorZ = 0;
Matrix4 Attitude = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
Matrix4 AttitudeDelta = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
double AttitudeError = 0;
int32_t HeadingMode = 2;

double StageFullMass = 0;
double StageEmptyMass = 0;
double StageMassFlow = 0;
double StageThrustVacuum = 0;
double StageThrustDelta = 0;
double StageVacuumIsp = 0, StageSeaLevelIsp = 0;
int32_t StageCurvePointCount = 0;
double StageLiftDragRatio = 1;
double StageControlLimit = 0;
double StagePidP = 1, StagePidI = 0, StagePidD = 0;
double StageMomentX = 0, StageMomentY = 0, StageMomentZ = 0;
double NextStageDelay = 0;

// With a step of 0.1, the coefficient for Mach 2.5 is at index 25.
std::vector<double> DragCurve;
double DragCurveMachStep = 0.1;
int32_t DragCurvePoints = 0;
double ElectricalPower = 0;
double Emissivity = 0.25;
double SurfaceArea = 0;

double Mass = 0;
double Thrust = 0;
double Throttle = 1;
// 0 would be a real curve point, so -1 marks constant thrust.
int32_t ThrustCurveIndex = -1;
double ReferenceArea = 0;
double StageDiameter = 0;
double StageLength = 0;
double VehicleSlenderness = 1;
double VehicleVolume = 0;
double VehicleCost = 0;
double VehiclePropellant = 0;
int32_t CurrentStage = 0;
// An ordinal counted from 1, unlike CurrentStage, which is an index into StageData.
int32_t StageNumber = 1;
int32_t FirstStageIndex = 0;

double LaunchLatitude = 0, LaunchLongitude = 0;
double LaunchAltitude = 0;
double LaunchTime = 0;
double LaunchAzimuth = 0;
double LaunchAngle = 0;
double CurveStartAngle = 0, CurveEndAngle = 0;
double CurveStartAltitude = 0, CurveEndAltitude = 0;
double LaunchSpeed = 0;
double LaunchRotation = 0;

double EarthParkDelay = 0;
double MoonParkDelay = 0;
double ThrustLimitAccel = 0;
double LiftLimitValue = 0;
double BrakeValue = 0;
double ParachuteArea = 0;
bool AbortJettison = false;
int32_t AbortStageNumber = 0;

double SimTime = 0;
// At these defaults a frame advances 10 x 0.05 = 0.5 s, or 30 simulated seconds per real second at
// 60 frames/s.
double TimeStep = 0.05;
double TimeScale = 10;
int32_t StepsDue = 0;
double RealTimeFactor = 0;
double RealTimeFactorRun = 0;
double RunRealTime = 0;
double FrameStartClock = 0;
double RunStartClock = 0, RunStartSimTime = 0;
double SpeedClock = 0, SpeedSimTime = 0;
int32_t FrameCount = 0;
double FrameRateClock = 0;
double FrameRate = 60;
bool SyncActive = false;
double SyncTime = 0;
bool InertialNeeded = false;
bool Restarting = false;

int32_t FlightPhase = 0;
std::string EventName;
// SimTime starts at 0, so 0 could be a real time; -1 means not yet.
double AscentEndTime = -1;
double IgnitionTime = 0;
double BurnStartTime = -1;
// Element 0 is unused, so the list needs TargetCount + 1 elements.
std::vector<TargetEntry> TargetList;
int32_t TargetCount = 0;
std::string SetupError;
bool SetupLoading = false;
int32_t RunState = 0;
int32_t MissionTarget = 0;

std::vector<uint8_t> StationSeen;
std::vector<uint8_t> LocationAvailable;
int32_t StationsInView = 0;
std::vector<uint8_t> AirspaceInside;
int32_t AirspaceInsideCount = 0;
// Land boundary 0 is stored as 1 and sea boundary 0 as -1 (~0), which leaves 0 free for none.
int32_t CurrentTerritory = 0;
int32_t InPopulatedArea = 0;
std::vector<uint8_t> SatelliteNear, AsteroidNear, CometNear, MoonNear;
int32_t SatelliteNearCount = 0, AsteroidNearCount = 0;
double SatelliteExposure = 0, AsteroidExposure = 0;

double MaxSpeedEarth = 0, MinSpeedEarth = 0;
double MaxAltitudeEarth = 0, MinAltitudeEarth = 0;
double MaxAltitudeMoon = 0, MinAltitudeMoon = 0;
double MaxAcceleration = 0;
double MaxControlForce = 0;
double DeltaVTotal = 0, DeltaVAtHover = 0, GravityLoss = 0, DragLoss = 0, LiftGain = 0;
double TotalImpulse = 0;

DeviationTraceBuffer DeviationTrace = {};
int32_t DeviationIndex = 0;
// A reference, not a copy: advancing either name moves both, so only one of them may be stepped
// per frame.
int32_t &HistorySlot = DeviationIndex;
double DeviationAngleX = 0, DeviationAngleY = 0;

// Starts with Earth, Moon and Sun gravity over a spherical Earth with the atmosphere off, even
// though the drag and lift switches below start on.
uint8_t GravityMode = 3;
uint8_t TerrainMode = 0;
uint8_t AtmosphereMode = 0;

uint8_t AtmosphereDrag = 255;
uint8_t AtmosphereLift = 255;
uint8_t IspSeaLevel = 255;
uint8_t SolarWind = 0;
uint8_t LaunchTrajectoryOption = 255;
uint8_t SatelliteControlOption = 255;
uint8_t Statistics = 255;
uint8_t BalloonTrajectory = 255;
uint8_t EmptyStages = 0;
uint8_t RealTime = 0;
uint8_t SatelliteAlert = 0;
uint8_t StationVisibility = 0;
uint8_t AsteroidAlert = 0;
uint8_t AirspaceDetection = 0;
uint8_t HiDefDetection = 0;
uint8_t AreaDetection = 0;

// 216000 s is 60 hours.
double MissionDuration = 216000;

std::vector<PathPoint> SavedPathPoints;
int32_t SavedPathEnd = 0;
int32_t SavedPathIndex = 0;
int64_t NextPathPointTime = 0;
std::vector<GraphSample> GraphSamples;
int32_t GraphIndex = 0;
int32_t GraphCursor = 0;
int32_t GraphOffset = 0;
int32_t TrackGraphOffset = 0;
double GraphPaintTime = 0;
int32_t PathPointsTime = 30;
// 6 hours, which is 720 path points at the default spacing of 30 s.
int32_t SnapPointsTime = 21600;
// Samples 0 to 360, so 6 minutes including both ends.
int32_t GraphPointsTime = 361;

// 0 and -5 both become 1, while 30 is kept. Only the spacing changes: NextPathPointTime is left
// alone, so a point already scheduled keeps its time. Assigning PathPointsTime directly would
// bypass the lower bound.
void SetPathPointsTime(int32_t seconds) {
    PathPointsTime = seconds < 1 ? 1 : seconds;
}

} // namespace tarvo
