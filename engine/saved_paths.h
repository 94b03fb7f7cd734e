// Saved paths: earlier flights kept beside the current one, each with its launch setup, its
// recorded points and its snapshots. The links and tracks load and store them; the views draw
// them.
#pragma once

#include "engine/launch_setup.h"
#include "engine/snapshots.h"
#include "state/paths.h"

#include <cstdint>
#include <vector>

namespace tarvo {

struct SavedPath {
    LaunchSetup Setup; // the launch setup of the flight; its Preset is the path's name
    std::vector<PathPoint> Points;
    int32_t PointCount = 0; // points 0 to PointCount - 1 hold the path
    std::vector<Snapshot> Snapshots;
    int32_t SnapshotCount = 0;
    // The point at the current simulation time, written by the path drawers every frame
    // (-1 before the first).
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
