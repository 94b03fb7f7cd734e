// Start-up and shutdown as recorded sequences: every hook records its call, so the order of work,
// the status texts, the switches, the folders and what is saved show in one list.
#include "common/files.h"
#include "common/value_helpers.h"
#include "startup/startup.h"
#include "state/settings.h"
#include "tests/common/wait.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace tarvo {
namespace {

namespace fs = std::filesystem;
const std::string E = " \xE2\x80\xA6"; // " …"

// Holds the list of calls together with the answers that the hooks give back, such as the checked
// panels, the view counts and whether OpenGL starts. A test sets the answers before StartUp or
// ShutDown and reads the calls afterwards.
struct Recorder {
    std::vector<std::string> calls;
    std::vector<std::string> checkedItems;
    int32_t viewCount = 1, graph3DCount = 1;
    // When false, StartOpenGL reports failure although it was asked to start.
    bool glWorks = true;
    bool useOpenGL = true;
    int32_t modifiers = 0;

    void Add(const std::string &s) { calls.push_back(s); }
    bool Has(const std::string &s) const {
        return std::find(calls.begin(), calls.end(), s) != calls.end();
    }
    // A call that was not recorded gives calls.size() and not -1. It therefore compares as later
    // than any recorded call, so an order check with a missing second operand would pass; assert
    // its presence where that matters.
    long IndexOf(const std::string &s) const {
        return std::find(calls.begin(), calls.end(), s) - calls.begin();
    }
};

// The hooks reach the current recorder through this pointer, and most of them capture nothing. It
// is valid from SetUp to TearDown.
Recorder *rec = nullptr;

class StartupSequence : public ::testing::Test {
protected:
    void SetUp() override {
        // Start-up changes the current folder of the process, so the old one is kept for TearDown.
        oldDir_ = fs::current_path();
        // Process id and test name keep parallel runs apart, and the blanks in the name put every
        // path through code that must not split at them.
        root_ = fs::temp_directory_path() /
                ("tarvo start " + std::to_string(::getpid()) + " " +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that broke off under the same process id may have left files, among them a
        // settings file that would suppress the shortcut offer.
        fs::remove_all(root_);
        fs::create_directories(root_ / "build");
        // ProgramPath names this file. It sits in a build folder so that debug mode has a parent
        // folder to move up to.
        std::ofstream(root_ / "build" / "Tarvo") << "";
        rec = &r_;
        // The value is read at the time of the call, so a test can press or release a key between
        // StartUp and ShutDown.
        ModifierKeysSource = [] { return rec->modifiers; };
        BindAll();
    }
    void TearDown() override {
        // The process leaves the temporary folder before the folder is deleted.
        fs::current_path(oldDir_);
        fs::remove_all(root_);
        StartupHooks = {};
        // The window table is global. Deferral flags left set would change which windows the next
        // test loads.
        for (auto &w : StartupWindows()) {
            w.Load = w.Unload = nullptr;
            w.deferred = w.pending = false;
        }
        CommandArguments.clear();
        ModifierKeysSource = nullptr;
        rec = nullptr;
    }

    // Binds the start-up hooks and the window table to functions that write one text line per
    // call. Arguments become part of the line, so the expected lists check the values passed as
    // well as the order.
    void BindAll() {
        auto &h = StartupHooks;
        const std::string program = (root_ / "build" / "Tarvo").string();
        // The path is captured by value because the local string is gone when start-up asks for
        // it.
        h.ProgramPath = [program] { return program; };
        h.UpdateScreenMetrics = [] { rec->Add("UpdateScreenMetrics"); };
        h.GetDisplayName = [](int32_t i) {
            rec->Add("GetDisplayName " + std::to_string(i));
            return std::string("Mesa");
        };
        h.OfferShortcuts = [] { rec->Add("OfferShortcuts"); };
        h.DoEvents = [] { rec->Add("DoEvents"); };
        // The text alone is recorded; the other status arguments are left out of the comparison.
        h.ShowStatus = [](const std::string &t, int32_t, int16_t, int32_t, bool) {
            rec->Add("status " + t);
        };
        h.SetNote = [](const std::string &t, int32_t ms, int16_t, int32_t icon, bool) {
            rec->Add("SetNote " + t + " " + std::to_string(ms) + " " + std::to_string(icon));
        };
        h.LoadSettings = [](bool reload) { rec->Add("LoadSettings " + std::to_string(reload)); };
        h.SaveSettings = [] { rec->Add("SaveSettings"); };
        // The three flags are added up, so the 0 in "LoadPreset Default 0" means that all of them
        // are false.
        h.LoadPreset = [](const std::string &n, bool a, bool b, bool c) {
            rec->Add("LoadPreset " + n + " " + std::to_string(a + b + c));
        };
        h.LoadBurnPreset = [](const std::string &n, bool a) {
            rec->Add("LoadBurnPreset " + n + " " + std::to_string(a));
        };
        h.SavePreset = [](const std::string &n) { rec->Add("SavePreset " + n); };
        h.SaveBurnPreset = [](const std::string &n) { rec->Add("SaveBurnPreset " + n); };
        h.SavePropellants = [] { rec->Add("SavePropellants"); };
        h.SaveLocations = [] { rec->Add("SaveLocations"); };
        h.SaveWaypoints = [] { rec->Add("SaveWaypoints"); };
        h.SaveLinks = [] { rec->Add("SaveLinks"); };
        h.SaveNotepad = [] { rec->Add("SaveNotepad"); };
        // Makes a hook for a loader with one flag. The lambda keeps the pointer and not a copy of
        // the name, so the name has to be a string literal.
        auto one = [](const char *name) {
            return [name](bool a) { rec->Add(std::string(name) + " " + std::to_string(a)); };
        };
        // Two flags become two digits: "LoadAsteroids 10" stands for true, false.
        auto two = [](const char *name) {
            return [name](bool a, bool b) {
                rec->Add(std::string(name) + " " + std::to_string(a) + std::to_string(b));
            };
        };
        auto none = [](const char *name) { return [name] { rec->Add(name); }; };
        h.LoadMoons = one("LoadMoons");
        h.LoadAsteroids = two("LoadAsteroids");
        h.LoadComets = one("LoadComets");
        h.LoadThrustCurves = two("LoadThrustCurves");
        h.LoadEngines = two("LoadEngines");
        h.LoadPropellants = one("LoadPropellants");
        h.LoadLocations = one("LoadLocations");
        h.LoadCities = two("LoadCities");
        h.LoadDragCurves = none("LoadDragCurves");
        h.LoadStars = one("LoadStars");
        h.LoadStarTracker = one("LoadStarTracker");
        h.LoadSatellites = one("LoadSatellites");
        h.LoadAtmosphere = none("LoadAtmosphere");
        h.LoadAirspaces = one("LoadAirspaces");
        h.LoadAirways = two("LoadAirways");
        h.LoadAirports = two("LoadAirports");
        h.LoadSeaports = two("LoadSeaports");
        h.LoadPopulatedAreas = one("LoadPopulatedAreas");
        h.LoadCountryBoundaries = one("LoadCountryBoundaries");
        h.LoadGroundStations = one("LoadGroundStations");
        h.LoadSensors = one("LoadSensors");
        h.LoadLenses = one("LoadLenses");
        h.LoadWaypoints = one("LoadWaypoints");
        h.LoadRoverCommands = none("LoadRoverCommands");
        h.LoadLinks = none("LoadLinks");
        h.LoadNotepad = none("LoadNotepad");
        // The folder differs from run to run, so the file name alone goes into the list.
        h.WMMInit = [](const std::string &p) { rec->Add("WMMInit " + FileNameOf(p)); };
        h.WMMCleanup = none("WMMCleanup");
        h.CleanUpCP = none("CleanUpCP");
        h.UseOpenGL = [] { return rec->useOpenGL; };
        // The box is changed as well as logged, so a test can also ask for its final state.
        h.SetUseOpenGL = [](bool on) {
            rec->useOpenGL = on;
            rec->Add("SetUseOpenGL " + std::to_string(on));
        };
        // Succeeds only when OpenGL is wanted and glWorks is set, which lets a test tell a refusal
        // from a failed start.
        h.StartOpenGL = [](bool use) {
            rec->Add("StartOpenGL " + std::to_string(use));
            return use && rec->glWorks;
        };
        h.StopOpenGL = none("StopOpenGL");
        // The nine values are written in order. The suffix shows whether Starting was still set at
        // the time, so the moment at which the flag falls can be read from the list.
        h.ResetSimulation = [](const std::array<int16_t, 9> &f) {
            std::string s = "ResetSimulation";
            for (int16_t v : f)
                s += " " + std::to_string(v);
            rec->Add(s + (Starting ? " starting" : ""));
        };
        h.LayoutPanels = [] {
            rec->Add(std::string("LayoutPanels") + (Starting ? " starting" : ""));
        };
        h.ShowMain = none("ShowMain");
        // Reported as minimized, so that ShutDown has a reason to call RestoreMain.
        h.MainMinimized = [] { return true; };
        h.RestoreMain = none("RestoreMain");
        h.PanelChecked = [](const std::string &item) {
            return std::find(rec->checkedItems.begin(), rec->checkedItems.end(), item) !=
                   rec->checkedItems.end();
        };
        // Window and tab are joined without a blank; "Activate Data" therefore means that the tab
        // was empty.
        h.ActivateWindow = [](const std::string &w, const std::string &tab) {
            rec->Add("Activate " + w + tab);
        };
        // The callback has to be run here, since the panels open inside it. The two marks around
        // it show which windows open within the group.
        h.OpenPanelsTogether = [](const std::vector<std::string> &windows,
                                  const std::function<void()> &open) {
            std::string s = "together";
            for (const std::string &w : windows)
                s += " " + w;
            rec->Add(s);
            open();
            rec->Add("together done");
        };
        h.ToggleView = [](const std::string &k, int32_t i) {
            rec->Add("ToggleView " + k + " " + std::to_string(i));
        };
        h.ViewCount = [] { return rec->viewCount; };
        h.Graph3DCount = [] { return rec->graph3DCount; };
        h.FocusWindow = [](const std::string &w) { rec->Add("Focus " + w); };
        h.EnableIntroFade = none("EnableIntroFade");
        h.VideoState = [] { return -1; };
        h.VideoRecord = [](int32_t m, const std::string &) {
            rec->Add("VideoRecord " + std::to_string(m));
        };
        h.StopTracking = none("StopTracking");
        h.StopLink = none("StopLink");
        h.SetAutoPan = [](bool on) { rec->Add("SetAutoPan " + std::to_string(on)); };
        h.SetSyncMode = [](bool on) { rec->Add("SetSyncMode " + std::to_string(on)); };
        h.VideoStopAll = none("Video.StopAll");
        // The exception comes in the middle of the release steps. That StopOpenGL still follows in
        // the expected list proves that a failing step does not stop the ones after it.
        h.OnboardStopAll = [] {
            rec->Add("Onboard.StopAll");
            throw std::runtime_error("camera gone"); // must not keep the next steps from running
        };
        h.CloseGraph3Ds = none("CloseGraph3Ds");
        h.CloseViews = none("CloseViews");
        h.UnloadForms = none("UnloadForms");
        // The name is copied into each lambda, as the loop's local string ends with its pass.
        for (auto &w : StartupWindows()) {
            const std::string name = w.name;
            w.Load = [name] { rec->Add("load " + name); };
            w.Unload = [name] { rec->Add("unload " + name); };
        }
    }

    // The calls from the first to the last of those whose text starts with prefix.
    std::vector<std::string> Only(const std::string &prefix) const {
        // The search is held to position 0, so a match later in the text does not count. The calls
        // keep their recorded order.
        std::vector<std::string> out;
        for (const auto &c : r_.calls)
            if (c.rfind(prefix, 0) == 0)
                out.push_back(c);
        return out;
    }

    fs::path oldDir_, root_;
    // A new recorder comes with each test object, so the list starts empty.
    Recorder r_;
};

TEST_F(StartupSequence, StartUpRunsEveryStepInOrderWithItsStatusTexts) {
    // These menu items decide which panels open near the end of start-up. The others stay closed
    // although their windows are loaded.
    r_.checkedItems = {"mnPanelsData", "mnPanelsSetup", "mnPanelsModel"};
    StartUp();

    std::vector<std::string> expected = {"UpdateScreenMetrics", "GetDisplayName -1",
                                         "OfferShortcuts"};
    for (const char *w :
         {"Note",   "InputBox", "ToolBar", "Help",    "Data",   "Log",     "Graph",  "Setup",
          "Stages", "Editor",   "View",    "Link",    "Preset", "Browser", "Search", "Onboard",
          "Video",  "Video360", "Notepad", "Model",   "Model2", "Graph3D", "Map",    "Graph2",
          "Axes",   "Calc",     "Burn",    "Options", "Colors", "Intro"})
        expected.push_back(std::string("load ") + w);
    // The status text comes before the work it announces. Planets have a text but no hook here, so
    // no call follows it. The empty status closes the run of loaders, before network, graphics and
    // preset.
    const std::vector<std::string> data = {"status Loading planets" + E,
                                           "status Loading moons" + E,
                                           "LoadMoons 0",
                                           "status Loading asteroids" + E,
                                           "LoadAsteroids 10",
                                           "status Loading comets" + E,
                                           "LoadComets 0",
                                           "status Loading thrust curves" + E,
                                           "LoadThrustCurves 10",
                                           "status Loading engines" + E,
                                           "LoadEngines 10",
                                           "status Loading propellants" + E,
                                           "LoadPropellants 1",
                                           "status Loading locations" + E,
                                           "LoadLocations 0",
                                           "status Loading cities" + E,
                                           "LoadCities 10",
                                           "status Loading drag curves" + E,
                                           "LoadDragCurves",
                                           "status Loading star map" + E,
                                           "LoadStars 0",
                                           "status Loading star tracker" + E,
                                           "LoadStarTracker 0",
                                           "status Loading satellites" + E,
                                           "LoadSatellites 0",
                                           "status Loading atmosphere" + E,
                                           "LoadAtmosphere",
                                           "status Loading airspaces" + E,
                                           "LoadAirspaces 0",
                                           "status Loading airways" + E,
                                           "LoadAirways 10",
                                           "status Loading airports" + E,
                                           "LoadAirports 10",
                                           "status Loading seaports" + E,
                                           "LoadSeaports 10",
                                           "status Loading populated areas" + E,
                                           "LoadPopulatedAreas 0",
                                           "status Loading country boundaries" + E,
                                           "LoadCountryBoundaries 0",
                                           "status Loading ground stations" + E,
                                           "LoadGroundStations 0",
                                           "status Loading sensors" + E,
                                           "LoadSensors 0",
                                           "status Loading lenses" + E,
                                           "LoadLenses 0",
                                           "status Loading waypoints" + E,
                                           "LoadWaypoints 1",
                                           "status Loading rover commands" + E,
                                           "LoadRoverCommands",
                                           "status Loading links" + E,
                                           "LoadLinks",
                                           "status Loading notepad" + E,
                                           "LoadNotepad",
                                           "status Loading magnetic model" + E,
                                           "WMMInit Wmm.cof",
                                           "status ",
                                           "status Initializing network" + E,
                                           "status Initializing graphics" + E,
                                           "status Loading default preset" + E,
                                           "LoadPreset Default 0",
                                           "LoadBurnPreset Default 0",
                                           "StartOpenGL 1",
                                           "SetUseOpenGL 1",
                                           "status Starting simulation" + E,
                                           "ResetSimulation -1 -1 -1 -1 -1 -1 -1 0 0 starting",
                                           "LayoutPanels",
                                           "ShowMain",
                                           "DoEvents",
                                           "together Data Setup Model",
                                           "Activate Data",
                                           "Activate Setup",
                                           "ToggleView Model 0",
                                           "together done",
                                           "Focus Setup",
                                           "EnableIntroFade"};
    // One DoEvents and the settings come between the last window and the first loader, so the
    // windows exist and the settings are read before any catalogue is loaded.
    expected.push_back("DoEvents");
    expected.push_back("LoadSettings 0");
    expected.insert(expected.end(), data.begin(), data.end());
    // The whole lists are compared, so an added, missing or moved call fails here. A new start-up
    // step needs its line at the right place above.
    EXPECT_EQ(r_.calls, expected);
    EXPECT_FALSE(Starting);
    // CurDir has no slash at the end while AppDir has one, so folder names can be appended to
    // AppDir directly.
    EXPECT_EQ(CurDir, (root_ / "build").string());
    EXPECT_EQ(AppDir, (root_ / "build").string() + "/");
    EXPECT_EQ(ExeBase, (root_ / "build" / "Tarvo").string());
    EXPECT_EQ(DisplayAdapter, "Mesa");
}

// Views beyond the first open by their count alone: three views give indices 1 and 2, and index 0
// stays closed because its item is not checked. Graph3D is checked, so its index 0 opens too.
TEST_F(StartupSequence, FurtherViewsOpenWhateverTheViewItemAndUnbuiltWindowsAreSkipped) {
    r_.viewCount = 3;
    r_.graph3DCount = 2;
    r_.checkedItems = {"mnPanelsData", "mnPanelsLog", "mnPanelsGraph3D", "mnPanelsSetup"};
    // Data and Setup are checked, yet without a Load function they count as not built. They must
    // then be neither placed, activated nor focused.
    FindStartupWindow("Data")->Load = nullptr; // not built yet
    FindStartupWindow("Setup")->Load = nullptr;
    StartUp();
    EXPECT_EQ(Only("ToggleView"),
              (std::vector<std::string>{"ToggleView View 1", "ToggleView View 2",
                                        "ToggleView Graph3D 0", "ToggleView Graph3D 1"}));
    EXPECT_EQ(Only("Activate"), std::vector<std::string>{"Activate Log"});
    // Only the checked panels that were built are placed for the opening; the further views
    // open in it too.
    ASSERT_TRUE(r_.Has("together Log Graph3D"));
    EXPECT_LT(r_.IndexOf("together Log Graph3D"), r_.IndexOf("Activate Log"));
    EXPECT_LT(r_.IndexOf("ToggleView Graph3D 1"), r_.IndexOf("together done"));
    EXPECT_FALSE(r_.Has("load Data"));
    EXPECT_FALSE(r_.Has("Focus Setup"));

    r_.calls.clear();
    ShutDown();
    // The Unload function of Data is still bound, so its silence shows that a window which was not
    // loaded is passed over at shutdown.
    EXPECT_FALSE(r_.Has("unload Data"));
    EXPECT_TRUE(r_.Has("unload Log"));
}

// A deferred window is left out of start-up and remembered as pending. BuildDeferredWindow loads
// it at first use and returns true for that call; it returns false when nothing is pending.
TEST_F(StartupSequence, DeferredWindowsAreBuiltOnceAtTheirFirstUseAndNeverOnTheWayOut) {
    FindStartupWindow("Options")->deferred = true;
    FindStartupWindow("Help")->deferred = true;
    StartUp();
    EXPECT_FALSE(r_.Has("load Options"));
    EXPECT_FALSE(r_.Has("load Help"));
    EXPECT_LT(r_.IndexOf("load Colors"), r_.IndexOf("load Intro")) << "the others load in order";

    EXPECT_FALSE(BuildDeferredWindow("Setup")) << "loaded at start, nothing pending";
    EXPECT_TRUE(BuildDeferredWindow("Options"));
    EXPECT_FALSE(BuildDeferredWindow("Options"));
    // The second request built nothing, so the load appears a single time.
    EXPECT_EQ(std::count(r_.calls.begin(), r_.calls.end(), "load Options"), 1);

    r_.calls.clear();
    ShutDown();
    // Help was still pending when the program closed. A late request must not build a window
    // during or after shutdown.
    EXPECT_FALSE(BuildDeferredWindow("Help"));
    EXPECT_FALSE(r_.Has("load Help"));
    // Options was built on demand and is unloaded like the windows loaded at start.
    EXPECT_TRUE(r_.Has("unload Options"));

    // A restart passes over them again.
    r_.calls.clear();
    // The deferred flag outlives the build and the shutdown, so Options waits for its first use
    // again and Help can now be built.
    StartUp();
    EXPECT_FALSE(r_.Has("load Options"));
    EXPECT_TRUE(BuildDeferredWindow("Help"));
    EXPECT_TRUE(r_.Has("load Help"));
}

TEST_F(StartupSequence, ShutDownStopsSavesReleasesAndUnloadsInReverseWithIntroLast) {
    StartUp();
    // The start-up calls are dropped so that the list holds the shutdown alone.
    r_.calls.clear();
    ShutDown();
    // Running activities stop first, then the data are saved, and after that devices, graphics and
    // models are released. Onboard.StopAll throws in this fixture and the steps behind it still
    // appear.
    std::vector<std::string> expected = {
        "RestoreMain",     "VideoRecord 3",      "StopTracking",
        "StopLink",        "SetAutoPan 0",       "SetSyncMode 0",
        "SaveSettings",    "SavePreset Default", "SaveBurnPreset Default",
        "SavePropellants", "SaveLocations",      "SaveWaypoints",
        "SaveLinks",       "SaveNotepad",        "Video.StopAll",
        "Onboard.StopAll", "StopOpenGL",         "WMMCleanup",
        "CleanUpCP",       "CloseGraph3Ds",      "CloseViews"};
    // This is the load order backwards except for Intro. It was loaded last and a plain reversal
    // would unload it first, but it goes after Note.
    for (const char *w :
         {"Colors", "Options", "Burn",    "Calc",     "Axes",   "Graph2",  "Map",    "Graph3D",
          "Model2", "Model",   "Notepad", "Video360", "Video",  "Onboard", "Search", "Browser",
          "Preset", "Link",    "View",    "Editor",   "Stages", "Setup",   "Graph",  "Log",
          "Data",   "Help",    "ToolBar", "InputBox", "Note",   "Intro"})
        expected.push_back(std::string("unload ") + w);
    expected.push_back("UnloadForms");
    EXPECT_EQ(r_.calls, expected);
}

// Runs a full start and shutdown for each argument. A switch is found in either case and inside a
// longer text: "DEBUG", "/debug" and "x/test/y" all count. Debug sets the test switch too.
TEST_F(StartupSequence, CommandLinesGiveSwitchesFoldersAndSaving) {
    struct Case {
        std::vector<std::string> args;
        bool debug, test, saves, offer;
        // Debug mode uses the folder above the program's, which is the root here, hence the empty
        // text. The other cases stay in build.
        std::string appDir; // relative to the root
    } cases[] = {
        {{"DEBUG"}, true, true, false, false, ""},
        {{"/debug"}, true, true, false, false, ""},
        {{"x/test/y"}, false, true, false, false, "build/"},
        {{"gdi"}, false, false, true, true, "build/"},
        {{"nosave"}, false, false, false, true, "build/"},
        {{"Quiet"}, false, false, true, true, "build/"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args[0]);
        r_.calls.clear();
        // The "gdi" pass leaves the box unchecked, and the passes share one recorder, so it is
        // checked again before each start.
        r_.useOpenGL = true;
        CommandArguments = c.args;
        StartUp();
        EXPECT_EQ(DebugMode, c.debug);
        EXPECT_EQ(TestSwitch, c.test);
        // The offer depends on the switch and on the settings file. The SaveSettings hook writes
        // no file, so earlier passes do not change the answer for later ones.
        EXPECT_EQ(r_.Has("OfferShortcuts"), c.offer);
        const std::string app = (root_ / c.appDir).string();
        // Joining an empty name leaves a slash at the end just as "build/" does, and the condition
        // keeps it from being doubled.
        EXPECT_EQ(AppDir, app.back() == '/' ? app : app + "/");
        // The test switch moves atmosphere, terrain and textures below Backup, while data and logs
        // stay directly in the program folder.
        const std::string backup = c.test ? "Backup/" : "";
        EXPECT_EQ(AtmosphereFolder, AppDir + backup + "Atmosphere/");
        EXPECT_EQ(TerrainFolder, AppDir + backup + "Terrain/");
        EXPECT_EQ(TexturesFolder, AppDir + backup + "Textures/");
        EXPECT_EQ(DataFolder, AppDir + "Data/");
        EXPECT_EQ(LogsFolder, AppDir + "Logs/");
        // No test code makes this folder, so its existence shows that start-up created it.
        EXPECT_TRUE(fs::is_directory(VideosFolder));
        // "gdi": OpenGL is asked not to start and the box ends unchecked.
        EXPECT_EQ(r_.Has("StartOpenGL 0"), c.args[0] == "gdi");
        EXPECT_EQ(r_.useOpenGL, c.args[0] != "gdi");
        r_.calls.clear();
        ShutDown();
        EXPECT_EQ(r_.Has("SaveSettings"), c.saves);
        EXPECT_EQ(r_.Has("SaveNotepad"), c.saves);
        // Debug mode goes back to the program's own folder at the end.
        EXPECT_EQ(fs::current_path(), c.debug ? root_ / "build" : fs::path(CurDir));
    }
}

TEST_F(StartupSequence, ModifierHeldSavesNothingAndSettingsResetSkipsOnlyTheSettings) {
    StartUp();
    // Set after StartUp, so the key is held during the shutdown alone.
    r_.modifiers = 2; // Ctrl
    r_.calls.clear();
    ShutDown();
    // A held key blocks the presets, lists and notes as well as the settings, unlike SettingsReset
    // below.
    for (const char *s :
         {"SaveSettings", "SavePreset Default", "SaveBurnPreset Default", "SavePropellants",
          "SaveLocations", "SaveWaypoints", "SaveLinks", "SaveNotepad"})
        EXPECT_FALSE(r_.Has(s)) << s;

    r_.modifiers = 0;
    // Now just the settings file must be left unwritten, so that the reset survives; the other
    // seven saves still run.
    SettingsReset = true;
    r_.calls.clear();
    ShutDown();
    EXPECT_FALSE(r_.Has("SaveSettings"));
    for (const char *s : {"SavePreset Default", "SaveBurnPreset Default", "SavePropellants",
                          "SaveLocations", "SaveWaypoints", "SaveLinks", "SaveNotepad"})
        EXPECT_TRUE(r_.Has(s)) << s;
    // TearDown does not restore this global, so a value of true would reach the next test.
    SettingsReset = false;
}

TEST_F(StartupSequence, NoShortcutOfferWhenTheSettingsFileExistsAndAFailedGlStartUnchecks) {
    // The presence of the file decides. The restart test below gets the same result from an empty
    // one.
    std::ofstream(root_ / "build" / "Tarvo.ini") << "[Window]\r\n";
    r_.glWorks = false;
    StartUp();
    EXPECT_FALSE(r_.Has("OfferShortcuts"));
    // The start was tried with OpenGL wanted. The box is cleared because it failed, in contrast to
    // "gdi", where the start is called with 0.
    EXPECT_TRUE(r_.Has("StartOpenGL 1"));
    EXPECT_FALSE(r_.useOpenGL);
}

TEST_F(StartupSequence, StatusTextsGoToStandardErrorAndTheLastErrorIsShownOnceMainIsUp) {
    // Replaces the fixture's hook with one that reports a problem from inside a loader, while
    // start-up is still running.
    StartupHooks.LoadStars = [](bool) {
        rec->Add("LoadStars");
        EchoStartupStatus("Stars.ini: bad line 3", -1);
    };
    // Lenses load after the stars, so this is the later message and the one that the note has to
    // show.
    StartupHooks.LoadLenses = [](bool) { EchoStartupStatus("Lenses.lst missing", -1); };
    ::testing::internal::CaptureStderr();
    StartUp();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Loading planets" + E + "\n"), std::string::npos);
    EXPECT_NE(err.find("Stars.ini: bad line 3\n"), std::string::npos);
    EXPECT_NE(err.find("Starting simulation" + E + "\n"), std::string::npos);
    const long note = r_.IndexOf("SetNote Lenses.lst missing 5000 -1");
    // IndexOf gives the size of the list for a missing call, so this proves that the note was set
    // before its place is compared.
    ASSERT_LT(note, static_cast<long>(r_.calls.size()));
    EXPECT_GT(note, r_.IndexOf("ShowMain"));
    // Outside start-up nothing is echoed.
    ::testing::internal::CaptureStderr();
    // The text is repeated on standard error only while start-up runs. This call comes after it.
    EchoStartupStatus("later", -1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST_F(StartupSequence, StartUpRunsAgainAfterShutDownAsARestartDoes) {
    StartUp();
    // A copy is needed because the list is cleared before the second start.
    const auto first = r_.calls;
    ShutDown();
    r_.calls.clear();
    // The file is created between the two starts by hand, as the hooks record a save without
    // writing anything.
    std::ofstream(root_ / "build" / "Tarvo.ini") << "";
    StartUp();
    auto second = r_.calls;
    // The same work but the shortcut offer, now that a settings file exists.
    auto withoutOffer = first;
    // The first start did make the offer, so find meets an element. Erasing end() would be
    // undefined.
    withoutOffer.erase(std::find(withoutOffer.begin(), withoutOffer.end(), "OfferShortcuts"));
    EXPECT_EQ(second, withoutOffer);
}

// Uses a small shell script as the splash program to show what StartSplash passes on and what
// CloseSplash sends. The folder names contain blanks, so a command line split at blanks would give
// more than one argument.
TEST(StartupSplash, PictureWithBlanksIsOneArgumentAndCloseEndsTheProgram) {
    const fs::path dir = fs::temp_directory_path() / ("tarvo splash " + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "Images dir");
    const fs::path picture = dir / "Images dir" / "Splash2.jpg";
    std::ofstream(picture) << "jpeg";
    const fs::path program = dir / "Splash";
    {
        // The inner scope closes the file before it is started; Linux refuses to execute a file
        // that is still open for writing.
        std::ofstream s(program);
        // The script writes its argument count and first argument to args, then copies standard
        // input to input until the pipe closes. It ends by itself once the parent has closed its
        // end.
        s << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"$(dirname \"$0\")/args\"\n"
          << "cat > \"$(dirname \"$0\")/input\"\n";
    }
    fs::permissions(program, fs::perms::owner_all);
    StartSplash(program.string(), picture.string());
    // Kept because SplashProcess returns 0 after the close, and the test still has to ask about
    // this process.
    const int32_t pid = SplashProcess();
    ASSERT_GT(pid, 0);
    CloseSplash();
    EXPECT_EQ(SplashProcess(), 0);
    // Signal 0 sends nothing and just reports whether the process exists. A zombie would still be
    // found, so the failure shows that it was waited for.
    EXPECT_NE(::kill(pid, 0), 0); // gone and reaped
    std::stringstream args, input;
    args << std::ifstream(dir / "args").rdbuf();
    input << std::ifstream(dir / "input").rdbuf();
    EXPECT_EQ(args.str(), "1\n" + picture.string() + "\n");
    // The request to quit is one line of text on the program's standard input.
    EXPECT_EQ(input.str(), "close\n");

    // The intro's takeover does not wait, yet the splash leaves no zombie once it has quit.
    StartSplash(program.string(), picture.string());
    const int32_t taken = SplashProcess();
    ASSERT_GT(taken, 0);
    // Without the wait the process may live a little longer, so its end is polled for below, while
    // SplashProcess gives 0 at once.
    CloseSplash(false);
    EXPECT_EQ(SplashProcess(), 0);
    EXPECT_TRUE(test::PollUntil([&] { return ::kill(taken, 0) != 0; })); // a zombie still answers

    // A missing picture or program starts nothing.
    StartSplash(program.string(), (dir / "none.jpg").string());
    EXPECT_EQ(SplashProcess(), 0);
    StartSplash((dir / "NoSplash").string(), picture.string());
    EXPECT_EQ(SplashProcess(), 0);
    fs::remove_all(dir);
}

} // namespace
} // namespace tarvo
