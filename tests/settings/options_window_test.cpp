// The Options window: its tab frame (showing, hiding, switching, the snap, the keys it passes to
// the main window, the settings it keeps) and the Tools, Simulation and Events tabs over the real
// setters of the words, switches, models and event bytes they show.
#include "../controls/controls_support.h"
#include "../startup/settings_test_support.h"

#include "common/settings_text.h"
#include "engine/catalogue_refs.h"
#include "engine/demo_hooks.h"
#include "engine/events.h"
#include "engine/frontend.h"
#include "frame/render_options.h"
#include "platform/toolkit/controls.h"
#include "render/render_hooks.h"
#include "startup/settings_file.h"
#include "startup/settings_keys.h"
#include "startup/startup.h"
#include "startup/window_model.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "state/views.h"
#include "ui/controls/check_boxes.h"
#include "ui/controls/check_row.h"
#include "ui/controls/drop_list.h"
#include "ui/controls/push_button.h"
#include "ui/controls/text_label.h"
#include "ui/main/docking.h"
#include "ui/main/placement.h"
#include "ui/settings/options_rows.h"
#include "ui/settings/options_window.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>

namespace tarvo {
namespace {

using test::Key;
// The box, not the settings entry of the same name.
using CheckBox = class Check;

// The program-wide values the tabs write, restored after each case.
struct Saved {
    // Constructing a Saved takes the snapshot through these member initialisers, so it must be
    // made before a test changes anything.
    int32_t tools = RenderTools, ext = RenderToolsExt, labels = RenderToolsLabels;
    // The simulation switches have no fields here: they are read and put back as the one packed
    // word of GetSimulationFlags and SetSimulationFlags.
    int32_t log = LogToFile, flags = GetSimulationFlags(), layers = Layers;
    uint8_t gravity = GravityMode, terrain = TerrainMode, atmosphere = AtmosphereMode;
    int32_t run = RunState, airspaces = AirspaceCount, satellites = SatelliteCount;
    double time = SimTime;
    // Events are numbered from 1, so the array is one longer than the count.
    std::array<uint8_t, kEventCount + 1> events = EventFlags;
    std::string tab = OptionsTab, atmosphereFolder = AtmosphereFolder;
    // The hook tables are copied whole because the fixture and the cases fill them with lambdas
    // that capture the fixture or a case's local variables, and these must not be called once
    // their owner is gone.
    RenderHookTable render = RenderHooks;
    EngineFrontendTable frontend = EngineFrontend;
    DemoHookTable demo = DemoHooks;
    SettingsHookTable settings = SettingsHooks;
    void Restore() const {
        RenderTools = tools, RenderToolsExt = ext, RenderToolsLabels = labels;
        LogToFile = log, Layers = layers;
        SetSimulationFlags(flags);
        GravityMode = gravity, TerrainMode = terrain, AtmosphereMode = atmosphere;
        RunState = run, AirspaceCount = airspaces, SatelliteCount = satellites;
        SimTime = time;
        EventFlags = events;
        OptionsTab = tab, AtmosphereFolder = atmosphereFolder;
        RenderHooks = render, EngineFrontend = frontend, DemoHooks = demo;
        SettingsHooks = settings;
    }
};

// Holds an Options window over a plain main form, with the program's setters hooked to refresh the
// tabs. A click in a test thus goes from the box to its setter, from there to the global word, and
// back through a hook to the box. The values changed on the way are put back by saved_.
class OptionsWindowTest : public test::ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        // Taken before any of the settings below, so that Restore brings back the state from
        // before the case.
        saved_ = std::make_unique<Saved>();
        ResetWindowModel();
        DebugMode = true;
        RunState = RunStateRunning; // the setters then redraw nothing
        SimTime = 1;
        // The main form comes first because the Options window is built on it and passes it the
        // program's keys.
        main_ = std::make_unique<Form>(nullptr);
        // The form's handlers only record the key code and the shift mask they are given, so a
        // test can compare exactly what was passed on.
        main_->KeyDown = [this](int &k, int &s) { forwarded_.emplace_back(k, s); };
        main_->KeyUp = [this](int &k, int &s) { released_.emplace_back(k, s); };
        SetMainForm(main_.get());
        options_ = std::make_unique<OptionsWindow>(main_.get());
        // As the program binds them: the setters refresh the tabs, not forced.
        RenderHooks.UpdateOptionsTools = [this] { options_->UpdateTools(false); };
        RenderHooks.UpdateOptionsSimulation = [this] { options_->UpdateSimulation(false); };
        EngineFrontend.OptionsUpdateSimulation = [this] { options_->UpdateSimulation(false); };
        // The Events refresh takes its forced flag from the caller, unlike the other hooks, which
        // pass false.
        EngineFrontend.OptionsUpdateEvents = [this](bool f) { options_->UpdateEvents(f); };
        DemoHooks.OptionsUpdateTools = [this] { options_->UpdateTools(false); };
        // Hands over the current three words at each call, so the reader sees what a setter has
        // just written.
        DemoHooks.GetViewerWords = [] {
            return ViewerWords{RenderTools, RenderToolsExt, RenderToolsLabels};
        };
    }
    // Runs against the order of SetUp: the Options window goes before the main form it was built
    // on, and the main form is unregistered before it is destroyed. Starting is cleared here
    // because Saved does not hold it and the resize case leaves it true.
    void TearDown() override {
        options_.reset();
        SetMainForm(nullptr);
        main_.reset();
        saved_->Restore();
        DebugMode = false;
        Starting = false;
        ResetWindowModel();
        ControlsTest::TearDown();
    }
    // Brings the window up on a tab. The main form has to be shown first, since Activate does
    // nothing while it is minimised. Activate also toggles, so a call for the tab already showing
    // would hide the window and fail the wait: call this when it is hidden or on another tab. The
    // ASSERTs leave only this helper, not the test that calls it.
    void ShowOn(const std::string &tab) {
        main_->Show();
        test::WaitExposed(*main_);
        options_->Activate({tab});
        ASSERT_TRUE(test::WaitFor([&] { return options_->isVisible(); }));
        ASSERT_EQ(options_->SelectedTab(), tab);
    }
    // Looks a control up by tab and row name, and the caller picks the type: Check for one box,
    // Check2 for two, Check3 for the three of an event row.
    template <class T> T &Get(const char *tab, const char *name) {
        T *c = options_->Control<T>(tab, name);
        EXPECT_NE(c, nullptr) << name;
        return *c;
    }
    CheckBox &Tools(const char *name) { return Get<CheckBox>("Tools", name); }
    Check2 &Tools2(const char *name) { return Get<Check2>("Tools", name); }
    CheckBox &Sim(const char *name) { return Get<CheckBox>("Simulation", name); }
    Check2 &Sim2(const char *name) { return Get<Check2>("Simulation", name); }
    Check3 &Event(const char *name) { return Get<Check3>("Events", name); }
    // Clears the state without updating the window at the end, so a test that goes on to read the
    // boxes calls an update first.
    static void ClearAll() {
        RenderTools = RenderToolsExt = RenderToolsLabels = 0;
        LogToFile = 0;
        SetSimulationFlags(0);
        GravityMode = TerrainMode = AtmosphereMode = 0;
    }

    std::unique_ptr<Saved> saved_;
    std::unique_ptr<Form> main_;
    std::unique_ptr<OptionsWindow> options_;
    // Key code and shift mask of each key the main form received, in order: presses in the first
    // list, releases in the second.
    std::vector<std::pair<int, int>> forwarded_, released_;
};

// --- The frame -----------------------------------------------------------------------------

TEST_F(OptionsWindowTest, ActivateTogglesTheTabShowingAndSwitchesToAnotherWithoutRefresh) {
    EXPECT_EQ(options_->SelectedTab(), "Options"); // before any selection
    EXPECT_EQ(options_->Caption(), "Options");
    // Byte 1 belongs to the LiftOff row. It is written directly, so the row can show 6 only if
    // showing the window refreshes it.
    EventFlags[1] = 6;
    ShowOn("Events"); // shown refreshed on the tab asked for
    EXPECT_EQ(options_->Caption(), "Events");
    EXPECT_EQ(Event("LiftOff").Checked(), 6);
    // The tab is already showing, so the same request hides the window. The next one shows it
    // again and reads the byte afresh, now 1.
    options_->Activate({"Events"});
    EXPECT_FALSE(options_->isVisible());
    EventFlags[1] = 1;
    options_->Activate({"Events"});
    ASSERT_TRUE(test::WaitFor([&] { return options_->isVisible(); }));
    EXPECT_EQ(Event("LiftOff").Checked(), 1);

    // Switching tabs in a visible window is not a refresh: the byte is 0 by now, yet the row goes
    // on showing 1.
    EventFlags[1] = 0; // no setter told the window
    options_->Activate({"Screen"});
    EXPECT_TRUE(options_->isVisible());
    EXPECT_EQ(options_->SelectedTab(), "Screen");
    EXPECT_EQ(Event("LiftOff").Checked(), 1);
    EXPECT_TRUE(options_->Page("Screen")->isVisibleTo(options_.get()));
    EXPECT_FALSE(options_->Page("Events")->isVisibleTo(options_.get()));

    // An empty name hides a visible window whichever tab it is on.
    options_->Activate({""});
    EXPECT_FALSE(options_->isVisible());
    // With the main window minimised neither request shows the window, and the second does not
    // even select its tab: "Screen" stays selected.
    main_->SetWindowState(StateMinimized);
    options_->Activate({""});
    options_->Activate({"Tools"});
    test::Sync();
    EXPECT_FALSE(options_->isVisible());
    EXPECT_EQ(options_->SelectedTab(), "Screen");
}

TEST_F(OptionsWindowTest, TabButtonsSelectOnAnyReleaseAndAnUnknownNameKeepsTheTab) {
    for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        const char *tab = b == Qt::LeftButton    ? "Tools"
                          : b == Qt::RightButton ? "Events"
                                                 : "Simulation";
        // The click lands on the label inside the tab button, and each mouse button is paired with
        // a different tab so that every pass has to change the selection.
        test::Click(*options_->TabButton(tab)->Lbl, b);
        EXPECT_EQ(options_->SelectedTab(), tab);
        EXPECT_EQ(OptionsTab, tab);
        EXPECT_TRUE(options_->TabButton(tab)->IsDefault());
    }
    options_->TabButton("Simulation")->SetDefault(false); // as a recolouring leaves it
    // An empty name selects the current tab again, which puts its lost default mark back.
    options_->SelectTab("");
    EXPECT_TRUE(options_->TabButton("Simulation")->IsDefault());
    // "tools" differs from a real tab only in its first letter, so this also shows that the names
    // are matched by case.
    for (const char *name : {"Nonsense", "tools"}) {
        options_->SelectTab(name);
        EXPECT_EQ(options_->SelectedTab(), "Simulation") << name;
        EXPECT_EQ(options_->Caption(), "Simulation");
        EXPECT_FALSE(options_->Page("Simulation")->isHidden());
        EXPECT_TRUE(options_->TabButton("Simulation")->IsDefault());
    }
    // The window is not shown in this case, so isVisible would be false for every page. isHidden
    // tells which page was chosen, and exactly one may be unhidden.
    options_->SelectTab("Options");
    EXPECT_EQ(OptionsTab, "Options");
    for (const std::string &t : OptionsWindow::TabNames())
        EXPECT_EQ(options_->Page(t)->isHidden(), t != "Options") << t;
}

TEST_F(OptionsWindowTest, AResizeSnapsToWholeCellsExceptWhileStarting) {
    if (!test::WindowManager())
        GTEST_SKIP() << "no window manager";
    ShowOn("Tools");
    test::WaitFramed(*options_);
    const auto settle = [this] { test::WaitSettled(*options_); };
    settle();
    // Asks for a client size and returns once the window has come to rest. The snap can turn the
    // requested size into another, so the wait is for a change from the old size and not for w by
    // h.
    const auto resizeTo = [&](int w, int h) {
        // The window manager's answer, which the window may have snapped already.
        const QSize before = options_->size();
        ResizeClient(*options_, w, h, false);
        test::WaitFor([&] { return options_->size() != before; });
        // Called directly so that the snap has run for the final size before the checks, however
        // the resize events arrived.
        options_->Form_Resize();
        settle();
    };
    resizeTo(360, 530);
    EXPECT_TRUE(test::WaitFor([&] { return options_->ScaleHeight() == 518; }));
    EXPECT_EQ(options_->ScaleWidth(), 360); // cells of 21 by 20
    // Each control on its design rectangle scaled to the client.
    const QRect all = Tools2("ToolsAll").geometry();
    // Only the width is scaled, by 360 / 343: the left edge 5 becomes 5.25 and rounds to 5, the
    // width 135 becomes 141.7 and rounds to 142. The height is back at 518, so top 5 and height 15
    // stay.
    EXPECT_EQ(all, QRect(std::lround(5 * 360 / 343.0), 5, std::lround(135 * 360 / 343.0), 15));
    // 343 by 518 already fits the cells, so the snap must leave it as it is.
    resizeTo(343, 518);
    EXPECT_EQ(options_->ScaleWidth(), 343);
    EXPECT_EQ(options_->ScaleHeight(), 518);
    // While Starting is set the height of 530 is kept, where the same request gave 518 above.
    Starting = true;
    resizeTo(360, 530);
    EXPECT_EQ(options_->ScaleHeight(), 530);
}

TEST_F(OptionsWindowTest, TheProgramsKeysGoToTheMainWindowAndEditKeysStay) {
    ShowOn("Tools");
    // The keys go to a page inside the window and not to the window itself, as they would from a
    // control that has the focus.
    QWidget &field = *options_->Page("Tools");
    struct Case {
        int key;
        Qt::KeyboardModifiers mods;
    };
    // Keys that must stay in the window: the clipboard and undo keys, Ctrl+H, a plain letter, and
    // Return and Up without a modifier.
    const Case kept[] = {
        {Qt::Key_C, Qt::ControlModifier}, {Qt::Key_V, Qt::ControlModifier},
        {Qt::Key_X, Qt::ControlModifier}, {Qt::Key_Z, Qt::ControlModifier},
        {Qt::Key_H, Qt::ControlModifier}, {Qt::Key_A, Qt::NoModifier},
        {Qt::Key_Return, Qt::NoModifier}, {Qt::Key_Up, Qt::NoModifier},
    };
    for (const Case &c : kept)
        Key(field, c.key, c.mods);
    EXPECT_TRUE(forwarded_.empty());
    Key(field, Qt::Key_S, Qt::ControlModifier);
    Key(field, Qt::Key_F5);
    Key(field, Qt::Key_Up, Qt::AltModifier | Qt::ControlModifier);
    Key(field, Qt::Key_Return, Qt::ShiftModifier);
    // Pairs of key code and shift mask, with 1 for Shift and 2 for Ctrl. F5 is 116 with no
    // modifier. Alt+Ctrl+Up arrives with mask 2, so Alt leaves no mark in it. Up and Return are
    // passed on here although the same keys without modifiers stayed in the window above.
    EXPECT_EQ(forwarded_, (std::vector<std::pair<int, int>>{{83, 2}, {116, 0}, {38, 2}, {13, 1}}));
    // Print Screen is checked through the release list, where it arrives as 44. Only the last
    // entry is compared, as releases of the earlier keys may stand before it.
    Key(field, Qt::Key_Print);
    ASSERT_FALSE(released_.empty());
    EXPECT_EQ(released_.back().first, 44);
}

TEST_F(OptionsWindowTest, TheCloseBoxHidesAndTheTabAndPlaceSurviveTheSettingsFile) {
    test::MemoryKeyStore keys;
    // The process id in the name keeps test runs at the same time out of each other's folder.
    const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / ("options-ini-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string exeBase = ExeBase;
    // The settings file is ExeBase with ".ini" added, so this sends both saving and loading to the
    // temporary folder.
    ExeBase = (folder / "Tarvo").string();
    SetPasswordKeyStore(&keys);
    InitNames();
    // Ties the settings entry "Options" to this window, whose place and visibility are then
    // written under that name.
    BindEntry("Options", [this]() -> Form * { return options_.get(); });
    // Loading hands the stored tab name to the window through this hook.
    SettingsHooks.OptionsSelectTab = [this](const std::string &t) { options_->SelectTab(t); };

    ShowOn("Events");
    // Closing only hides: the same window object is shown again two lines on, with its tab kept.
    options_->close(); // the user's close
    EXPECT_TRUE(test::WaitFor([&] { return !options_->isVisible(); }));
    ShowOn("Events");
    RenderTools = 0x10;
    // 0x1 is the LogToFile box and 0x80000 the second box of LogSpeed, while 0x10 above is the
    // StageInfo tool. The checks after loading look for just these boxes.
    LogToFile = 0x80001;
    const std::string place = Window("Options").Placement();
    SaveSettings();
    std::string text = BuildSettingsText();
    EXPECT_EQ(test::ValueOf(text, "OptionsTab"), "Events");
    EXPECT_EQ(test::ValueOf(text, "Options"), place);
    EXPECT_EQ(test::ValueOf(text, "OptionsVisible"), FlagText(true));

    // The boxes read back the same after the words went through the file.
    options_->SelectTab("Tools");
    // The tab and both words are moved away from what was saved, so the values found after loading
    // can only have come from the file.
    RenderTools = LogToFile = 0;
    LoadSettings(false);
    EXPECT_EQ(options_->SelectedTab(), "Events");
    // Forced, so that the boxes are read from the loaded words whether or not loading refreshed
    // them.
    options_->Update(true);
    EXPECT_TRUE(Tools("StageInfo").Checked());
    EXPECT_FALSE(Tools2("Path").Checked());
    EXPECT_TRUE(Sim("LogToFile").Checked());
    EXPECT_TRUE(Sim2("LogSpeed").Checked2());
    EXPECT_FALSE(Sim2("LogSpeed").Checked());

    // A hand-edited tab name leaves a tab shown and a real one written back.
    std::string edited = text;
    // 17 is the length of "OptionsTab=Events": 10 for the key, 1 for the equals sign and 6 for the
    // name.
    edited.replace(edited.find("OptionsTab=Events"), 17, "OptionsTab=Nonsense");
    // The stream is a temporary, destroyed at the end of the statement, so the text is on disk
    // before LoadSettings reads it.
    std::ofstream(ExeBase + ".ini", std::ios::binary | std::ios::trunc) << edited;
    LoadSettings(false);
    EXPECT_EQ(options_->SelectedTab(), "Events");
    EXPECT_FALSE(options_->Page("Events")->isHidden());
    EXPECT_EQ(test::ValueOf(BuildSettingsText(), "OptionsTab"), "Events");

    // The key store is a local of this case and must be unregistered before it goes out of scope.
    // ExeBase is not among the Saved values and is put back by hand.
    SetPasswordKeyStore(nullptr);
    ExeBase = exeBase;
    std::filesystem::remove_all(folder);
}

// --- The Tools and Simulation tabs ---------------------------------------------------------

// One box of a tab: what it shows and how a click on it reaches its setter.
struct Box {
    std::string name;
    int box;        // 1 or 2
    // Exactly one of word and value is set: tool and log boxes own a bit of a word, simulation
    // switches a whole byte.
    int32_t *word;  // the word it reads and writes
    uint8_t *value; // or the switch
    // The mask within word. A switch is on when its whole byte is 255, so the mask is not used for
    // it.
    int32_t bit;
};

// Gives the address of the live word, so that the test can both set it and read what a click
// wrote.
int32_t *WordOf(ToolWord w) {
    return w == ToolWord::Tools ? &RenderTools
           : w == ToolWord::Ext ? &RenderToolsExt
                                : &RenderToolsLabels;
}

// Builds a list of all boxes from the row tables, then lights them one at a time. Every box is
// compared in each pass, so two rows sharing a bit, or a row reading the wrong word, fail with
// both names in the message. A new row in a table is covered without a change here.
TEST_F(OptionsWindowTest, EveryBoxOfTheToolsAndSimulationTabsWritesAndShowsItsOwnBit) {
    std::vector<std::pair<std::string, Box>> boxes; // tab, box
    for (const ToolRow &r : ToolRows()) {
        if (r.bit == 0)
            continue; // the presets
        boxes.push_back({"Tools", {r.name, 1, WordOf(r.word), nullptr, r.bit}});
        // A row has a second box when it has a second tip, and that box may belong to another word
        // than the first.
        if (r.tip2)
            boxes.push_back({"Tools", {r.name, 2, WordOf(r.word2), nullptr, r.bit2}});
    }
    for (const SwitchRow &r : SwitchRows())
        boxes.push_back({"Simulation", {r.name, 1, nullptr, r.value, 255}});
    for (const LogRow &r : LogRows()) {
        boxes.push_back({"Simulation", {r.name, 1, &LogToFile, nullptr, r.bit}});
        if (r.tip2)
            boxes.push_back({"Simulation", {r.name, 2, &LogToFile, nullptr, r.bit2}});
    }
    // Reads either box of a row. The cast to Check2 is reached only for entries numbered 2, which
    // were added for rows with a second tip.
    const auto checked = [&](const std::string &tab, const Box &b) {
        CheckBox &c = Get<CheckBox>(tab.c_str(), b.name.c_str());
        return b.box == 1 ? c.Checked() : static_cast<Check2 &>(c).Checked2();
    };
    for (const auto &[tab, box] : boxes) {
        ClearAll();
        if (box.word)
            *box.word = box.bit;
        else
            *box.value = 255;
        // Forced, because the values were written past the setters and the window is not shown in
        // this case.
        options_->UpdateTools(true);
        options_->UpdateSimulation(true);
        // Compares addresses, not contents: both names refer to elements of the same vector, so
        // exactly one entry counts as the lit one. Looping over copies would break this.
        for (const auto &[t, other] : boxes)
            EXPECT_EQ(checked(t, other), &other == &box)
                << box.name << " " << box.box << " shows " << other.name << " " << other.box;
        // The summary box follows the switches alone: a tool bit or a log bit does not tick it.
        EXPECT_EQ(Sim("SimulationAll").Checked(), box.value != nullptr) << box.name;
        CheckBox &c = Get<CheckBox>(tab.c_str(), box.name.c_str());
        // The box is ticked, so a press must clear it. As its bit was the only one set, the whole
        // word has to be 0 afterwards.
        box.box == 1 ? c.Press(false) : static_cast<Check2 &>(c).Press2(false);
        EXPECT_EQ(box.word ? *box.word : *box.value, 0) << box.name << " " << box.box;
        EXPECT_FALSE(checked(tab, box)) << box.name;
    }
}

TEST_F(OptionsWindowTest, AllToolsStandsForTheDefaultSetAndReadsTheToolsOutsideItsKeep) {
    ShowOn("Tools");
    // Starting with every bit set shows that ticking replaces the words instead of adding to them:
    // bits outside the default set have to disappear.
    RenderTools = -1, RenderToolsExt = -1, RenderToolsLabels = 0x1FF;
    Check2 &all = Tools2("ToolsAll");
    // Unticks the box without touching the words, so that the press that follows counts as ticking
    // it.
    all.SetChecked(false);
    all.Press(false);
    EXPECT_EQ(RenderTools, 0x14883F7);
    EXPECT_EQ(RenderToolsExt, 0xC40EBFF);
    // 447 is 0x1BF, that is 0x1FF without 0x40: one label stays out of the default set.
    EXPECT_EQ(RenderToolsLabels, 447);
    EXPECT_TRUE(all.Checked());
    EXPECT_FALSE(Tools2("Trajectory").Checked());
    // All bits are set again to show what unticking keeps. In the first word the four bits of
    // 0x1504000 survive, Terrain's 0x4000 among them; in the second only the bits of 0x1E00000 are
    // cleared.
    RenderTools = -1, RenderToolsExt = -1;
    all.Press(false);
    EXPECT_EQ(RenderTools, 0x1504000);
    EXPECT_EQ(RenderToolsExt, ~0x1E00000);
    EXPECT_EQ(RenderToolsLabels, 0);
    // The kept bits are still set in both words, yet the box is off: it looks only at tools
    // outside the keep.
    EXPECT_FALSE(all.Checked());
    EXPECT_TRUE(Tools("Terrain").Checked());

    // Terrain alone is within the keep and leaves the box off, StageInfo alone is outside it and
    // ticks the box.
    for (int32_t only : {0x4000, 0x10}) { // Terrain, StageInfo
        RenderTools = only;
        options_->UpdateTools(false);
        EXPECT_EQ(all.Checked(), only == 0x10);
    }
    // The second box does the same for the labels word: the first press sets 447, the next one
    // clears it.
    all.SetChecked2(false);
    all.Press2(false);
    EXPECT_EQ(RenderToolsLabels, 447);
    EXPECT_TRUE(all.Checked2());
    // Stars is the label the default set leaves out, Planets is one it includes.
    EXPECT_FALSE(Tools2("Stars").Checked2());
    EXPECT_TRUE(Tools2("Planets").Checked2());
    all.Press2(false);
    EXPECT_EQ(RenderToolsLabels, 0);
    EXPECT_FALSE(Tools2("Planets").Checked2());
}

TEST_F(OptionsWindowTest, LogColumnsKeepTheirBitsWhenTheLogIsSwitchedOff) {
    ShowOn("Simulation");
    // 0x1 switches the log itself; the other two bits each choose a column.
    LogToFile = 0x1 | 0x8 | 0x80000;
    options_->UpdateSimulation(false);
    Sim("LogToFile").Press(false);
    EXPECT_EQ(LogToFile, 0x8 | 0x80000);
    // A column can be chosen while the log is off: its bit 0x800000 joins the two kept ones and
    // 0x1 stays clear.
    Sim2("LogGravity").Press2(false);
    EXPECT_EQ(LogToFile, 0x8 | 0x80000 | 0x800000);
    LogToFile = 0x4000000; // the Screen tab's separator is left alone
    Sim2("LogAirDrag").Press2(false);
    EXPECT_EQ(LogToFile, 0x4000000 | 0x2000000);
}

// --- Side effects through the real setters -------------------------------------------------

TEST_F(OptionsWindowTest, DeclinedCataloguesAndFailedLoadsLeaveTheBoxesOff) {
    ShowOn("Tools");
    ClearAll();
    options_->Update(true);
    // With no satellites loaded, turning the tool on first has to ask for the download.
    SatelliteCount = 0;
    std::vector<std::string> asked;
    RenderHooks.AskDownload = [&](const std::string &q) {
        // Records the question and declines it, so neither the tool's bit nor its box may be set.
        asked.push_back(q);
        return false;
    };
    Tools2("Satellites").Press(false);
    EXPECT_EQ(asked,
              std::vector<std::string>{"No satellite database found. Download it from server?"});
    EXPECT_FALSE(Tools2("Satellites").Checked());
    EXPECT_EQ(RenderTools, 0);

    // Turning on the Comets tool also turns on the AsteroidAlert switch, which is a box on the
    // other tab.
    Tools2("Comets").Press(false);
    EXPECT_EQ(AsteroidAlert, 255);
    EXPECT_TRUE(Sim("AsteroidAlert").Checked());

    // The airspace switch with a loader that finds none goes back off.
    int loads = 0, frees = 0;
    // This first loader only counts its calls and leaves AirspaceCount at 0, which is how the
    // switch learns that nothing was found.
    AirspaceCount = 0;
    RenderHooks.LoadAirspaces = [&] { ++loads; };
    RenderHooks.FreeAirspaces = [&] { ++frees; };
    Sim("AirspaceDetection").Press(false);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(AirspaceDetection, 0);
    EXPECT_FALSE(Sim("AirspaceDetection").Checked());
    // Loaded and shown by the Airways tool on the airspace layer, unticking keeps them.
    RenderHooks.LoadAirspaces = [&] { AirspaceCount = 3; };
    // Now the loader finds three, so the switch stays on.
    Sim("AirspaceDetection").Press(false);
    EXPECT_EQ(AirspaceDetection, 255);
    RenderTools = ToolFlags::Airways;
    Layers = MapFlags::Airspaces;
    Sim("AirspaceDetection").Press(false);
    EXPECT_EQ(AirspaceDetection, 0);
    EXPECT_EQ(frees, 0);
    // Without the Airways tool nothing else shows the airspaces: the first press turns the switch
    // on, the second turns it off and frees them, once.
    RenderTools = 0;
    Sim("AirspaceDetection").Press(false);
    Sim("AirspaceDetection").Press(false);
    EXPECT_EQ(frees, 1);
}

TEST_F(OptionsWindowTest, ModelListsRefuseWhatCannotBeHadAndIgnoreTheSameChoice) {
    ShowOn("Simulation");
    ClearAll();
    // Stopped, unlike in SetUp, because the setters redraw only when no run is going and this case
    // counts redraws.
    RunState = RunStateStopped;
    SimTime = 5;
    // An empty folder of its own makes sure that the atmosphere model finds no data and has to
    // ask.
    const std::filesystem::path empty = std::filesystem::path(testing::TempDir()) / ("no-grids-" + std::to_string(getpid()));
    std::filesystem::create_directories(empty);
    AtmosphereFolder = empty.string() + "/";
    int questions = 0, redraws = 0;
    DemoHooks.AskOkCancel = [&](const std::string &) {
        ++questions;
        return false;
    };
    EngineFrontend.RedrawViews = [&](int32_t) { ++redraws; };
    DropList &atmosphere = Get<DropList>("Simulation", "AtmosphericModel");
    atmosphere.SelectItem(1, true, false, true); // the menu's choice of "Low"
    // One question was asked and declined, so the mode stays 0 and the list goes back from "Low"
    // to "Off".
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(AtmosphereMode, 0);
    EXPECT_EQ(atmosphere.Text(), "Off");

    DropList &gravity = Get<DropList>("Simulation", "Gravity");
    gravity.SelectItem(2, true, false, true);
    EXPECT_EQ(GravityMode, 2);
    // Choosing the same model again must not redraw, so the count is held before the second
    // choice. The check that it is above 0 shows that the first choice did redraw and that the
    // comparison means something.
    const int after = redraws;
    gravity.SelectItem(2, true, false, true);
    EXPECT_EQ(redraws, after);
    EXPECT_GT(after, 0);
    options_->UpdateSimulation(false);
    EXPECT_EQ(gravity.Text(), "Earth-Moon");
    EXPECT_TRUE(Sim("SimulationAll").Checked()); // a model not 0 is enough
}

TEST_F(OptionsWindowTest, RealTimeStopsTheRunAndBalloonTrajectoryResetsOnlyAtTheStart) {
    ShowOn("Simulation");
    ClearAll();
    options_->Update(true);
    RunState = RunStateRunning;
    // Turning real time on stops the run; turning it off again does not start it.
    Sim("RealTime").Press(false);
    EXPECT_EQ(RealTime, 255);
    EXPECT_EQ(RunState, RunStateStopped);
    Sim("RealTime").Press(false);
    EXPECT_EQ(RunState, RunStateStopped);

    // The run procedure tells the sync mode of every command it gets: Run(5) shows there.
    std::vector<int32_t> commands;
    // SyncActive is not among the Saved values, so it is kept here and put back below.
    const bool sync = SyncActive;
    SyncActive = true;
    EngineFrontend.SyncCommand = [&](int32_t c) { commands.push_back(c); };
    SimTime = 7;
    // The three presses turn the switch on, off and on again. Only the last one meets both
    // conditions, time 0 and a stopped run, so exactly one command 5 is expected.
    Sim("BalloonTrajectory").Press(false); // later in the flight: only the switch
    EXPECT_EQ(BalloonTrajectory, 255);
    EXPECT_TRUE(commands.empty());
    SimTime = 0;
    RunState = RunStateRunning;
    Sim("BalloonTrajectory").Press(false); // not while running
    EXPECT_TRUE(commands.empty());
    RunState = RunStateStopped;
    Sim("BalloonTrajectory").Press(false);
    SyncActive = sync;
    EXPECT_EQ(BalloonTrajectory, 255);
    EXPECT_EQ(commands, std::vector<int32_t>{5});
}

// --- The Events tab ------------------------------------------------------------------------

TEST_F(OptionsWindowTest, EventRowsAreTheFlagBytesWithSuppressionMarks) {
    ShowOn("Events");
    EventFlags.fill(0);
    // Bytes 6 and 9 belong to LastStageEnginesOff and StageAbort. Each gets its own number as
    // value, so a row reading the wrong byte would show.
    EventFlags[6] = 6;
    EventFlags[9] = 9;
    options_->UpdateEvents(false);
    Check3 &last = Event("LastStageEnginesOff");
    EXPECT_EQ(last.Checked(), 6);
    EXPECT_EQ(last.Chk1->Caption(), "");
    EXPECT_EQ(last.Chk2->Caption(), "");
    EXPECT_EQ(last.Chk3->Caption(), "");
    Check3 &abort = Event("StageAbort");
    // 9 is the pause bit 1 with the suppression bit 8. Its mark "r" is shown in both video modes,
    // although only mode 3 lets a click reach that state.
    for (int32_t mode : {0, 3}) {
        VideoMode = mode;
        abort.SetChecked(9);
        EXPECT_EQ(abort.Chk1->Caption(), "r") << mode;
    }
    VideoMode = 0;
    // In mode 0 a click on a suppressed pause clears both bits, 9 to 0.
    test::Click(*abort.Btn1);
    EXPECT_EQ(EventFlags[9], 0);
    VideoMode = 3;
    std::vector<int> stored;
    // In mode 3 the first box has three states: from 0 it goes to 1, then to 9 with suppression,
    // then back to 0.
    for (int i = 0; i < 3; ++i) {
        test::Click(*abort.Btn1);
        stored.push_back(EventFlags[9]);
    }
    EXPECT_EQ(stored, (std::vector<int>{1, 9, 0}));
    // VideoMode is not among the Saved values, so it is put back by hand.
    VideoMode = 0;

    // Every event starts with only the suppression bit, which the clicks on EventsAll have to
    // remove: the bytes expected below do not hold it.
    EventFlags.fill(8);
    Check3 &all = Event("EventsAll");
    all.SetChecked(0);
    test::Click(*all.Btn1); // ticked
    // The snapshot and log bits mean "leave this out": unticking the third box sets EventLog
    // instead of clearing it.
    test::Click(*all.Btn3); // unticked: no log lines
    for (int k = 1; k <= kEventCount; ++k)
        EXPECT_EQ(EventFlags[k], EventPause | EventLog) << k;
    EXPECT_EQ(Event("LinkError").Checked(), EventPause | EventLog);

    // Hidden, the rows change only when the window is next shown.
    options_->Activate({"Events"});
    // Clicking through the summary box has changed the bytes while shown; from here on they change
    // behind a hidden window.
    ASSERT_FALSE(options_->isVisible());
    SetAllEvents(false, EventPause, true);
    EXPECT_EQ(Event("LinkError").Checked(), EventPause | EventLog);
    options_->Activate({"Events"});
    EXPECT_EQ(Event("LinkError").Checked(), EventLog);
}

TEST_F(OptionsWindowTest, EventBytesSurviveTheSettingsFileWithTheirSuppressionBits) {
    test::MemoryKeyStore keys;
    const std::string exeBase = ExeBase;
    const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / ("events-ini-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    ExeBase = (folder / "Tarvo").string();
    SetPasswordKeyStore(&keys);
    InitNames();
    ShowOn("Events");
    EventFlags.fill(0);
    options_->Update(true);
    // The row starts at 0, which shows as snapshot and log line ticked, so one click unticks and
    // sets the bit.
    test::Click(*Event("Apogee").Btn2);    // no snapshot
    test::Click(*Event("LinkError").Btn3); // no log line
    EXPECT_EQ(EventFlags[17], EventSave);
    EXPECT_EQ(EventFlags[43], EventLog);
    SaveSettings();
    const std::string text = BuildSettingsText();
    // Each kind of flag is packed one bit per event into two words. 0x10000 is bit 16: event 17
    // has it in the first word, counted from 1, and event 43 has it in the Ex word.
    EXPECT_EQ(test::ValueOf(text, "SaveEvents"), "&H10000&");  // event 17
    EXPECT_EQ(test::ValueOf(text, "LogEventsEx"), "&H10000&"); // event 43
    // Cleared so that the rows checked below can only show what the file gave back.
    EventFlags.fill(0);
    LoadSettings(false);
    options_->UpdateEvents(false);
    EXPECT_EQ(Event("Apogee").Checked(), EventSave);
    EXPECT_EQ(Event("LinkError").Checked(), EventLog);
    SetPasswordKeyStore(nullptr);
    ExeBase = exeBase;
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace tarvo
