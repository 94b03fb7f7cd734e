// The saved paths in memory (engine/saved_paths.h): the current run added as a path, a path
// selected (its whole run restored, then the snapshot nearest in time), the current path
// deleted, and the four clears of the path menu.
//
// The redraw arguments ask for the closing refresh, which happens only while the simulation is
// stopped: a redraw of every view (with the Data panel for the clears), or a reset where the
// Part of the clear says so.
#pragma once

#include "engine/saved_paths.h"

#include <cstdint>
#include <string>

namespace tarvo {

// Base name of the path file loaded last; "" once the saved paths were cleared.
extern std::string PathFileName;

// The live run copied into a record, every member of the file, arrays deeply.
void StoreRun(SavedPath &path);
// The record copied back into the live run: first the setup texts, which the Setup and Stages
// panels then show, then every further member. A setup with fewer than seven stage rows or no
// target row gets empty ones, so the panels and the stage build always find them.
void RestoreRun(const SavedPath &path);

// Appends the run as a new path and selects it. The present becomes the new path's last
// snapshot when it is later than the live list's last one; the live list drops it again
// (unless it is an event snapshot).
void AddSavedPath(bool redraw);
// Selects path n (n added to CurrentSavedPath when relative; below 0 wraps to the last path,
// beyond the last to the first) and restores its run. A run without snapshots is reset and
// stays stopped; otherwise the snapshot nearest to SimTime is restored (equal distance keeps the
// earlier one). Nothing for an empty list.
void SelectSavedPath(int32_t n, bool relative);
// Removes the current path; the list then holds exactly SavedPathCount records and
// CurrentSavedPath stays within it (-1 for an empty list). The live run is left as it is.
void DeleteSavedPath(bool redraw);

void ClearSavedPaths(bool redraw);
// Empties the loaded track and its placemarks; before the run has started the refresh is a reset,
// so the views show the setup without the track.
void ClearKmlPaths(bool redraw);
// Empties the points and fixes of both tracking ends, unless tracking runs (LinkMode 1).
void ClearTrackingPaths(bool redraw);
void ClearAllPaths(bool redraw);

} // namespace tarvo
