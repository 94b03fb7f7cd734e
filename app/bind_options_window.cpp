// The Options window: its start-up row, settings entry and tab key, and the update entries of the
// setters that change what its tabs show.
#include "app/bind_areas.h"

#include "engine/demo_hooks.h"
#include "engine/frontend.h"
#include "render/render_hooks.h"
#include "startup/preset_hooks.h"
#include "startup/settings_file.h"
#include "ui/main/main_window.h"
#include "ui/settings/options_window.h"
#include "video/video_hooks.h"

#include <functional>

namespace tarvo {
namespace {

// Runs f on the loaded window; nothing before its load or after its unload.
void OnOptions(const std::function<void(OptionsWindow &)> &f) {
    if (OptionsWindow *w = Options())
        f(*w);
}

} // namespace

void BindOptionsWindow(MainWindow &main) {
    SettingsHooks.OptionsSelectTab = [](const std::string &tab) {
        OnOptions([&](OptionsWindow &w) { w.SelectTab(tab); });
    };
    const auto tools = [] { OnOptions([](OptionsWindow &w) { w.UpdateTools(false); }); };
    const auto simulation = [] { OnOptions([](OptionsWindow &w) { w.UpdateSimulation(false); }); };
    const auto all = [] { OnOptions([](OptionsWindow &w) { w.Update(false); }); };
    EngineFrontend.OptionsUpdateEvents = [](bool force) {
        OnOptions([force](OptionsWindow &w) { w.UpdateEvents(force); });
    };
    EngineFrontend.OptionsUpdateSimulation = simulation;
    RenderHooks.UpdateOptionsTools = tools;
    RenderHooks.UpdateOptionsSimulation = simulation;
    DemoHooks.OptionsUpdateTools = tools;
    DemoHooks.OptionsUpdate = all;
    PresetHooks.OptionsUpdate = all;
    VideoHooks.SetEventLabels = [](const std::string &caption) {
        OnOptions([&](OptionsWindow &w) { w.SetEventLabels(caption); });
    };
    BindWindow({"Options", "mnPanelsOptions", [&main] { return new OptionsWindow(&main); },
                [](PanelForm &w) { w.UnloadForm(); }});
}

} // namespace tarvo
