// Calls from the model setters and the demo missions up into the loaders, the renderer and the
// windows above the engine. Start-up fills the table once; an empty entry does nothing and gives
// the neutral answer (false, 0, ""), so the setters run headless in tests.
#pragma once

#include "common/hook_entries.h"

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

namespace tarvo {

// The 3D views' option words (the renderer owns them).
struct ViewerWords {
    int32_t RenderTools = 0;
    int32_t RenderToolsExt = 0;
    int32_t RenderToolsLabels = 0;
};

struct DemoHookTable {
    // Terrain grids for Matrix terrain; false when none could be loaded.
    std::function<bool()> LoadTerrain;
    std::function<void()> FreeTerrain;
    // True once the main view's 3D graphics are initialised.
    std::function<bool()> GraphicsReady;
    // Drops the bodies' display lists so they are rebuilt for a new body shape.
    std::function<void()> ResetSceneLists;
    // The option words of the 3D views; Set writes all three back.
    std::function<ViewerWords()> GetViewerWords;
    std::function<void(const ViewerWords &words)> SetViewerWords;
    // The Options window shows the tools (not forced) and its whole state (not forced).
    std::function<void()> OptionsUpdateTools;
    std::function<void()> OptionsUpdate;
    // The question box (OK/Cancel, question icon, program title); true on OK.
    std::function<bool(const std::string &text)> AskOkCancel;
    // Downloads the gridded atmospheric model; unbound, the program's own download runs.
    std::function<void()> DownloadAtmosphere;
    // The Options window's viewer-mode choice ("Auto", "None", "Default" ...).
    std::function<std::string()> ViewerModeChoice;
    std::function<void(const std::string &choice)> SetViewerModeChoice;

    // ---- The demo scenes' camera, catalogues and windows.
    // The main view: absolute zoom distance (m), rotation (degrees), follow target (1 the
    // vehicle, 7 the Sun, 17 the selected object).
    std::function<void(double distance)> ZoomMainView;
    std::function<void(double yaw, double pitch, double roll)> RotateMainView;
    std::function<void(int32_t target)> SetMainFollow;
    // Selects the moon of that name, makes the main view follow it and selects nothing again.
    std::function<void(const std::string &moon)> FollowMoon;
    // Catalogue reloads (no redraw).
    std::function<void(bool status)> LoadAsteroids;
    std::function<void()> LoadComets;
    std::function<void()> LoadMoons;
    std::function<bool()> AirspacesLoaded;
    std::function<void()> FreeAirspaces;
    // Capture mode 0 with refresh (the video recorder leaves screen capture).
    std::function<void()> StopScreenCapture;
    // The propellant editor's picture is cleared; the KML paths are dropped without redraw.
    std::function<void()> ClearPropellantPicture;
    std::function<void()> ClearKmlPaths;
    // Reloads the vehicle's 3D models after a Model text changed.
    std::function<void()> LoadModels;
    // The Stages panel is laid out again for its number of rows shown.
    std::function<void()> LayoutStagesPanel;
    // True while a cancellable long operation holds the status note.
    std::function<bool()> NoteActive;
};
extern DemoHookTable DemoHooks;
// Every entry of the table by name, for the walk over the bound program.
std::vector<HookEntry> HookEntries(const DemoHookTable &t);

// Calls a hook; an empty one gives the neutral answer of its type.
template <class R, class... A, class... P>
R CallDemoHook(const std::function<R(A...)> &hook, P &&...args) {
    if (hook)
        return hook(std::forward<P>(args)...);
    if constexpr (!std::is_void_v<R>)
        return R{};
}

} // namespace tarvo
