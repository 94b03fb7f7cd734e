// Calls from the preset files and the small data lists up into the windows, the renderer, the
// track files and the notepad. Start-up fills the table once; an empty entry does nothing and
// gives the neutral answer (false, 0, "": a dialog counts as cancelled, a question as answered
// Cancel, a track as empty), so the loaders and savers run headless in tests.
#pragma once

#include "common/hook_entries.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tarvo {

// One point of the loaded track as the preset files read it: radians, metres, J2000 seconds.
struct PresetTrackPoint {
    double Latitude = 0;
    double Longitude = 0;
    double Altitude = 0;
    double Time = 0;
};

// One item of the Link window's rover command menu.
struct RoverCommandItem {
    std::string Caption;
    std::string Tag;
};

struct PresetHookTable {
    // ---- File dialogs: the full path chosen, "" when cancelled. Filter 1 ("Preset files",
    // *.ini), starting in the folder.
    std::function<std::string(const std::string &folder)> OpenFileDialog;
    // With the proposed file name, default extension "ini" and an overwrite prompt.
    std::function<std::string(const std::string &name, const std::string &folder)> SaveFileDialog;
    // An OK/Cancel question (question icon, the program title as caption); true on OK.
    std::function<bool(const std::string &question)> Confirm;

    // ---- Mission setup (the fields themselves are MissionFields).
    // The main window's caption after the preset name changed.
    std::function<void(const std::string &name)> ShowPresetName;
    // Model setters; unbound, the variables are set directly.
    std::function<void(int32_t mode)> SetTerrainMode;
    std::function<void(int32_t mode)> SetAtmosphereModel;
    // Object kind of a target name for the Setup target list: 7 a radio station, 8 a location,
    // 0 neither. Unbound, the preset reader keeps every target name it reads (kind -1).
    std::function<int32_t(const std::string &name)> TargetKind;
    // The propellant editor's graph picture is cleared.
    std::function<void()> ClearPropellantGraph;
    // Lays the Stages rows out for MissionFields.StagesShown.
    std::function<void()> LayoutStages;
    std::function<void(bool redraw, bool dropTextures)> LoadModels;
    std::function<void(int32_t mode, bool refresh)> SetCaptureMode;
    // The text of the Options window's ViewerMode list ("Auto" …).
    std::function<std::string()> ViewerMode;
    std::function<void(const std::string &name)> SetMissionTypeFromPreset;
    std::function<void()> OptionsUpdate;

    // ---- The loaded track (track files).
    std::function<bool(const std::string &path)> ImportTrack;
    std::function<int32_t()> TrackCount;
    std::function<int32_t()> TrackLast;
    std::function<bool(int32_t index, PresetTrackPoint &point)> TrackPoint;
    std::function<void(int32_t index)> SetTrackIndex;
    std::function<void(bool redraw)> ClearKmlPaths;
    // The KML document of the loaded track and its trajectory CSV; false on failure.
    std::function<bool(std::string &text)> WriteTrackKml;
    std::function<bool(std::string &text)> WriteTrajectoryCsv;

    // ---- The burn editor: recompute and redraw (Burn.Update(-2, 0, True, False)).
    std::function<void()> BurnUpdate;

    // ---- Catalogues: after a load; redraw only while stopped.
    std::function<void()> RefreshObjectRefs;
    std::function<void(int32_t first)> RedrawViews;
    // The Setup window's generated location menu items are removed (it rebuilds them).
    std::function<void()> ClearLocationMenu;
    // True while OpenGL runs; DeleteStarList drops the star field's display list.
    std::function<bool()> OpenGLRunning;
    std::function<void()> DeleteStarList;

    // ---- Small lists.
    // The browser window's current page; false while it has no web control.
    std::function<bool(std::string &name, std::string &url)> BrowserPage;
    std::function<void(bool updatePosition)> UpdateMap;
    // The rover command menu; unbound, RoverCommands alone holds it.
    std::function<void(const std::vector<RoverCommandItem> &items)> ShowRoverCommands;
    std::function<std::string()> NotepadText;
    std::function<void(const std::string &text)> SetNotepadText;
    std::function<void(const std::string &piece)> DefineVariable;
    std::function<std::string()> VariableList;
};

extern PresetHookTable PresetHooks;
// Every entry of the table by name, for the walk over the bound program.
std::vector<HookEntry> HookEntries(const PresetHookTable &t);

} // namespace tarvo
