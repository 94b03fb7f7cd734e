// The path menu's load and save commands: a path file into the saved paths or any other file to
// the track importer; the saved paths, the orbit's elements, the simulation's KML document or
// the trajectory CSV out, by the extension chosen.
//
// A name without a folder is a base name of the Paths folder. A name that is no full path and
// holds a folder separator or ".." is refused with a note (names come only from the dialogs,
// the Paths folder's own files and the program's downloads). Every
// file is written through a temporary file moved over the old one, so a failed save keeps the
// old file; the failure is shown on the status note.
#pragma once

#include <string>

namespace tarvo {

// path: a base name (loads PathsFolder + path + ".bin"), a full path, or "" to ask in the open
// dialog ("Path files", in the Paths folder); the path loaded is written back. A ".bin" file
// replaces the saved paths (a damaged file keeps the paths read in full and says so on the
// status note) and, before anything was recorded at time 0, selects path 1; any other file
// goes to the track importer, after which the run is reset at time 0. redraw: redraw the views
// while stopped. False when nothing was loaded (a cancelled dialog, a file that cannot be read:
// nothing then changes).
bool LoadPath(std::string &path, bool redraw);

// path: a base name (PathsFolder + path + ".bin") or "" to ask in the save dialog, proposing the
// preset's name; the path written is written back. ".tle" the elements of the Earth orbit,
// ".kml" the simulation's document, ".csv" the trajectory CSV (these two only when there is
// something to write), anything else the path file: the saved paths, or the current run as its
// one record when there is none (the list, the snapshots and the selection are left as they
// were).
void SavePath(std::string &path);

// The path file's bytes for SavePath.
std::string PathFileBytes();

} // namespace tarvo
