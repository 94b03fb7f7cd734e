// Snapshots: copies of the whole simulation state at events, at regular intervals and on
// demand, kept in one list the user steps back and forth through.
#pragma once

#include "engine/stages.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tarvo {

struct BodyRecord;

// A body's state: position (m) and velocity (m/s) relative to the vehicle, the two tilts and the
// rotation angle, the previous step's distance and radial speed, and the rotation rate.
struct BodyState {
    double X = 0, Y = 0, Z = 0;
    double VX = 0, VY = 0, VZ = 0;
    double TiltX = 0, TiltY = 0, RotationAngle = 0;
    double PreviousDistance = 0, PreviousRadialSpeed = 0, RotationRate = 0;
};

// The 3 x 3 rotation block of a 4 x 4 matrix, rows first.
using RotationBlock = std::array<double, 9>;

struct Snapshot {
    BodyState Sun, Earth, Moon;
    BodyState Vehicle; // only the velocity (VX..VZ) and the axis (TiltX, TiltY, RotationAngle)
    // Filled only with the "All planets" gravity model.
    BodyState Mercury, Venus, Mars, Jupiter, Saturn, Uranus, Neptune, Pluto;
    // Filled only with "Empty stages" on and a loaded track or a released object.
    std::vector<ReleasedObject> ReleasedObjects;
    int32_t ReleasedObjectCount = 0;
    int32_t CurrentStage = 0, StageNumber = 0, FlightPhase = 0;
    std::string Name; // EventName when named, else ""
    double Mass = 0, Thrust = 0, Throttle = 0;
    int32_t ThrustCurveIndex = 0;
    double SimTime = 0;
    double RunRealTime = 0; // including the open frame
    double IgnitionTime = 0, AscentEndTime = 0, BurnStartTime = 0;
    double DragAcceleration = 0, LiftAcceleration = 0, ShipAcceleration = 0;
    RotationBlock Attitude = {}, AttitudeDelta = {};
    double ControlForceX = 0, ControlIntegralX = 0, ControlErrorX = 0;
    double ControlForceY = 0, ControlIntegralY = 0, ControlErrorY = 0;
    double ControlForceZ = 0, ControlIntegralZ = 0, ControlErrorZ = 0;
    double AttitudeError = 0;
    double MaxSpeedEarth = 0, MinSpeedEarth = 0, MaxAltitudeEarth = 0, MinAltitudeEarth = 0;
    double MaxAltitudeMoon = 0, MinAltitudeMoon = 0, MaxAcceleration = 0, MaxControlForce = 0;
    double DeltaVTotal = 0, DeltaVAtHover = 0, GravityLoss = 0, DragLoss = 0, LiftGain = 0;
    double TotalImpulse = 0;
    // OnGround, SoundSpeedArmed, EarthOrbitArmed, EarthEscapeArmed, MoonOrbitArmed,
    // MoonEscapeArmed, MarsOrbitArmed, MarsEscapeArmed, FirstApogee, FirstPeriselene,
    // InAtmosphere, InIonosphere, EquidistantArmed, L1Armed, MoonDistanceArmed.
    std::array<uint8_t, 15> Latches = {};
    uint8_t HeadingMode = 0;
};

// Indices 0 to SnapshotCount - 1 hold snapshots; CurrentSnapshot is where the present state
// lies (the index the next snapshot is written to); ReturnPoint is StepSnapshot's mark (-1 none).
extern std::vector<Snapshot> Snapshots;
extern int32_t SnapshotCount;
extern int32_t CurrentSnapshot;
extern int32_t ReturnPoint;

// The reset's list: 100 empty slots, count 0, current 0, no return point.
void ClearSnapshots();

// The list keeps at most this many snapshots: the snapshot that would go past it first thins
// the oldest half of the list (ThinSnapshots).
constexpr int32_t kSnapshotsBound = 10000;
// Removes every other snapshot of the oldest half of the list, keeping the first and the
// return point; CurrentSnapshot, SnapshotCount and ReturnPoint move down with the snapshots
// after them.
void ThinSnapshots();
// Stores the present state at CurrentSnapshot (the list grows by 100 when full). manual writes
// the "Snapshot" log lines first; named keeps EventName as the name; redraw redraws while
// stopped.
void TakeSnapshot(bool manual, bool named, bool redraw);
// Restores a snapshot: index is a step (-1, +1 ...) when relative, else an absolute index
// (negative = the last). keepPresent first stores the present as a bookmark when it is later.
void GotoSnapshot(int32_t index, bool relative, bool keepPresent);
// Stores the present as a bookmark (its name the time alone) when it is later than the last
// snapshot; false when nothing was stored.
bool TakeSnapshotIfLater();
// Removes the last snapshot when it is a bookmark or unnamed.
void RemoveLastSnapshot();
// Marks, clears or returns to the return point, then re-reads the limits; with play starts the
// run.
void StepSnapshot(bool play);

} // namespace tarvo
