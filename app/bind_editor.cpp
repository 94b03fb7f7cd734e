/*
 * Connects the propellant editor to the propulsion code, the settings and the main window's
 * services. Each hook asks for the window when it is called, and without one the request is
 * dropped, except for the definition level, which is then written to the setting itself.
 */
#include "app/bind_areas.h"

#include "common/value_helpers.h"
#include "motors/design_hooks.h"
#include "motors/mix_graph.h"
#include "motors/optimal_mix.h"
#include "propulsion/propulsion_hooks.h"
#include "startup/settings_file.h"
#include "state/settings.h"
#include "ui/main/main_window.h"
#include "ui/main/services.h"
#include "ui/propulsion/editor_window.h"

namespace tarvo {

void BindEditor(MainWindow &main) {
    // The names are not stored here, so an editor built later does not get them from this call.
    PropulsionHooks.SetCurveList = [](const std::vector<std::string> &names) {
        if (EditorWindow *w = Editor())
            w->SetCurveList(names);
    };
    PropulsionHooks.PropellantSelected = [](const std::string &name) {
        if (EditorWindow *w = Editor())
            w->PropellantSelected(name);
    };
    PropulsionHooks.UpdateEditor = [] {
        if (EditorWindow *w = Editor())
            w->Update("");
    };
    DesignHooks.ComponentsListed = [] {
        if (EditorWindow *w = Editor())
            w->FillSpecies();
    };
    MainServices.EditorSelectFuel = [](const std::string &name) {
        if (EditorWindow *w = Editor())
            w->SelectFuel(name);
    };
    // Without a window the level is held to 0 to 3 before it is stored, so 7 becomes 3 and -1
    // becomes 0. With a window the raw level goes to SetDefinition.
    SettingsHooks.EditorSetDefinition = [](int32_t level) {
        if (EditorWindow *w = Editor())
            w->SetDefinition(level);
        else
            PropellantPrecision = ClampLong(level, 0, 3);
    };
    // The drawing works on the window's own fields and canvas, hence the lookup before it.
    EditorWindowHooks.DrawMixGraph = [] {
        if (EditorWindow *w = Editor())
            DrawMixGraph(w->Fields(), w->Canvas());
    };
    EditorWindowHooks.CalcOptimalMix = [] {
        if (EditorWindow *w = Editor())
            CalcOptimalMix(w->Fields());
    };
    BindWindow({"Editor", "mnPanelsEditor", [&main] { return new EditorWindow(&main); },
                [](PanelForm &w) { w.UnloadForm(); }});
}

} // namespace tarvo
