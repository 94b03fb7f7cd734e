/*
 * Binds the Setup window and the services around it: preset file dialogs, launch position and
 * time, the preset menu and the location menu. The overview and location hooks ask Setup() at call
 * time and skip their work when it returns null, so they can be bound before the window exists.
 * The preset name is read from MissionFields, by the dialogs as well as the caption, and not from
 * the window.
 */
#include "app/bind_areas.h"

#include "common/file_dialogs.h"
#include "engine/frontend.h"
#include "engine/launch_fields.h"
#include "engine/launch_time.h"
#include "engine/setup_hooks.h"
#include "mission/pointer_position.h"
#include "mission/setup_steps.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/file_dialog_host.h"
#include "platform/toolkit/menu.h"
#include "startup/preset_hooks.h"
#include "ui/main/app_shell.h"
#include "ui/main/main_window.h"
#include "ui/main/placement.h"
#include "ui/main/services.h"
#include "ui/main/window_sets.h"
#include "ui/mission/setup_window.h"

namespace tarvo {

namespace {

constexpr int32_t PresetFilter = 1; // "Preset files", *.ini

// Separate records for opening and saving, kept between calls, so that neither dialog's state
// overwrites the other's.
FileDialogRecord presetOpen, presetSave;

// The preset name in the Setup window and the main window's caption.
void ShowPresetName(const std::string &name) {
    // An empty name refreshes the caption without changing the field: with "Moon" stored, a call
    // with "" still gives a caption ending in " - Moon".
    if (!name.empty())
        MissionFields.SetText("Preset", name);
    if (Form *main = MainForm())
        main->SetCaption(AppTitle() + " - " + MissionFields.Text("Preset"));
}

void BindPresetDialogs() {
    ToolkitDialogHost &host = InstallFileDialogHost();
    host.presetName = [] { return MissionFields.Text("Preset"); };
    auto &p = PresetHooks;
    p.OpenFileDialog = [](const std::string &folder) {
        return OpenFileDialog(presetOpen, "", PresetFilter, folder, true);
    };
    p.SaveFileDialog = [](const std::string &name, const std::string &folder) {
        return SaveFileDialog(presetSave, name, PresetFilter, "ini", folder);
    };
    p.Confirm = [](const std::string &question) {
        // Without a dialog host the question counts as declined.
        return DialogHost && DialogHost->Confirm(question);
    };
    // BindSettingsReset copies this entry into SettingsHooks, so it must be set before that
    // function runs.
    p.ShowPresetName = ShowPresetName;
    SetupHooks.ShowPresetName = ShowPresetName;
}

} // namespace

void BindSetup(MainWindow &main) {
    BindPresetDialogs();
    InstallStepResets();
    EngineFrontend.SetSetupPosition = [](double lat, double lon, double alt) {
        SetSetupPosition(lat, lon, alt, false, false, "0.000000");
    };
    EngineFrontend.SetLaunchTime = [](double t) { SetLaunchTime(t, false, false, false); };
    MainServices.ShowPointerPosition = [](ViewData &view, double dx, double dy) {
        ShowPointerPosition(view, dx, dy);
    };
    SetupWindowHooks.ShowPresetMenu = [](QWidget *anchor) {
        const auto &build = MainServices.BuildSubmenu;
        if (Menu *presets = build ? build("SetPresetMenu") : nullptr)
            PopupMenuAt(Setup(), presets, anchor, -1, -1, 0);
    };
    WindowSetHooks.SetupSetOverview = [](bool shown) {
        if (SetupWindow *w = Setup())
            w->SetOverview(shown);
    };
    // Entry 0 stays loaded: with indices 0, 1 and 2 present, 1 and 2 are unloaded.
    PresetHooks.ClearLocationMenu = [] {
        if (SetupWindow *w = Setup())
            for (int i : w->mnLoc->Indices())
                if (i != 0)
                    w->mnLoc->Unload(i);
    };
    BindWindow({"Setup", "mnPanelsSetup", [&main] { return new SetupWindow(&main); },
                [](PanelForm &w) { w.UnloadForm(); }});
}

} // namespace tarvo
