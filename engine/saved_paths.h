// Saved paths: earlier flights kept beside the current one, each with its launch setup, its
// stages, its recorded points and its snapshots. The links and tracks load and store them; the
// views draw them.
#pragma once

#include "engine/launch_setup.h"
#include "engine/snapshots.h"
#include "engine/stages.h"
#include "state/paths.h"
#include "state/simulation.h"

#include <cstdint>
#include <vector>

namespace tarvo {

// One run, members in the order of the path file. Each mirrors the engine's live variable of
// the same meaning (the list operations copy them both ways); ReservedValue and ReservedWord
// mirror nothing and stay 0.
struct SavedPath {
    LaunchSetup Setup; // the Setup and Stages texts of the run; its Preset is the path's name
    double TimeStep = 0;
    double LaunchTime = 0;                          // s since J2000, UTC
    double LaunchLatitude = 0, LaunchLongitude = 0; // rad
    double LaunchAltitude = 0;                      // m
    double LaunchAngle = 0;                         // rad
    double StartAngle = 0, EndAngle = 0;            // rad
    double StartAltitude = 0, EndAltitude = 0;      // m
    double ReservedValue = 0;
    double ThrustLimit = 0, LiftLimit = 0;
    double EarthParkingDelay = 0, MoonParkingDelay = 0; // s
    double BrakingDistance = 0;                         // m
    int32_t AbortStage = 0;
    int32_t Jettison = 0;                // -1 on, 0 off
    double ParachuteArea = 0;            // m²
    std::vector<TargetEntry> TargetRefs; // element 0 unused
    int32_t TargetRefCount = 0;
    std::vector<StageRecord> StageList;
    std::vector<Snapshot> Snapshots; // with the spare room of the live list
    int32_t SnapshotCount = 0;
    int32_t CurrentSnapshot = 0;
    int32_t SnapPointsTime = 0;
    std::vector<PathPoint> Points; // with the spare room of the live list
    int32_t PointEnd = 0;          // highest number of points recorded
    int32_t PointCount = 0;        // points 0 to PointCount - 1 hold the path up to its time
    int32_t PathPointsTime = 0;
    int32_t ReservedWord = 0;
    // The point at the current simulation time, written by the path drawers every frame
    // (-1 before the first); not part of the file.
    int32_t CurrentPoint = -1;
};

// Paths 0 to SavedPathCount - 1. The path CurrentSavedPath is the current flight's copy while
// SavedPathSelected is set; it is then drawn as the current path, not among the others.
extern std::vector<SavedPath> SavedPaths;
extern bool SavedPathSelected;
// Defined with the link settings (startup/link_settings.cpp), whose reader puts them back to 0
// and -1 (none).
extern int32_t SavedPathCount;
extern int32_t CurrentSavedPath;

} // namespace tarvo
