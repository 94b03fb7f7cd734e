// The main popup menu: every item's click against recorders, the click algorithms (window size,
// asymmetry, fields of view, path deletion, folder address) and the builders over temporary
// Presets and Paths folders.
#include "common/errors.h"
#include "common/file_dialogs.h"
#include "engine/launch_fields.h"
#include "engine/saved_paths.h"
#include "platform/toolkit/application.h"
#include "recording_window.h"
#include "startup/names.h"
#include "startup/sensors.h"
#include "startup/small_lists.h"
#include "startup/startup.h"
#include "startup/status_note.h"
#include "startup/window_model.h"
#include "state/simulation.h"
#include "state/views.h"
#include "ui/main/main_menu.h"
#include "ui/main/services.h"
#include "ui/main/window_sets.h"
#include "ui/main/windows.h"
#include "ui_test_support.h"

#include <gtest/gtest.h>

#include <QAction>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>

namespace tarvo {
namespace {

namespace fs = std::filesystem;
using Calls = std::vector<std::string>;

using RecordingPanel = test::RecordingWindow;

// A dialog host that turns down every request: Show and Confirm return false and PresetName is
// empty. Confirm also counts its calls, so a test can tell that a question was put without
// agreeing to it.
class Asker : public FileDialogHost {
public:
    int asked = 0;
    bool Show(FileDialogKind, FileDialogRecord &, std::vector<std::string> &) override {
        return false;
    }
    bool Confirm(const std::string &) override {
        ++asked;
        return false;
    }
    std::string PresetName() override { return {}; }
};

// The order matters, because a planet's code is its index here plus 9: Mercury is 9, Jupiter 12
// and Pluto 16. Earth is left out, since the menus list it as a separate item beside Moon and Sun.
const char *const kPlanets[] = {"Mercury", "Venus",  "Mars",    "Jupiter",
                                "Saturn",  "Uranus", "Neptune", "Pluto"};

// These are both the keys the recorders are registered under and the words they write to the log.
// A click on mnPanelsVideoPlayer is therefore expected as "Video", not as the item's caption.
// TearDown walks the same list to take the recorders out again.
const char *const kWindows[] = {"Help",    "Data",    "Log",      "Graph", "Setup",  "Stages",
                                "Editor",  "Link",    "Options",  "ToolBar", "Axes", "Onboard",
                                "Search",  "Browser", "Video",    "Video360", "Calc", "Notepad",
                                "Map",     "Burn",    "Graph2",   "Colors", "Preset"};

// Fixture that swaps the program's global tables for recorders. Services, startup hooks and panel
// windows all write into one log_, so a test clicks an item and compares the text that Take
// returns. The globals are shared with every other test in the program, so whatever SetUp or a
// test changes has to be put back.
class MainMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::UiApp();
        // The two tables are copied before they are cleared, as TearDown restores from these
        // copies.
        saved_ = MainServices;
        savedHooks_ = StartupHooks;
        MainServices = {};
        StartupHooks = {};
        // The tests read ticks and captions from this state, so each one starts with a default
        // main view, no extra views or 3D graphs, and RunState 0, which the menu treats as
        // stopped.
        MainView = DefaultMainView();
        Views.clear();
        Graph3Ds.clear();
        RunState = 0;
        SyncActive = false;
        Note().Active = false;
        AsymmetricRender = 0;
        for (const char *w : kWindows) {
            // The registry gets a raw pointer while panels_ keeps the ownership, so an entry must
            // be unregistered before its recorder is destroyed.
            panels_.push_back(std::make_unique<RecordingPanel>(log_, w));
            RegisterWindow(w, panels_.back().get());
        }
        savedNames_ = BodyNames;
        savedLinks_ = Links;
        savedSizes_ = VideoSizes;
        // Gives the planets known names whatever the program's own table holds: code 9 takes
        // kPlanets[0], "Mercury", and code 16 takes kPlanets[7], "Pluto". The slot comes from
        // BodyTableIndex, because the code itself is not the table index.
        for (int code = 9; code <= 16; ++code)
            BodyNames[BodyTableIndex(code)] = kPlanets[code - 9];
        // Must follow the clearing of both tables above, which would wipe the recorders again.
        Record();
        ResetWindowModel(); // the Panels ticks at their design state
        menu_ = std::make_unique<MainMenu>();
        // Replaces the real popup with a log line carrying the menu's title, so ShowMainMenu and
        // ShowSwitchMenu return at once and no test has to close a menu on the screen.
        menu_->Popup = [this](Menu &m, QWidget *, int32_t, int32_t) {
            log_.push_back("popup " + m.QtMenu()->title().toStdString());
        };
    }
    // Undoes SetUp. The menu goes first, while the services, hooks and windows it was built
    // against are still in place.
    void TearDown() override {
        menu_.reset();
        ResetWindowModel();
        // The recorders die with the fixture, after this method, so the registry must let go of
        // their pointers here.
        for (const char *w : kWindows)
            RegisterWindow(w, nullptr);
        // The recording lambdas capture this fixture, so neither table may keep them once the test
        // is over.
        MainServices = saved_;
        StartupHooks = savedHooks_;
        // Emptied rather than restored: the switch list test installs a lambda that refers to its
        // own local forms, and those are gone by now.
        LoadedWindowSource = {};
        MainView = DefaultMainView();
        Views.clear();
        Graph3Ds.clear();
        AsymmetricRender = 0;
        BodyNames = savedNames_;
        Links = savedLinks_;
        VideoSizes = savedSizes_;
        Note().Active = false;
        RunState = 0;
    }

    void Log(std::string s) { log_.push_back(std::move(s)); }
    // One character for each flag, so neighbouring flags read as one group: "toggle view 10" means
    // arrange is true and onboard is false.
    static std::string B(bool b) { return b ? "1" : "0"; }
    // Names a view by its address, not its contents, so a menu item that passed a copy of the
    // right view would be logged as "?" and fail the comparison.
    std::string Which(const ViewData &v) const {
        if (&v == &MainView)
            return "main";
        if (&v == &ModelView)
            return "model";
        if (&v == &Model2View)
            return "model2";
        // The emptiness test comes first because element 0 does not exist in an empty list. SetUp
        // clears Views, so an expected "toggle view 10" also means that a first view exists by the
        // time the service is called.
        if (!Views.empty() && &v == &Views[0])
            return "view";
        if (!Graph3Ds.empty() && &v == &Graph3Ds[0])
            return "graph3d";
        return "?";
    }

    // Fills the tables with lambdas that log a short word and their arguments. BrowserLocation and
    // LoadedPathName are not set here, as they return state to the menu; the tests that need them
    // install their own.
    void Record() {
        auto &s = MainServices;
        s.PostRunCommand = [this](int32_t c) { Log("post " + std::to_string(c)); };
        s.ToggleView = [this](ViewData &v, bool arrange, bool onboard) {
            Log("toggle " + Which(v) + " " + B(arrange) + B(onboard));
        };
        // The flag and the number are joined without a space: "addview 1-1" is true followed by a
        // source of -1.
        s.AddView = [this](bool a, int32_t src) { Log("addview " + B(a) + std::to_string(src)); };
        s.AddGraph3D = [this](bool a, int32_t src) {
            Log("addgraph " + B(a) + std::to_string(src));
        };
        // Builds one recorder for each camera command, all of the same signature. The inner lambda
        // copies the pointer to the string literal, which stays valid after this factory has
        // returned.
        auto camera = [this](const char *what) {
            return [this, what](ViewData &v, int32_t code) {
                Log(std::string(what) + " " + Which(v) + " " + std::to_string(code));
            };
        };
        s.SetFollow = camera("follow");
        s.SetLookAt = camera("lookat");
        s.SetRelativeTo = camera("relative");
        s.SetTargetPlanet = camera("target");
        s.SetShowLogo = [this](int32_t m) { Log("logo " + std::to_string(m)); };
        s.GoogleEarthLink = [this](int32_t m) { Log("ge " + std::to_string(m)); };
        s.ShowObjectPage = [this](bool t) { Log("info " + B(t)); };
        s.SyncCommand = [this](int32_t c) { Log("sync " + std::to_string(c)); };
        s.CloseMain = [this] { Log("close"); };
        s.ToggleFlat = [this](ViewData &v) { Log("flat " + Which(v)); };
        s.ToggleOrtho = [this](ViewData &v) { Log("ortho " + Which(v)); };
        s.ResizeView = [this](ViewData &v) { Log("resize " + Which(v)); };
        s.RedrawViews = [this](int32_t f) { Log("redraw " + std::to_string(f)); };
        s.RefreshDataPanel = [this] { Log("data"); };
        // The angle goes to fov_ and not into the log, so a test can compare it as a double. The
        // log line holds the view and the two flags alone.
        s.SetFieldOfView = [this](ViewData &v, double d, bool r, bool rel) {
            fov_ = d;
            Log("fov " + Which(v) + " " + B(r) + B(rel));
        };
        // std::to_string writes six decimals and the cut keeps five characters, so 0 is logged as
        // "0.000" and -0.3 as "-0.30". The minus sign costs one decimal.
        s.StepAsymmetry = [this](double v, bool add) {
            Log("asym " + std::to_string(v).substr(0, 5) + " " + B(add));
        };
        // The file name follows the mode directly, so "video 1" is mode 1 with an empty name.
        s.VideoRecord = [this](int32_t m, const std::string &f) {
            Log("video " + std::to_string(m) + f);
        };
        s.SaveScreenshot = [this] { Log("screenshot"); };
        s.SelectSavedPath = [this](int32_t i, bool r) {
            Log("selpath " + std::to_string(i) + " " + B(r));
        };
        // An empty name leaves two spaces in a row, which is why the expected text for the Load
        // path item is "loadpath  1".
        s.LoadPath = [this](const std::string &n, bool a) { Log("loadpath " + n + " " + B(a)); };
        s.SavePath = [this](const std::string &n) { Log("savepath " + n); };
        s.ImportTrack = [this](const std::string &n, bool a) { Log("kml " + n + B(a)); };
        // For services that take a single flag; the log shows the given word and the flag, as in
        // "clearall 1".
        auto ask = [this](const char *what) {
            return [this, what](bool a) { Log(std::string(what) + " " + B(a)); };
        };
        s.ClearSavedPaths = ask("clearsaved");
        s.ClearKmlPaths = ask("clearkml");
        s.ClearTrackingPaths = ask("cleartracking");
        s.ClearAllPaths = ask("clearall");
        s.DownloadAtmosphere = ask("atmosphere");
        s.DownloadSatellites = ask("satellites");
        s.ImagesToVideo = [this] { Log("images"); };
        s.DownloadBalloonTrajectory = [this] { Log("balloon"); };
        s.DownloadAsteroidsAndComets = [this] { Log("asteroids"); };
        s.UpdateAirspacesFromKml = [this](bool a, bool r) { Log("airspaces " + B(a) + B(r)); };
        // The flag is glued to the end of the address, so the final 0 in an expected "explore"
        // line is the flag and not part of the address.
        s.BrowserExplore = [this](const std::string &u, bool w) { Log("explore " + u + B(w)); };
        // The loaders from here to LoadModels sit in MainServices, while the other reload targets
        // are startup hooks. Both sorts log the caption used in the reload menu, so one expected
        // list can cover them.
        s.LoadPlanets = [this](int16_t r) { Log("Planets " + std::to_string(r)); };
        s.LoadInfo = [this] { Log("Info"); };
        s.UpdateMaterials = [this] { Log("Materials"); };
        s.LoadModels = [this](bool r, bool d) { Log("Models " + B(r) + B(d)); };

        auto &h = StartupHooks;
        // The three factories one, two and none differ only in how many flags the hook takes. A
        // hook's expected text thus shows its arity: "Moons 1", "Cities 11", "Links".
        auto one = [this](const char *what) {
            return [this, what](bool r) { Log(std::string(what) + " " + B(r)); };
        };
        auto two = [this](const char *what) {
            return [this, what](bool a, bool r) { Log(std::string(what) + " " + B(a) + B(r)); };
        };
        auto none = [this](const char *what) { return [this, what] { Log(what); }; };
        h.LoadAirports = two("Airports");
        h.LoadAsteroids = two("Asteroids");
        h.LoadCities = two("Cities");
        h.LoadComets = one("Comets");
        h.LoadRoverCommands = none("Commands");
        h.LoadEngines = two("Engines");
        h.LoadLenses = one("Lenses");
        h.LoadLinks = none("Links");
        h.LoadLocations = one("Locations");
        h.LoadMoons = one("Moons");
        h.LoadPropellants = one("Propellants");
        h.LoadSatellites = one("Satellites");
        h.LoadSeaports = two("Seaports");
        h.LoadSensors = one("Sensors");
        h.LoadStars = one("Stars");
        h.LoadStarTracker = one("Star tracker");
        h.LoadGroundStations = one("Stations");
        h.LoadThrustCurves = two("Thrust curves");
        h.LoadWaypoints = one("Waypoints");
        // The three flags close the line, so "preset R&D 111" is a load of "R&D" with all of them
        // set.
        h.LoadPreset = [this](const std::string &n, bool a, bool m, bool t) {
            Log("preset " + n + " " + B(a) + B(m) + B(t));
        };
    }

    // Hands over the log and leaves it empty, so each comparison covers only the calls made since
    // the last Take.
    Calls Take() {
        Calls l;
        l.swap(log_);
        return l;
    }
    // Triggers the item's QAction directly, so the handler runs without any menu being open.
    void Click(const std::string &item) { menu_->Item(item).Action()->trigger(); }
    // The index is the item's own code, not its position: mnFollowPlanet is clicked with 9 to 16,
    // although it has just eight entries.
    void Click(const std::string &array, int index) {
        menu_->Array(array)[index].Action()->trigger();
    }
    // Lists the visible entries in index order. An array that is down to its hidden placeholder
    // gives an empty list, though its Count is still 1.
    std::vector<std::string> Captions(const std::string &array) {
        std::vector<std::string> c;
        MenuArray &a = menu_->Array(array);
        for (int i : a.Indices())
            if (a[i].Visible())
                c.push_back(a[i].Caption());
        return c;
    }

    MainServiceTable saved_;
    StartupHookTable savedHooks_;
    decltype(BodyNames) savedNames_;
    std::vector<LinkEntry> savedLinks_;
    std::vector<std::string> savedSizes_;
    // Declared ahead of panels_, so it is destroyed after the recorders that write into it.
    Calls log_;
    double fov_ = 0;
    std::vector<std::unique_ptr<RecordingPanel>> panels_;
    std::unique_ptr<MainMenu> menu_;
};

// Looks at the menu straight after construction, before any Set...Menu builder has run.
TEST_F(MainMenuTest, TheItemsAndHintsOfTheTree) {
    EXPECT_FALSE(menu_->Item("mnMenu").Visible());
    // A caption carries its key hint behind a tab character, so the label and the hint are checked
    // as one string.
    EXPECT_EQ(menu_->Item("mnPause").Caption(), "Pause\tCtrl+Space");
    EXPECT_EQ(menu_->Item("mnSwitchMenu").Caption(), "Switch to\tCtrl+Tab");
    // Characters outside ASCII are spelled as UTF-8 bytes, so the comparison does not depend on
    // the encoding of the source file.
    EXPECT_EQ(menu_->Item("mnSystemInfo").Caption(), "System info \xE2\x80\xA6");
    EXPECT_EQ(menu_->Item("mnPanelsGE").Caption(), "Google Earth\xE2\x84\xA2\tCtrl+Alt+F10");
    EXPECT_EQ(menu_->Item("mnPanels360Player").Caption(), "360\xC2\xBA player\tCtrl+Alt+F4");
    // A hint is shown, never registered as a shortcut.
    for (QAction *a : menu_->mnMenu.QtMenu()->actions())
        EXPECT_TRUE(a->shortcut().isEmpty()) << a->text().toStdString();
    EXPECT_TRUE(menu_->Item("mnFullScreen").Checked());
    EXPECT_TRUE(menu_->Array("mnFollowObject")[1].Checked());
    EXPECT_TRUE(menu_->Array("mnTargetPlanet")[4].Checked());
    EXPECT_FALSE(menu_->Item("mnSH4").Visible());
    // Arrays with nothing to list keep entry 0 and hide it.
    EXPECT_FALSE(menu_->Array("mnPath")[0].Visible());
    EXPECT_FALSE(menu_->Array("mnPreset")[0].Visible());
    // Gapped indices: the codes themselves.
    EXPECT_EQ(menu_->Array("mnLookAtObject").Indices(), (std::vector<int>{0, 4, 5, 6, 7}));
    EXPECT_EQ(menu_->Array("mnRelativeToObject").Indices(), (std::vector<int>{4, 5, 6, 7, 8}));
    EXPECT_EQ(menu_->Array("mnTargetPlanet").Indices(), (std::vector<int>{4, 6, 9}));
    EXPECT_EQ(menu_->Array("mnDemo").Indices(), (std::vector<int>{1}));
    // The Panels ticks are the window model's: the settings reader sets them there.
    EXPECT_TRUE(menu_->Item("mnPanelsData").Checked());
    // Checks the link in both directions: a tick set in the window model shows on the item, and
    // one cleared on the item is cleared in the model.
    Check("mnPanelsGraph").SetChecked(true);
    EXPECT_TRUE(menu_->Item("mnPanelsGraph").Checked());
    menu_->Item("mnPanelsGraph").SetChecked(false);
    EXPECT_FALSE(PanelChecked("mnPanelsGraph"));
}

// The captions of a menu in order as drawn: "-" for a separator, "(hidden)" after a hidden item.
// Hidden actions without text are left out: each item array keeps one as its place mark.
Calls Tree(const Menu &menu) {
    Calls out;
    // A visible action without text counts as a separator too, so "-" covers both kinds. A hidden
    // item that has text stays in the list with its mark, which lets the tree test pin its place.
    for (QAction *a : menu.QtMenu()->actions())
        if (a->isVisible() || !a->text().isEmpty())
            out.push_back((a->isSeparator() || a->text().isEmpty() ? std::string("-")
                                                               : a->text().toStdString()) +
                      (a->isVisible() ? "" : " (hidden)"));
    return out;
}

// Compares the menus as first built, so lists that are filled later show only their "…" entry. A
// submenu appears in its parent by title alone and has a row of its own for its contents.
TEST_F(MainMenuTest, TheWholeTreeInItsDesignedOrder) {
    const std::string e = Ellipsis;
    const struct {
        const char *menu;
        Calls items;
    } menus[] = {
        {"mnMenu",
         {"Pause\tCtrl+Space", "Reset\tShift+Enter", "-", "Panels", "Follow", "Look at",
          "Relative to", "-", "Path", "Preset", "-", "Window", "FOV", "Flat view\tShift+F8",
          "Orthogonal\tShift+F9", "Auto zoom", "Sync mode\tShift+F12", "-", "Full screen\tF11",
          "Minimize", "System info " + e, "Options " + e + "\tF10", "Help\tF1", "-",
          "Exit\tEsc"}},
        {"mnPanels",
         {"Links", "Switch to\tCtrl+Tab", "Add panel", "Auxiliary panels", "-", "Help\tF1",
          "Data\tF2", "Log\tF3", "Graph\tF4", "Setup\tF5", "Stages\tF6", "Propellant editor\tF7",
          "View\tF8", "Link\tF9", "Options\tF10", "Toolbar\tF12"}},
        {"mnLinksMenu",
         {"Home page", "-", "Application folder", "Online maps", "-", "Add", "Delete",
          "Clear all"}},
        {"mnMaps", {"Online maps"}},
        {"mnSwitchMenu", {"Close all panels", "Basic panels", "Default panels", "-", e}},
        {"mnAddPanel",
         {"Video player\tCtrl+Alt+F6", "Payload camera\tCtrl+Alt+F7", "View panel\tCtrl+Alt+F8",
          "3D Graph\tCtrl+Alt+F9"}},
        {"mnAuxiliaryPanels",
         {"Onboard sensor\tCtrl+F2", "Remote control\tCtrl+Shift+F2",
          "Payload camera\tCtrl+Alt+F2", "Search object\tCtrl+F3", "Web browser\tCtrl+Alt+F3",
          "Video player\tCtrl+F4", "Video stream\tCtrl+Shift+F4",
          "360\xC2\xBA player\tCtrl+Alt+F4", "Trajectory editor\tCtrl+F5", "Logo\tCtrl+Alt+F5",
          "Notepad\tCtrl+F6", "Map\tCtrl+F7", "Burn editor\tCtrl+Shift+F7", "Rover model\tCtrl+F8",
          "Stage model\tCtrl+Shift+F8", "3D Graph\tCtrl+F9", "Input graph\tCtrl+Shift+F9",
          "Color selector\tCtrl+F10", "Google Earth\xE2\x84\xA2\tCtrl+Alt+F10",
          "Preset editor\tCtrl+Alt+F12", "Information\tAlt+Enter"}},
        {"mnFollow",
         {"Free\tShift+F1", "Simul\tShift+F2", "Tactic\tShift+F3", "Onboard\tShift+F4",
          "Ship\tShift+F5", "Earth", "Moon", "Sun", "-", e, "-", "Object"}},
        {"mnLookAt", {"Free", "Ship", "Earth", "Moon", "Sun", "-", e, "-", "Object"}},
        {"mnRelativeTo",
         {"Target", "Auto\tShift+F6", "Earth\tShift+F7", "Moon", "Sun", "Air", "-", e}},
        {"mnTargetPlanetX", {"Auto", "Moon", e}},
        {"mnPaths",
         {"Load path " + e, "Save path " + e, "Delete path", "-", "Clear saved paths",
          "Clear KML paths", "Clear tracking paths", "Clear all paths", "-",
          "Convert to KML " + e, "Convert images to video " + e,
          "Copy to Google Earth\xE2\x84\xA2", "-", "Download balloon trajectory",
          "Update atmosphere", "Update airspaces", "Update asteroids", "Update satellites", "-",
          e, e + " (hidden)"}},
        {"mnPresets",
         {"Load preset " + e, "Save preset " + e, "Delete preset " + e, "-", "Reload files",
          "Default settings", "Reset all settings", "-", "Demos", "Sub-orbital flight",
          "Low Earth orbit", "Moon mission", "Deep space", "-", e + " (hidden)", "LEO", "GEO",
          "Moon"}},
        {"mnReloadFiles", {e}},
        {"mnDemos", {e}},
        {"mnPresetSOFMenu", {e}},
        {"mnPresetDSMenu", {e}},
        {"mnWindow",
         {"Size", "Full size", "Full width", "Full height", "Asymmetric", "-",
          "Take snapshot\tPrtScr", "Record video\tPause"}},
        {"mnSizeX", {e}},
        {"mnFOVMenu", {"Default"}},
    };
    // Each menu is compared as a whole list, so an added, missing or moved item fails, and the
    // message names the menu.
    for (const auto &m : menus)
        EXPECT_EQ(Tree(menu_->Submenu(m.menu)), m.items) << m.menu;
}

// Checks that each listed click makes exactly the expected calls with the expected arguments. The
// Selection items pass 17, the code right after the planets' 9 to 16.
TEST_F(MainMenuTest, EveryItemsClick) {
    // Until the builders run, the planet arrays hold no entries for the codes 9 to 16 that the
    // cases below click.
    menu_->SetFollowMenu();
    menu_->SetLookAtMenu();
    menu_->SetRelativeToMenu();
    struct Case {
        const char *item;
        int index; // -1: a single item
        Calls calls;
    } cases[] = {
        {"mnPause", -1, {"post 3"}},
        {"mnReset", -1, {"post 5"}},
        {"mnPanelsHelp", -1, {"Help"}},
        {"mnPanelsData", -1, {"Data"}},
        {"mnPanelsLog", -1, {"Log"}},
        {"mnPanelsGraph", -1, {"Graph"}},
        {"mnPanelsSetup", -1, {"Setup"}},
        {"mnPanelsStages", -1, {"Stages"}},
        {"mnPanelsEditor", -1, {"Editor"}},
        {"mnPanelsView", -1, {"toggle view 10"}},
        {"mnPanelsLink", -1, {"Link"}},
        {"mnPanelsOptions", -1, {"Options"}},
        {"mnPanelsToolBar", -1, {"ToolBar"}},
        {"mnPanelsAddPlayer", -1, {"Video add"}},
        {"mnPanelsAddCamera", -1, {"Onboard add"}},
        {"mnPanelsAddView", -1, {"addview 1-1"}},
        {"mnPanelsAdd3DGraph", -1, {"addgraph 1-1"}},
        {"mnPanelsSensor", -1, {"toggle view 11"}},
        {"mnPanelsRemote", -1, {"Axes"}},
        {"mnPanelsPayload", -1, {"Onboard"}},
        {"mnPanelsSearch", -1, {"Search"}},
        {"mnPanelsWebBrowser", -1, {"Browser"}},
        {"mnPanelsVideoPlayer", -1, {"Video"}},
        {"mnPanelsStream", -1, {"Video url"}},
        {"mnPanels360Player", -1, {"Video360"}},
        {"mnPanelsTrajectory", -1, {"Calc"}},
        {"mnPanelsLogo", -1, {"logo 1"}},
        {"mnPanelsNotepad", -1, {"Notepad"}},
        {"mnPanelsMap", -1, {"Map"}},
        {"mnPanelsBurn", -1, {"Burn"}},
        {"mnPanelsModel", -1, {"toggle model 10"}},
        {"mnPanelsModel2", -1, {"toggle model2 10"}},
        {"mnPanelsGraph3D", -1, {"toggle graph3d 10"}},
        {"mnPanelsGraph2", -1, {"Graph2"}},
        {"mnPanelsColors", -1, {"Colors"}},
        {"mnPanelsGE", -1, {"ge 1"}},
        {"mnPanelsPreset", -1, {"Preset"}},
        {"mnPanelsInfo", -1, {"info 1"}},
        {"mnFollowObject", 0, {"follow main 0"}},
        {"mnFollowObject", 3, {"follow main 3"}},
        {"mnFollowObject", 7, {"follow main 7"}},
        {"mnFollowPlanet", 9, {"follow main 9"}},
        {"mnFollowPlanet", 16, {"follow main 16"}},
        {"mnFollowSelection", -1, {"follow main 17"}},
        {"mnLookAtObject", 0, {"lookat main 0"}},
        {"mnLookAtObject", 4, {"lookat main 4"}},
        {"mnLookAtPlanet", 12, {"lookat main 12"}},
        {"mnLookAtSelection", -1, {"lookat main 17"}},
        {"mnRelativeToObject", 4, {"relative main 4"}},
        {"mnRelativeToObject", 8, {"relative main 8"}},
        {"mnRelativeToPlanet", 11, {"relative main 11"}},
        {"mnTargetPlanet", 4, {"target main 4"}},
        {"mnTargetPlanet", 6, {"target main 6"}},
        {"mnTargetPlanet", 15, {"target main 15"}},
        {"mnLoadPath", -1, {"loadpath  1"}},
        {"mnSavePath", -1, {"savepath "}},
        {"mnClearSavedPaths", -1, {"clearsaved 1"}},
        {"mnClearKMLPaths", -1, {"clearkml 1"}},
        {"mnClearTrackingPaths", -1, {"cleartracking 1"}},
        {"mnClearAll", -1, {"clearall 1"}},
        {"mnConvertToKML", -1, {"kml 1"}},
        {"mnConvertVideo", -1, {"images"}},
        {"mnCopyToGE", -1, {"ge 6"}},
        {"mnDownloadBalloon", -1, {"balloon"}},
        {"mnUpdateAtmosphere", -1, {"atmosphere 1"}},
        {"mnUpdateAirspaces", -1, {"airspaces 11"}},
        {"mnUpdateAsteroids", -1, {"asteroids"}},
        {"mnUpdateSatellites", -1, {"satellites 1"}},
        {"mnPathMem", 0, {"selpath 0 0"}},
        {"mnLoadPreset", -1, {"preset  111"}},
        {"mnFlat", -1, {"flat main"}},
        {"mnOrtho", -1, {"ortho main"}},
        {"mnSyncMode", -1, {"sync 1"}},
        {"mnOptions", -1, {"Options"}},
        {"mnHelp", -1, {"Help"}},
        {"mnExit", -1, {"close"}},
        {"mnRecordVideo", -1, {"video 1"}},
        {"mnScreenSnapshot", -1, {"screenshot"}},
        {"mnMap", 0, {"explore https://wiki.openstreetmap.org/wiki/Tile_servers0"}},
    };
    for (const Case &c : cases) {
        if (c.index < 0)
            Click(c.item);
        else
            Click(c.item, c.index);
        // Taking the log after every click keeps the cases apart, and comparing the full list also
        // catches a call too many.
        EXPECT_EQ(Take(), c.calls) << c.item << " " << c.index;
    }
    // Auto zoom flips the byte and redraws only while stopped.
    Click("mnAutoZoom");
    // The switched-on value is a byte of 255, not 1, and the second click must bring it back to 0.
    EXPECT_EQ(MainView.AutoZoom, 255);
    EXPECT_EQ(Take(), (Calls{"resize main", "redraw -2", "data"}));
    // RunState -1 stands for running here: the same click now resizes the view but leaves out the
    // redraw and the data panel.
    RunState = -1;
    Click("mnAutoZoom");
    EXPECT_EQ(MainView.AutoZoom, 0);
    EXPECT_EQ(Take(), Calls{"resize main"});
}

// Entry i of the list belongs to reload item i, so a new file type shifts all later indices,
// including the 12 and 20 used by the reader failure test. Propellants is the one loader called
// with a false flag.
TEST_F(MainMenuTest, ReloadFilesCallEachLoaderWithItsArguments) {
    // The builder replaces the single "…" entry of the reload list with one item for each file
    // type.
    menu_->SetPresetMenu();
    const Calls expected = {"Airports 11",  "Asteroids 11",  "Cities 11",       "Comets 1",
                            "Commands",     "Engines 11",    "Info",            "Lenses 1",
                            "Links",        "Locations 1",   "Materials",       "Models 11",
                            "Moons 1",      "Planets 1",     "Propellants 0",   "Satellites 1",
                            "Seaports 11",  "Sensors 1",     "Stars 1",         "Star tracker 1",
                            "Stations 1",   "Thrust curves 11", "Waypoints 1"};
    // An assertion, so that a wrong count ends the test before the loop indexes items or expected
    // entries that do not match.
    ASSERT_EQ(menu_->Array("mnReloadFile").Count(), 23);
    for (int i = 0; i < 23; ++i) {
        Click("mnReloadFile", i);
        EXPECT_EQ(Take(), Calls{expected[i]}) << i;
    }
    // The item looks up its loader by the caption it has when clicked. Renamed to "comets" it
    // matches none, and the log stays empty.
    menu_->Array("mnReloadFile")[3].SetCaption("comets"); // exact and case-sensitive
    Click("mnReloadFile", 3);
    EXPECT_FALSE(ReloadFile("Nothing"));
    EXPECT_TRUE(Take().empty());
}

// A reader that fails does not leave the menu's handler (which would end the program); the other
// items go on loading.
TEST_F(MainMenuTest, AReaderFailureStaysInsideItsReloadItem) {
    menu_->SetPresetMenu();
    // The two hooks throw different kinds of exception, the program's own OverflowError and a
    // standard one, and the handler has to hold both back. They replace the recorders, so these
    // two loaders leave nothing in the log.
    StartupHooks.LoadMoons = [](bool) { throw OverflowError(); };
    StartupHooks.LoadSensors = [](bool) { throw std::length_error("basic_string"); };
    // Item 12 is Moons in the order of the expected list above, and item 20 below is Stations.
    EXPECT_NO_THROW(Click("mnReloadFile", 12));
    // The result tells whether the name is known, not whether the load worked: it is true for
    // Sensors even though its hook throws.
    EXPECT_NO_THROW(EXPECT_TRUE(ReloadFile("Sensors")));
    Click("mnReloadFile", 20);
    EXPECT_EQ(Take(), Calls{"Stations 1"});
}

TEST_F(MainMenuTest, LinksClearAllLeavesTheHomePage) {
    // Qt reads a single ampersand in a menu text as the mark of an access key, so "R&D" must be
    // captioned "R&&D" to be drawn with its ampersand.
    Links = {{"Home page", "https://a.example/"}, {"R&D", "https://b.example/x"}};
    std::string current = "https://b.example/x";
    bool browser = false;
    // Reads the two locals by reference, so the test switches the browser on by changing a
    // variable, without installing the service again.
    MainServices.BrowserLocation = [&](std::string &url) {
        url = current;
        return browser;
    };
    menu_->SetLinksMenu();
    EXPECT_EQ(Captions("mnLinks"), (Calls{"Home page", "R&&D"}));
    EXPECT_FALSE(menu_->Array("mnLinks")[1].Checked()); // no browser control: ticks stay
    browser = true;
    menu_->SetLinksMenu();
    // With a browser present the tick goes to the link whose address equals the browser's
    // location, here the second one.
    EXPECT_TRUE(menu_->Array("mnLinks")[1].Checked());
    EXPECT_FALSE(menu_->Array("mnLinks")[0].Checked());
    Click("mnLinks", 1);
    EXPECT_EQ(Take(), Calls{"explore https://b.example/x0"});

    // Clearing keeps the first entry. The builder then runs again, so the captions checked below
    // come from the shortened list.
    Click("mnClearAllLinks");
    menu_->SetLinksMenu();
    ASSERT_EQ(Links.size(), 1u);
    EXPECT_EQ(Links[0].Name, "Home page");
    EXPECT_EQ(Captions("mnLinks"), Calls{"Home page"});
}

// Covers three separate handlers: the angle items, the asymmetry switch and the application folder
// link.
TEST_F(MainMenuTest, FieldOfViewAsymmetryAndFolderAddress) {
    menu_->SetCameraMenu();
    struct Fov {
        int index;
        double degrees;
    } fovs[] = {{1, 1.0 / 3600}, {2, 1.0 / 60}, {3, 1}, {9, 45}, {13, 150}};
    // The first two angles are fractions of a degree, one arc second (1/3600) and one arc minute
    // (1/60), compared as doubles through fov_.
    for (const Fov &f : fovs) {
        Click("mnFOV", f.index);
        EXPECT_DOUBLE_EQ(fov_, f.degrees) << f.index;
    }
    EXPECT_EQ(Take().back(), "fov main 00");
    // Default: the selected sensor's while following Onboard with a sensor, else 45.
    Sensors = {SensorRecord{"a", 0, 12.5, 0, 0, ""}, SensorRecord{"b", 0, 7.25, 0, 0, ""}};
    // The count is kept apart from the list, and CurrentSensor counts from zero, so 1 selects the
    // second record and its 7.25 degrees.
    SensorCount = 2;
    CurrentSensor = 1;
    MainView.Follow = 3;
    Click("mnFOV", 0);
    EXPECT_DOUBLE_EQ(fov_, 7.25);
    MainView.Follow = 1;
    Click("mnFOV", 0);
    EXPECT_DOUBLE_EQ(fov_, 45);
    MainView.Follow = 3;
    // With the count at 0 the default is 45 again, even though the records and the selected index
    // are still there: the count decides.
    SensorCount = 0;
    Click("mnFOV", 0);
    EXPECT_DOUBLE_EQ(fov_, 45);
    // Drops the lines logged by the Default clicks, so the asymmetry check starts with an empty
    // log.
    Take();

    // The item works as a switch: any asymmetry present is set to 0, and none becomes -0.3. The
    // recorder does not change AsymmetricRender, so the test sets it before each click.
    AsymmetricRender = 0.25;
    Click("mnAsymmetric");
    AsymmetricRender = 0;
    Click("mnAsymmetric");
    EXPECT_EQ(Take(), (Calls{"asym 0.000 0", "asym -0.30 0"}));

    // The space, the hash and the percent sign have meanings of their own in an address and become
    // %20, %23 and %25; the slashes stay. An unescaped hash would cut the path off there.
    EXPECT_EQ(FolderAddress("/data/a b#c"), "file:///data/a%20b%23c");
    EXPECT_EQ(FolderAddress("/home/u/50%"), "file:///home/u/50%25");
    const std::string oldDir = CurDir;
    CurDir = "/data/a b#c";
    Click("mnAppFolder");
    CurDir = oldDir;
    EXPECT_EQ(Take(), Calls{"explore file:///data/a%20b%23c0"});
}

// With an empty loaded name the click asks nothing; with a name it asks once. The host answers
// false, so the test never agrees to a deletion.
TEST_F(MainMenuTest, DeletePathAsksOnlyWithALoadedPathFile) {
    Asker asker;
    FileDialogHost *old = DialogHost;
    DialogHost = &asker;
    std::string loaded;
    MainServices.LoadedPathName = [&] { return loaded; };
    Click("mnDeletePath");
    EXPECT_EQ(asker.asked, 0);
    loaded = "flight";
    Click("mnDeletePath");
    EXPECT_EQ(asker.asked, 1);
    // The host is a local object, so the global pointer has to be put back before the function
    // ends.
    DialogHost = old;
}

// Temporary Presets and Paths folders.
class MenuFolders : public MainMenuTest {
protected:
    // The base part runs first and already builds the menu, so the temporary folders show up only
    // after a test calls the matching builder.
    void SetUp() override {
        MainMenuTest::SetUp();
        // The process id keeps test programs running at the same time out of each other's folders,
        // and the space in the name puts a blank into every path used here.
        dir_ = fs::temp_directory_path() / ("tarvo menu " + std::to_string(getpid()));
        fs::create_directories(dir_ / "Presets");
        fs::create_directories(dir_ / "Paths");
        oldPresets_ = PresetsFolder;
        oldPaths_ = PathsFolder;
        // The slash is added by hand, since the path's own text ends without one.
        PresetsFolder = (dir_ / "Presets").string() + "/";
        PathsFolder = (dir_ / "Paths").string() + "/";
        // List, count and current index belong together: an empty list goes with a count of 0 and
        // an index of -1 for no selection.
        SavedPaths.clear();
        SavedPathCount = 0;
        CurrentSavedPath = -1;
    }
    // Restores the folder names before deleting the directory, so they never point at a folder
    // that is gone, and leaves the shared fixture's cleanup for last.
    void TearDown() override {
        PresetsFolder = oldPresets_;
        PathsFolder = oldPaths_;
        fs::remove_all(dir_);
        SavedPaths.clear();
        SavedPathCount = 0;
        MissionFields.SetText("Preset", "");
        MainMenuTest::TearDown();
    }
    // Creates a one-byte file. These tests go by names and extensions, so the contents do not
    // matter.
    void Touch(const std::string &folder, const std::string &name) {
        std::ofstream((dir_ / folder / name).string()) << "x";
    }

    fs::path dir_;
    std::string oldPresets_, oldPaths_;
};

// The group comes from the first word, matched with its case: "SOF" alone is enough for SOF, while
// "leo test" stays in the general list. The text file is not listed at all.
TEST_F(MenuFolders, PresetsGoToTheGroupOfTheirExactFirstWord) {
    for (const char *n : {"SOF.ini", "LEO cargo.ini", "Moon lander.ini", "DS probe.ini",
                          "leo test.ini", "R&D.ini", "notes.txt"})
        Touch("Presets", n);
    // Marks the loaded preset. The tick needs the whole name, so "LEO cargo" ticks that entry of
    // the LEO group.
    MissionFields.SetText("Preset", "LEO cargo");
    menu_->SetPresetMenu();
    EXPECT_EQ(Captions("mnPresetSOF"), Calls{"SOF"});
    EXPECT_EQ(Captions("mnPresetLEO"), Calls{"LEO cargo"});
    EXPECT_EQ(Captions("mnPresetMoon"), Calls{"Moon lander"});
    EXPECT_EQ(Captions("mnPresetDS"), Calls{"DS probe"});
    EXPECT_EQ(Captions("mnPreset"), (Calls{"leo test", "R&&D"}));
    EXPECT_TRUE(menu_->Array("mnPresetLEO")[0].Checked());
    EXPECT_FALSE(menu_->Array("mnPresetSOF")[0].Checked());
    // The click has to pass the file's real name, "R&D", and not the caption with its doubled
    // ampersand.
    Click("mnPreset", 1);
    Click("mnPresetMoon", 0);
    EXPECT_EQ(Take(), (Calls{"preset R&D 111", "preset Moon lander 111"}));

    // An emptied group holds one "…", which loads nothing it names; a lost name goes.
    fs::remove(dir_ / "Presets" / "DS probe.ini");
    fs::remove(dir_ / "Presets" / "leo test.ini");
    // "LEO" is the name of a built-in item, so the tick moves to mnLEO and must leave "LEO cargo",
    // which merely begins with the same word.
    MissionFields.SetText("Preset", "LEO");
    menu_->SetPresetMenu();
    EXPECT_EQ(Captions("mnPresetDS"), Calls{Ellipsis});
    EXPECT_EQ(menu_->Array("mnPresetDS").Count(), 1);
    EXPECT_EQ(Captions("mnPreset"), Calls{"R&&D"});
    EXPECT_EQ(menu_->Array("mnPreset").Count(), 1);
    EXPECT_TRUE(menu_->Item("mnLEO").Checked());
    EXPECT_FALSE(menu_->Array("mnPresetLEO")[0].Checked());
    fs::remove(dir_ / "Presets" / "R&D.ini");
    menu_->SetPresetMenu();
    EXPECT_TRUE(Captions("mnPreset").empty()); // item 0 hidden
}

TEST_F(MenuFolders, SavedPathsAndPathFilesShowWithTheirSeparators) {
    std::string loaded;
    MainServices.LoadedPathName = [&] { return loaded; };
    // With nothing saved and no files, both lists are empty and the separators that set them off,
    // mnSH3 and mnSH4, are hidden as well.
    menu_->SetPathMenu();
    EXPECT_FALSE(menu_->Item("mnSH3").Visible());
    EXPECT_TRUE(Captions("mnPathMem").empty());
    EXPECT_FALSE(menu_->Item("mnSH4").Visible());
    EXPECT_TRUE(Captions("mnPath").empty());

    SavedPaths.resize(2);
    SavedPaths[0].Setup.Preset = "First";
    SavedPaths[1].Setup.Preset = "A&B";
    SavedPathCount = 2;
    // Counts from zero, so 1 ticks the second saved path.
    CurrentSavedPath = 1;
    // Path files are listed without their extension and in sorted order, not in the order they
    // were created; the .kml file is left out. The loaded name is compared without the extension
    // too.
    Touch("Paths", "beta.bin");
    Touch("Paths", "Alpha.bin");
    Touch("Paths", "other.kml");
    loaded = "beta";
    menu_->SetPathMenu();
    EXPECT_TRUE(menu_->Item("mnSH3").Visible());
    EXPECT_EQ(Captions("mnPathMem"), (Calls{"First", "A&&B"}));
    EXPECT_TRUE(menu_->Array("mnPathMem")[1].Checked());
    EXPECT_TRUE(menu_->Item("mnSH4").Visible());
    EXPECT_EQ(Captions("mnPath"), (Calls{"Alpha", "beta"}));
    EXPECT_FALSE(menu_->Array("mnPath")[0].Checked());
    EXPECT_TRUE(menu_->Array("mnPath")[1].Checked());
    Click("mnPath", 1);
    Click("mnPathMem", 1);
    EXPECT_EQ(Take(), (Calls{"loadpath beta 1", "selpath 1 0"}));

    // The count alone decides what is listed: SavedPaths still has two elements, yet the array
    // shrinks to its one remaining entry. The path files stay listed, but without a loaded name
    // none is ticked.
    SavedPathCount = 0;
    loaded = "";
    menu_->SetPathMenu();
    EXPECT_FALSE(menu_->Item("mnSH3").Visible());
    EXPECT_EQ(menu_->Array("mnPathMem").Count(), 1);
    EXPECT_FALSE(menu_->Array("mnPath")[1].Checked());
}

TEST_F(MainMenuTest, SwitchListsVisibleWindowsSortedWithNumberedTwins) {
    // The setup form is never shown, so it must be missing from the list although the window
    // source reports it.
    Form main, view1, view2, calc, setup;
    for (Form *f : {&main, &view1, &view2, &calc})
        f->show();
    LoadedWindowSource = [&] {
        return std::vector<ListedWindow>{
            {"Main", &main}, {"View", &view1}, {"Setup", &setup}, {"Calc", &calc},
            {"View", &view2}};
    };
    menu_->SetSwitchMenu();
    // Sorting goes by the caption shown, not the window name: "Calc" is listed as "Trajectory
    // editor" and so comes after "Main". The second window called "View" gets the number 2.
    EXPECT_EQ(Captions("mnSwitch"), (Calls{"Main", "Trajectory editor", "View", "View:2"}));
    view1.hide();
    view2.hide();
    calc.hide();
    menu_->SetSwitchMenu();
    EXPECT_EQ(Captions("mnSwitch"), Calls{"Main"});
    // The popup's title still includes the key hint behind its tab, just like the item in the
    // Panels menu.
    menu_->ShowSwitchMenu();
    EXPECT_EQ(Take(), Calls{"popup Switch to\tCtrl+Tab"});
    main.hide();
}

// Sets the state directly and opens the menu again and again, checking that each opening brings
// ticks, captions and enabled states up to date without building the fixed lists anew.
TEST_F(MainMenuTest, TicksCaptionsAndEnabledStatesFollowTheState) {
    MainView.FieldOfView = 45;
    MainView.Free = 1;
    MainView.Follow = 12;
    // The stored value is not the item's code here: 2 goes with a tick on entry 4 of
    // mnRelativeToObject.
    MainView.RelativeTo = 2;
    MainView.Target = 6;
    MainView.Flat = 1;
    VideoSizes = {"1920 x 1080", "640 x 480"};
    menu_->ShowMainMenu();
    EXPECT_EQ(Take(), Calls{"popup Menu"});
    // The caption offers the opposite of the present state: "Play" at RunState 0, "Pause" at -1.
    EXPECT_EQ(menu_->Item("mnPause").Caption(), "Play\tCtrl+Space");
    EXPECT_TRUE(menu_->Array("mnFOV")[9].Checked());
    EXPECT_EQ(menu_->Array("mnFOV")[9].Caption(), "45\xC2\xBA");
    // Default also sets 45 when no sensor applies, but only the entry for the plain angle may be
    // ticked.
    EXPECT_FALSE(menu_->Array("mnFOV")[0].Checked());
    EXPECT_TRUE(menu_->Array("mnFollowObject")[0].Checked()); // Free beside the follow code
    EXPECT_FALSE(menu_->Array("mnFollowObject")[1].Checked());
    EXPECT_TRUE(menu_->Array("mnFollowPlanet")[12].Checked());
    // Every planet row carries its own body's name: none is empty, none is its neighbour's.
    for (const char *name : {"mnFollowPlanet", "mnLookAtPlanet", "mnRelativeToPlanet"})
        EXPECT_EQ(Captions(name), (Calls{std::begin(kPlanets), std::end(kPlanets)})) << name;
    EXPECT_TRUE(menu_->Array("mnRelativeToObject")[4].Checked());
    EXPECT_TRUE(menu_->Array("mnTargetPlanet")[6].Checked());
    EXPECT_FALSE(menu_->Array("mnTargetPlanet")[4].Checked());
    EXPECT_TRUE(menu_->Item("mnFlat").Checked());
    EXPECT_TRUE(menu_->Item("mnDemos").Enabled());
    EXPECT_TRUE(menu_->Item("mnSyncMode").Enabled());
    EXPECT_EQ(Captions("mnSize"), (Calls{"1920 x 1080", "640 x 480"}));

    // The once-only lists keep their action objects.
    auto actions = [&] {
        // Collects the pointers of all entries in eight arrays. Comparing two such lists finds a
        // replaced action as well as a changed number of entries.
        std::vector<QAction *> a;
        for (const char *name : {"mnReloadFile", "mnDemo", "mnFollowPlanet", "mnLookAtPlanet",
                                 "mnRelativeToPlanet", "mnTargetPlanet", "mnFOV", "mnSize"}) {
            MenuArray &arr = menu_->Array(name);
            for (int i : arr.Indices())
                a.push_back(arr[i].Action());
        }
        return a;
    };
    const std::vector<QAction *> first = actions();
    // There is no entry for 44.9 degrees, so no angle may be ticked; the nearest one, 45, must
    // lose its tick.
    MainView.FieldOfView = 44.9;
    RunState = -1;
    menu_->ShowMainMenu();
    EXPECT_EQ(actions(), first);
    EXPECT_EQ(menu_->Item("mnPause").Caption(), "Pause\tCtrl+Space");
    for (int i : menu_->Array("mnFOV").Indices())
        EXPECT_FALSE(menu_->Array("mnFOV")[i].Checked()) << i;
    EXPECT_FALSE(menu_->Item("mnDemos").Enabled());
    EXPECT_FALSE(menu_->Item("mnSyncMode").Enabled());
    // Running and an active note each disable the two items alone, so the test tries the note with
    // the run stopped, then clears it and expects them back.
    RunState = 0;
    Note().Active = true;
    menu_->ShowMainMenu();
    EXPECT_FALSE(menu_->Item("mnDemos").Enabled());
    EXPECT_FALSE(menu_->Item("mnSyncMode").Enabled());
    Note().Active = false;
    menu_->ShowMainMenu();
    EXPECT_TRUE(menu_->Item("mnDemos").Enabled());
    // This array starts at index 1, so its two entries are 1 and 2.
    EXPECT_EQ(menu_->Array("mnDemo").Count(), 2);
    EXPECT_EQ(menu_->Array("mnDemo")[2].Caption(), "Jupiter moons fly-by");
    EXPECT_EQ(menu_->Array("mnReloadFile").Count(), 23);
    // Entries 0 to 13, the same number after four openings, so reopening adds none.
    EXPECT_EQ(menu_->Array("mnFOV").Count(), 14);
}

TEST_F(MainMenuTest, APanelsTickMirrorsItsWindow) {
    // Finds the recorder that SetUp registered under this name; showing and hiding it stands for
    // the user opening and closing the panel.
    PanelForm *data = FindWindow("Data");
    data->show();
    menu_->SetPanelsMenu();
    EXPECT_TRUE(menu_->Item("mnPanelsData").Checked());
    EXPECT_FALSE(menu_->Item("mnPanelsLog").Checked()); // ticked by design, not shown
    EXPECT_FALSE(menu_->Item("mnPanelsView").Checked());
    data->hide();
    menu_->SetPanelsMenu();
    EXPECT_FALSE(menu_->Item("mnPanelsData").Checked());
    // The toolbar's Panels button: the builder, then its submenu.
    EXPECT_EQ(menu_->BuildSubmenu("SetPanelsMenu"), &menu_->Submenu("mnPanels"));
    EXPECT_EQ(menu_->BuildSubmenu("Nothing"), nullptr);
}

TEST_F(MainMenuTest, SizeRestoresTheMainWindowAndGivesItThatClient) {
    if (!test::WindowManager())
        GTEST_SKIP() << "no window manager";
    Form main;
    Form *old = MainForm();
    SetMainForm(&main);
    // The width set here has to come out at 1000 pixels or less, or the wait below would pass
    // before the window is maximised.
    main.Move(1500, 1500, 12000, 9000);
    main.show();
    test::WaitExposed(main);
    main.SetWindowState(StateMaximized);
    // The state reads back at once: wait for the window manager's maximised frame itself, or
    // its late maximise would land after the restore and the sizing.
    ASSERT_TRUE(test::WaitFor([&] { return main.width() > 1000; })) << main.width();
    test::WaitSettled(main);
    // Two usable sizes, then three that are not: a zero width, words in place of numbers, and a
    // single number.
    VideoSizes = {"1920 x 1080", "640 x 480", "0 x 480", "wide x tall", "640"};
    menu_->ShowMainMenu();
    Click("mnSize", 1);
    // The click must take the window out of its maximised state before the size can apply; the
    // size then arrives later, hence the wait.
    EXPECT_EQ(main.WindowState(), StateNormal);
    EXPECT_TRUE(test::WaitFor([&] { return main.ScaleWidth() == 640 && main.ScaleHeight() == 480; }))
        << main.ScaleWidth() << " x " << main.ScaleHeight();
    // The unusable entries must leave the window at 640 by 480. Sync runs before each check, so a
    // wrong resize has a chance to show.
    for (int i : {2, 3, 4}) {
        Click("mnSize", i);
        test::Sync();
        EXPECT_EQ(main.ScaleWidth(), 640) << i;
        EXPECT_EQ(main.ScaleHeight(), 480) << i;
    }
    SetMainForm(old);
}

} // namespace
} // namespace tarvo
