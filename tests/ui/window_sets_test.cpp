// The windows as a set: titles, switching by entry, the panel sets and the viewer toggle, on
// stand-in windows named as the program's.
#include "state/settings.h"
#include "ui/main/placement.h"
#include "ui/main/window_sets.h"
#include "ui/main/windows.h"
#include "ui_test_support.h"

#include <gtest/gtest.h>

#include <QApplication>

namespace tarvo {
namespace {

// The last four rows have no title of their own and come back unchanged: "video" shows that case
// counts, and "View:2" that a number after the colon is not split off here.
TEST(WindowTitles, FifteenNamesHaveTitlesComparedExactly) {
    const std::pair<const char *, const char *> cases[] = {
        {"Axes", "Remote control"},    {"Browser", "Web browser"},   {"Burn", "Burn editor"},
        {"Calc", "Trajectory editor"}, {"Colors", "Color selector"}, {"Editor", "Propellant editor"},
        {"Graph2", "Input graph"},     {"Graph3D", "3D Graph"},      {"Model", "Rover model"},
        {"Model2", "Stage model"},     {"Note", "Popup message"},    {"Onboard", "Payload camera"},
        {"Preset", "Preset editor"},   {"Video", "Video player"},    {"Video360", "360º player"},
        {"Data", "Data"},              {"video", "video"},           {"Main", "Main"},
        {"View:2", "View:2"},
    };
    for (const auto &[name, title] : cases)
        EXPECT_EQ(WindowTitle(name), title);
}

// A panel whose Activate is counted.
class CountingPanel : public PanelForm {
public:
    CountingPanel() : PanelForm(nullptr) {}
    void Activate(const ActivateArgs &a) override {
        // Counted first, then passed on to PanelForm, so the panel still shows and hides while the
        // tests can tell a call from no call.
        ++activations;
        PanelForm::Activate(a);
    }
    int activations = 0;
};

class WindowSet : public ::testing::Test {
protected:
    void SetUp() override {
        test::UiApp();
        // A skip in SetUp leaves out the test body, but TearDown still runs, so it must cope with
        // hooks that were never set.
        if (!test::WindowManager())
            GTEST_SKIP() << "no window manager";
        // The list is built anew at each call, in the order of adding, so windows added or cleared
        // later in a test are seen without setting the source again.
        LoadedWindowSource = [this] {
            std::vector<ListedWindow> list;
            for (auto &[name, w] : windows)
                list.push_back({name, w.get()});
            return list;
        };
    }
    void TearDown() override {
        // The source holds this fixture's address and the hooks refer to locals of the test body.
        // Both are globals that would outlast them, so they are emptied after each test.
        LoadedWindowSource = nullptr;
        WindowSetHooks = {};
    }

    // The name serves both as the caption and as the key in the list, and the same name may be
    // added more than once. The returned reference points to the window on the heap, so it stays
    // valid when the vector grows, until windows is cleared.
    template <class W = CountingPanel> W &Add(const std::string &name, bool visible) {
        auto w = std::make_unique<W>();
        W &ref = *w;
        ref.setWindowTitle(QString::fromStdString(name));
        // Each window starts further right than the one before: the first at 100 * 15, the second
        // at 130 * 15.
        ref.Move(int(100 + 30 * windows.size()) * 15, 100 * 15, 200 * 15, 150 * 15);
        if (visible) {
            ref.Show();
            test::WaitExposed(ref);
        }
        windows.emplace_back(name, std::move(w));
        return ref;
    }
    bool Visible(const std::string &name) const {
        // The first entry of the name decides, so this suits only names added once. A name never
        // added counts as not visible.
        for (auto &[n, w] : windows)
            if (n == name)
                return w->isVisible();
        return false;
    }

    std::vector<std::pair<std::string, std::unique_ptr<Form>>> windows;
};

TEST_F(WindowSet, SwitchingPicksTheNthVisibleWindowOfTheTitle) {
    Form &first = Add<Form>("View", true);
    // Hidden and between the two other Views, so that counting list positions instead of visible
    // windows would give the wrong one for "View:2".
    Add<Form>("View", false);
    Form &second = Add<Form>("View", false);
    Form &model = Add<Form>("Model", true);
    std::vector<Form *> brought;
    // The hook only records the window, so the checks don't depend on how the window manager
    // stacks windows.
    WindowSetHooks.BringForward = [&](Form &w) { brought.push_back(&w); };
    SwitchToWindow("View:2"); // one visible View
    EXPECT_TRUE(brought.empty());
    second.Show();
    struct Case {
        const char *entry;
        Form *window;
    } cases[] = {
        {"View:2", &second}, // the hidden one in between is not counted
        {"View", &first},    {"View:1", &first}, {"View:x", &first}, // no number: the first
        {"Rover model", &model}, {"Model", &model},
    };
    for (const Case &c : cases) {
        brought.clear();
        SwitchToWindow(c.entry);
        EXPECT_EQ(brought, std::vector<Form *>{c.window}) << c.entry;
    }
    // "View:3" goes past the two visible Views and "Rover model:2" past the one model; "view"
    // differs in case, and no window is called "Data".
    for (const char *none : {"View:3", "Rover model:2", "view", "Data"}) {
        brought.clear();
        SwitchToWindow(none);
        EXPECT_TRUE(brought.empty()) << none;
    }
}

TEST_F(WindowSet, BasicPanelsCloseTheOthersButTheFourAndShowTheirOwn) {
    for (const char *n : {"Main", "Note", "Intro", "InputBox", "Stages", "Log", "Graph"})
        Add(n, true);
    CountingPanel &data = Add("Data", true);
    for (const char *n : {"Setup", "ToolBar"})
        Add(n, false);
    std::vector<bool> overview;
    WindowSetHooks.SetupSetOverview = [&](bool on) { overview.push_back(on); };
    // Neither mode a set is checked for here, so the 1 expected below must have been written by
    // ShowPanelSet.
    DataMode = 3;
    ShowPanelSet(2);
    EXPECT_EQ(DataMode, 1);
    EXPECT_EQ(overview, std::vector<bool>{false});
    EXPECT_EQ(data.activations, 0); // already shown: not toggled
    // The result is dropped because the loops below check each window by name and report which one
    // is wrong.
    test::WaitFor([&] { return !Visible("Stages") && !Visible("Log") && !Visible("Graph"); });
    for (const char *n : {"Main", "Note", "Intro", "InputBox", "Data", "Setup", "ToolBar"})
        EXPECT_TRUE(Visible(n)) << n;
    for (const char *n : {"Stages", "Log", "Graph"})
        EXPECT_FALSE(Visible(n)) << n;
}

TEST_F(WindowSet, DefaultPanelsPrepareStagesAndCloseAllLeavesTheFour) {
    // Options is the one window here that belongs neither to the four that stay nor to the default
    // set, so it alone must go.
    for (const char *n : {"Main", "Note", "Intro", "InputBox", "Data", "Options"})
        Add(n, true);
    for (const char *n : {"Setup", "Stages", "Log", "ToolBar"})
        Add(n, false);
    std::vector<std::pair<bool, bool>> parameters;
    WindowSetHooks.StagesSetParameters = [&](bool a, bool b) { parameters.push_back({a, b}); };
    DataMode = 1;
    ShowPanelSet(1);
    EXPECT_EQ(DataMode, 2);
    // One entry in the list also proves that the hook was called just once.
    EXPECT_EQ(parameters, (std::vector<std::pair<bool, bool>>{{false, false}}));
    test::WaitFor([&] { return !Visible("Options"); });
    for (const char *n : {"Data", "Setup", "Stages", "Log", "ToolBar"})
        EXPECT_TRUE(Visible(n)) << n;
    EXPECT_FALSE(Visible("Options"));
    for (int set : {0, 9}) { // any other set closes every panel
        ShowPanelSet(set);
        test::WaitFor([&] { return !Visible("Data") && !Visible("ToolBar"); });
        for (const char *n : {"Main", "Note", "Intro", "InputBox"})
            EXPECT_TRUE(Visible(n)) << n << " " << set;
        for (const char *n : {"Data", "Setup", "Stages", "Log", "ToolBar"})
            EXPECT_FALSE(Visible(n)) << n << " " << set;
        // Shows the panels again, so that the pass for 9 has something to close and doesn't
        // succeed on windows already hidden by 0.
        ShowPanelSet(1);
    }
}

TEST_F(WindowSet, ActivateOnlyWhenTheVisibilityDiffers) {
    CountingPanel &shown = Add("Log", true);
    CountingPanel &hidden = Add("Data", false);
    Form &bare = Add<Form>("View", false);
    ActivateForm(&shown, true);
    EXPECT_EQ(shown.activations, 0);
    EXPECT_TRUE(shown.isVisible());
    ActivateForm(&hidden, true);
    EXPECT_EQ(hidden.activations, 1);
    EXPECT_TRUE(hidden.isVisible());
    ActivateForm(&shown, false);
    EXPECT_EQ(shown.activations, 1);
    // A plain Form is left as it is, not shown by other means.
    ActivateForm(&bare, true); // no Activate of its own
    EXPECT_FALSE(bare.isVisible());
    // Nothing to check afterwards: a null window must simply be accepted.
    ActivateForm(nullptr, true);
}

TEST_F(WindowSet, ViewerFullScreenActsOnTheFirstVisibleViewerOnly) {
    // The hidden viewer and the visible Data come before View in the list, so both have to be
    // passed over to reach it.
    Add<Form>("Browser", false);
    Add<Form>("Data", true);
    Form &view = Add<Form>("View", true);
    Form &model = Add<Form>("Model", true);
    // Taken before the toggle: the waits compare with it to tell a real change of size from a mere
    // change of state.
    const QSize normalSize = view.size();
    ToggleViewerFullScreen();
    // Qt takes the state at once; the window manager's answer comes later and would undo a
    // second toggle sent before it, so wait until the frame has really grown.
    EXPECT_TRUE(test::WaitFor([&] {
        return view.WindowState() == StateMaximized && view.size() != normalSize;
    }));
    EXPECT_EQ(model.WindowState(), StateNormal);
    EXPECT_TRUE(view.HasBorder()); // maximised, not frameless
    ToggleViewerFullScreen();
    EXPECT_TRUE(test::WaitFor([&] {
        return view.WindowState() == StateNormal && view.size() == normalSize;
    }));

    // Destroys the first four windows, so view and model must not be used below. The source reads
    // the same vector and now lists only what is added next.
    windows.clear();
    Form &onboard = Add<Form>("Onboard", true);
    Form &map = Add<Form>("Map", true);
    std::vector<Form *> fullScreen;
    WindowSetHooks.FullScreen = [&](Form &w) { fullScreen.push_back(&w); };
    ToggleViewerFullScreen();
    // Onboard is handed to the hook, and the visible map behind it must stay normal.
    EXPECT_EQ(fullScreen, std::vector<Form *>{&onboard});
    test::Sync();
    EXPECT_EQ(map.WindowState(), StateNormal);
    // With Onboard hidden, the map becomes the first visible viewer.
    onboard.Hide();
    ToggleViewerFullScreen(); // now the map: maximised without its frame
    EXPECT_TRUE(test::WaitFor([&] { return map.WindowState() == StateMaximized; }));
    EXPECT_FALSE(map.HasBorder());
}

} // namespace
} // namespace tarvo
