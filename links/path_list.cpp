/*
 * Moves whole runs between the engine's live variables and the list of saved paths, and edits that
 * list. One table pairs the record's members with their live variables; storing walks it in one
 * direction, restoring in the other. Adding stores the live run at the end of the list, while
 * selecting restores a record and then goes to a snapshot near the present time. The functions
 * with a redraw argument end in one shared refresh step, which does nothing unless the run is
 * stopped.
 */
#include "links/path_list.h"

#include "engine/frontend.h"
#include "engine/reset.h"
#include "links/link_hooks.h"
#include "startup/link_settings.h"
#include "state/tracks.h"

#include <algorithm>
#include <cmath>

namespace tarvo {

std::string PathFileName;

namespace {

// One member of the record and the live variable it mirrors, both ways.
struct MirrorRow {
    void (*store)(SavedPath &);
    void (*restore)(const SavedPath &);
};

// Member and variable are template arguments, so the lambdas capture nothing and convert to the
// plain function pointers a constexpr table can hold.
template <auto Member, auto &Live> constexpr MirrorRow Same() {
    return {[](SavedPath &p) { p.*Member = Live; }, [](const SavedPath &p) { Live = p.*Member; }};
}

void RestoreSetupTexts(const SavedPath &p) {
    Launch = p.Setup;
    if (Launch.Targets.empty())
        Launch.Targets.resize(1);
    // Grows the list until index PayloadRow exists; a longer list keeps its rows. RestoreSetup
    // comes last so that it finds the filled lists.
    if (Launch.StageRows.size() <= PayloadRow)
        Launch.StageRows.resize(PayloadRow + 1);
    RestoreSetup();
}

// In the file's order; the setup texts first, as the panels must show them before the rest.
constexpr MirrorRow kMirror[] = {
    {[](SavedPath &p) { p.Setup = Launch; }, RestoreSetupTexts},
    Same<&SavedPath::TimeStep, TimeStep>(),
    Same<&SavedPath::LaunchTime, LaunchTime>(),
    Same<&SavedPath::LaunchLatitude, LaunchLatitude>(),
    Same<&SavedPath::LaunchLongitude, LaunchLongitude>(),
    Same<&SavedPath::LaunchAltitude, LaunchAltitude>(),
    Same<&SavedPath::LaunchAngle, LaunchAngle>(),
    Same<&SavedPath::StartAngle, CurveStartAngle>(),
    Same<&SavedPath::EndAngle, CurveEndAngle>(),
    Same<&SavedPath::StartAltitude, CurveStartAltitude>(),
    Same<&SavedPath::EndAltitude, CurveEndAltitude>(),
    Same<&SavedPath::ThrustLimit, ThrustLimitAccel>(),
    Same<&SavedPath::LiftLimit, LiftLimitValue>(),
    Same<&SavedPath::EarthParkingDelay, EarthParkDelay>(),
    Same<&SavedPath::MoonParkingDelay, MoonParkDelay>(),
    Same<&SavedPath::BrakingDistance, BrakeValue>(),
    Same<&SavedPath::AbortStage, AbortStageNumber>(),
    {[](SavedPath &p) { p.Jettison = AbortJettison ? -1 : 0; },
     [](const SavedPath &p) { AbortJettison = p.Jettison != 0; }},
    Same<&SavedPath::ParachuteArea, ParachuteArea>(),
    Same<&SavedPath::TargetRefs, TargetList>(),
    Same<&SavedPath::TargetRefCount, TargetCount>(),
    Same<&SavedPath::StageList, StageData>(),
    Same<&SavedPath::Snapshots, Snapshots>(),
    Same<&SavedPath::SnapshotCount, SnapshotCount>(),
    Same<&SavedPath::CurrentSnapshot, CurrentSnapshot>(),
    Same<&SavedPath::SnapPointsTime, SnapPointsTime>(),
    Same<&SavedPath::Points, SavedPathPoints>(),
    Same<&SavedPath::PointEnd, SavedPathEnd>(),
    Same<&SavedPath::PointCount, SavedPathIndex>(),
    {[](SavedPath &p) { p.PathPointsTime = PathPointsTime; },
     [](const SavedPath &p) { SetPathPointsTime(p.PathPointsTime); }},
};

enum class Refresh { ViewsAndData, Views, Reset };

void Finish(bool redraw, Refresh kind) {
    if (!redraw || RunState != RunStateStopped)
        return;
    if (kind == Refresh::Reset) {
        ResetSimulation(-1, -1, -1, -1, -1, -1, -1, 0, 0);
        return;
    }
    CallFrontend(EngineFrontend.RedrawViews, -2);
    if (kind == Refresh::ViewsAndData)
        CallFrontend(EngineFrontend.RefreshDataPanel);
}

// Before the run has started a clear resets, so the views show the setup alone.
Refresh ClearRefresh() {
    return SimTime != 0 ? Refresh::ViewsAndData : Refresh::Reset;
}

void KeepListExact() {
    // SavedPathCount is the authority: surplus records are dropped and lacking ones added empty,
    // so that indexes below the count are valid.
    SavedPaths.resize(static_cast<size_t>(std::max(SavedPathCount, 0)));
}

// The snapshot nearest to SimTime, starting from the latest not after it.
int32_t NearestSnapshot() {
    // Expects times in rising order. With snapshots at 0, 10 and 20 and SimTime 16, the loop stops
    // at 10, and 20 then wins by 4 against 6; at 15 the tie keeps 10. Without snapshots the result
    // is -1, so the caller checks for that first.
    int32_t i = SnapshotCount - 1;
    while (i > 0 && Snapshots[static_cast<size_t>(i)].SimTime > SimTime)
        --i;
    if (i + 1 < SnapshotCount &&
        std::fabs(Snapshots[static_cast<size_t>(i + 1)].SimTime - SimTime) <
            std::fabs(Snapshots[static_cast<size_t>(i)].SimTime - SimTime))
        ++i;
    return i;
}

} // namespace

void StoreRun(SavedPath &path) {
    for (const MirrorRow &row : kMirror)
        row.store(path);
    // These two have no row in the table, so they are set here, lest a reused record keep old
    // values.
    path.ReservedValue = 0;
    path.ReservedWord = 0;
}

void RestoreRun(const SavedPath &path) {
    for (const MirrorRow &row : kMirror)
        row.restore(path);
    // The count is bounded by the list just restored, and the current snapshot then by that count,
    // so this order matters.
    SnapshotCount = std::clamp<int32_t>(SnapshotCount, 0, static_cast<int32_t>(Snapshots.size()));
    CurrentSnapshot = std::clamp(CurrentSnapshot, 0, SnapshotCount);
}

void AddSavedPath(bool redraw) {
    const bool took = TakeSnapshotIfLater();
    // Drops records beyond the old count first, so the one added after the increment is a fresh
    // record and not a leftover.
    KeepListExact();
    ++SavedPathCount;
    CurrentSavedPath = SavedPathCount - 1;
    KeepListExact();
    SavedPathSelected = true;
    StoreRun(SavedPaths[static_cast<size_t>(CurrentSavedPath)]);
    // Must follow StoreRun: the record keeps the extra snapshot and only the live list loses it.
    if (took)
        RemoveLastSnapshot();
    Finish(redraw, Refresh::Views);
}

void SelectSavedPath(int32_t n, bool relative) {
    if (SavedPathCount <= 0)
        return;
    KeepListExact();
    if (relative)
        n += CurrentSavedPath;
    // Steps past an end go to the opposite end whatever their size: with 3 paths and path 2
    // current, a relative 1 or 2 both give path 0.
    CurrentSavedPath = n < 0 ? SavedPathCount - 1 : n > SavedPathCount - 1 ? 0 : n;
    SavedPathSelected = true;
    RestoreRun(SavedPaths[static_cast<size_t>(CurrentSavedPath)]);
    if (SnapshotCount < 1) {
        ResetSimulation(0, -1, -1, -1, -1, -1, -1, 0, 0);
        // Set after the reset, so the run is stopped whatever state the reset leaves.
        RunState = RunStateStopped;
        return;
    }
    const int32_t i = NearestSnapshot();
    // Stands one past the index of the snapshot restored, so it lies between 1 and SnapshotCount.
    CurrentSnapshot = i + 1;
    GotoSnapshot(i, false, false);
}

void DeleteSavedPath(bool redraw) {
    if (SavedPathCount <= 0)
        return;
    KeepListExact();
    // The erase needs a valid index, and CurrentSavedPath may lie outside the list.
    const int32_t current = std::clamp(CurrentSavedPath, 0, SavedPathCount - 1);
    SavedPaths.erase(SavedPaths.begin() + current);
    --SavedPathCount;
    // Deleting the last of 3 paths moves the selection from 2 to 1; deleting an earlier one keeps
    // the index, which then names the path that followed.
    if (CurrentSavedPath > SavedPathCount - 1)
        CurrentSavedPath = SavedPathCount - 1;
    Finish(redraw, Refresh::Views);
}

void ClearSavedPaths(bool redraw) {
    // When the list is empty already, the file name is left as it is.
    if (SavedPathCount > 0) {
        SavedPaths.clear();
        CurrentSavedPath = 0;
        SavedPathCount = 0;
        PathFileName.clear();
    }
    Finish(redraw, Refresh::ViewsAndData);
}

void ClearKmlPaths(bool redraw) {
    if (TrackCount > 0) {
        LoadedTrack.clear();
        TrackCount = TrackLast = TrackIndex = 0;
        ReplayAltitude = 0;
        TrackShown = 0;
    }
    if (PlacemarkCount > 0) {
        Placemarks.clear();
        PlacemarkCount = 0;
    }
    Finish(redraw, ClearRefresh());
}

void ClearTrackingPaths(bool redraw) {
    if (LinkMode != 1 && LinkHooks.ClearTracking)
        LinkHooks.ClearTracking();
    Finish(redraw, Refresh::ViewsAndData);
}

void ClearAllPaths(bool redraw) {
    // The three clears get false so that the views are refreshed once, after all of them are done.
    ClearSavedPaths(false);
    ClearKmlPaths(false);
    ClearTrackingPaths(false);
    Finish(redraw, ClearRefresh());
}

} // namespace tarvo
