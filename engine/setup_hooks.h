// Calls from the reset and the stage build up into the renderer and the windows that the engine
// frontend table does not carry. Start-up fills them; an empty entry does nothing and gives the
// neutral answer (FindObject: -1, not found; the model lists: 0).
#pragma once

#include "common/hook_entries.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tarvo {

struct SetupHookTable {
    // Index of the scene object of that kind named by the text; -1 when not found.
    std::function<int32_t(int32_t kind, const std::string &text)> FindObject;
    // Display-list numbers of the vehicle models: the payload's, the hover stage's, and the base
    // after which the five stage models follow consecutively.
    std::function<int32_t()> SatelliteModelList;
    std::function<int32_t()> HoverModelList;
    std::function<int32_t()> StageModelLists;
    // While a loaded track is replayed: the launch place between the track points TrackIndex - 1
    // and TrackIndex at the replay level (radians, metres), and the tracked vehicle's model.
    std::function<void(double &latitude, double &longitude, double &altitude)> TrackPlace;
    std::function<int32_t()> TrackingModelList;
    // Repaint of the Data and Graph windows themselves; Graph panel scroll position to 0.
    std::function<void()> RefreshDataWindow;
    std::function<void()> RefreshGraphWindow;
    std::function<void()> ResetGraphScroll;
    // The main window's caption after the preset name changed (SetPresetName).
    std::function<void(const std::string &presetName)> ShowPresetName;
    // The Data folder (ending in "/") that holds the "*.cd" drag curves; AppDir + "Data/" when
    // empty.
    std::function<std::string()> DataFolder;
    // The Stages window's "Drag curves" menu: one item per curve name, in this order.
    std::function<void(const std::vector<std::string> &names)> SetDragCurveMenu;
};

extern SetupHookTable SetupHooks;
// Every entry of the table by name, for the walk over the bound program.
std::vector<HookEntry> HookEntries(const SetupHookTable &t);

} // namespace tarvo
