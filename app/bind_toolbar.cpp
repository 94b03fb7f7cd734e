/*
 * Connects the toolbar to the startup sequence, the settings and the engine. The startup row's
 * Load and Unload functions create and destroy the bar, and the hooks share one guarded pointer to
 * it, testing it before use because they may be called when no bar exists. Entries for snapshots,
 * time step and time scale are filled last and leave earlier bindings in place.
 */
#include "app/bind_areas.h"

#include "engine/frontend.h"
#include "engine/run_loop.h"
#include "engine/snapshots.h"
#include "startup/preset_hooks.h"
#include "startup/settings_file.h"
#include "startup/startup.h"
#include "startup/window_model.h"
#include "state/settings.h"
#include "ui/main/main_window.h"
#include "ui/main/placement.h"
#include "ui/main/services.h"
#include "ui/main/toolbar.h"

#include <QPointer>

namespace tarvo {
namespace {

// Turns null by itself when the bar is destroyed, whether by Unload or by its parent window.
QPointer<ToolBar> toolBar;

// Keeps whatever is already bound, so an area that supplies its own version must bind before this
// runs or assign over it afterwards.
template <class F, class G> void BindIfEmpty(F &entry, G call) {
    if (!entry)
        entry = call;
}

// The engine's operations behind the buttons, unless an area bound them before.
void BindEngineEntries() {
    auto &s = MainServices;
    BindIfEmpty(s.GotoSnapshot, [](int32_t n, bool relative, bool keep) {
        GotoSnapshot(n, relative, keep);
    });
    BindIfEmpty(s.StepSnapshot, [](bool play) { StepSnapshot(play); });
    BindIfEmpty(s.TakeSnapshot,
                [](bool manual, bool named, bool redraw) { TakeSnapshot(manual, named, redraw); });
    BindIfEmpty(s.IncreaseTimeStep, [](bool fine) { IncreaseTimeStep(fine); });
    BindIfEmpty(s.DecreaseTimeStep, [](bool fine) { DecreaseTimeStep(fine); });
    BindIfEmpty(s.IncreaseTimeScale, [](bool fine) { IncreaseTimeScale(fine); });
    BindIfEmpty(s.DecreaseTimeScale, [](bool fine) { DecreaseTimeScale(fine); });
    BindIfEmpty(PresetHooks.SetCaptureMode, [](int32_t mode, bool refresh) {
        CallService(MainServices.SetCaptureMode, mode, refresh);
    });
}

void BindSettings() {
    WindowEntry &w = Window("ToolBar");
    w.placementText = [] { return toolBar ? PositionToText(*toolBar) : std::string(); };
    w.applyPlacement = [](const std::string &t) {
        if (toolBar)
            TextToPosition(*toolBar, t);
    };
    w.visible = [] { return toolBar && toolBar->isVisible(); };
    SettingsHooks.ToolBarGetButtons = [] {
        // Without a bar the default set is the answer, so the settings still get a button mask.
        return toolBar ? toolBar->GetButtons() : DefaultToolbarButtons();
    };
    SettingsHooks.ToolBarSetButtons = [](int32_t bits) {
        if (toolBar)
            toolBar->SetButtons(bits);
    };
    SettingsHooks.ToolBarResize = [] {
        if (toolBar)
            toolBar->Resize(-1, false);
    };
    EngineFrontend.ToolBarSetIcon = [](const std::string &button, int32_t state) {
        if (!toolBar)
            return;
        // Names other than Play and Record are ignored.
        if (button == "Play")
            toolBar->SetIcon(ToolBar::Play, state);
        else if (button == "Record")
            toolBar->SetIcon(ToolBar::Record, state);
    };
}

} // namespace

void BindToolbar(MainWindow &main) {
    StartupWindow *row = FindStartupWindow("ToolBar");
    row->Load = [&main] {
        toolBar = new ToolBar(&main);
        toolBar->Resize(-1, false);
        RegisterWindow("ToolBar", toolBar);
    };
    row->Unload = [] {
        // Taken out of the registry before deletion, so that a lookup by name cannot reach a dying
        // window. If the bar has already gone, the pointer is null and the delete does nothing.
        RegisterWindow("ToolBar", nullptr);
        delete toolBar.data();
    };
    BindSettings();
    BindEngineEntries();
}

} // namespace tarvo
