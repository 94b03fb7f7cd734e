#include "app/bind_areas.h"

#include "platform/toolkit/menu.h"
#include "render/render_hooks.h"
#include "render/selection.h"
#include "startup/preset_hooks.h"
#include "ui/main/main_window.h"
#include "ui/main/windows.h"
#include "ui/mission/preset_window.h"
#include "ui/mission/setup_window.h"
#include "ui/stages/stages_window.h"

namespace tarvo {

namespace {

std::vector<std::string> Captions(const MenuArray &array, bool visibleOnly) {
    std::vector<std::string> captions;
    for (int k : array.Indices())
        if (!visibleOnly || array[k].Visible())
            captions.push_back(array[k].Caption());
    return captions;
}

} // namespace

void BindTargetsAndPreset(MainWindow &main) {
    RenderHooks.SelectItem = [](int32_t row, bool select) {
        if (SetupWindow *w = Setup())
            w->SelectItem(row, select);
    };
    RenderHooks.SetSelection = [](bool value) {
        if (SetupWindow *w = Setup())
            w->SetSelection(value);
    };
    PresetHooks.TargetKind = [](const std::string &name) {
        int32_t index = -1;
        return FindGroundObject(name, index);
    };
    PresetWindowHooks.DragCurves = [] {
        StagesWindow *w = Stages();
        return w ? Captions(*w->mnCd, false) : std::vector<std::string>{};
    };
    // The engine items without the hidden placeholder an empty engine list leaves.
    PresetWindowHooks.Engines = [] {
        StagesWindow *w = Stages();
        return w ? Captions(*w->mnEn, true) : std::vector<std::string>{};
    };
    // Hidden at a start unless the settings show it, and filled from the mission when first
    // shown: built at its first use.
    BindWindow({.name = "Preset",
                .menuItem = "mnPanelsPreset",
                .make = [&main] { return new PresetWindow(&main); },
                .unload = [](PanelForm &w) { w.UnloadForm(); },
                .deferred = true});
}

} // namespace tarvo
