// Panel docking on injected geometry, the client-size setters, and stand-in panels docked round
// a real main window under the window manager.
#include "platform/toolkit/application.h"
#include "startup/window_model.h"
#include "ui/main/docking.h"
#include "ui/main/placement.h"
#include "ui/main/services.h"
#include "ui/main/windows.h"
#include "ui_test_support.h"

#include <gtest/gtest.h>

#include <map>

namespace tarvo {
namespace {

using P = DockPanel;
constexpr double Tw = 15;

// A main window filling one 1920 x 1080 screen at 15 twips per pixel.
DockGeometry OneScreen() {
    DockGeometry g;
    g.screenWidth = 1920;
    g.virtualRight = 1920, g.virtualBottom = 1080;
    g.clientWidth = 1920, g.clientHeight = 1080;
    g.mainWidth = 1920 * Tw, g.mainHeight = 1080 * Tw;
    g.logoWidth = 100;
    g.maxiCaption = 1;
    return g;
}

void SetPanel(DockGeometry &g, P p, int w, int h, bool visible = true) {
    g[p] = {true, visible, 0, 0, w * Tw, h * Tw};
}

std::optional<DockMove> MoveOf(const DockResult &r, P p) {
    for (const DockMove &m : r.moves)
        if (m.panel == p)
            return m;
    return std::nullopt;
}

DockResult Arrange(const DockGeometry &g) {
    int32_t skip = 0;
    return ComputeArrangement(g, skip);
}

TEST(Docking, FrameIsTheClientLessTheGapKeptOnTheVirtualScreen) {
    DockResult r = Arrange(OneScreen());
    EXPECT_EQ(r.L, 150);
    EXPECT_EQ(r.R, 28650);
    EXPECT_EQ(r.T, 150);
    EXPECT_EQ(r.B, 16050);
    DockGeometry off = OneScreen(); // partly left of and below the screen
    off.clientX = -200, off.clientY = 100;
    r = Arrange(off);
    EXPECT_EQ(r.L, 150);
    EXPECT_EQ(r.R, (1720 * Tw) - 150);
    EXPECT_EQ(r.T, 100 * Tw + 150);
    EXPECT_EQ(r.B, 16050);
}

TEST(Docking, DataPushesTheToolbarButNeverPastTheFrame) {
    struct Case {
        int dataWidth;
        bool dataVisible;
        double x, y;
    } cases[] = {
        {1000, false, 14400 - 4500, 150}, // centred
        {1000, true, 150 + 15000 + 150, 150},
        // Pushed beyond R it is kept in the frame, and then under Data rather than over it.
        {1500, true, 28650 - 9000, 150 + 4500},
    };
    for (const Case &c : cases) {
        DockGeometry g = OneScreen();
        SetPanel(g, P::Data, c.dataWidth, 300, c.dataVisible);
        SetPanel(g, P::ToolBar, 600, 40);
        const DockResult r = Arrange(g);
        EXPECT_EQ(MoveOf(r, P::Data), (DockMove{P::Data, 150, 150}));
        EXPECT_EQ(MoveOf(r, P::ToolBar), (DockMove{P::ToolBar, c.x, c.y})) << c.dataWidth;
    }
}

TEST(Docking, RightEdgePanelsReachingUnderTheToolbarStartBelowIt) {
    // Toolbar centred at 9900 .. 18900 twips, 40 px high: its end + gap is 19050, below it 900.
    struct Case {
        int width;
        bool toolbarVisible;
        double top;
    } cases[] = {
        {300, true, 150},  // left 24150: clear of the toolbar
        {640, true, 150},  // left 19050 exactly: clear
        {641, true, 900},  // left 19035: under it
        {700, false, 150}, // toolbar hidden: T
    };
    for (const Case &c : cases) {
        DockGeometry g = OneScreen();
        SetPanel(g, P::ToolBar, 600, 40, c.toolbarVisible);
        SetPanel(g, P::Graph, c.width, 200);
        SetPanel(g, P::Options, c.width, 200, false); // hidden panels are moved too
        const DockResult r = Arrange(g);
        EXPECT_EQ(MoveOf(r, P::Graph), (DockMove{P::Graph, 28650 - c.width * Tw, c.top}))
            << c.width;
        EXPECT_EQ(MoveOf(r, P::Options)->top, c.top);
    }
}

TEST(Docking, LowerLeftStackEndsAtTheBottomWhateverSetupShows) {
    for (bool setupVisible : {true, false}) {
        DockGeometry g = OneScreen();
        SetPanel(g, P::Setup, 400, 200, setupVisible);
        SetPanel(g, P::Stages, 400, 150);
        SetPanel(g, P::Editor, 300, 100);
        SetPanel(g, P::Burn, 250, 120);
        SetPanel(g, P::Calc, 80, 90);
        const DockResult r = Arrange(g);
        const double setupTop = 16050 - 3000 - 2250;
        EXPECT_EQ(MoveOf(r, P::Setup), (DockMove{P::Setup, 150, setupTop}));
        EXPECT_EQ(MoveOf(r, P::Stages), (DockMove{P::Stages, 150, setupTop + 3000}));
        // Beside Stages, bottoms aligned at B; Burn beside Editor.
        EXPECT_EQ(MoveOf(r, P::Editor), (DockMove{P::Editor, 6150, 16050 - 1500}));
        EXPECT_EQ(MoveOf(r, P::Burn), (DockMove{P::Burn, 6150 + 4500, 16050 - 1800}));
        // Calc goes beside Setup when Setup shows; else its corner is the Stages panel's, and
        // it sits on Stages instead of over it.
        const DockMove calc = setupVisible ? DockMove{P::Calc, 6150, setupTop + 3000 - 1350}
                                           : DockMove{P::Calc, 150, setupTop + 3000 - 1350};
        EXPECT_EQ(MoveOf(r, P::Calc), calc) << setupVisible;
    }
}

TEST(Docking, RightColumnsStepLeftOfLinkAndAxes) {
    DockGeometry g = OneScreen();
    SetPanel(g, P::Link, 300, 200);
    SetPanel(g, P::Map, 300, 250);
    SetPanel(g, P::Axes, 100, 200);
    SetPanel(g, P::Onboard, 200, 150);
    SetPanel(g, P::Model, 200, 150);
    SetPanel(g, P::Browser, 400, 300);
    SetPanel(g, P::Search, 200, 100);
    const DockResult r = Arrange(g); // no toolbar loaded: every top is T
    const double link = 28650 - 4500, axes = link - 1500, onboard = axes - 3000;
    EXPECT_EQ(MoveOf(r, P::Map), (DockMove{P::Map, link, 150 + 3000}));
    EXPECT_EQ(MoveOf(r, P::Axes), (DockMove{P::Axes, axes, 150}));
    EXPECT_EQ(MoveOf(r, P::Onboard), (DockMove{P::Onboard, onboard, 150}));
    EXPECT_EQ(MoveOf(r, P::Model), (DockMove{P::Model, onboard, 150 + 2250}));
    EXPECT_EQ(MoveOf(r, P::Search), (DockMove{P::Search, 28650 - 6000 - 3000, 16050 - 1500}));
    EXPECT_FALSE(MoveOf(r, P::Setup)); // not loaded: never moved
}

// A main window filling one screen of that size.
DockGeometry ScreenOf(int w, int h) {
    DockGeometry g = OneScreen();
    g.screenWidth = g.virtualRight = g.clientWidth = w;
    g.virtualBottom = g.clientHeight = h;
    g.mainWidth = w * Tw, g.mainHeight = h * Tw;
    return g;
}

// Where the arrangement leaves a panel: its move, or where it stands when it is not moved.
PanelRect Placed(const DockGeometry &g, const DockResult &r, P p) {
    PanelRect at = g[p];
    if (const auto m = MoveOf(r, p))
        at.left = m->left, at.top = m->top;
    return at;
}

// Every shown panel lies in the frame and no two share a pixel.
void ExpectApart(const DockGeometry &g, const DockResult &r, const std::string &label) {
    std::vector<P> shown;
    for (int i = 0; i < DockPanelCount; ++i)
        if (g.panels[i].loaded && g.panels[i].visible)
            shown.push_back(static_cast<P>(i));
    for (size_t i = 0; i < shown.size(); ++i) {
        const PanelRect a = Placed(g, r, shown[i]);
        EXPECT_TRUE(a.left >= r.L && a.top >= r.T && a.left + a.width <= r.R &&
                    a.top + a.height <= r.B)
            << label << " " << DockPanelName(shown[i]) << " leaves the frame";
        for (size_t j = i + 1; j < shown.size(); ++j) {
            const PanelRect b = Placed(g, r, shown[j]);
            const bool apart = a.left + a.width <= b.left || b.left + b.width <= a.left ||
                               a.top + a.height <= b.top || b.top + b.height <= a.top;
            EXPECT_TRUE(apart) << label << " " << DockPanelName(shown[i]) << " covers "
                               << DockPanelName(shown[j]);
        }
    }
}

TEST(Docking, TheFirstStartsPanelsCoverNoneOnCommonScreens) {
    // The sizes at which Setup lay inside the Data panel and Stages under the Log.
    for (const auto &[w, h] : {std::pair{1280, 800}, {1600, 1000}, {1920, 1080}}) {
        DockGeometry g = ScreenOf(w, h);
        SetPanel(g, P::Data, 360, 701);
        SetPanel(g, P::ToolBar, 706, 30);
        SetPanel(g, P::Setup, 309, 280);
        SetPanel(g, P::Stages, 599, 300);
        SetPanel(g, P::Log, 327, 356);
        const DockResult r = Arrange(g);
        const std::string label = std::to_string(w) + "x" + std::to_string(h);
        ExpectApart(g, r, label);
        EXPECT_EQ(MoveOf(r, P::Data), (DockMove{P::Data, 150, 150})) << label;
        // The stack stays together: Stages under Setup, at the bottom.
        const PanelRect setup = Placed(g, r, P::Setup), stages = Placed(g, r, P::Stages);
        EXPECT_EQ(stages.left, setup.left) << label;
        EXPECT_EQ(stages.top, setup.top + setup.height) << label;
        EXPECT_EQ(stages.top + stages.height, r.B) << label;
    }
}

TEST(Docking, APanelOpenedLaterKeepsOffTheOpenOnes) {
    // Graph and View share the top of the right edge: the one opened later goes under the other,
    // the nearest spot where it covers nothing.
    const double right = 28650 - 4500;
    struct Case {
        int32_t graphOpened, viewOpened;
        double graphTop, viewTop;
    } cases[] = {
        {1, 2, 150, 150 + 3000},
        {2, 1, 150 + 4500, 150},
        {0, 0, 150, 150 + 3000}, // opened together: by row
    };
    for (const Case &c : cases) {
        DockGeometry g = OneScreen();
        SetPanel(g, P::Graph, 300, 200);
        SetPanel(g, P::View, 300, 300);
        g[P::Graph].opened = c.graphOpened;
        g[P::View].opened = c.viewOpened;
        const DockResult r = Arrange(g);
        EXPECT_EQ(MoveOf(r, P::Graph), (DockMove{P::Graph, right, c.graphTop})) << c.graphOpened;
        EXPECT_EQ(MoveOf(r, P::View), (DockMove{P::View, right, c.viewTop})) << c.graphOpened;
        ExpectApart(g, r, "Graph and View");
    }
    // A panel wider than the room beside its anchor is kept inside the frame.
    DockGeometry g = ScreenOf(1600, 1000);
    SetPanel(g, P::Setup, 309, 280, false);
    SetPanel(g, P::Stages, 599, 300);
    SetPanel(g, P::Burn, 1081, 300);
    const DockResult r = Arrange(g);
    EXPECT_EQ(Placed(g, r, P::Burn).left + 1081 * Tw, r.R);
    ExpectApart(g, r, "Burn");
}

TEST(Docking, APanelLeftAwayFromEveryEdgeStaysAndTheOthersKeepOffIt) {
    // The Log (250 x 180) as the user left it; Graph (300 x 200) docks at the top right.
    struct Case {
        const char *where;
        double left, top; // pixels
        bool moved, undockedBefore, undocked;
    } cases[] = {
        {"dragged under the Graph's corner", 1500, 100, true, false, true},
        {"still where it was left", 1500, 100, false, true, true},
        {"dropped 5 px from the right edge", 1920 - 10 - 250 - 5, 500, true, true, false},
        {"restored against the bottom", 900, 1080 - 10 - 180, true, false, false},
    };
    for (const Case &c : cases) {
        DockGeometry g = OneScreen();
        SetPanel(g, P::Graph, 300, 200);
        g[P::Log] = {true, true, c.left * Tw, c.top * Tw, 250 * Tw, 180 * Tw};
        g[P::Log].moved = c.moved;
        g[P::Log].undocked = c.undockedBefore;
        const DockResult r = Arrange(g);
        EXPECT_EQ(r.undocked[static_cast<int>(P::Log)], c.undocked) << c.where;
        if (c.undocked)
            EXPECT_FALSE(MoveOf(r, P::Log)) << c.where;
        else
            EXPECT_EQ(MoveOf(r, P::Log), (DockMove{P::Log, 28650 - 3750, 16050 - 2700})) << c.where;
        ExpectApart(g, r, c.where);
    }
}

TEST(Docking, AWindowThatIsNotDockedOpensWhereItCoversTheFewestPanels) {
    // The first start's panels at 1600 x 1000, as the arrangement leaves them.
    DockGeometry g = ScreenOf(1600, 1000);
    SetPanel(g, P::Data, 240, 381);
    SetPanel(g, P::ToolBar, 706, 30);
    SetPanel(g, P::Setup, 203, 175);
    SetPanel(g, P::Stages, 357, 196);
    SetPanel(g, P::Log, 327, 381);
    const DockResult arranged = Arrange(g);
    for (const DockMove &m : arranged.moves)
        g[m.panel].left = m.left, g[m.panel].top = m.top;
    const auto covered = [&g](const PanelRect &r) {
        int n = 0;
        for (const PanelRect &p : g.panels)
            n += p.loaded && p.visible && r.left < p.left + p.width && p.left < r.left + r.width &&
                         r.top < p.top + p.height && p.top < r.top + r.height
                     ? 1
                     : 0;
        return n;
    };
    struct Case {
        const char *what;
        double left, top, width, height; // pixels
        int covers;                      // panels covered where it opens
        bool stays;
    } cases[] = {
        {"a player opened at the top left, over Data", 0, 0, 320, 320, 0, false},
        {"a window already clear of every panel", 700, 300, 320, 320, 0, true},
        {"a window as large as the screen", 0, 0, 1600, 1000, 5, true},
    };
    for (const Case &c : cases) {
        const PanelRect r{true, true, c.left * Tw, c.top * Tw, c.width * Tw, c.height * Tw};
        const PanelRect spot = SpotOffPanels(g, r);
        EXPECT_EQ(covered(spot), c.covers) << c.what;
        EXPECT_EQ(spot.width, r.width) << c.what;
        EXPECT_EQ(spot.left == r.left && spot.top == r.top, c.stays) << c.what;
        if (!c.stays)
            EXPECT_TRUE(spot.left >= arranged.L && spot.top >= arranged.T &&
                        spot.left + spot.width <= arranged.R &&
                        spot.top + spot.height <= arranged.B)
                << c.what;
    }
}

TEST(Docking, ToolbarOnTwoMonitorsFollowsTheAsymmetricRenderSign) {
    struct Case {
        double asymmetric;
        int clientWidth;
        double x;
    } cases[] = {
        {0.3, 3840, 57600 - 14400 - 4500}, // half a monitor left of the right edge
        {-0.3, 3840, 14400 - 4500},        // half a monitor right of the left edge
        {0, 3840, 28800 - 4500},           // the middle
        {0.3, 1900, 14250 - 4500},         // client narrower than a monitor: the middle
    };
    for (const Case &c : cases) {
        DockGeometry g = OneScreen();
        g.virtualRight = 3840;
        g.multiMonitor = true;
        g.clientWidth = c.clientWidth;
        g.mainWidth = c.clientWidth * Tw;
        g.asymmetricRender = c.asymmetric;
        SetPanel(g, P::ToolBar, 600, 40);
        EXPECT_EQ(MoveOf(Arrange(g), P::ToolBar)->left, c.x)
            << c.asymmetric << " " << c.clientWidth;
    }
}

TEST(Docking, WithoutSnappingOnlyTheSideEffectsRun) {
    DockGeometry g = OneScreen();
    SetPanel(g, P::Setup, 400, 200);
    g.snapPanels = false;
    g.optionsVisible = true;
    g.mainDialogFrame = false;
    g.mainFullScreen = true;
    g.noteActive = true;
    const DockResult r = Arrange(g);
    EXPECT_TRUE(r.moves.empty());
    EXPECT_EQ(r.mainBorder, false);
    EXPECT_EQ(r.maxi, 2);
    EXPECT_TRUE(r.raiseNote);
    EXPECT_TRUE(r.resizeView);
    EXPECT_EQ(r.logo, (std::array<int32_t, 2>{1920 - 100 - 5, 5}));
    EXPECT_TRUE(r.redraw);
    // The glyph is left alone when it already shows the state; the box only with Options shown.
    g.mainFullScreen = false;
    g.optionsVisible = false;
    const DockResult same = Arrange(g);
    EXPECT_FALSE(same.maxi);
    EXPECT_FALSE(same.mainBorder);
}

TEST(Docking, AfterAMinimiseTheNextCallsSkipThenDockAgain) {
    for (bool debug : {false, true}) {
        DockGeometry g = OneScreen();
        g.debugMode = debug;
        SetPanel(g, P::Log, 300, 200);
        int32_t skip = 0;
        g.mainMinimized = true;
        DockResult r = ComputeArrangement(g, skip);
        EXPECT_TRUE(r.hideNote);
        EXPECT_FALSE(r.redraw);
        EXPECT_EQ(skip, debug ? -1 : -2);
        g.mainMinimized = false;
        for (int i = 0; i < (debug ? 1 : 2); ++i) {
            r = ComputeArrangement(g, skip);
            EXPECT_TRUE(r.moves.empty() && !r.redraw && !r.resizeView) << debug << i;
        }
        r = ComputeArrangement(g, skip);
        EXPECT_EQ(skip, 0);
        EXPECT_TRUE(MoveOf(r, P::Log) && r.redraw) << debug;
    }
}

TEST(Docking, AHiddenMainWindowOnlyUpdatesTheBorderBox) {
    DockGeometry g = OneScreen();
    SetPanel(g, P::Log, 300, 200);
    g.mainVisible = false;
    g.optionsVisible = true;
    g.maxiCaption = 0;
    const DockResult r = Arrange(g);
    EXPECT_EQ(r.mainBorder, true);
    EXPECT_FALSE(r.maxi);
    EXPECT_TRUE(r.moves.empty());
    EXPECT_FALSE(r.redraw);
}

TEST(ClientSize, OuterExtentAndAspectRules) {
    EXPECT_EQ(NewOuterExtent(3000, 184, -1, false, Tw), 3000); // kept
    EXPECT_EQ(NewOuterExtent(3000, 184, 200, false, Tw), 3000 + 16 * Tw);
    EXPECT_EQ(NewOuterExtent(3000, 184, 10, true, Tw), 3000 + 10 * Tw);
    EXPECT_EQ(AspectClientWidth(184, true, 9.5, 26), 498);
    EXPECT_EQ(AspectClientWidth(498, false, 9.5, 26), 184);
    EXPECT_EQ(AspectClientWidth(184, true, 0, 26), 184); // no column count: width kept
}

class DockedWindows : public ::testing::Test {
protected:
    void SetUp() override {
        test::UiApp();
        if (!test::WindowManager())
            GTEST_SKIP() << "no window manager";
    }
};

TEST_F(DockedWindows, ResizeClientSetsTheClientOnlyInTheNormalState) {
    Form f;
    f.Move(100 * 15, 100 * 15, 300 * 15, 250 * 15);
    f.Show();
    test::WaitExposed(f);
    test::WaitFor([&] { return f.frameGeometry() != f.geometry(); });
    // The window manager's answer to one resize must not overtake the next request.
    const auto settle = [&f] { test::WaitSettled(f); };
    settle();
    const int w = f.ScaleWidth();
    EXPECT_TRUE(ResizeClient(f, -1, 200, false));
    test::WaitFor([&] { return f.ScaleHeight() == 200; });
    settle();
    EXPECT_EQ(f.ScaleHeight(), 200);
    EXPECT_EQ(f.ScaleWidth(), w);
    EXPECT_TRUE(ResizeClient(f, 10, 0, true));
    test::WaitFor([&] { return f.ScaleWidth() == w + 10; });
    settle();
    EXPECT_EQ(f.ScaleWidth(), w + 10);
    const QPoint at = f.frameGeometry().topLeft();
    EXPECT_FALSE(ResizeClient(f, w + 10, 200, false)); // the size it has
    EXPECT_EQ(f.frameGeometry().topLeft(), at);
    f.SetWindowState(StateMaximized);
    test::WaitFor([&] { return f.WindowState() == StateMaximized; });
    EXPECT_FALSE(ResizeClient(f, 100, 100, false));
    EXPECT_FALSE(ResizeByAspect(f, true, 9.5, 26));
}

TEST_F(DockedWindows, StandInPanelsDockWhereTheArrangementPutsThem) {
    Form main;
    Form *oldMain = MainForm();
    SetMainForm(&main);
    main.Move(40 * 15, 30 * 15, 1100 * 15, 800 * 15);
    main.Show();
    test::WaitExposed(main);
    test::WaitFor([&] { return main.frameGeometry() != main.geometry(); });
    const char *names[] = {"Setup", "Stages", "Data", "ToolBar", "Graph", "Log"};
    const QSize sizes[] = {{260, 150}, {260, 120}, {200, 300}, {400, 40}, {300, 200}, {250, 180}};
    std::vector<std::unique_ptr<PanelForm>> panels;
    for (int i = 0; i < 6; ++i) {
        panels.push_back(std::make_unique<PanelForm>(&main));
        PanelForm &p = *panels.back();
        p.resize(sizes[i]);
        p.Move(0, 0);
        p.Show();
        test::WaitExposed(p);
        RegisterWindow(names[i], &p);
    }
    test::WaitFor([&] { return panels.back()->frameGeometry() != panels.back()->geometry(); });
    Check("Options.SnapPanels").SetChecked(true);
    int32_t skip = 0;
    const DockResult expected = ComputeArrangement(ReadDockGeometry(), skip);
    ASSERT_EQ(expected.moves.size(), 6u);
    ArrangePanels();
    for (const DockMove &m : expected.moves) {
        Form *w = DockedWindow(m.panel);
        ASSERT_TRUE(w);
        test::WaitFor([&] { return w->Left() == m.left && w->Top() == m.top; });
        EXPECT_EQ(w->Left(), m.left) << DockPanelName(m.panel);
        EXPECT_EQ(w->Top(), m.top) << DockPanelName(m.panel);
    }
    const QPoint client = main.Client()->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(FindWindow("Data")->Left(), (client.x() + 10) * 15);
    for (const char *n : names)
        RegisterWindow(n, nullptr);
    SetMainForm(oldMain);
}

// A panel whose opening arranges the panels, as the program's panels do.
class ArrangingPanel : public PanelForm {
public:
    using PanelForm::PanelForm;
    void Activate(const ActivateArgs &) override { TogglePanel(); }
};

// Where each panel stood (twips) when it was shown, and in which order they were shown.
class ShowWatch : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *e) override {
        if (e->type() == QEvent::Show)
            if (auto *f = dynamic_cast<Form *>(watched)) {
                order.push_back(WindowName(f));
                at[order.back()] = {f->Left(), f->Top()};
            }
        return false;
    }
    std::vector<std::string> order;
    std::map<std::string, std::array<int, 2>> at;
};

// A framed main window that docks the panels, put back with the snapping box and the panels
// it registered whatever a test ends with.
struct SnappingMain {
    Form main;
    Form *oldMain = MainForm();
    CheckEntry &snap = Check("Options.SnapPanels");
    const bool oldSnap = snap.Checked();
    std::vector<std::string> registered;

    explicit SnappingMain(int width = 1100, int height = 800) {
        SetMainForm(&main);
        snap.SetChecked(true);
        main.Move(40 * 15, 30 * 15, width * 15, height * 15);
        main.Show();
        test::WaitFramed(main);
        test::WaitSettled(main);
    }
    ~SnappingMain() {
        for (const std::string &n : registered)
            RegisterWindow(n, nullptr);
        snap.SetChecked(oldSnap);
        SetMainForm(oldMain);
    }
    void Register(const std::string &name, PanelForm &panel) {
        RegisterWindow(name, &panel);
        registered.push_back(name);
    }
};

TEST_F(DockedWindows, PanelsOpenedTogetherAreShownWhereTheyStay) {
    SnappingMain m;
    // The order of a start: Setup alone would stand at the bottom; with Stages it stands above.
    const std::vector<std::string> names = {"ToolBar", "Data", "Log", "Setup", "Stages"};
    const QSize sizes[] = {{400, 40}, {200, 300}, {250, 180}, {260, 150}, {260, 120}};
    ShowWatch watch;
    std::vector<std::unique_ptr<PanelForm>> panels;
    for (size_t i = 0; i < names.size(); ++i) {
        panels.push_back(std::make_unique<ArrangingPanel>(&m.main));
        PanelForm &p = *panels.back();
        p.resize(sizes[i]);
        p.Move(0, 0);
        m.Register(names[i], p);
        p.installEventFilter(&watch);
    }
    // A panel with no place of its own shows where the others leave it room.
    OpenPanelsTogether(names, [&] {
        for (auto &p : panels)
            p->Activate({});
    });
    for (auto &p : panels)
        test::WaitFramed(*p);
    for (auto &p : panels)
        test::WaitSettled(*p);
    EXPECT_EQ(watch.order, names);
    int32_t skip = 0;
    const DockResult r = ComputeArrangement(ReadDockGeometry(), skip);
    for (const DockMove &mv : r.moves) {
        const std::string name = DockPanelName(mv.panel);
        const Form *w = DockedWindow(mv.panel);
        ASSERT_TRUE(w && watch.at.count(name)) << name;
        EXPECT_EQ(w->Left(), mv.left) << name;
        EXPECT_EQ(w->Top(), mv.top) << name;
        EXPECT_EQ(watch.at[name], (std::array<int, 2>{w->Left(), w->Top()})) << name;
    }
    const Form &setup = *DockedWindow(P::Setup), &stages = *DockedWindow(P::Stages);
    EXPECT_EQ(setup.Top() + setup.Height(), stages.Top());
}

TEST_F(DockedWindows, ArrangingSoonDocksOnceAfterThePendingEvents) {
    SnappingMain m(900, 700);
    const auto oldRedraw = MainServices.RedrawViews;
    int redraws = 0;
    MainServices.RedrawViews = [&redraws](int32_t) { ++redraws; };
    struct PutBack {
        decltype(MainServices.RedrawViews) redraw;
        ~PutBack() { MainServices.RedrawViews = redraw; }
    } putBack{oldRedraw};
    DoEvents();
    PanelForm data(&m.main);
    data.resize(200, 300);
    data.Move(300 * 15, 300 * 15);
    m.Register("Data", data);
    const int left = data.Left();
    redraws = 0;
    // Three panels framed in one pass ask three times.
    for (int i = 0; i < 3; ++i)
        ArrangePanelsSoon();
    EXPECT_EQ(redraws, 0);
    EXPECT_EQ(data.Left(), left);
    test::WaitFor([&] { return redraws > 0; });
    DoEvents();
    EXPECT_EQ(redraws, 1);
    const QPoint client = m.main.Client()->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(data.Left(), (client.x() + 10) * 15);
}

TEST_F(DockedWindows, AWindowAtItsDesignPlaceFirstShowsOffThePanels) {
    SnappingMain m;
    PanelForm data(&m.main);
    data.resize(200, 300);
    data.Move(0, 0);
    m.Register("Data", data);
    data.Show();
    test::WaitSettled(data); // framed and docked at the top left
    struct Case {
        const char *what;
        int designLeft, designTop; // pixels, over Data; -1: the new window's own
        std::string placement;     // what the settings give it; "" none
        bool kept;                 // stays where it was put
    } cases[] = {
        {"made and shown", 40, 30, "", false},
        {"the settings give it its design place", 40, 30, "40,30,320,320", false},
        {"the settings give it the user's place", 40, 30, "60,50,320,320", true},
        // A new window's own place (as a player's design keeps it), counted after Data was
        // framed, lies a frame above the screen; the settings give back the place it wrote.
        {"the new window's own place, given back by the settings", -1, -1, "0,0,320,320", false},
    };
    for (const Case &c : cases) {
        Form player(&m.main);
        if (c.designLeft < 0)
            player.Move(player.Left(), player.Top(), 320 * 15, 320 * 15);
        else
            player.Move(c.designLeft * 15, c.designTop * 15, 320 * 15, 320 * 15);
        KeepOffPanelsWhenFirstShown(player);
        if (!c.placement.empty())
            ASSERT_TRUE(TextToPlacement(player, c.placement)) << c.what;
        const QRect asked = player.NormalRect();
        player.Show();
        test::WaitSettled(player);
        const QRect at = player.NormalRect();
        EXPECT_EQ(at == asked, c.kept) << c.what;
        EXPECT_EQ(at.intersects(data.NormalRect()), c.kept) << c.what;
        player.Hide();
    }
}

} // namespace
} // namespace tarvo
