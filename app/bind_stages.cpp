/*
 * Forwards stage, engine and drag curve requests from other areas to the Stages window. Each
 * forwarder looks the window up when called and drops the request if it is null, so binding can
 * come before the window is made, but nothing is queued for it.
 */
#include "app/bind_areas.h"

#include "engine/demo_hooks.h"
#include "engine/setup_hooks.h"
#include "frame/aux_views.h"
#include "propulsion/propulsion_hooks.h"
#include "startup/preset_hooks.h"
#include "ui/main/main_window.h"
#include "ui/main/window_sets.h"
#include "ui/stages/stages_window.h"

namespace tarvo {

void BindStages(MainWindow &main) {
    // One lambda without captures serves both the preset and the demo table.
    const auto layout = [] {
        if (StagesWindow *w = Stages())
            w->LayoutRows();
    };
    PresetHooks.LayoutStages = layout;
    DemoHooks.LayoutStagesPanel = layout;
    PropulsionHooks.SetEngineMenu = [](const std::vector<std::string> &names) {
        if (StagesWindow *w = Stages())
            w->SetEngineMenu(names);
    };
    PropulsionHooks.UpdateStagesEngines = [] {
        if (StagesWindow *w = Stages())
            w->UpdateEngines(true);
    };
    SetupHooks.SetDragCurveMenu = [](const std::vector<std::string> &names) {
        if (StagesWindow *w = Stages())
            w->SetDragCurveMenu(names);
    };
    WindowSetHooks.StagesSetParameters = [](bool shown, bool follow) {
        if (StagesWindow *w = Stages())
            w->SetParameters(shown, follow);
    };
    // The model views draw the stage the Stages window shows; a window not yet made would show
    // its first stage.
    StagePosSource = [] {
        // Looked up at each call, so the answer follows the window's current Pos; 1 is the answer
        // while there is no window.
        const StagesWindow *w = Stages();
        return w ? w->Pos : 1;
    };
    BindWindow({"Stages", "mnPanelsStages", [&main] { return new StagesWindow(&main); },
                [](PanelForm &w) { w.UnloadForm(); }});
}

} // namespace tarvo
