// The Options window: its start-up row, settings entry and tab key, and the update entries of the
// setters that change what its tabs show.
#include "app/bind_areas.h"

#include "engine/demo_hooks.h"
#include "engine/frontend.h"
#include "render/render_hooks.h"
#include "startup/airspaces.h"
#include "startup/catalogue_hooks.h"
#include "startup/preset_hooks.h"
#include "startup/settings_file.h"
#include "startup/startup.h"
#include "startup/window_model.h"
#include "ui/controls/drop_list.h"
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

// The Options tab's list that a catalogue loader fills, by the caption the loader names.
DropList *CatalogueList(const std::string &list) {
    static const std::pair<const char *, const char *> lists[] = {
        {"Station network", "Station"}, {"Sensor", "Sensor"},      {"Lens", "Lens"},
        {"Satellites", "Satellite"},    {"Asteroid", "Asteroid"},
    };
    OptionsWindow *w = Options();
    for (const auto &[caption, name] : lists)
        if (w && list == caption)
            return w->Control<DropList>("Options", name);
    return nullptr;
}

DropList *ViewerModeList() {
    OptionsWindow *w = Options();
    return w ? w->Control<DropList>("Screen", "ViewerMode") : nullptr;
}

// The Screen tab's own settings and lists, and the lists the loaders fill.
void BindOptionsLists() {
    StartupHooks.UseOpenGL = [] { return Check("Options.UseOpenGL").Checked(); };
    StartupHooks.SetUseOpenGL = [](bool on) { Check("Options.UseOpenGL").SetChecked(on); };
    RenderHooks.UpdateOptionsScreen = [](bool force) {
        OnOptions([force](OptionsWindow &w) { w.UpdateScreen(force); });
    };
    // Before the window loads the viewer follows each preset, as "Auto" does.
    DemoHooks.ViewerModeChoice = [] {
        DropList *d = ViewerModeList();
        return d ? d->Text() : std::string("Auto");
    };
    DemoHooks.SetViewerModeChoice = [](const std::string &choice) {
        if (DropList *d = ViewerModeList())
            d->SetText(choice);
    };
    PresetHooks.ViewerMode = DemoHooks.ViewerModeChoice;
    CatalogueHooks.ClearList = [](const std::string &list) {
        if (DropList *d = CatalogueList(list))
            d->Clear();
    };
    CatalogueHooks.AddToList = [](const std::string &list, const std::string &text, int32_t data) {
        DropList *d = CatalogueList(list);
        if (!d)
            return;
        d->Add(text, data);
        if (d->Text().empty())
            d->SetText(text);
    };
    AirspaceHooks.SetList = [](const std::string &list, const std::string &entries,
                               int32_t selected) {
        OptionsWindow *w = Options();
        DropList *d = w ? w->Control<DropList>("Options", list) : nullptr;
        if (!d)
            return;
        d->SetList(entries);
        d->SelectItem(static_cast<int16_t>(selected), true, false, false);
    };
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
    BindOptionsLists();
    BindWindow({"Options", "mnPanelsOptions", [&main] { return new OptionsWindow(&main); },
                [](PanelForm &w) { w.UnloadForm(); }});
}

} // namespace tarvo
