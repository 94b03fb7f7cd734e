// The builders of the main menu: lists, captions, ticks and enabled states from the program's
// state, right before the menu or one of its submenus is shown.
#include "ui/main/main_menu.h"

#include "common/collections.h"
#include "common/files.h"
#include "common/quantity_parse.h"
#include "engine/launch_fields.h"
#include "engine/saved_paths.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/form.h"
#include "startup/names.h"
#include "startup/small_lists.h"
#include "startup/startup.h"
#include "startup/status_note.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "state/views.h"
#include "ui/main/placement.h"
#include "ui/main/services.h"
#include "ui/main/window_sets.h"
#include "ui/main/windows.h"

namespace tarvo {
namespace {

// A reference, so a hook installed in MainServices later is seen at the next build. Hooks that
// return a value are tested for being set before they are called.
auto &S = MainServices;

// How a list is filled (see FillList).
struct ListRule {
    bool onlyWhenDifferent = false; // captions are compared before they are set
    // The checked function is called only with this rule set, so callers that leave it false may
    // pass an empty function.
    bool setChecks = false;
    // Needed together with hideEmptyFirst: item 0 outlives an empty list, hidden, and has to be
    // shown again when the list has entries.
    bool makeVisible = false;
    bool hideEmptyFirst = false; // item 0 of an empty list is hidden
};

// Items 0 to n - 1 reused or created in index order, the rest destroyed from the top; item 0
// is never destroyed.
void FillList(MenuArray &a, const std::vector<std::string> &captions,
              const std::function<bool(int)> &checked, const ListRule &rule) {
    // Example: with items 0 to 4 present and three captions, items 0 to 2 are reused, then 4 and 3
    // are unloaded and the walk stops at 2. With no captions the walk reaches item 0, which is
    // hidden or left as it was, depending on the rule.
    const int n = static_cast<int>(captions.size());
    for (int i = 0; i < n; ++i) {
        if (!a.Exists(i))
            a.Load(i, captions[i]);
        MenuItem &item = a[i];
        if (!rule.onlyWhenDifferent || item.Caption() != captions[i])
            item.SetCaption(captions[i]);
        if (rule.setChecks)
            item.SetChecked(checked(i));
        if (rule.makeVisible)
            item.SetVisible(true);
    }
    // The indices are copied first because Unload changes the array being walked. Stopping at the
    // first index below n relies on them being in ascending order.
    const std::vector<int> indices = a.Indices();
    for (auto j = indices.rbegin(); j != indices.rend() && *j >= n; ++j) {
        if (*j > 0)
            a.Unload(*j);
        else if (rule.hideEmptyFirst)
            a[0].SetVisible(false);
    }
}

// Only the captions are escaped. Ticks are worked out by index from the raw names, so a name that
// needs escaping still compares equal to the current one.
std::vector<std::string> Escaped(const std::vector<std::string> &names) {
    std::vector<std::string> out;
    for (const std::string &n : names)
        out.push_back(EscapeMnemonic(n));
    return out;
}

// File names of a folder matching the pattern, without extension, sorted.
std::vector<std::string> Files(const std::string &folder, std::string_view pattern) {
    // The names pass through the shared FileList, which SetSwitchMenu also fills; the caller gets
    // its own copy, so a later listing doesn't change it.
    ListFiles(folder, pattern, false, false, false);
    return FileList.Texts();
}

std::string PresetText() {
    return MissionFields.Text("Preset");
}

// RunState 0 is stopped; -1 is the running state, for which the menu offers Pause. An active note
// counts as busy even while the simulation is stopped.
bool StoppedAndIdle() {
    return RunState == 0 && !Note().Active;
}

// Without a TipVisible service the tip counts as hidden and no update is sent.
void HideTip() {
    if (S.TipVisible && S.TipVisible())
        CallService(S.TipUpdate, std::string());
}

// A window that FindWindow doesn't know counts as not shown, so its menu item is simply unticked.
bool WindowShown(const char *name) {
    const PanelForm *w = FindWindow(name);
    return w && w->isVisible();
}

// A null record and a record with no window both count as not shown. The cast expects the record
// to have been bound with a Form pointer, which is why MakeModelWindow converts to Form * before
// storing it.
bool ViewShown(const ViewData *v) {
    const auto *form = v ? static_cast<const Form *>(v->Form) : nullptr;
    return form && form->isVisible();
}

// The pointer goes into the vector itself, so use it at once and don't keep it across a change to
// the list.
const ViewData *First(const std::vector<ViewData> &views) {
    return views.empty() ? nullptr : &views[0];
}

// The first word of a preset name: before the first space once leading spaces are gone.
std::string FirstWord(const std::string &name) {
    // Example: for "  LEO test" start is 2 and end is 5, which gives "LEO". Blank names give an
    // empty word and so match no preset group.
    const size_t start = name.find_first_not_of(' ');
    if (start == std::string::npos)
        return {};
    const size_t end = name.find(' ', start);
    return name.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// An item's index is the code it stands for, so one test per item sets its tick. Walking Indices
// instead of counting from 0 allows arrays with gaps, such as a code range split between objects
// and planets.
void CheckCodes(MenuArray &a, const std::function<bool(int)> &checked) {
    for (int i : a.Indices())
        SetChecked(a[i], checked(i));
}

// SetCameraMenu loads these 13 captions as items 1 to 13 and later parses each caption back into
// an angle for the tick, so a new entry must be text that ParseAngleSuffix can read.
const char *const kFovCaptions[] = {"1\"",     "1'",      "1\xC2\xBA",  "2\xC2\xBA",  "5\xC2\xBA",
                                    "10\xC2\xBA", "20\xC2\xBA", "30\xC2\xBA", "45\xC2\xBA",
                                    "60\xC2\xBA", "90\xC2\xBA", "120\xC2\xBA", "150\xC2\xBA"};

} // namespace

void MainMenu::SetPathMenu() {
    std::vector<std::string> saved;
    // Both limits are checked, so a SavedPathCount larger than the vector doesn't read past its
    // end. Item i stays entry i of SavedPaths, which lets the tick compare indices.
    for (int32_t i = 0; i < SavedPathCount && i < static_cast<int32_t>(SavedPaths.size()); ++i)
        saved.push_back(SavedPaths[i].Setup.Preset);
    FillList(Array("mnPathMem"), Escaped(saved), [](int i) { return i == CurrentSavedPath; },
             {false, true, true, true});
    Item("mnSH3").SetVisible(!saved.empty());

    // Files returns names without their extension, so LoadedPathName has to give the same form for
    // a tick to appear.
    const std::string loaded = S.LoadedPathName ? S.LoadedPathName() : std::string();
    const std::vector<std::string> files = Files(PathsFolder, "*.bin");
    FillList(Array("mnPath"), Escaped(files), [&](int i) { return files[i] == loaded; },
             {true, true, true, true});
    // FillList has just shown or hidden item 0 according to whether there are files, so this item
    // follows it and must be set afterwards.
    Item("mnSH4").SetVisible(Array("mnPath")[0].Visible());
}

void MainMenu::SetPresetMenu() {
    Item("mnDemos").SetEnabled(StoppedAndIdle());
    MenuArray &reload = Array("mnReloadFile");
    // A count of 1 means that only the first item exists. The others are loaded once and kept, so
    // later builds skip this block.
    if (reload.Count() == 1) {
        const std::vector<std::string> &captions = ReloadCaptions();
        reload[0].SetCaption(captions[0]);
        for (int i = 1; i < static_cast<int>(captions.size()); ++i)
            reload.Load(i, captions[i]);
    }
    MenuArray &demo = Array("mnDemo");
    // Last index 1 marks the first build; loading item 2 makes the test fail from then on.
    if (demo.Indices().back() == 1) {
        demo[1].SetCaption("Asteroids evolution");
        demo.Load(2, "Jupiter moons fly-by");
    }

    const char *const groups[] = {"SOF", "LEO", "Moon", "DS"};
    std::vector<std::string> lists[5]; // the four groups, then the Preset menu itself
    for (const std::string &name : Files(PresetsFolder, "*.ini")) {
        const std::string word = FirstWord(name);
        int g = 0;
        // The match is exact and case-sensitive, and g ends at 4 when no group fits. A file "LEO
        // transfer.ini" gives the word LEO, g = 1 and the array mnPresetLEO; "Ascent.ini" gives g
        // = 4 and goes into mnPreset itself.
        while (g < 4 && word != groups[g])
            ++g;
        lists[g].push_back(name);
    }
    const std::string current = PresetText();
    for (int g = 0; g < 5; ++g) {
        const std::string array = g < 4 ? std::string("mnPreset") + groups[g] : "mnPreset";
        std::vector<std::string> &names = lists[g];
        // An empty group shows one unticked ellipsis item instead of an empty submenu. The tick
        // function must test placeholder first, because names has no element 0 then. The mnPreset
        // list has no placeholder; its item 0 is hidden when the list is empty.
        const bool placeholder = g < 4 && names.empty();
        FillList(Array(array), placeholder ? std::vector<std::string>{Ellipsis} : Escaped(names),
                 [&](int i) { return !placeholder && names[i] == current; },
                 {true, true, true, true});
    }
    for (const char *fixed : {"mnLEO", "mnGEO", "mnMoon"})
        SetChecked(Item(fixed), current == Item(fixed).Caption());
}

void MainMenu::SetSwitchMenu() {
    // FileList serves here as a sorting buffer, so whatever an earlier file listing left in it is
    // lost.
    FileList.Clear();
    KeyedCollection *list = &FileList;
    for (const ListedWindow &w : LoadedWindowList())
        if (w.form && w.form->isVisible()) {
            const std::string title = WindowTitle(w.name);
            CollInsertSorted(title, list, title);
        }
    FillList(Array("mnSwitch"), Escaped(FileList.Texts()), {}, {});
}

// The list is rebuilt even when no Popup function is set; only showing it is skipped.
void MainMenu::ShowSwitchMenu() {
    HideTip();
    SetSwitchMenu();
    if (Popup)
        Popup(Submenu("mnSwitchMenu"), nullptr, 0, 0);
}

void MainMenu::SetLinksMenu() {
    std::vector<std::string> names;
    for (const LinkEntry &l : Links)
        names.push_back(l.Name);
    MenuArray &links = Array("mnLinks");
    FillList(links, Escaped(names), {}, {true, false, false, false});
    std::string url;
    if (!S.BrowserLocation || !S.BrowserLocation(url))
        return; // no browser control yet: the ticks stay
    // Item 0 remains when Links is empty, so the index is checked against the list before Links[j]
    // is read.
    for (int j : links.Indices())
        links[j].SetChecked(j < static_cast<int>(Links.size()) && Links[j].Url == url);
}

void MainMenu::SetPanelsMenu() {
    SetSwitchMenu();
    SetLinksMenu();
    const std::pair<const char *, const char *> windows[] = {
        {"mnPanelsHelp", "Help"},         {"mnPanelsData", "Data"},
        {"mnPanelsLog", "Log"},           {"mnPanelsGraph", "Graph"},
        {"mnPanelsSetup", "Setup"},       {"mnPanelsStages", "Stages"},
        {"mnPanelsEditor", "Editor"},     {"mnPanelsView", nullptr},
        {"mnPanelsLink", "Link"},         {"mnPanelsOptions", "Options"},
        {"mnPanelsToolBar", "ToolBar"},   {"mnPanelsPayload", "Onboard"},
        {"mnPanelsSearch", "Search"},     {"mnPanelsWebBrowser", "Browser"},
        {"mnPanelsVideoPlayer", "Video"}, {"mnPanels360Player", "Video360"},
        {"mnPanelsLogo", nullptr},        {"mnPanelsTrajectory", "Calc"},
        {"mnPanelsNotepad", "Notepad"},   {"mnPanelsMap", "Map"},
        {"mnPanelsBurn", "Burn"},         {"mnPanelsModel", nullptr},
        {"mnPanelsModel2", nullptr},      {"mnPanelsGraph3D", nullptr},
        {"mnPanelsGraph2", "Graph2"},     {"mnPanelsColors", "Colors"},
        {"mnPanelsPreset", "Preset"},
    };
    // Rows with a window name are looked up by that name; the nullptr rows take their state from a
    // view record or a flag. The last branch serves mnPanelsGraph3D, so another nullptr row needs
    // a branch of its own or it would show the state of the first 3D graph.
    for (const auto &[item, window] : windows) {
        const std::string name = item;
        bool shown = false;
        if (window)
            shown = WindowShown(window);
        else if (name == "mnPanelsView")
            shown = ViewShown(First(Views));
        else if (name == "mnPanelsLogo")
            shown = LogoVisible;
        else if (name == "mnPanelsModel")
            shown = ViewShown(&ModelView);
        else if (name == "mnPanelsModel2")
            shown = ViewShown(&Model2View);
        else
            shown = ViewShown(First(Graph3Ds));
        SetChecked(Item(item), shown);
    }
}

// Runs once per array: loading codes 10 to 16 moves the last index to 16, and the guard then
// returns at once. The array must not be empty, since its last index is read first.
void MainMenu::PlanetNames(MenuArray &planets) {
    if (planets.Indices().back() > 9)
        return;
    for (int code = 10; code <= 16; ++code)
        planets.Load(code, BodyName(code));
    planets[9].SetCaption(BodyName(9));
}

void MainMenu::SetFollowMenu() {
    PlanetNames(Array("mnFollowPlanet"));
    const int32_t follow = MainView.Follow;
    // Item 0 is ticked from the Free flag and the others from the Follow code, so item 0 and a
    // followed object can be ticked together. Code 17 stands for the selection.
    CheckCodes(Array("mnFollowObject"),
               [&](int i) { return i == 0 ? MainView.Free != 0 : follow == i; });
    CheckCodes(Array("mnFollowPlanet"), [&](int i) { return follow == i; });
    SetChecked(Item("mnFollowSelection"), follow == 17);
}

void MainMenu::SetLookAtMenu() {
    PlanetNames(Array("mnLookAtPlanet"));
    const int32_t lookAt = MainView.LookAt;
    CheckCodes(Array("mnLookAtObject"), [&](int i) { return lookAt == i; });
    CheckCodes(Array("mnLookAtPlanet"), [&](int i) { return lookAt == i; });
    SetChecked(Item("mnLookAtSelection"), lookAt == 17);
}

void MainMenu::SetRelativeToMenu() {
    PlanetNames(Array("mnRelativeToPlanet"));
    PlanetNames(Array("mnTargetPlanet"));
    const int32_t relative = MainView.RelativeTo, target = MainView.Target;
    // Item 4 stands for every code up to 4: a value of 2 ticks item 4, while a value of 7 ticks
    // item 7.
    auto code = [](int32_t value) {
        return [value](int i) { return i == 4 ? value <= 4 : value == i; };
    };
    CheckCodes(Array("mnRelativeToObject"), code(relative));
    CheckCodes(Array("mnRelativeToPlanet"), code(relative));
    CheckCodes(Array("mnTargetPlanet"), code(target));
}

void MainMenu::SetCameraMenu() {
    MenuArray &fov = Array("mnFOV");
    if (fov.Count() == 1)
        for (int i = 0; i < 13; ++i)
            fov.Load(i + 1, kFovCaptions[i]);
    // Item 0 is not one of the loaded angles and gets no tick here. The comparison is exact, so a
    // field of view that isn't listed leaves them all unticked.
    for (int i : fov.Indices())
        if (i > 0)
            SetChecked(fov[i], ParseAngleSuffix(fov[i].Caption(), true) == MainView.FieldOfView);
    SetChecked(Item("mnOrtho"), MainView.Ortho != 0);
    SetChecked(Item("mnFlat"), MainView.Flat != 0);
    SetChecked(Item("mnAutoZoom"), MainView.AutoZoom != 0);
    SetChecked(Item("mnSyncMode"), SyncActive);
    Item("mnSyncMode").SetEnabled(StoppedAndIdle());
}

// Every submenu is brought up to date before Popup shows the menu, so the ticks match the state at
// that moment. A null control with zero offsets is how ShowMainMenu asks for it without an anchor.
void MainMenu::ShowMainMenuAt(QWidget *control, int32_t right, int32_t below) {
    HideTip();
    SetFollowMenu();
    SetLookAtMenu();
    SetRelativeToMenu();
    SetPathMenu();
    SetPresetMenu();
    SetPanelsMenu();
    Item("mnPause").SetCaption(std::string(RunState == -1 ? "Pause" : "Play") + "\tCtrl+Space");
    const Form *main = MainForm();
    // Full screen means borderless and maximized together; a maximized window with its border
    // doesn't count.
    SetChecked(Item("mnFullScreen"),
               main && !main->HasBorder() && main->WindowState() == StateMaximized);
    SetChecked(Item("mnAsymmetric"), AsymmetricRender != 0);
    MenuArray &size = Array("mnSize");
    // The sizes are loaded once, at the first build that finds VideoSizes filled; until then the
    // single item stays as it is.
    if (size.Count() == 1 && !VideoSizes.empty()) {
        size[0].SetCaption(VideoSizes[0]);
        for (int i = 1; i < static_cast<int>(VideoSizes.size()); ++i)
            size.Load(i, VideoSizes[i]);
    }
    SetCameraMenu();
    if (Popup)
        Popup(mnMenu, control, right, below);
}

void MainMenu::ShowMainMenu() {
    ShowMainMenuAt(nullptr, 0, 0);
}

// Finds the builder by name, runs it, then returns the submenu it filled, so the caller gets an
// up-to-date menu. An unknown name builds nothing and returns null.
Menu *MainMenu::BuildSubmenu(const std::string &builder) {
    const struct {
        const char *builder;
        void (MainMenu::*build)();
        const char *submenu;
    } rows[] = {
        {"SetFollowMenu", &MainMenu::SetFollowMenu, "mnFollow"},
        {"SetLookAtMenu", &MainMenu::SetLookAtMenu, "mnLookAt"},
        {"SetRelativeToMenu", &MainMenu::SetRelativeToMenu, "mnRelativeTo"},
        {"SetPathMenu", &MainMenu::SetPathMenu, "mnPaths"},
        {"SetPresetMenu", &MainMenu::SetPresetMenu, "mnPresets"},
        {"SetPanelsMenu", &MainMenu::SetPanelsMenu, "mnPanels"},
        {"SetLinksMenu", &MainMenu::SetLinksMenu, "mnLinksMenu"},
    };
    for (const auto &r : rows)
        if (builder == r.builder) {
            (this->*r.build)();
            return &Submenu(r.submenu);
        }
    return nullptr;
}

} // namespace tarvo
