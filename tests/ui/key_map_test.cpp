// The main window's keyboard map as one table: (shift set, key, sync mode, test mode) → the
// calls it makes, recorded by doubles bound to every service and loaded window.
#include "startup/startup.h"
#include "state/simulation.h"
#include "state/views.h"
#include "ui/main/key_map.h"
#include "ui/main/services.h"
#include "ui/main/windows.h"
#include "ui_test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>

namespace tarvo {
namespace {

// The shared log. The doubles below append one line of text for each call they get, and the tests
// compare the whole list, so a missing call, an extra one or a wrong order all fail.
std::vector<std::string> calls;

// %g drops trailing zeros, so 1 gives "1" and 0.05 gives "0.05". It keeps six significant digits:
// 2147483648 becomes "2.14748e+09", which is how large bit masks appear in the table.
std::string Num(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%g", v);
    return b;
}

// Recognises a view by its address, not its contents, so the log shows which global object the key
// map passed. A copy would come out as "?". The checks for empty vectors come first because index
// 0 may not exist.
std::string ViewName(const ViewData &v) {
    if (&v == &MainView)
        return "MainView";
    if (&v == &ModelView)
        return "ModelView";
    if (&v == &Model2View)
        return "Model2View";
    if (!Views.empty() && &v == &Views[0])
        return "Views0";
    if (!Graph3Ds.empty() && &v == &Graph3Ds[0])
        return "Graph3Ds0";
    return "?";
}

// Builds a log line from a name and its arguments, each after a space. The arguments become
// doubles first, so a bool prints as 0 or 1: Join("ZoomIn MainView", false, true) gives "ZoomIn
// MainView 0 1".
template <class... A> std::string Join(const std::string &name, A... args) {
    std::string s = name;
    ((s += " " + Num(static_cast<double>(args))), ...);
    return s;
}

// A real panel whose activation is only logged. Its caption is its registered name, which the
// clean-up at the end of the suite relies on.
class RecordingPanel : public PanelForm {
public:
    RecordingPanel(const std::string &name) : PanelForm(nullptr), name_(name) { SetCaption(name); }
    void Activate(const ActivateArgs &a) override {
        // Arguments appear only when they are set, so a plain activation reads "Video.Activate"
        // and one with the flag "Video.Activate url".
        calls.push_back(name_ + ".Activate" + (a.tab.empty() ? "" : " " + a.tab) +
                        (a.useUrl ? " url" : "") + (a.add ? " add" : ""));
    }

private:
    std::string name_;
};

// Binds recording doubles to the services and registers a recording panel for each window name.
// This is done once for the suite, because the doubles hold no state of a single test. What a
// key's meaning depends on is reset before each test.
class KeyMap : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        test::UiApp();
        auto &s = MainServices;
        // Starts from an empty table, so no function left by another suite can be called in place
        // of a double.
        s = {};
        s.Run = [](int32_t c) { calls.push_back(Join("Run", c)); };
        // Logged under another name than Run, so the table can tell a command that is posted from
        // one that runs at once.
        s.PostRunCommand = [](int32_t c) { calls.push_back(Join("Post", c)); };
        s.CloseMain = [] { calls.push_back("CloseMain"); };
        // Writes the nine flags in order after the name, which gives the text held in reinit in
        // the table test.
        s.ResetSimulation = [](const std::array<int16_t, 9> &f) {
            std::string t = "ResetSimulation";
            for (int16_t v : f)
                t += " " + std::to_string(v);
            calls.push_back(t);
        };
        s.IncreaseTimeScale = [](bool f) { calls.push_back(Join("IncreaseTimeScale", f)); };
        s.DecreaseTimeScale = [](bool f) { calls.push_back(Join("DecreaseTimeScale", f)); };
        s.GotoSnapshot = [](int32_t n, bool r, bool st) {
            calls.push_back(Join("GotoSnapshot", n, r, st));
        };
        s.StepSnapshot = [](bool p) { calls.push_back(Join("StepSnapshot", p)); };
        s.ClearStatistics = [] { calls.push_back("ClearStatistics"); };
        s.RefreshDataPanel = [] { calls.push_back("RefreshDataPanel"); };
        s.RefreshGraphPanel = [] { calls.push_back("RefreshGraphPanel"); };
        s.ZoomIn = [](ViewData &v, bool f, bool r) {
            calls.push_back(Join("ZoomIn " + ViewName(v), f, r));
        };
        s.ZoomOut = [](ViewData &v, bool f, bool r) {
            calls.push_back(Join("ZoomOut " + ViewName(v), f, r));
        };
        s.PanView = [](ViewData &v, double x, double y, double z, bool r, bool rel) {
            calls.push_back(Join("PanView " + ViewName(v), x, y, z, r, rel));
        };
        s.RotateView = [](ViewData &v, double a, double b, double c, bool rel) {
            calls.push_back(Join("RotateView " + ViewName(v), a, b, c, rel));
        };
        s.SetFieldOfView = [](ViewData &v, double d, bool r, bool rel) {
            calls.push_back(Join("SetFieldOfView " + ViewName(v), d, r, rel));
        };
        s.ScrollReport = [](int32_t a, bool rel, bool f, bool r) {
            calls.push_back(Join("ScrollReport", a, rel, f, r));
        };
        // Returns a value instead of logging. The End key must pass this 6 on to ScrollReport.
        s.ReportLastPage = [] { return 6; };
        s.SetFollow = [](ViewData &v, int32_t m) {
            calls.push_back(Join("SetFollow " + ViewName(v), m));
        };
        s.SetRelativeTo = [](ViewData &v, int32_t m) {
            calls.push_back(Join("SetRelativeTo " + ViewName(v), m));
        };
        s.ToggleFlat = [](ViewData &v) { calls.push_back("ToggleFlat " + ViewName(v)); };
        s.ToggleOrtho = [](ViewData &v) { calls.push_back("ToggleOrtho " + ViewName(v)); };
        s.ToggleOpenGL = [] { calls.push_back("ToggleOpenGL"); };
        s.ToggleView = [](ViewData &v, bool a, bool o) {
            calls.push_back(Join("ToggleView " + ViewName(v), a, o));
        };
        s.AddView = [](bool a, int32_t src) { calls.push_back(Join("AddView", a, src)); };
        s.AddGraph3D = [](bool a, int32_t src) { calls.push_back(Join("AddGraph3D", a, src)); };
        s.SetTools = [](int32_t b, int32_t m) {
            // The cast keeps a mask with the top bit set positive. As a signed number, 0x80000000
            // would be logged as -2.14748e+09.
            calls.push_back(Join("SetTools", static_cast<uint32_t>(b), m));
        };
        s.SetToolsExt = [](int32_t b, int32_t m) { calls.push_back(Join("SetToolsExt", b, m)); };
        s.SetToolLabels = [](int32_t b, int32_t m) {
            calls.push_back(Join("SetToolLabels", b, m));
        };
        // Reports the font textures as off, so the key that toggles them has to ask for on.
        s.FontTextures = [] { return false; };
        s.SetFontTextures = [](bool on) { calls.push_back(Join("SetFontTextures", on)); };
        s.ReloadFonts = [](bool r, bool st) { calls.push_back(Join("ReloadFonts", r, st)); };
        s.ShowObjectPage = [](bool t) { calls.push_back(Join("ShowObjectPage", t)); };
        s.StepAsymmetry = [](double v, bool a) { calls.push_back(Join("StepAsymmetry", v, a)); };
        s.SetShowLogo = [](int32_t m) { calls.push_back(Join("SetShowLogo", m)); };
        s.RedrawViews = [](int32_t f) { calls.push_back(Join("RedrawViews", f)); };
        s.SyncCommand = [](int32_t c) { calls.push_back(Join("SyncCommand", c)); };
        // Sets the global as well as logging, since the next press of the key has to find the new
        // state to switch back.
        s.SetAutoPan = [](bool on) {
            AutoPan = on;
            calls.push_back(Join("SetAutoPan", on));
        };
        s.ShowMainMenu = [] { calls.push_back("ShowMainMenu"); };
        s.ShowSwitchMenu = [] { calls.push_back("ShowSwitchMenu"); };
        s.ToggleViewerFullScreen = [] { calls.push_back("ToggleViewerFullScreen"); };
        // Reads the static flag, so a test can turn the tooltip on without binding the service
        // again.
        s.TipVisible = [] { return tipVisible; };
        s.TipUpdate = [](const std::string &t) { calls.push_back("Tip.Update '" + t + "'"); };
        s.BrowserActivateBar = [](int32_t m) { calls.push_back(Join("Browser.ActivateBar", m)); };
        s.SetPanelsStyle = [](int32_t st, bool a) {
            calls.push_back(Join("SetPanelsStyle", st, a));
        };
        s.VideoRecord = [](int32_t m, const std::string &) {
            calls.push_back(Join("VideoRecord", m));
        };
        s.SaveScreenshot = [] { calls.push_back("SaveScreenshot"); };
        s.SelectSavedPath = [](int32_t i, bool r) {
            calls.push_back(Join("SelectSavedPath", i, r));
        };
        s.GoogleEarthLink = [](int32_t m) { calls.push_back(Join("GoogleEarthLink", m)); };
        s.PredictBalloonFlight = [] { calls.push_back("PredictBalloonFlight"); };
        for (const char *w :
             {"Help",    "Data",    "Log",    "Graph",  "Setup",   "Stages",   "Editor", "Link",
              "Options", "ToolBar", "Search", "Video",  "Calc",    "Notepad",  "Map",    "Colors",
              "Browser", "Axes",    "Burn",   "Graph2", "Onboard", "Video360", "Preset"}) {
            panels.push_back(std::make_unique<RecordingPanel>(w));
            // The registry gets a plain pointer while panels keeps the ownership, so the entries
            // must be removed before panels is emptied.
            RegisterWindow(w, panels.back().get());
        }
    }
    static void TearDownTestSuite() {
        // The caption is the name given at registration. Registering a null pointer under it takes
        // the window out.
        for (auto &p : panels)
            RegisterWindow(p->Caption(), nullptr);
        panels.clear();
        MainServices = {};
    }
    void SetUp() override {
        // Also drops anything logged while the suite was being set up.
        calls.clear();
        SyncActive = false;
        SyncTime = 0;
        TestSwitch = false;
        RunState = 0;
        tipVisible = false;
    }
    void TearDown() override {
        SyncActive = false;
        SyncTime = 0;
        TestSwitch = false;
    }

    // Presses one key on an empty log and returns the calls it made. The handler takes the key by
    // reference and may set it to 0 to mark it as used up; keyAfter hands that value back to tests
    // that want it.
    static std::vector<std::string> Press(int key, int shift, int *keyAfter = nullptr) {
        calls.clear();
        int k = key, s = shift;
        MainKeyDown(k, s);
        if (keyAfter)
            *keyAfter = k;
        return calls;
    }

    // Static, because the suite's set-up and tear-down are static functions, and inline, so they
    // are defined right here.
    static inline std::vector<std::unique_ptr<RecordingPanel>> panels;
    static inline bool tipVisible = false;
};

using Calls = std::vector<std::string>;
// The shift set is a sum of bits: 1 for Shift, 2 for Ctrl and 4 for Alt. Ctrl+Shift is 3, Ctrl+Alt
// is 6 and all three together are 7.
constexpr int N = 0, Sh = 1, C = 2, SC = 3, A = 4, SA = 5, CA = 6, SCA = 7;

TEST_F(KeyMap, TableOfKeysGivesTheirCalls) {
    // One press and what must come of it. An empty expect list is a claim too: the key must call
    // nothing in that state.
    struct Case {
        int shift, key;
        bool sync, test;
        // The rate of the sync clock. Ctrl+Space has a row with sync on and this at 0, where the
        // command is posted as if sync were off.
        double syncTime;
        Calls expect;
        int keyAfter; // -1: unchanged
    };
    // The nine flags of a re-initialisation as the double writes them. Enter in sync mode gives
    // the same text with no modifier, with Ctrl and with Shift.
    const std::string reinit = "ResetSimulation 0 0 -1 -1 -1 -1 -1 0 0";
    // The columns are shift set, key, sync, test, sync rate, expected calls and key afterwards.
    // Masks appear rounded to six digits: 1.04858e+06 is 1048576 and 8.38861e+06 is 8388608. The
    // digits with Ctrl count from 0, so '1' selects path 0, '9' path 8 and '0' path 9.
    const Case cases[] = {
        // The wheel codes under each shift set.
        {N, 1, false, false, 0, {"ZoomIn MainView 0 1"}, -1},
        {N, 2, false, false, 0, {"ZoomOut MainView 0 1"}, -1},
        {Sh, 1, false, false, 0, {"SetFieldOfView MainView -5 1 1"}, -1},
        {Sh, 2, false, false, 0, {"SetFieldOfView MainView 5 1 1"}, -1},
        {C, 1, false, false, 0, {"ZoomIn MainView 1 1"}, -1},
        {C, 2, false, false, 0, {"ZoomOut MainView 1 1"}, -1},
        {SC, 1, false, false, 0, {}, -1},
        {SC, 2, false, false, 0, {}, -1},
        {A, 1, false, false, 0, {}, -1},
        {A, 2, false, false, 0, {}, -1},
        {SA, 1, false, false, 0, {}, -1},
        {SA, 2, false, false, 0, {}, -1},
        {CA, 1, false, false, 0, {}, -1},
        {CA, 2, false, false, 0, {}, -1},
        {SCA, 1, false, false, 0, {}, -1},
        {SCA, 2, false, false, 0, {}, -1},
        // Shift+Alt does nothing, whatever the key.
        {SA, 13, false, true, 0, {}, -1},
        {SA, 37, false, false, 0, {}, -1},
        {SA, 112, false, false, 0, {}, -1},
        {SA, 'Z', false, false, 0, {}, -1},
        {SA, 27, false, false, 0, {}, -1},
        // F10 and Ctrl+F10 consume the key; F9 does not.
        {N, 121, false, false, 0, {"Options.Activate"}, 0},
        {C, 121, false, false, 0, {"Colors.Activate"}, 0},
        {N, 120, false, false, 0, {"Link.Activate"}, 120},
        {C, 120, false, false, 0, {"ToggleView Graph3Ds0 1 0"}, 120},
        // Enter: plain only in test mode; sync mode re-initialises instead of posting.
        {N, 13, false, false, 0, {}, -1},
        {N, 13, false, true, 0, {"Post 4"}, -1},
        {N, 13, true, true, 0, {reinit}, -1},
        {N, 13, true, false, 0, {}, -1},
        {C, 13, false, false, 0, {"Post 4"}, -1},
        {C, 13, true, false, 0, {reinit}, -1},
        {Sh, 13, false, false, 0, {"Post 5"}, -1},
        {Sh, 13, true, false, 0, {reinit}, -1},
        {SC, 13, false, false, 0, {"StepSnapshot 1"}, -1},
        {A, 13, false, false, 0, {"ShowObjectPage 1"}, -1},
        {CA, 13, false, false, 0, {"PredictBalloonFlight"}, -1},
        // Ctrl+Space: the sync clock only with a nonzero rate.
        {C, 32, false, false, 0, {"Post 3"}, -1},
        {C, 32, true, false, 3600, {"SyncCommand 3"}, -1},
        {C, 32, true, false, 0, {"Post 3"}, -1},
        {N, 32, false, false, 0, {}, -1},
        // Time scale: sync rates in sync mode, except the fine Ctrl steps.
        {N, 107, false, false, 0, {"IncreaseTimeScale 0"}, -1},
        {N, 107, true, false, 3600, {"SyncCommand 10"}, -1},
        {N, 109, true, false, 3600, {"SyncCommand 11"}, -1},
        {C, 107, true, false, 3600, {"IncreaseTimeScale 1"}, -1},
        {C, 109, false, false, 0, {"DecreaseTimeScale 1"}, -1},
        // Saved paths.
        {C, '1', false, false, 0, {"SelectSavedPath 0 0"}, -1},
        {C, '9', false, false, 0, {"SelectSavedPath 8 0"}, -1},
        {C, '0', false, false, 0, {"SelectSavedPath 9 0"}, -1},
        // Render tools.
        {C, 'H', false, false, 0, {"SetTools 2.14748e+09 1"}, -1},
        {C, 'I', false, false, 0, {"SetToolsExt 1.04858e+06 1"}, -1},
        {C, 'P', false, false, 0, {"SetTools 1 1"}, -1},
        {C, 'N', false, false, 0, {"SetToolsExt 3.35544e+07 1"}, -1},
        {A, 'Z', false, false, 0, {"SetTools 1.04858e+06 1"}, -1},
        {A, 'S', false, false, 0, {"SetToolLabels 64 1"}, -1},
        {A, 'C', false, false, 0, {"SetToolsExt 8.38861e+06 1"}, -1},
        {A, 'B', false, false, 0, {}, -1},
        {A, 'F', false, false, 0, {"SetFontTextures 1", "ReloadFonts 1 1"}, -1},
        // Camera.
        {N, 37, false, false, 0, {"PanView MainView 100 0 0 0 1"}, -1},
        {N, 40, false, false, 0, {"PanView MainView 0 -100 0 0 1"}, -1},
        {Sh, 37, false, false, 0, {"RotateView MainView 0 0 1 1"}, -1},
        {Sh, 38, false, false, 0, {"ZoomIn MainView 0 0"}, -1},
        {C, 38, false, false, 0, {"RotateView MainView 0 -1 0 1"}, -1},
        {SC, 39, false, false, 0, {"RotateView MainView 0.01 0 0 1"}, -1},
        {A, 38, false, false, 0, {"SetFieldOfView MainView -5 1 1"}, -1},
        {A, 39, false, false, 0, {"StepAsymmetry 0.05 1"}, -1},
        {Sh, 114, false, false, 0, {"SetFollow MainView 2"}, -1},
        {Sh, 116, false, false, 0, {"SetFollow MainView 4"}, -1},
        {Sh, 117, false, false, 0, {"SetRelativeTo MainView 0"}, -1},
        {Sh, 118, false, false, 0, {"SetRelativeTo MainView 5"}, -1},
        {Sh, 119, false, false, 0, {"ToggleFlat MainView"}, -1},
        {Sh, 122, false, false, 0, {"ToggleOpenGL"}, -1},
        {Sh, 123, false, false, 0, {"SyncCommand 1"}, -1},
        // Report pages.
        {N, 33, false, false, 0, {"ScrollReport -1 1 0 0"}, -1},
        {N, 36, false, false, 0, {"ScrollReport 0 0 0 1"}, -1},
        {N, 35, false, false, 0, {"ScrollReport 6 0 0 1"}, -1},
        // Snapshots, then the Data and Graph refresh.
        {C,
         33,
         false,
         false,
         0,
         {"GotoSnapshot -1 1 1", "RefreshDataPanel", "RefreshGraphPanel"},
         -1},
        {SC,
         34,
         false,
         false,
         0,
         {"GotoSnapshot 10 1 1", "RefreshDataPanel", "RefreshGraphPanel"},
         -1},
        {SCA,
         33,
         false,
         false,
         0,
         {"GotoSnapshot -100 1 1", "RefreshDataPanel", "RefreshGraphPanel"},
         -1},
        // Windows.
        {N, 112, false, false, 0, {"Help.Activate"}, -1},
        {N, 116, false, false, 0, {"Setup.Activate"}, -1},
        {N, 119, false, false, 0, {"ToggleView Views0 1 0"}, -1},
        {N, 123, false, false, 0, {"ToolBar.Activate"}, -1},
        {C, 113, false, false, 0, {"ToggleView Views0 1 1"}, -1},
        {C, 115, false, false, 0, {"Video.Activate"}, -1},
        {C, 119, false, false, 0, {"ToggleView ModelView 1 0"}, -1},
        {SC, 115, false, false, 0, {"Video.Activate url"}, -1},
        {SC, 119, false, false, 0, {"ToggleView Model2View 1 0"}, -1},
        {SC, 113, false, false, 0, {"Axes.Activate"}, -1},
        {CA, 117, false, false, 0, {"Video.Activate add"}, -1},
        {CA, 118, false, false, 0, {"Onboard.Activate add"}, -1},
        {CA, 119, false, false, 0, {"AddView 1 -1"}, -1},
        {CA, 120, false, false, 0, {"AddGraph3D 1 -1"}, -1},
        {CA, 121, false, false, 0, {"GoogleEarthLink 1"}, 121},
        {CA, 122, false, false, 0, {"SetPanelsStyle -1 1"}, -1},
        {C, 9, false, false, 0, {"ShowSwitchMenu"}, -1},
        {N, 93, false, false, 0, {"ShowMainMenu"}, -1},
        {N, 19, false, false, 0, {"VideoRecord 1"}, -1},
        {N, 27, false, false, 0, {"CloseMain"}, -1},
        {C, 12 + 100, false, false, 0, {}, -1}, // Ctrl+F1 is not in the map
        {N, 'A', false, false, 0, {}, -1},
        {A, 46, false, false, 0, {"ClearStatistics", "RedrawViews -2", "RefreshDataPanel"}, -1},
    };
    for (const Case &c : cases) {
        // Names the row in a failure message, since the check itself is the same line for the
        // whole table.
        SCOPED_TRACE("shift " + std::to_string(c.shift) + " key " + std::to_string(c.key) +
                     (c.sync ? " sync" : "") + (c.test ? " test" : ""));
        // The three states are set anew for each row, so rows can be added, removed or moved
        // without affecting the others.
        SyncActive = c.sync;
        SyncTime = c.syncTime;
        TestSwitch = c.test;
        int after = 0;
        // The order of the calls counts as well: a snapshot key must go to the snapshot first and
        // refresh the panels afterwards.
        EXPECT_EQ(Press(c.key, c.shift, &after), c.expect);
        // -1 asks for the key that went in: 37 must still be 37. F10 has a 0 here because it is
        // used up, and F9 names its own code 120.
        EXPECT_EQ(after, c.keyAfter < 0 ? c.key : c.keyAfter);
    }
}

TEST_F(KeyMap, RunCodesGoToRunUnderEveryShiftSetBeforeAnyModifierIsLookedAt) {
    // 0 to 7 covers every combination of the three modifier bits, which with five codes makes 40
    // presses. Shift+Alt is among them, although it blocks the other keys tried in the table.
    for (int shift = 0; shift <= 7; ++shift)
        for (int code = 3; code <= 7; ++code) {
            SCOPED_TRACE(std::to_string(shift) + " " + std::to_string(code));
            // Sync is on with a nonzero rate, the state in which keys such as Ctrl+Space go to the
            // sync clock instead. The run codes must not be diverted.
            SyncActive = true;
            SyncTime = 3600;
            EXPECT_EQ(Press(code, shift), Calls{"Run " + std::to_string(code)});
        }
}

TEST_F(KeyMap, AVisibleTooltipIsHiddenFirstAndTheBrowserBarOnlyWhenShown) {
    tipVisible = true;
    // The empty text comes before the command in the log, so the tooltip is gone before the key
    // takes effect.
    EXPECT_EQ(Press(3, 0), (Calls{"Tip.Update ''", "Run 3"}));
    tipVisible = false;
    // The browser panel is registered but not shown, so Ctrl+F12 finds it and still does nothing.
    EXPECT_EQ(Press(123, C), Calls{});
    PanelForm *browser = FindWindow("Browser");
    browser->show();
    // Showing may need events to be processed, so this waits until the panel reports itself
    // visible.
    test::WaitFor([&] { return browser->isVisible(); });
    EXPECT_EQ(Press(123, C), Calls{"Browser.ActivateBar -2"});
    // The panels are shared by the suite, so a browser left open would change what Ctrl+F12 does
    // in another test.
    browser->hide();
}

// The pan rate changes its sign only when panning is switched on. Starting at 0.1, three presses
// give on with -0.1, off with -0.1 and on with 0.1.
TEST_F(KeyMap, BackspaceSwitchesAutoPanAndEachSwitchOnPansTheOtherWay) {
    AutoPan = false;
    PanRate = 0.1;
    Press(8, 0);
    EXPECT_TRUE(AutoPan);
    EXPECT_DOUBLE_EQ(PanRate, -0.1);
    Press(8, 0);
    EXPECT_FALSE(AutoPan);
    EXPECT_DOUBLE_EQ(PanRate, -0.1);
    Press(8, 0);
    EXPECT_TRUE(AutoPan);
    EXPECT_DOUBLE_EQ(PanRate, 0.1);
    // Neither SetUp nor TearDown resets AutoPan. The rate is already back at its starting value of
    // 0.1.
    AutoPan = false;
}

TEST_F(KeyMap, PrintScreenActsOnKeyUpOnlyAndNotInTestMode) {
    // Pressing the key logs nothing; the screenshot belongs to the release.
    EXPECT_EQ(Press(44, 0), Calls{});
    // The counterpart of Press for releasing a key: it empties the log first, so each check sees
    // one release only.
    auto up = [](int key, int shift) {
        calls.clear();
        MainKeyUp(key, shift);
        return calls;
    };
    EXPECT_EQ(up(44, 0), Calls{"SaveScreenshot"});
    EXPECT_EQ(up(44, CA), Calls{"VideoRecord 1"});
    // Ctrl alone is neither of the two combinations that act, so nothing is saved or recorded.
    EXPECT_EQ(up(44, C), Calls{});
    // Escape closes the main window on the way down. Its release must not do anything more.
    EXPECT_EQ(up(27, 0), Calls{});
    TestSwitch = true;
    // In test mode the plain key, which saved a screenshot above, is ignored. TearDown switches
    // the mode off again.
    EXPECT_EQ(up(44, 0), Calls{});
}

} // namespace
} // namespace tarvo
