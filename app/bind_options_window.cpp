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
#include "state/settings.h"
#include "ui/controls/drop_list.h"
#include "ui/main/main_window.h"
#include "ui/main/windows.h"
#include "ui/settings/options_window.h"
#include "video/video_hooks.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tarvo {
namespace {

// The window is built at its first use: what the loaders and the demos give its lists before
// then is held here and handed to it when it is built.
struct HeldLists {
    std::map<std::string, std::vector<std::pair<std::string, int32_t>>> catalogues;
    std::map<std::string, std::pair<std::string, int32_t>> airspaces; // entries, selected
    std::optional<std::string> viewerMode;
};

HeldLists &Held() {
    static HeldLists h;
    return h;
}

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

void AddToCatalogueList(DropList &d, const std::string &text, int32_t data) {
    d.Add(text, data);
    if (d.Text().empty())
        d.SetText(text);
}

void SetAirspaceList(DropList &d, const std::string &entries, int32_t selected) {
    d.SetList(entries);
    d.SelectItem(static_cast<int16_t>(selected), true, false, false);
}

// The held lists, as the loaders would have left them in a window built at the start.
void HandHeldLists(OptionsWindow &w) {
    HeldLists &h = Held();
    for (const auto &[list, items] : h.catalogues)
        if (DropList *d = CatalogueList(list)) {
            d->Clear();
            for (const auto &[text, data] : items)
                AddToCatalogueList(*d, text, data);
        }
    for (const auto &[list, held] : h.airspaces)
        if (DropList *d = w.Control<DropList>("Options", list))
            SetAirspaceList(*d, held.first, held.second);
    if (h.viewerMode)
        if (DropList *d = w.Control<DropList>("Screen", "ViewerMode"))
            d->SetText(*h.viewerMode);
    h = HeldLists();
}

bool KnownCatalogue(const std::string &list) {
    for (const char *caption : {"Station network", "Sensor", "Lens", "Satellites", "Asteroid"})
        if (list == caption)
            return true;
    return false;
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
        return d ? d->Text() : Held().viewerMode.value_or("Auto");
    };
    DemoHooks.SetViewerModeChoice = [](const std::string &choice) {
        if (DropList *d = ViewerModeList())
            d->SetText(choice);
        else
            Held().viewerMode = choice;
    };
    PresetHooks.ViewerMode = DemoHooks.ViewerModeChoice;
    CatalogueHooks.ClearList = [](const std::string &list) {
        if (DropList *d = CatalogueList(list))
            d->Clear();
        else if (!Options() && KnownCatalogue(list))
            Held().catalogues[list].clear();
    };
    CatalogueHooks.AddToList = [](const std::string &list, const std::string &text, int32_t data) {
        if (DropList *d = CatalogueList(list))
            AddToCatalogueList(*d, text, data);
        else if (!Options() && KnownCatalogue(list))
            Held().catalogues[list].emplace_back(text, data);
    };
    AirspaceHooks.SetList = [](const std::string &list, const std::string &entries,
                               int32_t selected) {
        OptionsWindow *w = Options();
        if (DropList *d = w ? w->Control<DropList>("Options", list) : nullptr)
            SetAirspaceList(*d, entries, selected);
        else if (!w)
            Held().airspaces[list] = {entries, selected};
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
    // Hidden at a start unless the settings show it, so built at its first use; the tab the
    // settings chose is kept, as are the lists filled before.
    BindWindow({.name = "Options",
                .menuItem = "mnPanelsOptions",
                .make =
                    [&main] {
                        const std::string tab = OptionsTab;
                        auto *w = new OptionsWindow(&main);
                        HandHeldLists(*w);
                        w->SelectTab(tab);
                        return w;
                    },
                .unload = [](PanelForm &w) { w.UnloadForm(); },
                .deferred = true});
}

} // namespace tarvo
