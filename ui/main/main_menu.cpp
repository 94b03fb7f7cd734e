/*
 * Builds the program's popup menu and carries out its clicks. The constructor creates the whole
 * tree once, section by section, and files items, submenus and arrays under their names, by which
 * handlers and other code find them again. Many arrays start with a placeholder; their handlers
 * read the clicked item's caption at click time, so entries loaded later work without new
 * handlers. Most clicks go on to MainServices or StartupHooks. While the menu exists, the panel
 * ticks of the window model live in its items; the destructor hands them back.
 */
#include "ui/main/main_menu.h"

#include "common/errors.h"
#include "common/files.h"
#include "common/quantity_parse.h"
#include "common/value_helpers.h"
#include "engine/demos.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/form.h"
#include "startup/presets.h"
#include "startup/sensors.h"
#include "startup/settings_file.h"
#include "startup/small_lists.h"
#include "startup/startup.h"
#include "startup/status_note.h"
#include "startup/window_model.h"
#include "state/simulation.h"
#include "state/views.h"
#include "ui/main/app_shell.h"
#include "ui/main/docking.h"
#include "ui/main/placement.h"
#include "ui/main/services.h"
#include "ui/main/window_sets.h"
#include "ui/main/windows.h"

#include <QAction>
#include <QElapsedTimer>
#include <QUrl>
#include <cmath>

namespace tarvo {
namespace {

auto &S = MainServices;

// Qt shows the text after a tab in the shortcut column and does not make a shortcut of it. The key
// itself works through the keyboard map, so a hint has to be changed together with the row there.
std::string Hint(const std::string &label, const std::string &hint) {
    return hint.empty() ? label : label + "\t" + hint;
}

void Activate(const char *window, ActivateArgs args = {}) {
    ActivateWindow(window, args);
}

// Calls make when the list is empty, so the result refers to a real entry. The reference is void
// as soon as the vector grows: pass it on at once, do not store it.
ViewData &FirstOf(std::vector<ViewData> &views, ViewData (*make)()) {
    if (views.empty())
        views.push_back(make());
    return views[0];
}
ViewData &FirstView() {
    return FirstOf(Views, DefaultViewWindow);
}
ViewData &FirstGraph3D() {
    return FirstOf(Graph3Ds, DefaultGraph3DView);
}

// The flag separates two items that work on the same first view: Onboard sensor passes true, View
// passes false.
void ToggleViewOf(ViewData &v, bool onboard = false) {
    CallService(S.ToggleView, v, true, onboard);
}

// A list item's name: its caption without the doubled "&".
std::string Caption(MenuArray &a, int index) {
    return UnescapeMnemonic(a[index].Caption());
}

// The Panels menu: item, caption, hint, click.
struct PanelRow {
    // The item name does double duty: it is the key in the menu's name map and, for the main and
    // auxiliary rows, the name of the tick in the window model (see PanelChecks for the one
    // exception).
    const char *item, *caption, *hint;
    std::function<void()> click;
};

const std::vector<PanelRow> &MainPanelRows() {
    static const std::vector<PanelRow> rows = {
        {"mnPanelsHelp", "Help", "F1", [] { Activate("Help"); }},
        {"mnPanelsData", "Data", "F2", [] { Activate("Data"); }},
        {"mnPanelsLog", "Log", "F3", [] { Activate("Log"); }},
        {"mnPanelsGraph", "Graph", "F4", [] { Activate("Graph"); }},
        {"mnPanelsSetup", "Setup", "F5", [] { Activate("Setup"); }},
        {"mnPanelsStages", "Stages", "F6", [] { Activate("Stages"); }},
        {"mnPanelsEditor", "Propellant editor", "F7", [] { Activate("Editor"); }},
        {"mnPanelsView", "View", "F8", [] { ToggleViewOf(FirstView()); }},
        {"mnPanelsLink", "Link", "F9", [] { Activate("Link"); }},
        {"mnPanelsOptions", "Options", "F10", [] { Activate("Options", {""}); }},
        {"mnPanelsToolBar", "Toolbar", "F12", [] { Activate("ToolBar"); }},
    };
    return rows;
}

// These rows add a further panel instead of switching an existing one, so they have no tick and
// are left out of PanelChecks.
const std::vector<PanelRow> &AddPanelRows() {
    static const std::vector<PanelRow> rows = {
        {"mnPanelsAddPlayer", "Video player", "Ctrl+Alt+F6",
         [] { Activate("Video", {"", false, true}); }},
        {"mnPanelsAddCamera", "Payload camera", "Ctrl+Alt+F7",
         [] { Activate("Onboard", {"", false, true}); }},
        {"mnPanelsAddView", "View panel", "Ctrl+Alt+F8", [] { CallService(S.AddView, true, -1); }},
        {"mnPanelsAdd3DGraph", "3D Graph", "Ctrl+Alt+F9",
         [] { CallService(S.AddGraph3D, true, -1); }},
    };
    return rows;
}

const std::vector<PanelRow> &AuxiliaryRows() {
    static const std::vector<PanelRow> rows = {
        {"mnPanelsSensor", "Onboard sensor", "Ctrl+F2", [] { ToggleViewOf(FirstView(), true); }},
        {"mnPanelsRemote", "Remote control", "Ctrl+Shift+F2", [] { Activate("Axes"); }},
        {"mnPanelsPayload", "Payload camera", "Ctrl+Alt+F2", [] { Activate("Onboard"); }},
        {"mnPanelsSearch", "Search object", "Ctrl+F3", [] { Activate("Search"); }},
        {"mnPanelsWebBrowser", "Web browser", "Ctrl+Alt+F3", [] { Activate("Browser"); }},
        {"mnPanelsVideoPlayer", "Video player", "Ctrl+F4", [] { Activate("Video"); }},
        {"mnPanelsStream", "Video stream", "Ctrl+Shift+F4",
         [] { Activate("Video", {"", true, false}); }},
        {"mnPanels360Player", "360\xC2\xBA player", "Ctrl+Alt+F4", [] { Activate("Video360"); }},
        {"mnPanelsTrajectory", "Trajectory editor", "Ctrl+F5", [] { Activate("Calc"); }},
        {"mnPanelsLogo", "Logo", "Ctrl+Alt+F5", [] { CallService(S.SetShowLogo, 1); }},
        {"mnPanelsNotepad", "Notepad", "Ctrl+F6", [] { Activate("Notepad"); }},
        {"mnPanelsMap", "Map", "Ctrl+F7", [] { Activate("Map"); }},
        {"mnPanelsBurn", "Burn editor", "Ctrl+Shift+F7", [] { Activate("Burn"); }},
        {"mnPanelsModel", "Rover model", "Ctrl+F8", [] { ToggleViewOf(ModelView); }},
        {"mnPanelsModel2", "Stage model", "Ctrl+Shift+F8", [] { ToggleViewOf(Model2View); }},
        {"mnPanelsGraph3D", "3D Graph", "Ctrl+F9", [] { ToggleViewOf(FirstGraph3D()); }},
        {"mnPanelsGraph2", "Input graph", "Ctrl+Shift+F9", [] { Activate("Graph2"); }},
        {"mnPanelsColors", "Color selector", "Ctrl+F10", [] { Activate("Colors"); }},
        {"mnPanelsGE", "Google Earth\xE2\x84\xA2", "Ctrl+Alt+F10",
         [] { CallService(S.GoogleEarthLink, 1); }},
        {"mnPanelsPreset", "Preset editor", "Ctrl+Alt+F12", [] { Activate("Preset"); }},
        {"mnPanelsInfo", "Information", "Alt+Enter", [] { CallService(S.ShowObjectPage, true); }},
    };
    return rows;
}

// The Reload files loaders, by caption.
const std::vector<std::pair<std::string, std::function<void()>>> &Loaders() {
    // The rows are static and outlive this call; what they hold is the StartupHooks object behind
    // h, so a click runs the hook set at that moment.
    auto &h = StartupHooks;
    static const std::vector<std::pair<std::string, std::function<void()>>> rows = {
        {"Airports", [&h] { CallService(h.LoadAirports, true, true); }},
        {"Asteroids", [&h] { CallService(h.LoadAsteroids, true, true); }},
        {"Cities", [&h] { CallService(h.LoadCities, true, true); }},
        {"Comets", [&h] { CallService(h.LoadComets, true); }},
        {"Commands", [&h] { CallService(h.LoadRoverCommands); }},
        {"Engines", [&h] { CallService(h.LoadEngines, true, true); }},
        {"Info links", [] { CallService(S.LoadInfo); }},
        {"Lenses", [&h] { CallService(h.LoadLenses, true); }},
        {"Links", [&h] { CallService(h.LoadLinks); }},
        {"Locations", [&h] { CallService(h.LoadLocations, true); }},
        {"Materials", [] { CallService(S.UpdateMaterials); }},
        {"Models", [] { CallService(S.LoadModels, true, true); }},
        {"Moons", [&h] { CallService(h.LoadMoons, true); }},
        {"Planets", [] { CallService(S.LoadPlanets, int16_t{1}); }},
        {"Propellants", [&h] { CallService(h.LoadPropellants, false); }},
        {"Satellites", [&h] { CallService(h.LoadSatellites, true); }},
        {"Seaports", [&h] { CallService(h.LoadSeaports, true, true); }},
        {"Sensors", [&h] { CallService(h.LoadSensors, true); }},
        {"Stars", [&h] { CallService(h.LoadStars, true); }},
        {"Star tracker", [&h] { CallService(h.LoadStarTracker, true); }},
        {"Stations", [&h] { CallService(h.LoadGroundStations, true); }},
        {"Thrust curves", [&h] { CallService(h.LoadThrustCurves, true, true); }},
        {"Waypoints", [&h] { CallService(h.LoadWaypoints, true); }},
    };
    return rows;
}

// An operation on the main window, when there is one.
std::function<void()> OnMain(std::function<void(Form &)> f) {
    // The main window is looked up at the click, not when the menu is built, so the handler does
    // nothing if there is none by then.
    return [f = std::move(f)] {
        if (Form *main = MainForm())
            f(*main);
    };
}

void LoadPresetNamed(const std::string &name) {
    CallService(StartupHooks.LoadPreset, name, true, true, true);
}

// The address of the page that lists online map services.
const char *const kMapServicesPage = "https://wiki.openstreetmap.org/wiki/Tile_servers";

} // namespace

// Turns a doubled "&" into one, since menus use a single "&" to mark the access key: "Path A && B"
// becomes "Path A & B", and "&&&&" becomes "&&". A lone "&", also at the very end, is kept as it
// is.
std::string UnescapeMnemonic(const std::string &caption) {
    std::string out;
    for (size_t i = 0; i < caption.size(); ++i) {
        out += caption[i];
        if (caption[i] == '&' && i + 1 < caption.size() && caption[i + 1] == '&')
            ++i;
    }
    return out;
}

// Same order as the loader table. ReloadFile compares with these exact texts, so the Reload files
// submenu has to be filled from this list.
const std::vector<std::string> &ReloadCaptions() {
    static const std::vector<std::string> captions = [] {
        std::vector<std::string> c;
        for (const auto &[caption, load] : Loaders())
            c.push_back(caption);
        return c;
    }();
    return captions;
}

// The result tells whether the caption is known, not whether the files were read: a loader that
// throws still gives true, and an unknown caption gives false with nothing done.
bool ReloadFile(const std::string &caption) {
    for (const auto &[c, load] : Loaders())
        if (c == caption) {
            // A reader's failure must not leave the menu's handler: the program goes on with
            // what the loader kept, and the note says which files could not be read.
            try {
                load();
            } catch (const std::exception &e) {
                ShowStatus("Could not read the " + caption + " files: " + e.what(), 5000);
            }
            return true;
        }
    return false;
}

// Takes the size from a caption such as "800 x 600" and applies it to the client area. A
// maximized, minimized or full-screen window is brought back to normal first, even if the caption
// then turns out to hold no usable size.
void SizeMainWindow(Form &main, const std::string &caption) {
    if (main.WindowState() != StateNormal) {
        const QRect before = main.geometry();
        main.SetWindowState(StateNormal);
        // The window manager restores the frame later: size it only once that has happened,
        // or the restore puts the old size back over the new one.
        QElapsedTimer clock, still;
        clock.start();
        still.start();
        QRect last = before;
        // Waits up to a second for the geometry to change at all, then until it has held still for
        // 150 ms. If it changes after 40 and 90 ms, the loop ends at about 240 ms; if it does not
        // change, at 1000 ms. The new size can only arrive while events are being handled, hence
        // DoEvents in the loop, which also lets other handlers run meanwhile.
        while (clock.elapsed() < 1000 && (last == before || still.elapsed() < 150)) {
            DoEvents();
            if (main.geometry() != last) {
                last = main.geometry();
                still.restart();
            }
        }
    }
    std::vector<double> v(2, 0.0); // a part that does not read stays 0
    SplitToDoubles(caption, " x ", v);
    // Cuts off the fraction and turns NaN, infinity and values from a million up into 0, because
    // converting a double that does not fit an int32_t is undefined.
    auto whole = [](double d) { return std::isfinite(d) && std::fabs(d) < 1e6 ? int32_t(d) : 0; };
    // Both parts must be positive, so "800" alone, or the placeholder item with its ellipsis,
    // leaves the size as it is.
    const int32_t w = whole(v[0]), h = whole(v[1]);
    if (w > 0 && h > 0)
        ResizeClient(main, w, h, false);
}

// Follow code 3 is Onboard in the Follow menu; the view then takes the current sensor's angle. The
// index is checked against the vector itself as well as the count, so a stale sensor number falls
// back to 45 instead of reading past the end.
double DefaultFieldOfView() {
    if (MainView.Follow == 3 && SensorCount > 0 && CurrentSensor >= 0 &&
        CurrentSensor < static_cast<int32_t>(Sensors.size()))
        return Sensors[CurrentSensor].FieldOfView;
    return 45;
}

std::string FolderAddress(const std::string &folder) {
    return QUrl::fromLocalFile(QString::fromStdString(folder)).toString(QUrl::FullyEncoded)
        .toStdString();
}

// Pairs of window model name and menu item name, used by both BindPanelChecks and the destructor,
// so what is bound is also released. The names are the same but for the Google Earth item. A row
// added to the main or auxiliary table gets a tick here by itself.
const std::vector<std::pair<std::string, std::string>> &MainMenu::PanelChecks() {
    static const std::vector<std::pair<std::string, std::string>> checks = [] {
        std::vector<std::pair<std::string, std::string>> c;
        for (const auto *rows : {&MainPanelRows(), &AuxiliaryRows()})
            for (const PanelRow &r : *rows)
                c.emplace_back(r.item, r.item);
        // The settings key "GoogleEarth" keeps the link item's tick under its long name.
        for (auto &[model, item] : c)
            if (item == "mnPanelsGE")
                model = "mnPanelsGoogleEarth";
        return c;
    }();
    return checks;
}

MainMenu::MainMenu() {
    // Kept as a replaceable function, so the menu can be opened in another way without touching
    // the items.
    Popup = [](Menu &menu, QWidget *control, int32_t right, int32_t below) {
        PopupMenuAt(MainForm(), &menu, control, right, below, 0);
    };
    // The root is not made by Sub, so its entry and the menu itself are filed by hand.
    mnMenu.Entry().SetVisible(false);
    items_["mnMenu"] = &mnMenu.Entry();
    menus_["mnMenu"] = &mnMenu;
    BuildTop();
    // Has to follow BuildTop: it looks up the items by name, and Item throws for one that has not
    // been added.
    BindPanelChecks();
}

MainMenu::~MainMenu() {
    // The ticks go back to the window model, which holds them while no menu exists.
    for (const auto &[model, item] : PanelChecks()) {
        CheckEntry &c = Check(model);
        // The tick is read while get still leads to the item. Then both functions go, since they
        // hold a pointer to an item that is about to disappear, and the value is put into held for
        // the next menu or the settings to read.
        const bool on = c.Checked();
        c.get = {};
        c.set = {};
        c.held = on;
    }
}

// A wrong name throws instead of returning null, so callers need no check. The maps hold plain
// pointers; the items belong to the menus they were added to. Submenu and Array follow the same
// pattern.
MenuItem &MainMenu::Item(const std::string &name) const {
    auto it = items_.find(name);
    if (it == items_.end())
        throw ItemNotFoundError("no menu item " + name);
    return *it->second;
}

Menu &MainMenu::Submenu(const std::string &name) const {
    auto it = menus_.find(name);
    if (it == menus_.end())
        throw ItemNotFoundError("no submenu " + name);
    return *it->second;
}

MenuArray &MainMenu::Array(const std::string &name) const {
    auto it = arrays_.find(name);
    if (it == arrays_.end())
        throw ItemNotFoundError("no menu array " + name);
    return *it->second;
}

// Runs an array's handler without the menu being open. An array without a handler is ignored, but
// an unknown array name throws, and the index is handed on without a check.
void MainMenu::ClickArray(const std::string &array, int index) {
    MenuArray &a = Array(array);
    if (a.Click)
        a.Click(index);
}

// An item without a name works but cannot be found through Item. Names must be unique: a second
// item with the same name takes over the entry and the first can no longer be reached by it.
MenuItem &MainMenu::Add(Menu &menu, const std::string &name, const std::string &caption,
                        std::function<void()> click) {
    MenuItem &item = menu.AddItem(caption, std::move(click));
    if (!name.empty())
        items_[name] = &item;
    return item;
}

void MainMenu::Separator(Menu &menu, const std::string &name) {
    // A separator keeping its "-" text is drawn as a titled section by some styles.
    Add(menu, name, "-").Action()->setText(QString());
}

// The name is filed twice: Submenu gives the menu to add items to, Item gives its entry in the
// parent, for instance to hide or disable it.
Menu &MainMenu::Sub(Menu &menu, const std::string &name, const std::string &caption) {
    Menu &s = menu.AddSubmenu(caption);
    menus_[name] = &s;
    items_[name] = &s.Entry();
    return s;
}

// Items of an array are known by index, not by name: Item does not find them, Array(name)[i] does.
// The handler is shared by the whole array and gets the index.
MenuArray &MainMenu::Arr(Menu &menu, const std::string &name, std::function<void(int)> click) {
    MenuArray &a = menu.AddArray(std::move(click));
    arrays_[name] = &a;
    return a;
}

// The order of the calls is the order on the screen. Several handlers capture this to find their
// array at the click, so the object must stay where it is for as long as the menu is in use.
void MainMenu::BuildTop() {
    Menu &m = mnMenu;
    Add(m, "mnPause", Hint("Pause", "Ctrl+Space"), [] { CallService(S.PostRunCommand, 3); });
    Add(m, "mnReset", Hint("Reset", "Shift+Enter"), [] { CallService(S.PostRunCommand, 5); });
    Separator(m, "mnS0");
    BuildPanels(Sub(m, "mnPanels", "Panels"));
    // These three are only created here, to take their place in the menu; BuildCameras fetches
    // them by name and fills them, so it has to come after.
    Sub(m, "mnFollow", "Follow");
    Sub(m, "mnLookAt", "Look at");
    Sub(m, "mnRelativeTo", "Relative to");
    BuildCameras();
    Separator(m, "mnS1");
    BuildPaths(Sub(m, "mnPaths", "Path"));
    BuildPresets(Sub(m, "mnPresets", "Preset"));
    Separator(m, "mnS2");
    BuildWindow(Sub(m, "mnWindow", "Window"));
    Menu &fov = Sub(m, "mnFOVMenu", "FOV");
    // Item 0 works out its angle at the click, because it depends on the follow mode and sensor of
    // that moment. The other items carry the angle in their caption, which is parsed.
    Arr(fov, "mnFOV", [this](int i) {
        const double degrees =
            i == 0 ? DefaultFieldOfView() : ParseAngleSuffix(Caption(Array("mnFOV"), i), true);
        CallService(S.SetFieldOfView, MainView, degrees, false, false);
    }).Load(0, "Default");
    Add(m, "mnFlat", Hint("Flat view", "Shift+F8"), [] { CallService(S.ToggleFlat, MainView); });
    Add(m, "mnOrtho", Hint("Orthogonal", "Shift+F9"),
        [] { CallService(S.ToggleOrtho, MainView); });
    Add(m, "mnAutoZoom", "Auto zoom", [] {
        // A switch between 0 and 255; other nonzero values also go to 0. The view is resized under
        // the new setting first, and with RunState 0 the views and the data panel are then redrawn
        // from here.
        MainView.AutoZoom = MainView.AutoZoom == 0 ? 255 : 0;
        CallService(S.ResizeView, MainView);
        if (RunState == 0) {
            CallService(S.RedrawViews, -2);
            CallService(S.RefreshDataPanel);
        }
    });
    Add(m, "mnSyncMode", Hint("Sync mode", "Shift+F12"), [] { CallService(S.SyncCommand, 1); });
    Separator(m, "mnS3");
    Add(m, "mnFullScreen", Hint("Full screen", "F11"),
        OnMain([](Form &main) { ToggleMainFullScreen(main, true); }))
        .SetChecked(true);
    Add(m, "mnMinimize", "Minimize",
        OnMain([](Form &main) { main.SetWindowState(StateMinimized); }));
    Add(m, "mnSystemInfo", "System info " + Ellipsis, [] { ShowSystemInfo(); });
    Add(m, "mnOptions", Hint("Options " + Ellipsis, "F10"), [] { Activate("Options", {""}); });
    Add(m, "mnHelp", Hint("Help", "F1"), [] { Activate("Help"); });
    Separator(m, "mnS4");
    Add(m, "mnExit", Hint("Exit", "Esc"), [] { CallService(S.CloseMain); });
}

void MainMenu::BuildPanels(Menu &p) {
    Menu &links = Sub(p, "mnLinksMenu", "Links");
    // The index goes straight into Links, which may be shorter than the array, for example when it
    // is empty and "Home page" is just the placeholder; a click without a matching link does
    // nothing.
    Arr(links, "mnLinks", [](int i) {
        if (i >= 0 && i < static_cast<int>(Links.size()))
            CallService(S.BrowserExplore, Links[i].Url, false);
    }).Load(0, "Home page");
    Separator(links, "mnSPL0");
    Add(links, "mnAppFolder", "Application folder",
        [] { CallService(S.BrowserExplore, FolderAddress(CurDir), false); });
    Menu &maps = Sub(links, "mnMaps", "Online maps");
    // Item 0 opens the general page of map services. The others carry their address in the data of
    // their action, so whoever loads an item must set that as well as the caption.
    Arr(maps, "mnMap", [this](int i) {
        MenuArray &a = Array("mnMap");
        const std::string address =
            i == 0 ? kMapServicesPage : a[i].Action()->data().toString().toStdString();
        CallService(S.BrowserExplore, address, false);
    }).Load(0, "Online maps");
    Separator(links, "mnSPL1");
    Add(links, "mnAddLink", "Add", [] { AddLink(); });
    Add(links, "mnDelLink", "Delete", [] { RemoveLink(); });
    Add(links, "mnClearAllLinks", "Clear all", [] { DefaultLinks(); });

    Menu &sw = Sub(p, "mnSwitchMenu", Hint("Switch to", "Ctrl+Tab"));
    // The number names the set and is not the position in the menu: 0 closes the panels, 1 is the
    // default set, 2 the basic one.
    Add(sw, "mnCloseAll", "Close all panels", [] { ShowPanelSet(0); });
    Add(sw, "mnBasicPanels", "Basic panels", [] { ShowPanelSet(2); });
    Add(sw, "mnDefaultPanels", "Default panels", [] { ShowPanelSet(1); });
    Separator(sw, "mnSPS0");
    // The caption is what identifies the window, so its doubled "&" is undone first; a title with
    // "&" would not match otherwise.
    Arr(sw, "mnSwitch", [this](int i) { SwitchToWindow(Caption(Array("mnSwitch"), i)); })
        .Load(0, Ellipsis);

    Menu &add = Sub(p, "mnAddPanel", "Add panel");
    for (const PanelRow &r : AddPanelRows())
        Add(add, r.item, Hint(r.caption, r.hint), r.click);
    Menu &aux = Sub(p, "mnAuxiliaryPanels", "Auxiliary panels");
    for (const PanelRow &r : AuxiliaryRows())
        Add(aux, r.item, Hint(r.caption, r.hint), r.click);
    Separator(p, "mnSP0");
    for (const PanelRow &r : MainPanelRows())
        Add(p, r.item, Hint(r.caption, r.hint), r.click);
}

// The index of an item is the code its handler passes on, which is why indices may have gaps: Look
// at uses 0, 4, 5, 6 and 7. ticked must be one of the loaded indices, or -1 for no tick at the
// start.
MenuArray &MainMenu::Coded(Menu &menu, const std::string &name, std::function<void(int)> click,
                           std::initializer_list<std::pair<int, const char *>> items,
                           int ticked) {
    MenuArray &a = Arr(menu, name, std::move(click));
    for (const auto &[i, caption] : items)
        a.Load(i, caption);
    if (ticked >= 0)
        a[ticked].SetChecked(true);
    return a;
}

void MainMenu::BuildCameras() {
    // Planets start at 9, above the codes 0 to 8 of the fixed objects. So an object array and its
    // planet array can share one handler, and the number alone tells them apart.
    const auto planets = {std::pair<int, const char *>{9, Ellipsis.c_str()}};
    Menu &f = Submenu("mnFollow");
    auto setFollow = [](int i) { CallService(S.SetFollow, MainView, i); };
    // The hints match the codes: the keyboard map passes 0 to 4 for Shift+F1 to Shift+F5. A code
    // changed here has to change there too.
    Coded(f, "mnFollowObject", setFollow,
          {{0, "Free\tShift+F1"}, {1, "Simul\tShift+F2"}, {2, "Tactic\tShift+F3"},
           {3, "Onboard\tShift+F4"}, {4, "Ship\tShift+F5"}, {5, "Earth"}, {6, "Moon"},
           {7, "Sun"}},
          1);
    Separator(f, "mnSF0");
    Coded(f, "mnFollowPlanet", setFollow, planets, -1);
    Separator(f, "mnSF1");
    // 17 is passed for the item "Object", here and in the Look at menu; it is a single item, so it
    // stands outside the coded arrays.
    Add(f, "mnFollowSelection", "Object", [] { CallService(S.SetFollow, MainView, 17); });

    Menu &l = Submenu("mnLookAt");
    auto setLookAt = [](int i) { CallService(S.SetLookAt, MainView, i); };
    Coded(l, "mnLookAtObject", setLookAt,
          {{0, "Free"}, {4, "Ship"}, {5, "Earth"}, {6, "Moon"}, {7, "Sun"}}, 0);
    Separator(l, "mnSL0");
    Coded(l, "mnLookAtPlanet", setLookAt, planets, -1);
    Separator(l, "mnSL1");
    Add(l, "mnLookAtSelection", "Object", [] { CallService(S.SetLookAt, MainView, 17); });

    Menu &r = Submenu("mnRelativeTo");
    // A submenu within Relative to, with its own service. It has no separate planet array: the
    // placeholder at 9 sits beside Auto and the Moon.
    Coded(Sub(r, "mnTargetPlanetX", "Target"), "mnTargetPlanet",
          [](int i) { CallService(S.SetTargetPlanet, MainView, i); },
          {{4, "Auto"}, {6, "Moon"}, {9, Ellipsis.c_str()}}, 4);
    auto setRelative = [](int i) { CallService(S.SetRelativeTo, MainView, i); };
    Coded(r, "mnRelativeToObject", setRelative,
          {{4, "Auto\tShift+F6"}, {5, "Earth\tShift+F7"}, {6, "Moon"}, {7, "Sun"}, {8, "Air"}},
          4);
    Separator(r, "mnSR0");
    Coded(r, "mnRelativeToPlanet", setRelative, planets, -1);
}

void MainMenu::BuildPaths(Menu &p) {
    Add(p, "mnLoadPath", "Load path " + Ellipsis, [] { CallService(S.LoadPath, "", true); });
    Add(p, "mnSavePath", "Save path " + Ellipsis, [] { CallService(S.SavePath, ""); });
    // The name is asked for at the click. If no path is loaded, or the service is not set, nothing
    // happens, so DeleteFileAsk is not called with a bare ".bin".
    Add(p, "mnDeletePath", "Delete path", [] {
        const std::string name = S.LoadedPathName ? S.LoadedPathName() : std::string();
        if (!name.empty())
            DeleteFileAsk(PathsFolder + name + ".bin", true);
    });
    Separator(p, "mnSH0");
    Add(p, "mnClearSavedPaths", "Clear saved paths", [] { CallService(S.ClearSavedPaths, true); });
    Add(p, "mnClearKMLPaths", "Clear KML paths", [] { CallService(S.ClearKmlPaths, true); });
    Add(p, "mnClearTrackingPaths", "Clear tracking paths",
        [] { CallService(S.ClearTrackingPaths, true); });
    Add(p, "mnClearAll", "Clear all paths", [] { CallService(S.ClearAllPaths, true); });
    Separator(p, "mnSH1");
    Add(p, "mnConvertToKML", "Convert to KML " + Ellipsis,
        [] { CallService(S.ImportTrack, "", true); });
    Add(p, "mnConvertVideo", "Convert images to video " + Ellipsis,
        [] { CallService(S.ImagesToVideo); });
    Add(p, "mnCopyToGE", "Copy to Google Earth\xE2\x84\xA2",
        [] { CallService(S.GoogleEarthLink, 6); });
    Separator(p, "mnSH2");
    Add(p, "mnDownloadBalloon", "Download balloon trajectory",
        [] { CallService(S.DownloadBalloonTrajectory); });
    Add(p, "mnUpdateAtmosphere", "Update atmosphere",
        [] { CallService(S.DownloadAtmosphere, true); });
    Add(p, "mnUpdateAirspaces", "Update airspaces",
        [] { CallService(S.UpdateAirspacesFromKml, true, true); });
    Add(p, "mnUpdateAsteroids", "Update asteroids",
        [] { CallService(S.DownloadAsteroidsAndComets); });
    Add(p, "mnUpdateSatellites", "Update satellites",
        [] { CallService(S.DownloadSatellites, true); });
    Separator(p, "mnSH3");
    // Passes the index itself, the same numbering the keys Ctrl+1 to Ctrl+9 and Ctrl+0 use for
    // paths 0 to 9.
    Arr(p, "mnPathMem", [](int i) { CallService(S.SelectSavedPath, i, false); })
        .Load(0, Ellipsis);
    // This line belongs to the mnPath list below it and starts hidden like the list, so the menu
    // does not end in a stray line. Show or hide both together.
    Separator(p, "mnSH4");
    Item("mnSH4").SetVisible(false);
    Arr(p, "mnPath", [this](int i) { CallService(S.LoadPath, Caption(Array("mnPath"), i), true); })
        .Load(0, Ellipsis)
        .SetVisible(false);
}

void MainMenu::BuildPresets(Menu &p) {
    Add(p, "mnLoadPreset", "Load preset " + Ellipsis, [] { LoadPresetNamed(""); });
    Add(p, "mnSavePreset", "Save preset " + Ellipsis,
        [] { CallService(StartupHooks.SavePreset, ""); });
    Add(p, "mnDeletePreset", "Delete preset " + Ellipsis, [] { DeletePreset("", true); });
    Separator(p, "mnST0");
    Menu &reload = Sub(p, "mnReloadFiles", "Reload files");
    // The raw caption is enough here: no loader name contains "&". The placeholder matches no
    // loader, so clicking it does nothing.
    Arr(reload, "mnReloadFile", [this](int i) { ReloadFile(Array("mnReloadFile")[i].Caption()); })
        .Load(0, Ellipsis);
    Add(p, "mnDemoDefault", "Default settings", [] { RunDemo(0); });
    Add(p, "mnResetSettings", "Reset all settings", [] { ResetSettings(); });
    Separator(p, "mnST1");
    Menu &demos = Sub(p, "mnDemos", "Demos");
    // Starts at 1 because demo 0 has its own item, "Default settings", outside this submenu.
    Arr(demos, "mnDemo", [](int i) { RunDemo(i); }).Load(1, Ellipsis);
    const std::pair<const char *, const char *> groups[] = {
        {"mnPresetSOF", "Sub-orbital flight"},
        {"mnPresetLEO", "Low Earth orbit"},
        {"mnPresetMoon", "Moon mission"},
        {"mnPresetDS", "Deep space"}};
    // The array takes the group's name and its submenu the same name with "Menu" added:
    // "mnPresetLEO" lies in "mnPresetLEOMenu". The handler copies the name, as the loop's variable
    // is gone by the time of a click.
    for (const auto &[name, caption] : groups) {
        const std::string array = name;
        Menu &g = Sub(p, array + "Menu", caption);
        Arr(g, array, [this, array](int i) { LoadPresetNamed(Caption(Array(array), i)); })
            .Load(0, Ellipsis);
    }
    Separator(p, "mnST2");
    // Hidden until presets are loaded into it, so the ellipsis is not offered as a preset name.
    Arr(p, "mnPreset", [this](int i) { LoadPresetNamed(Caption(Array("mnPreset"), i)); })
        .Load(0, Ellipsis)
        .SetVisible(false);
    Add(p, "mnLEO", "LEO", [] { LoadDemoMission("LEO"); });
    Add(p, "mnGEO", "GEO", [] { LoadDemoMission("GEO"); });
    Add(p, "mnMoon", "Moon", [] { LoadDemoMission("Moon"); });
}

void MainMenu::BuildWindow(Menu &w) {
    Menu &size = Sub(w, "mnSizeX", "Size");
    // The caption is the data: it has to read "width x height" with " x " between the numbers,
    // which SizeMainWindow splits again.
    Arr(size, "mnSize", [this](int i) {
        if (Form *main = MainForm())
            SizeMainWindow(*main, Array("mnSize")[i].Caption());
    }).Load(0, Ellipsis);
    Add(w, "mnFullSize", "Full size", OnMain([](Form &main) { FullSize(main, true, true); }));
    Add(w, "mnFullWidth", "Full width", OnMain([](Form &main) { FullSize(main, true, false); }));
    Add(w, "mnFullHeight", "Full height",
        OnMain([](Form &main) { FullSize(main, false, true); }));
    // Sets the value outright, with false as the last argument: a nonzero asymmetry goes to 0, and
    // 0 goes to -0.3. The Alt+Left and Alt+Right keys call the same service with true and a step
    // of 0.05.
    Add(w, "mnAsymmetric", "Asymmetric",
        [] { CallService(S.StepAsymmetry, AsymmetricRender != 0 ? 0.0 : -0.3, false); });
    Separator(w, "mnSW0");
    Add(w, "mnScreenSnapshot", Hint("Take snapshot", "PrtScr"), [] {
        DoEvents(); // the screen up to date first
        CallService(S.SaveScreenshot);
    });
    Add(w, "mnRecordVideo", Hint("Record video", "Pause"),
        [] { CallService(S.VideoRecord, 1, std::string()); });
}

void MainMenu::BindPanelChecks() {
    // The settings reader and start-up read and set these ticks through the window model.
    for (const auto &[model, item] : PanelChecks()) {
        MenuItem *it = &Item(item);
        CheckEntry &c = Check(model);
        // The held tick is copied to the item before get and set are replaced; afterwards Checked
        // would read the new item, and a tick from the settings would be lost. The pointer stays
        // good until the destructor clears both functions.
        it->SetChecked(c.Checked());
        c.get = [it] { return it->Checked(); };
        c.set = [it](bool on) { it->SetChecked(on); };
    }
}

} // namespace tarvo
