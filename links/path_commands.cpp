/*
 * Loads path files and imported tracks into the program, and writes its paths out as path, TLE,
 * KML or CSV files. LoadPath and SavePath take a name, or ask with a dialog when it is empty, and
 * leave the resulting full name in the caller's string. The extension then picks the format. Path
 * files replace the whole SavedPaths list, whose size SavedPathCount has to match, and
 * PathFileBytes encodes that list or, when it is empty, the current run. Failures to decode or
 * write appear as status notes.
 */
#include "links/path_commands.h"

#include "common/file_dialogs.h"
#include "common/files.h"
#include "common/text.h"
#include "common/text_builder.h"
#include "engine/frontend.h"
#include "links/path_file.h"
#include "links/path_list.h"
#include "links/simulation_kml.h"
#include "links/track_import.h"
#include "links/trajectory_csv.h"
#include "startup/startup.h"
#include "startup/status_note.h"
#include "world/bodies.h"
#include "world/tle.h"

namespace tarvo {

namespace {

constexpr int32_t kPathFilter = 2;
constexpr uintmax_t kLargestPathFile = uintmax_t(512) << 20;

// Any ".." is refused, even inside a name such as "a..b".
bool IsBaseName(const std::string &name) {
    return name.find_first_of("/\\") == std::string::npos && name.find("..") == std::string::npos;
}

// A name of a folder's file, or a full path; false (with a note) for one that would lead
// elsewhere from a folder of the program's choice.
bool Acceptable(const std::string &path, bool fullPathAllowed) {
    // Both callers handle an empty path before this. "run1" passes in either case,
    // "/data/run1.bin" only with fullPathAllowed, and "sub/run1" never.
    if ((fullPathAllowed && path[0] == '/') || IsBaseName(path))
        return true;
    ShowStatus("Not a path name: " + path, 5000, 0, -1);
    return false;
}

// Nothing is put between folder and name, so PathsFolder has to end with its own separator.
std::string InPathsFolder(const std::string &name) {
    return PathsFolder + name + ".bin";
}

std::string Kind(const std::string &path) {
    return LCase(Right(path, 4));
}

bool LoadPathFile(const std::string &path, bool redraw) {
    std::string bytes;
    if (!ReadAllBytes(path, bytes, kLargestPathFile))
        return false;
    PathFileContent content = DecodePathFile(bytes);
    // A damaged file is refused only when no path could be read. With 3 of 5 declared paths
    // readable, those 3 replace the list and the note says so. An undamaged file with no paths
    // does empty the list.
    if (content.damaged && content.paths.empty()) {
        // Nothing usable: the paths in memory stay, or the next save would write them away.
        ShowStatus("Damaged path file " + FileNameOf(path) + ": 0 of " +
                       std::to_string(std::max(content.declared, 0)) + " paths read",
                   5000, 0, -1);
        return false;
    }
    CurrentSavedPath = 0;
    SavedPaths = std::move(content.paths);
    // The count is taken after the move, from SavedPaths; content.paths must not be used from here
    // on, which is why the note below prints SavedPathCount.
    SavedPathCount = static_cast<int32_t>(SavedPaths.size());
    SavedPathSelected = false; // the live run is none of the new records
    PathFileName = BaseNameOf(path);
    if (content.damaged)
        ShowStatus("Damaged path file " + FileNameOf(path) + ": " + std::to_string(SavedPathCount) +
                       " of " + std::to_string(std::max(content.declared, 0)) + " paths read",
                   5000, 0, -1);
    // The first path is selected only while no simulation time has passed and SavedPathEnd is 0,
    // so loading does not disturb a run under way.
    if (SimTime == 0 && SavedPathEnd == 0)
        SelectSavedPath(1, false);
    if (redraw && RunState == RunStateStopped)
        CallFrontend(EngineFrontend.RedrawViews, -2);
    return true;
}

// The builder's document written when there is one; true when nothing needed writing.
bool WriteBuilt(bool built, const std::string &path) {
    // The document waits in the shared text builder, filled by the call that gave the built
    // argument; appending an empty text just returns it. Nothing built counts as success, so
    // SavePath shows no error.
    return !built || WriteTextIfChanged(path, Append(""));
}

} // namespace

bool LoadPath(std::string &path, bool redraw) {
    static FileDialogRecord dialog;
    if (path.empty()) {
        path = OpenFileDialog(dialog, "", kPathFilter, PathsFolder, false);
        if (path.empty())
            return false;
    } else if (!Acceptable(path, true)) {
        return false;
    } else if (StripExtension(path) == path) {
        // A bare name such as "run1" becomes "run1.bin" in the paths folder, while a name with an
        // extension is used as written.
        path = InPathsFolder(path);
    }
    if (Kind(path) == ".bin")
        return LoadPathFile(path, redraw);
    if (!ImportTrack(path, false))
        return false;
    // This covers imported tracks only, as LoadPathFile does its own redraw. At time 0 a reset is
    // posted; later on, the views are redrawn only if the run is stopped.
    if (redraw) {
        if (SimTime == 0)
            CallFrontend(EngineFrontend.PostRunCommand, RunReset);
        else if (RunState == RunStateStopped)
            CallFrontend(EngineFrontend.RedrawViews, -2);
    }
    return true;
}

std::string PathFileBytes() {
    if (SavedPathCount > 0)
        return EncodePathFile(SavedPaths, SavedPathCount);
    // The run as a temporary path, everything it touches put back afterwards.
    const std::vector<Snapshot> snapshots = Snapshots;
    const int32_t snapshotCount = SnapshotCount, currentSnapshot = CurrentSnapshot;
    const int32_t currentPath = CurrentSavedPath;
    const bool selected = SavedPathSelected;
    const std::string eventName = EventName;
    AddSavedPath(false);
    std::string bytes = EncodePathFile(SavedPaths, SavedPathCount);
    // The count was 0 on entry, so clearing restores the list. If the temporary path stayed, the
    // next call would return early with it and miss the run's later state.
    SavedPaths.clear();
    SavedPathCount = 0;
    CurrentSavedPath = currentPath;
    SavedPathSelected = selected;
    Snapshots = snapshots;
    SnapshotCount = snapshotCount;
    CurrentSnapshot = currentSnapshot;
    EventName = eventName;
    return bytes;
}

void SavePath(std::string &path) {
    static FileDialogRecord dialog;
    if (path.empty()) {
        const std::string preset = DialogHost ? DialogHost->PresetName() : std::string();
        path = SaveFileDialog(dialog, preset, kPathFilter, "bin", PathsFolder);
        if (path.empty())
            return;
    } else if (!Acceptable(path, false)) {
        return;
    } else {
        // A given name always gets ".bin", so "run.kml" becomes "run.kml.bin" and is saved as a
        // path file. The other formats are reached only through a name chosen in the dialog.
        path = InPathsFolder(path);
    }
    const std::string kind = Kind(path);
    bool written;
    if (kind == ".tle")
        written = WriteTextIfChanged(path, MakeTle(Earth));
    else if (kind == ".kml")
        written = WriteBuilt(WriteKml(true, true), path);
    else if (kind == ".csv")
        written = WriteBuilt(WriteTrajectoryCsv(), path);
    else
        written = WriteAllBytes(path, PathFileBytes());
    if (!written)
        ShowStatus("Error writing " + FileNameOf(path), 5000, 0, -1);
}

} // namespace tarvo
