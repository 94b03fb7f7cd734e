/*
 * Carries out the window commands by walking one list of named windows. LoadedWindowList makes
 * that list anew for each command, so no window pointer is kept between commands. Its order
 * matters: the n-th window of a title and the first visible viewer are both found by it. Work that
 * belongs to other windows goes through WindowSetHooks, whose entries are tested before a call
 * because they may be unbound.
 */
#include "ui/main/window_sets.h"

#include "common/collections.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/form.h"
#include "state/views.h"
#include "ui/main/panel_sizes.h"
#include "ui/main/placement.h"
#include "ui/main/windows.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <algorithm>

namespace tarvo {

std::function<std::vector<ListedWindow>()> LoadedWindowSource;
WindowSetHookTable WindowSetHooks;

std::vector<HookEntry> HookEntries(const WindowSetHookTable &t) {
    // clang-format off
    return {
        TARVO_HOOK(SetupSetOverview),
        TARVO_HOOK(StagesSetParameters),
        TARVO_HOOK(FullScreen),
        TARVO_HOOK(BringForward),
    };
    // clang-format on
}

namespace {

struct Title {
    const char *name, *title;
};
// A name without a row, such as Setup, stands as it is. SwitchToWindow compares titles, so two
// names sharing one would be counted as one series.
constexpr Title Titles[] = {
    {"Axes", "Remote control"},      {"Browser", "Web browser"},   {"Burn", "Burn editor"},
    {"Calc", "Trajectory editor"},   {"Colors", "Color selector"}, {"Editor", "Propellant editor"},
    {"Graph2", "Input graph"},       {"Graph3D", "3D Graph"},      {"Model", "Rover model"},
    {"Model2", "Stage model"},       {"Note", "Popup message"},    {"Onboard", "Payload camera"},
    {"Preset", "Preset editor"},     {"Video", "Video player"},    {"Video360", "360º player"},
};

bool OneOf(const std::string &name, std::initializer_list<const char *> names) {
    return std::any_of(names.begin(), names.end(), [&](const char *n) { return name == n; });
}

// The panels each set shows, with what is done to them first.
void PrepareAndShow(int32_t set, const ListedWindow &w) {
    const std::string &n = w.name;
    // The preparation comes before the showing and also runs for a panel that is already up; set 1
    // passes 2 to SizeDataPanel, set 2 passes 1.
    if (n == "Data")
        SizeDataPanel(set == 1 ? 2 : 1);
    else if (n == "Setup" && WindowSetHooks.SetupSetOverview)
        WindowSetHooks.SetupSetOverview(false);
    else if (n == "Stages" && WindowSetHooks.StagesSetParameters)
        WindowSetHooks.StagesSetParameters(false, false);
    ActivateForm(w.form, true);
}

bool InSet(int32_t set, const std::string &name) {
    if (set == 1)
        return OneOf(name, {"Data", "Setup", "Stages", "Log", "ToolBar"});
    if (set == 2)
        return OneOf(name, {"Data", "Setup", "ToolBar"});
    return false;
}

void AddView(std::vector<ListedWindow> &list, const char *name, const ViewData &view) {
    if (view.Form)
        list.push_back({name, static_cast<Form *>(view.Form)});
}

} // namespace

std::string WindowTitle(const std::string &name) {
    for (const Title &t : Titles)
        if (name == t.name)
            return t.title;
    return name;
}

std::vector<ListedWindow> LoadedWindowList() {
    if (LoadedWindowSource)
        return LoadedWindowSource();
    std::vector<ListedWindow> list;
    if (MainForm())
        list.push_back({"Main", MainForm()});
    for (const std::string &name : LoadedWindows())
        if (PanelForm *f = FindWindow(name))
            list.push_back({name, f});
    // Looks at the list as filled so far: a model window already found in the registry must not be
    // added again, or SwitchToWindow would count it twice.
    const auto listed = [&](const char *name) {
        return std::any_of(list.begin(), list.end(), [&](const auto &w) { return w.name == name; });
    };
    if (!listed("Model"))
        AddView(list, "Model", ModelView);
    if (!listed("Model2"))
        AddView(list, "Model2", Model2View);
    for (const ViewData &v : Views)
        AddView(list, "View", v);
    for (const ViewData &v : Graph3Ds)
        AddView(list, "Graph3D", v);
    return list;
}

void SwitchToWindow(const std::string &entry) {
    std::string title;
    int32_t n = 1;
    SplitIndex(WindowTitle(entry), title, n);
    for (const ListedWindow &w : LoadedWindowList()) {
        if (!w.form || !w.form->isVisible() || WindowTitle(w.name) != title)
            continue;
        // With "View:2" n starts at 2: the first visible View lowers it to 1 and is passed over,
        // the second lowers it to 0 and is brought forward. Hidden windows were skipped above and
        // take no number.
        if (--n > 0)
            continue;
        if (WindowSetHooks.BringForward) {
            WindowSetHooks.BringForward(*w.form);
        } else {
            w.form->raise();
            w.form->activateWindow();
        }
        return;
    }
}

void ShowPanelSet(int32_t set) {
    for (const ListedWindow &w : LoadedWindowList()) {
        if (!w.form)
            continue;
        if (InSet(set, w.name)) {
            PrepareAndShow(set, w);
            continue;
        }
        // The close is posted, so it is handled back in the event loop and not in the middle of
        // this walk. Qt takes ownership of the event.
        if (w.form->isVisible() && !OneOf(w.name, {"InputBox", "Intro", "Main", "Note"}))
            QCoreApplication::postEvent(w.form, new QCloseEvent);
    }
}

void ActivateForm(Form *window, bool visible) {
    auto *panel = dynamic_cast<PanelForm *>(window);
    // Activate toggles, so without this comparison a request to show a panel already shown would
    // hide it. A null window fails the cast.
    if (panel && panel->isVisible() != visible)
        panel->Activate({});
}

void ToggleViewerFullScreen() {
    for (const ListedWindow &w : LoadedWindowList()) {
        if (!w.form || !w.form->isVisible())
            continue;
        // The first visible viewer ends the walk, even an Onboard or Video window whose hook is
        // unbound. View, Model and Model2 are maximized instead.
        if (OneOf(w.name, {"Browser", "Map", "Video360", "Graph3D"})) {
            ToggleFullScreen(*w.form);
        } else if (OneOf(w.name, {"Onboard", "Video"})) {
            if (WindowSetHooks.FullScreen)
                WindowSetHooks.FullScreen(*w.form);
        } else if (OneOf(w.name, {"View", "Model", "Model2"})) {
            ToggleMaximized(*w.form);
        } else {
            continue;
        }
        return;
    }
}

} // namespace tarvo
