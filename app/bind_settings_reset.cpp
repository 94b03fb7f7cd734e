// Resetting and reloading the settings, and what a preset sets beyond its fields.
#include "app/bind_areas.h"

#include "engine/demos.h"
#include "engine/model_setters.h"
#include "engine/reset.h"
#include "frame/redraw.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/dialogs.h"
#include "platform/toolkit/picture_box.h"
#include "propulsion/propulsion_hooks.h"
#include "render/view_windows.h"
#include "startup/burn_presets.h"
#include "startup/kml_import.h"
#include "startup/preset_hooks.h"
#include "startup/settings_file.h"
#include "state/simulation.h"
#include "tools/tool_hooks.h"
#include "tools/windows/map_window.h"
#include "ui/main/app_shell.h"
#include "ui/main/main_window.h"
#include "ui/main/services.h"
#include "ui/main/windows.h"
#include "ui/propulsion/editor_window.h"
#include "world/environment.h"

namespace tarvo {

namespace {

void Redraw(int32_t first) {
    RedrawViews(first);
}

void BindSettingsEntries(MainWindow &main) {
    auto &s = SettingsHooks;
    s.AppTitle = AppTitle;
    s.ConfirmReset = [&main](const std::string &title, const std::string &question) {
        return MsgBox(question, MbQuestion | MbOkCancel, title, &main) == ResultOk;
    };
    // Key code 6 becomes run command 6 in the main window's key handler: the restart in place.
    s.PostRestart = [&main] {
        PostRunCommand(&main, 6);
        DoEvents();
    };
    s.CloseViews = CloseViews;
    s.UpdateEnvironment = UpdateEnvironment;
    s.RedrawViews = Redraw;
    // The preset name and the caption, as the preset reader shows them.
    s.SetPresetName = PresetHooks.ShowPresetName;
}

void BindPresetEntries() {
    auto &p = PresetHooks;
    p.SetTerrainMode = [](int32_t mode) { SetTerrainMode(mode, false); };
    p.SetAtmosphereModel = [](int32_t mode) { SetAtmosphereModel(mode, false, true); };
    p.SetMissionTypeFromPreset = [](const std::string &name) {
        std::string n = name;
        SetMissionTypeFromPreset(n, false, false);
    };
    p.ClearPropellantGraph = [] {
        if (EditorWindow *w = Editor())
            w->Pic->Cls();
    };
    p.RedrawViews = Redraw;
    p.UpdateMap = [](bool updatePosition) {
        if (auto *map = static_cast<MapWindow *>(BoundWindow("Map")))
            map->Local().UpdateMap(updatePosition);
    };
}

} // namespace

void BindSettingsReset(MainWindow &main) {
    BindSettingsEntries(main);
    BindPresetEntries();
    KmlImportHooks.Explore = [](const std::string &url) {
        CallService(MainServices.BrowserExplore, url, false);
    };
    PropulsionHooks.ResetIfIdle = [] {
        if (SimTime == 0 && RunState == RunStateStopped)
            ResetSimulationFull();
    };
    // The Burn editor's fields live in BurnFields whether or not its window exists.
    ToolHooks.BurnPresetName = [] { return BurnFields.Text("File"); };
    ToolHooks.BurnRateName = [] { return BurnFields.Text("BurnRate"); };
}

} // namespace tarvo
