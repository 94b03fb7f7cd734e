/*
 * Copies the simulation's global state into a list of slots and back, so that a flight can be
 * stepped through in both directions. Fill and RestoreState are mirror images: a field added to
 * one belongs in the other too. CurrentSnapshot is the write position, one past the snapshot last
 * taken or restored, except that a restored bookmark is left to be overwritten. GotoSnapshot
 * restores the state first, then reloads the stage constants, clears values a snapshot does not
 * hold and updates the environment before it redraws.
 */
#include "engine/snapshots.h"

#include "common/timespan_format.h"
#include "engine/events.h"
#include "engine/frontend.h"
#include "engine/limits.h"
#include "engine/reset.h"
#include "engine/run_loop.h"
#include "state/environment.h"
#include "state/paths.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "world/bodies.h"
#include "world/environment.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tarvo {

// The vector's size is the room available, not the number of snapshots; slots from SnapshotCount
// on hold nothing of use.
std::vector<Snapshot> Snapshots;
int32_t SnapshotCount = 0;
int32_t CurrentSnapshot = 0;
int32_t ReturnPoint = -1;

namespace {

// The order must match PlanetStates below, since Fill and RestoreState pair the two by index.
BodyRecord *const kPlanets[8] = {&Mercury, &Venus,  &Mars,    &Jupiter,
                                 &Saturn,  &Uranus, &Neptune, &Pluto};

BodyState *PlanetStates(Snapshot &s, int32_t i) {
    BodyState *states[8] = {&s.Mercury, &s.Venus,  &s.Mars,    &s.Jupiter,
                            &s.Saturn,  &s.Uranus, &s.Neptune, &s.Pluto};
    return states[i];
}

// The values are assigned by position and are all doubles, so a change in the member order of
// BodyState would mix them up without a compile error.
BodyState StateOf(const BodyRecord &b) {
    return {b.X,
            b.Y,
            b.Z,
            b.VX,
            b.VY,
            b.VZ,
            b.TiltX,
            b.TiltY,
            b.RotationAngle,
            b.PreviousDistance,
            b.PreviousRadialSpeed,
            b.RotationRate};
}

// Writes back exactly the fields StateOf reads; the rest of the body record keeps its present
// values.
void Restore(BodyRecord &b, const BodyState &s) {
    b.X = s.X;
    b.Y = s.Y;
    b.Z = s.Z;
    b.VX = s.VX;
    b.VY = s.VY;
    b.VZ = s.VZ;
    b.TiltX = s.TiltX;
    b.TiltY = s.TiltY;
    b.RotationAngle = s.RotationAngle;
    b.PreviousDistance = s.PreviousDistance;
    b.PreviousRadialSpeed = s.PreviousRadialSpeed;
    b.RotationRate = s.RotationRate;
}

// Takes elements 0 to 2, 4 to 6 and 8 to 10, skipping the fourth element of each row. RestoreBlock
// leaves the skipped elements of the live matrix alone.
RotationBlock BlockOf(const Matrix4 &m) {
    return {m[0], m[1], m[2], m[4], m[5], m[6], m[8], m[9], m[10]};
}

void RestoreBlock(Matrix4 &m, const RotationBlock &b) {
    m[0] = b[0];
    m[1] = b[1];
    m[2] = b[2];
    m[4] = b[3];
    m[5] = b[4];
    m[6] = b[5];
    m[8] = b[6];
    m[9] = b[7];
    m[10] = b[8];
}

// The position in this table is the position in Snapshot::Latches, so the order has to agree with
// the list in the header, and both loops over it rely on the count of 15.
uint8_t *const kLatches[15] = {
    &OnGround,        &SoundSpeedArmed, &EarthOrbitArmed,  &EarthEscapeArmed, &MoonOrbitArmed,
    &MoonEscapeArmed, &MarsOrbitArmed,  &MarsEscapeArmed,  &FirstApogee,      &FirstPeriselene,
    &InAtmosphere,    &InIonosphere,    &EquidistantArmed, &L1Armed,          &MoonDistanceArmed};

bool ReleasedObjectsKept() {
    return EmptyStages != 0 &&
           (CallFrontend(EngineFrontend.TrackCount) != 0 || ReleasedObjectCount > 0);
}

// Writes all fields of the slot, because slots are reused and would otherwise keep parts of an
// older snapshot.
void Fill(Snapshot &s, bool named) {
    s.Sun = StateOf(Sun);
    s.Earth = StateOf(Earth);
    s.Moon = StateOf(Moon);
    // The vehicle is the origin of the body positions, so it has none to store. Its heading axis
    // borrows the tilt and rotation fields, and RestoreState reads them back the same way.
    s.Vehicle = BodyState{};
    s.Vehicle.VX = ShipVelocityX;
    s.Vehicle.VY = ShipVelocityY;
    s.Vehicle.VZ = ShipVelocityZ;
    s.Vehicle.TiltX = HeadingX;
    s.Vehicle.TiltY = HeadingY;
    s.Vehicle.RotationAngle = HeadingZ;
    for (int32_t i = 0; i < 8; ++i)
        *PlanetStates(s, i) = GravityMode == 4 ? StateOf(*kPlanets[i]) : BodyState{};
    if (ReleasedObjectsKept()) {
        s.ReleasedObjects = ReleasedObjects;
        s.ReleasedObjectCount = ReleasedObjectCount;
    } else {
        s.ReleasedObjects.clear();
        s.ReleasedObjectCount = 0;
    }
    s.CurrentStage = CurrentStage;
    s.StageNumber = StageNumber;
    s.FlightPhase = FlightPhase;
    s.Name = named ? EventName : std::string();
    s.Mass = Mass;
    s.Thrust = Thrust;
    s.Throttle = Throttle;
    s.ThrustCurveIndex = ThrustCurveIndex;
    s.SimTime = SimTime;
    // The real time of the frame still open is added, since RunRealTime alone does not include it.
    s.RunRealTime = RunRealTime + OpenFrameTime();
    s.IgnitionTime = IgnitionTime;
    s.AscentEndTime = AscentEndTime;
    s.BurnStartTime = BurnStartTime;
    s.DragAcceleration = DragAcceleration;
    s.LiftAcceleration = LiftAcceleration;
    s.ShipAcceleration = ShipAcceleration;
    s.Attitude = BlockOf(Attitude);
    s.AttitudeDelta = BlockOf(AttitudeDelta);
    s.ControlForceX = ControlForceX;
    s.ControlIntegralX = ControlIntegralX;
    s.ControlErrorX = ControlErrorX;
    s.ControlForceY = ControlForceY;
    s.ControlIntegralY = ControlIntegralY;
    s.ControlErrorY = ControlErrorY;
    s.ControlForceZ = ControlForceZ;
    s.ControlIntegralZ = ControlIntegralZ;
    s.ControlErrorZ = ControlErrorZ;
    s.AttitudeError = AttitudeError;
    s.MaxSpeedEarth = MaxSpeedEarth;
    s.MinSpeedEarth = MinSpeedEarth;
    s.MaxAltitudeEarth = MaxAltitudeEarth;
    s.MinAltitudeEarth = MinAltitudeEarth;
    s.MaxAltitudeMoon = MaxAltitudeMoon;
    s.MinAltitudeMoon = MinAltitudeMoon;
    s.MaxAcceleration = MaxAcceleration;
    s.MaxControlForce = MaxControlForce;
    s.DeltaVTotal = DeltaVTotal;
    s.DeltaVAtHover = DeltaVAtHover;
    s.GravityLoss = GravityLoss;
    s.DragLoss = DragLoss;
    s.LiftGain = LiftGain;
    s.TotalImpulse = TotalImpulse;
    for (size_t i = 0; i < 15; ++i)
        s.Latches[i] = *kLatches[i];
    s.HeadingMode = uint8_t(HeadingMode);
}

// Puts the stored globals back but leaves the constants of the stage untouched; the caller must
// follow with SetCurrentStage.
void RestoreState(const Snapshot &s) {
    ShipVelocityX = s.Vehicle.VX;
    ShipVelocityY = s.Vehicle.VY;
    ShipVelocityZ = s.Vehicle.VZ;
    HeadingX = s.Vehicle.TiltX;
    HeadingY = s.Vehicle.TiltY;
    HeadingZ = s.Vehicle.RotationAngle;
    RestoreBlock(Attitude, s.Attitude);
    RestoreBlock(AttitudeDelta, s.AttitudeDelta);
    ControlForceX = s.ControlForceX;
    ControlIntegralX = s.ControlIntegralX;
    ControlErrorX = s.ControlErrorX;
    ControlForceY = s.ControlForceY;
    ControlIntegralY = s.ControlIntegralY;
    ControlErrorY = s.ControlErrorY;
    ControlForceZ = s.ControlForceZ;
    ControlIntegralZ = s.ControlIntegralZ;
    ControlErrorZ = s.ControlErrorZ;
    AttitudeError = s.AttitudeError;
    Restore(Sun, s.Sun);
    Restore(Earth, s.Earth);
    Restore(Moon, s.Moon);
    // PlanetStates takes a non-const snapshot; the cast only serves to read from it.
    if (GravityMode == 4)
        for (int32_t i = 0; i < 8; ++i)
            Restore(*kPlanets[i], *PlanetStates(const_cast<Snapshot &>(s), i));
    if (EmptyStages != 0) {
        if (CallFrontend(EngineFrontend.TrackCount) != 0 || s.ReleasedObjectCount > 0) {
            ReleasedObjects = s.ReleasedObjects;
            ReleasedObjectCount = s.ReleasedObjectCount;
        } else {
            // Keeps just entry 0, the one AddReleasedObject fills on a reset, and makes a blank
            // one if the list is empty, so that index 0 stays valid with a count of 0.
            ReleasedObjects.assign(1,
                                   ReleasedObjects.empty() ? ReleasedObject{} : ReleasedObjects[0]);
            ReleasedObjectCount = 0;
        }
    }
    CurrentStage = s.CurrentStage;
    StageNumber = s.StageNumber;
    FlightPhase = s.FlightPhase;
    EventName = s.Name;
    Mass = s.Mass;
    Thrust = s.Thrust;
    Throttle = s.Throttle;
    ThrustCurveIndex = s.ThrustCurveIndex;
    // Has to run before SimTime is overwritten, as the shift is the difference of the two: going
    // back from 500 s to 300 s passes -200.
    if (VideoSync)
        CallFrontend(EngineFrontend.VideoSyncShift, s.SimTime - SimTime);
    SimTime = s.SimTime;
    RunRealTime = s.RunRealTime;
    IgnitionTime = s.IgnitionTime;
    AscentEndTime = s.AscentEndTime;
    BurnStartTime = s.BurnStartTime;
    DragAcceleration = s.DragAcceleration;
    LiftAcceleration = s.LiftAcceleration;
    ShipAcceleration = s.ShipAcceleration;
    MaxSpeedEarth = s.MaxSpeedEarth;
    MinSpeedEarth = s.MinSpeedEarth;
    MaxAltitudeEarth = s.MaxAltitudeEarth;
    MinAltitudeEarth = s.MinAltitudeEarth;
    MaxAltitudeMoon = s.MaxAltitudeMoon;
    MinAltitudeMoon = s.MinAltitudeMoon;
    MaxAcceleration = s.MaxAcceleration;
    MaxControlForce = s.MaxControlForce;
    DeltaVTotal = s.DeltaVTotal;
    DeltaVAtHover = s.DeltaVAtHover;
    GravityLoss = s.GravityLoss;
    DragLoss = s.DragLoss;
    LiftGain = s.LiftGain;
    TotalImpulse = s.TotalImpulse;
    for (size_t i = 0; i < 15; ++i)
        *kLatches[i] = s.Latches[i];
    HeadingMode = s.HeadingMode;
}

// Two spaces separate the time from the event text in a name, so a name without them is a time
// alone, as TakeSnapshotIfLater writes it.
bool IsBookmark(const std::string &name) {
    return !name.empty() && name.find("  ") == std::string::npos;
}

// Path points and graph samples go on from the restored time.
void RestartPathRecording() {
    const int32_t end = std::min<int32_t>(SavedPathEnd, int32_t(SavedPathPoints.size()));
    int32_t i = 0;
    while (i < end && !(SavedPathPoints[size_t(i)].Time > SimTime))
        ++i;
    // The index of the first saved point later than the present, or end if there is none. With
    // points at 0, 60 and 120 s, a restored time of 60 s gives index 2 and a next point at 120 s;
    // at 130 s the next point is 120 s plus PathPointsTime.
    SavedPathIndex = i;
    if (end == 0)
        NextPathPointTime = PathPointsTime;
    else if (i < end)
        NextPathPointTime = int64_t(std::floor(SavedPathPoints[size_t(i)].Time + 0.5));
    else
        NextPathPointTime =
            int64_t(std::floor(SavedPathPoints[size_t(end - 1)].Time + 0.5)) + PathPointsTime;
    // Flights of more than 68 years end past the graph's 32-bit seconds.
    GraphCursor = int32_t(std::min(std::floor(SimTime), double(INT32_MAX)));
}

void RedrawAll(bool graph) {
    CallFrontend(EngineFrontend.RedrawViews, -2);
    CallFrontend(EngineFrontend.RefreshDataPanel);
    if (graph)
        CallFrontend(EngineFrontend.UpdateGraphPanel, 0, 0, 0);
}

} // namespace

void ClearSnapshots() {
    Snapshots.assign(100, Snapshot{});
    SnapshotCount = 0;
    CurrentSnapshot = 0;
    ReturnPoint = -1;
}

// With 10 snapshots the oldest half is 0 to 4; 1 and 3 go, 0, 2 and 4 stay, and the count falls to
// 8. At the bound of 10000, 2500 are removed unless the return point saves one of them.
void ThinSnapshots() {
    const int32_t count = std::clamp<int32_t>(SnapshotCount, 0, int32_t(Snapshots.size()));
    const int32_t oldest = std::min(count, kSnapshotsBound) / 2;
    // Where an index lands: the snapshots kept before it come along.
    std::vector<int32_t> keptBefore(size_t(oldest) + 1, 0);
    int32_t kept = 0;
    for (int32_t i = 0; i < oldest; ++i) {
        keptBefore[size_t(i)] = kept;
        if (i % 2 != 0 && i != ReturnPoint)
            continue;
        // Skips moving an element onto itself, which could leave its string and vector emptied.
        if (kept != i)
            Snapshots[size_t(kept)] = std::move(Snapshots[size_t(i)]);
        ++kept;
    }
    keptBefore[size_t(oldest)] = kept;
    const int32_t removed = oldest - kept;
    if (removed < 1)
        return;
    // The newer half closes the gap. The target lies before the source, so the forward move
    // handles the overlap.
    std::move(Snapshots.begin() + oldest, Snapshots.begin() + count, Snapshots.begin() + kept);
    // An index whose snapshot was removed lands on the next one kept, a later index shifts by the
    // number removed, and -1 stays -1. In the example above, 5 becomes 3.
    const auto moved = [&](int32_t index) {
        if (index < 0)
            return index;
        return index < oldest ? keptBefore[size_t(index)] : index - removed;
    };
    ReturnPoint = moved(ReturnPoint);
    CurrentSnapshot = moved(CurrentSnapshot);
    SnapshotCount = count - removed;
    // The room above stays in blocks of 100, as the list grows.
    Snapshots.resize(size_t(SnapshotCount / 100 + 1) * 100);
}

void TakeSnapshot(bool manual, bool named, bool redraw) {
    if (CurrentSnapshot < 0)
        CurrentSnapshot = 0;
    // Thinning lowers CurrentSnapshot, so it has to come before the room is checked and the slot
    // is chosen.
    if (CurrentSnapshot >= kSnapshotsBound)
        ThinSnapshots();
    if (int32_t(Snapshots.size()) <= CurrentSnapshot)
        Snapshots.resize(size_t(CurrentSnapshot) + 100);
    if (manual) {
        EventName = "Snapshot";
        AddEvent("Snapshot", "", 2, 6);
        // The final name must be set before Fill, which copies EventName. Its two spaces keep
        // RemoveLastSnapshot from treating a manual snapshot as a bookmark.
        EventName = FormatDurationClock(SimTime, false, true, false) + "  Snapshot";
    }
    Fill(Snapshots[size_t(CurrentSnapshot)], named);
    ++CurrentSnapshot;
    // Writing in the middle of the list replaces one snapshot and keeps those after it, so the
    // count grows only when the write goes past the end.
    SnapshotCount = std::max(SnapshotCount, CurrentSnapshot);
    if (RunState == 0 && redraw) {
        RedrawAll(false);
        CallFrontend(EngineFrontend.DoEvents);
    }
}

// An equal time counts as not later, so repeated calls at the same moment store one bookmark.
bool TakeSnapshotIfLater() {
    if (SnapshotCount <= 0 || !(SimTime > Snapshots[size_t(SnapshotCount - 1)].SimTime))
        return false;
    EventName = FormatDurationClock(SimTime, false, true, false);
    TakeSnapshot(false, true, false);
    return true;
}

void RemoveLastSnapshot() {
    if (SnapshotCount < 1 ||
        Snapshots[size_t(SnapshotCount - 1)].Name.find("  ") != std::string::npos)
        return;
    // The slot keeps its contents and is simply no longer counted; the write position is pulled
    // back if it lay beyond the new end.
    --SnapshotCount;
    if (CurrentSnapshot > SnapshotCount)
        CurrentSnapshot = SnapshotCount;
}

void GotoSnapshot(int32_t index, bool relative, bool keepPresent) {
    // With a track selected, a step back becomes a reset and a step forward a single step, while
    // absolute jumps do nothing.
    if (CallFrontend(EngineFrontend.TrackIndex) >= 1) {
        if (relative && index < 0)
            Run(RunReset);
        else if (relative && index > 0)
            Run(RunSingleStep);
        return;
    }
    if (SnapshotCount < 1)
        return;
    int32_t target;
    if (relative) {
        // Tells whether the present still sits on the snapshot before the write position. With
        // CurrentSnapshot 5, a step of -1 goes to 3 when standing on 4, but to 4 when the flight
        // has already gone past it. A step of +1 goes to 5 either way.
        const bool onPrevious =
            CurrentSnapshot >= 1 && !(SimTime > Snapshots[size_t(CurrentSnapshot - 1)].SimTime);
        target = index > 0 || onPrevious ? CurrentSnapshot + index - 1 : CurrentSnapshot + index;
        if (index < 0 && CurrentSnapshot == 0)
            return;
    } else {
        target = index < 0 ? SnapshotCount - 1 : index;
    }
    // A step beyond either end stops at the first or last snapshot, or does nothing when the
    // present is already there.
    if (target < 0) {
        if (CurrentSnapshot < 2)
            return;
        target = 0;
    }
    if (target >= SnapshotCount) {
        if (CurrentSnapshot >= SnapshotCount)
            return;
        target = SnapshotCount - 1;
    }
    // Must come before the restore, which overwrites the present. It must also precede the
    // reference taken below, since storing may resize the list and leave a reference dangling.
    if (keepPresent)
        TakeSnapshotIfLater();
    CurrentSnapshot = target;
    const Snapshot &s = Snapshots[size_t(target)];
    RestoreState(s);
    // Loads the constants of the restored stage. Initialising here would replace the restored
    // mass, throttle and curve position with those of a fresh stage.
    SetCurrentStage(false, false);
    SatelliteExposure = AsteroidExposure = 0;
    CurrentTerritory = 0;
    InPopulatedArea = 0;
    MissionTarget = 0;
    ShipAccelX = ShipAccelY = ShipAccelZ = 0;
    InertialAccelX = InertialAccelY = InertialAccelZ = 0;
    InertialAcceleration = 0;
    DeviationTrace = {};
    DeviationIndex = 0;
    EngineEvent = 0;
    AscentEnded = 0;
    GroundContact = 0;
    SurfaceContact = 0;
    // An unnamed snapshot or a bookmark says nothing about the event, so the nearest earlier name
    // is taken over.
    if (EventName.empty() || EventName.find("  ") == std::string::npos) {
        for (int32_t i = target - 1; i >= 0; --i)
            if (!Snapshots[size_t(i)].Name.empty()) {
                EventName = Snapshots[size_t(i)].Name;
                break;
            }
    }
    RestartPathRecording();
    // The write position stays on a bookmark, so the next snapshot replaces it; after other
    // snapshots it moves one on.
    if (!IsBookmark(s.Name))
        ++CurrentSnapshot;
    RunState = 0;
    UpdateEnvironment();
    RedrawAll(true);
}

// Works as a switch: without a mark it marks the snapshot before the write position, standing on
// the mark clears it, and from elsewhere it jumps to the mark. At time 0 it resets the simulation
// instead.
void StepSnapshot(bool play) {
    RunState = 0;
    if (SimTime == 0) {
        ResetSimulation(-1, -1, -1, -1, -1, -1, -1, 0, 0);
        return;
    }
    // With CurrentSnapshot 0 this gives -1, which is still no return point.
    if (ReturnPoint < 0)
        ReturnPoint = CurrentSnapshot - 1;
    else if (ReturnPoint == CurrentSnapshot - 1)
        ReturnPoint = -1;
    else
        GotoSnapshot(ReturnPoint, false, true);
    ReadLimits();
    if (play && RunState == 0)
        CallFrontend(EngineFrontend.PostRunCommand, int32_t(RunPlayPause));
}

} // namespace tarvo
