// The toolbar: its layout arithmetic, press, hold and release with a fake timer, customize mode,
// the action of every button against recorders, its settings keys, and its pixels in the three
// sizes and panel styles.
#include "app/bind_areas.h"
#include "common/settings_text.h"
#include "engine/frontend.h"
#include "recording_window.h"
#include "shot_folder.h"
#include "startup/settings_file.h"
#include "startup/startup.h"
#include "startup/window_model.h"
#include "state/settings.h"
#include "state/simulation.h"
#include "state/views.h"
#include "ui/main/main_window.h"
#include "ui/main/services.h"
#include "ui/main/toolbar.h"
#include "ui/main/toolbar_actions.h"
#include "ui_test_support.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace tarvo {
namespace {

namespace fs = std::filesystem;

// Widths of the minimise, maximise, quit and mover glyphs, then the mover's height. They are fixed
// here so that the expected numbers do not depend on a font.
const ToolbarGlyphSizes kGlyphs{13, 13, 13, 12, 12};

// Builds one slot per button from the button table; bit i of the mask decides whether button i is
// visible.
std::vector<ToolbarSlot> Slots(int32_t visible) {
    std::vector<ToolbarSlot> s;
    for (int32_t i = 0; i < ToolbarButtonCount; ++i)
        s.push_back(
            {ToolbarButtons()[i].factor, ToolbarButtons()[i].gap, ((visible >> i) & 1) != 0});
    return s;
}

TEST(ToolbarLayout, DefaultSetAtNormalHasItsThreeGapsAndNoneAtTheEnd) {
    // In hex this is FFF3FDD, so bits 1, 5, 14, 15 and 28 are clear and those five buttons start
    // hidden.
    EXPECT_EQ(DefaultToolbarButtons(), 268386269);
    const ToolbarLayout l = LayoutToolbar(Slots(DefaultToolbarButtons()), 1, kGlyphs);
    // Left edges worked out by hand: gaps of 5 after Speed up (7), after the hidden Increase
    // time step (15) and after Show or hide panels (21); hidden buttons sit where x stands.
    const int32_t lefts[ToolbarButtonCount] = {3,   29,  29,  55,  107, 133, 133, 159, 190, 216,
                                               242, 268, 294, 320, 346, 346, 351, 377, 403, 429,
                                               455, 481, 512, 538, 564, 590, 616, 642, 668};
    for (int32_t i = 0; i < ToolbarButtonCount; ++i)
        EXPECT_EQ(l.lefts[i], lefts[i]) << "button " << i;
    // Show help, the last visible button, starts at 642 and is 26 wide. Exit is hidden and stands
    // at the same x as the end.
    EXPECT_EQ(l.end, 668);
    EXPECT_EQ(l.miniLeft, 666); // two pixels left of x
    EXPECT_EQ(l.maxiLeft, 679);
    EXPECT_EQ(l.quitLeft, 692);
    // The three caption glyphs follow each other 13 pixels apart from 666, and one border pixel
    // closes the bar: 692 + 13 + 1 = 706.
    EXPECT_EQ(l.width, 706);
    // A button height of 24 at Normal plus 3 pixels above and below.
    EXPECT_EQ(l.height, 30);
    EXPECT_EQ(l.moverLeft, 706 - 12 - 3);
    EXPECT_EQ(l.moverTop, 30 - 12 - 3);
}

// A gap belongs to a button but takes effect even when that button is hidden, provided that a
// visible button stands on each side. With Reset and Record alone the end is 3 + 26 + 5 + 26 = 60.
TEST(ToolbarLayout, GapsOnlyAfterAVisibleButtonAndNoneEndingTheBar) {
    struct Case {
        const char *what;
        int32_t visible;
        int32_t end;
    } cases[] = {
        {"every button hidden: only the caption strip", 0, 3},
        {"Show or hide panels alone: its trailing gap removed", 1 << 21, 29},
        // Reset, then the gap of Speed up (hidden) applies before Record.
        {"a gap on a hidden button still separates", 1 | 1 << 8, 3 + 26 + 5 + 26},
        // Speed up and Increase time step hidden with nothing between: one gap, not two.
        {"two gaps never follow each other", 1 | 1 << 16, 3 + 26 + 5 + 26},
    };
    for (const Case &c : cases) {
        const ToolbarLayout l = LayoutToolbar(Slots(c.visible), 1, kGlyphs);
        EXPECT_EQ(l.end, c.end) << c.what;
        EXPECT_EQ(l.miniLeft, c.end - 2) << c.what;
    }
}

// One size step adds 4 pixels to the button width, the button height and the bar. Play is always
// two buttons wide, so it grows by 8.
TEST(ToolbarLayout, SizesGiveButtonAndBarHeightsAndWrap) {
    struct Case {
        int32_t size, w, h, bar;
    } cases[] = {{0, 22, 20, 26}, {1, 26, 24, 30}, {2, 30, 28, 34}};
    for (const Case &c : cases) {
        const ToolbarLayout l = LayoutToolbar(Slots(DefaultToolbarButtons()), c.size, kGlyphs);
        EXPECT_EQ(l.widths[0], c.w);
        EXPECT_EQ(l.widths[ToolBar::Play], 2 * c.w);
        EXPECT_EQ(l.buttonHeight, c.h);
        EXPECT_EQ(l.height, c.bar);
    }
    // Mode, size, relative -> size.
    const int32_t wraps[][4] = {{1, -1, 0, 1}, {3, -1, 0, 0},     {0x104, -1, 0, 0},
                                {2, 0, 0, 0},  {2, 1, 1, 0},      {0, -1, 1, 2},
                                {1, 7, 0, 0},  {0x7F01, -5, 0, 1}};
    // Just the two lowest bits of the mode count, and 3 is read as 0, as is a size out of range
    // such as 7. A negative absolute size keeps the mode's own. A relative one is added and wraps
    // around three sizes: 2 + 1 gives 0 and 0 − 1 gives 2.
    for (const auto &w : wraps)
        EXPECT_EQ(ToolbarSizeFor(w[0], w[1], w[2] != 0), w[3])
            << w[0] << " " << w[1] << " " << w[2];
}

using RecordingPanel = test::RecordingWindow;

// Fixture that holds one toolbar whose services write short lines to log_. A case sends pointer
// events to the button labels or calls ClickButton, advances time through Ticks, and compares what
// Take returns. The bar's questions about the pointer and its menu are answered by the members
// over_ and pointer_ and a logged "menu", so no real mouse or popup is involved.
class Toolbar : public ::testing::Test {
protected:
    // The clock, run and loading states the cases set, put back for the cases after them.
    test::Restore keep_{SyncActive, SyncTime, RunState, FlightPhase, VideoMode, SetupLoading};
    void SetUp() override {
        test::UiApp();
        saved_ = MainServices;
        // Starts from an empty table, so that a case sees the recorders and not services bound by
        // an earlier test.
        MainServices = {};
        ToolbarMode = 1;
        PanelsStyle = 0;
        SetupLoading = false;
        SyncActive = false;
        SyncTime = 0;
        RunState = 0;
        FlightPhase = 0;
        VideoMode = 0;
        Record();
        bar_ = MakeBar();
    }
    void TearDown() override {
        // The bar goes while the recorders and the fixture members its callbacks use are still
        // there.
        bar_.reset();
        // The panels registered under these names are locals of a test body and are destroyed by
        // now, so the registry must not keep their addresses.
        RegisterWindow("Options", nullptr);
        RegisterWindow("Help", nullptr);
        MainServices = saved_;
        ToolbarMode = 1;
        PanelsStyle = 0;
    }

    std::unique_ptr<ToolBar> MakeBar() {
        auto bar = std::make_unique<ToolBar>(nullptr);
        bar->Tm.SetInterval(0); // ticks come only from the test
        bar->PointerOverBar = [this] { return over_; };
        bar->OpenMenu = [this](Menu &, QPoint) { log_.push_back("menu"); };
        bar->PointerPos = [this] { return pointer_; };
        // Size -1 keeps the size in ToolbarMode, so this is the first layout and not a change of
        // size.
        bar->Resize(-1, false);
        return bar;
    }

    void Log(std::string s) { log_.push_back(std::move(s)); }
    static std::string B(bool b) { return b ? "1" : "0"; }

    void Record() {
        auto &s = MainServices;
        s.PostRunCommand = [this](int32_t c) { Log("post " + std::to_string(c)); };
        s.SyncCommand = [this](int32_t c) { Log("sync " + std::to_string(c)); };
        // "rel" or "abs" tells whether the number is a step or a position, and " drop" is added
        // when keep is false.
        s.GotoSnapshot = [this](int32_t n, bool rel, bool keep) {
            Log("goto " + std::to_string(n) + (rel ? " rel" : " abs") + (keep ? "" : " drop"));
        };
        s.StepSnapshot = [this](bool play) { Log("step " + B(play)); };
        s.TakeSnapshot = [this](bool m, bool n, bool r) { Log("snapshot " + B(m) + B(n) + B(r)); };
        s.IncreaseTimeScale = [this](bool f) { Log("scale+ " + B(f)); };
        s.DecreaseTimeScale = [this](bool f) { Log("scale- " + B(f)); };
        s.IncreaseTimeStep = [this](bool f) { Log("step+ " + B(f)); };
        s.DecreaseTimeStep = [this](bool f) { Log("step- " + B(f)); };
        s.RefreshDataPanel = [this] { Log("data"); };
        s.SaveScreenshot = [this] { Log("screenshot"); };
        s.VideoRecord = [this](int32_t m, const std::string &f) {
            Log("video " + std::to_string(m) + f);
        };
        // Also stores the mode, as the next click on Record decides by VideoMode. The text is the
        // mode followed by the flag: "capture 31" is mode 3 with true.
        s.SetCaptureMode = [this](int32_t m, bool r) {
            VideoMode = m;
            Log("capture " + std::to_string(m) + B(r));
        };
        s.AddSavedPath = [this](bool r) { Log("addpath " + B(r)); };
        s.DeleteSavedPath = [this](bool r) { Log("delpath " + B(r)); };
        s.SelectSavedPath = [this](int32_t i, bool r) {
            Log("selpath " + std::to_string(i) + B(r));
        };
        // Logs the name of the submenu asked for and returns null, so there is no menu to open.
        s.BuildSubmenu = [this](const std::string &b) -> Menu * {
            Log(b);
            return nullptr;
        };
        s.CloseMain = [this] { Log("close"); };
    }

    // Hands over the log and leaves it empty, so the next call returns just what happened in
    // between.
    std::vector<std::string> Take() {
        std::vector<std::string> l;
        l.swap(log_);
        return l;
    }

    // Pointer events on button i, in pixels of its label.
    void Down(int i, int shift = 0, int button = LeftButton) {
        bar_->Bt[i].mouse.MouseDown(button, shift, 5, 5);
    }
    // The default point lies inside a button. Coordinates below 0 or beyond its size stand for a
    // release after dragging off.
    void Up(int i, int shift = 0, double x = 5, double y = 5, int button = LeftButton) {
        bar_->Bt[i].mouse.MouseUp(button, shift, x, y);
    }
    void Ticks(int n) {
        for (int k = 0; k < n; ++k)
            bar_->Tm.Tick();
    }

    // The table as it was before the fixture, put back after the bar is gone.
    MainServiceTable saved_;
    std::vector<std::string> log_;
    bool over_ = true;
    QPoint pointer_;
    std::unique_ptr<ToolBar> bar_;
};

using Calls = std::vector<std::string>;

TEST_F(Toolbar, TheBarTakesTheLayoutOfItsVisibleButtons) {
    ToolBar &b = *bar_;
    EXPECT_TRUE(b.KeyPreview());
    EXPECT_FALSE(b.HasBorder());
    EXPECT_EQ(b.font().family(), "Tahoma");
    EXPECT_DOUBLE_EQ(b.font().pointSizeF(), 8.25);
    EXPECT_EQ(b.Tm.Interval(), 0);
    EXPECT_EQ(b.Ic[0].Tag, "Reset simulation");
    EXPECT_EQ(b.Ic[1].Tag, "Apply changes and return to a predefined point");
    EXPECT_EQ(b.Ic[28].Tag, "Exit application");
    EXPECT_EQ(b.GetButtons(), DefaultToolbarButtons());
    // Here the glyph widths come from the labels themselves, so the expected layout agrees with
    // the one the bar computed from the same labels.
    const ToolbarLayout l = LayoutToolbar(
        Slots(DefaultToolbarButtons()), 1,
        {b.Mini->width(), b.Maxi->width(), b.Quit->width(), b.Mover->width(), b.Mover->height()});
    for (int i = 0; i < ToolbarButtonCount; ++i) {
        EXPECT_EQ(b.Bt[i].geometry(), QRect(l.lefts[i], 3, l.widths[i], 24)) << i;
        EXPECT_EQ(b.Ic[i].geometry(), b.Bt[i].geometry()) << i;
    }
    EXPECT_EQ(b.Mini->x(), 666);
    EXPECT_EQ(b.Mini->y(), 2);
    EXPECT_EQ(b.Quit->x() + b.Quit->width(), l.width - 1); // inside the border
    EXPECT_EQ(b.ScaleWidth(), l.width);
    EXPECT_EQ(b.ScaleHeight(), 30);
    // Icons centred; the menu arrow in the bottom-right corner, 1 pixel in at Normal.
    EXPECT_EQ(b.Ic[0].Left1, 5);
    // A 16 pixel icon in a 26 by 24 button sits at (26 − 16) / 2 = 5 and (24 − 16) / 2 = 4. In the
    // 52 pixels of Play it starts at 18.
    EXPECT_EQ(b.Ic[0].Top1, 4);
    EXPECT_EQ(b.Ic[ToolBar::Play].Left1, 18);
    EXPECT_EQ(b.Ic[16].PaintIcon, 5);
    EXPECT_EQ(b.Ic[16].Left3, 26 - 4 - 1);
    EXPECT_EQ(b.Ic[16].Top3, 24 - 4 - 1);
    b.Resize(0, false);
    // At Small the arrow's one pixel margin is dropped, so it touches the edge at 22 − 4 = 18.
    EXPECT_EQ(b.Ic[16].Left3, 22 - 4);
}

// 0x43 has size bits 3, which become 0 while 0x40 stays. Size 2 then gives 0x42. Writing the bare
// size to ToolbarMode would lose the other bits.
TEST_F(Toolbar, ModeKeepsItsHighBitsAndThreeIsLaidOutSmall) {
    ToolbarMode = 0x40 | 3;
    bar_->Resize(-1, false);
    EXPECT_EQ(ToolbarMode, 0x40);
    EXPECT_EQ(bar_->Bt[0].size(), QSize(22, 20));
    EXPECT_EQ(bar_->ScaleHeight(), 26);
    bar_->Resize(2, false);
    EXPECT_EQ(ToolbarMode, 0x42);
    EXPECT_EQ(bar_->Bt[ToolBar::Play].size(), QSize(60, 28));
}

TEST_F(Toolbar, ARepeatButtonFiresOnPressOnTheNinthTickAndEveryTickAfter) {
    Down(4);
    EXPECT_EQ(Take(), Calls{"goto 1 rel"});
    EXPECT_TRUE(bar_->IsPressedButton(4));
    // The first eight ticks are a delay. Of the three that follow, the ninth starts the repeat and
    // the others fire as well, hence three calls. At the 50 ms interval set for the real bar that
    // is about 450 ms.
    Ticks(8);
    EXPECT_TRUE(Take().empty());
    Ticks(3);
    EXPECT_EQ(Take(), (Calls{"goto 1 rel", "goto 1 rel", "goto 1 rel"}));
    Up(4);
    EXPECT_TRUE(Take().empty()); // the release does not fire again
    EXPECT_FALSE(bar_->IsPressedButton(4));
    Ticks(20);
    EXPECT_TRUE(Take().empty());
}

// The single call in both halves comes from the press. Once the repeat has ended, returning to the
// bar or the button does not revive it, so a held button cannot start stepping again unexpectedly.
TEST_F(Toolbar, LeavingTheBarOrDraggingOffEndsTheRepeatWithoutAFurtherClick) {
    Down(2, 2); // Ctrl: 10 back
    over_ = false;
    Ticks(12);
    over_ = true;
    Ticks(12);
    Up(2, 0, -40, 5);
    EXPECT_EQ(Take(), Calls{"goto -10 rel"});

    Down(4);
    // A y of 60 is well below the 24 pixel high button, with the left button still held.
    bar_->Bt[4].mouse.MouseMove(LeftButton, 0, 5, 60);
    Ticks(12);
    bar_->Bt[4].mouse.MouseMove(LeftButton, 0, 5, 5); // back on it: still ended
    Ticks(12);
    Up(4);
    EXPECT_EQ(Take(), Calls{"goto 1 rel"});
}

TEST_F(Toolbar, OnlyAReleaseOnThePressedButtonClicks) {
    Down(10);
    EXPECT_TRUE(Take().empty());
    // A y of -3 is above the button and, below, an x of 30 is past its 26 pixels. Both releases
    // cancel the click and still take the button out of its pressed look.
    Up(10, 0, 5, -3); // dragged away from "Delete current path" to cancel
    Down(10);
    Up(10, 0, 30, 5);
    EXPECT_TRUE(Take().empty());
    EXPECT_FALSE(bar_->IsPressedButton(10));
    Down(10);
    Up(10);
    EXPECT_EQ(Take(), Calls{"delpath 1"});
}

TEST_F(Toolbar, ADoubleClickOnResetResetsTwice) {
    Label &reset = bar_->Bt[0];
    reset.mouse.MouseDown(LeftButton, 0, 5, 5);
    reset.mouse.MouseUp(LeftButton, 0, 5, 5);
    // A double click arrives in place of the second press, so it has to arm the button again for
    // the release that follows to count.
    reset.mouse.DblClick();
    reset.mouse.MouseUp(LeftButton, 0, 5, 5);
    EXPECT_EQ(Take(), (Calls{"post 5", "post 5"}));
}

TEST_F(Toolbar, HoverShowsFocusButLeavesAnActivatedIcon) {
    bar_->Bt[0].mouse.MouseMove(0, 0, 5, 5);
    EXPECT_EQ(bar_->Last, &bar_->Ic[0]);
    EXPECT_EQ(bar_->Ic[0].State, IconFocus);
    bar_->ActivateButton(ToolBar::Record, true);
    bar_->Bt[ToolBar::Record].mouse.MouseMove(0, 0, 5, 5);
    // Moving to Record gives Reset its normal look back, although Record keeps its activated look
    // and does not take the focus one.
    EXPECT_EQ(bar_->Ic[0].State, IconNormal);
    EXPECT_TRUE(bar_->IsActiveButton(ToolBar::Record));
    over_ = false;
    // There is no leave event here: the tick asks PointerOverBar and clears the hover when the
    // answer is no.
    Ticks(1);
    EXPECT_EQ(bar_->Last, nullptr);
    EXPECT_TRUE(bar_->IsActiveButton(ToolBar::Record));
}

TEST_F(Toolbar, CustomizeModeTogglesChoicesAndLeavingLaysOutThePressedSet) {
    bar_->ActivateButton(ToolBar::Record, true);
    bar_->Customize();
    EXPECT_TRUE(bar_->Customizing());
    EXPECT_TRUE(bar_->mnCustomize->Checked());
    for (int i = 0; i < ToolbarButtonCount; ++i) {
        EXPECT_TRUE(bar_->Bt[i].isVisibleTo(bar_.get())) << i;
        // While choosing, the pressed look stands for "will be shown", so GetButtons can be
        // derived from it at any moment.
        EXPECT_EQ(bar_->IsPressedButton(i), ((DefaultToolbarButtons() >> i) & 1) != 0) << i;
    }
    // Every button laid out while choosing: Exit is placed after Show help.
    EXPECT_EQ(bar_->Bt[28].x(), bar_->Bt[27].x() + 26);
    // Clicks only toggle, nothing repeats.
    Down(ToolBar::Play);
    Up(ToolBar::Play);
    Down(4);
    Ticks(12);
    Up(4);
    Down(28);
    Up(28);
    bar_->Bt[5].mouse.MouseMove(0, 0, 5, 5);
    EXPECT_TRUE(Take().empty());
    EXPECT_NE(bar_->Ic[5].State, IconFocus);
    // Play and Next snapshot, bits 3 and 4, were switched off and Exit, bit 28, on: FFF3FDD
    // becomes 1FFF3FC5 in hex.
    const int32_t chosen = (DefaultToolbarButtons() & ~(1 << 3) & ~(1 << 4)) | 1 << 28;
    EXPECT_EQ(bar_->GetButtons(), chosen); // what a save while choosing keeps

    bar_->Customize();
    EXPECT_FALSE(bar_->Customizing());
    EXPECT_EQ(bar_->GetButtons(), chosen);
    // Leaving resets the looks used for choosing, and with them the activated look Record had
    // before.
    EXPECT_FALSE(bar_->IsActiveButton(ToolBar::Record));
    for (int i = 0; i < ToolbarButtonCount; ++i)
        EXPECT_EQ(bar_->Ic[i].State, IconNormal) << i;
    // Buttons 1, 3, 4 and 5 are hidden now, so button 6 is the third one: 3 + 2 × 26 = 55.
    EXPECT_EQ(bar_->Bt[6].x(), 3 + 26 + 26); // Reset, Previous snapshot, then Slow down
    EXPECT_FALSE(bar_->Bt[ToolBar::Play].isVisibleTo(bar_.get()));
}

// One click and the calls expected from it, first in normal mode and then in sync mode. The shift
// value is a sum of 1 for Shift, 2 for Ctrl and 4 for Alt.
struct ClickCase {
    int16_t index, shift;
    Calls normal, sync; // sync with SyncTime 3600
};

TEST_F(Toolbar, EveryButtonsActionInBothColumns) {
    std::vector<std::string> windows;
    RecordingPanel options(windows, "Options"), help(windows, "Help");
    RegisterWindow("Options", &options);
    RegisterWindow("Help", &help);
    // Snapshot steps grow by modifier: 1 plain, 10 with Ctrl, 100 with Ctrl and Shift, and the
    // first or last one with Ctrl and Alt. Other combinations fall back to the plain step. In sync
    // mode the buttons that drive time go to SyncCommand instead, and the rest act the same in
    // both. Indices 29 and -1 are outside the bar and do nothing.
    const ClickCase cases[] = {
        {0, 0, {"post 5"}, {"sync 4"}},
        {1, 0, {"step 0"}, {"step 0"}},
        {2, 0, {"goto -1 rel"}, {"sync 9"}},
        {2, 1, {"goto -1 rel"}, {"sync 9"}},
        {2, 2, {"goto -10 rel"}, {"sync 9"}},
        {2, 3, {"goto -100 rel"}, {"sync 9"}},
        {2, 4, {"goto -1 rel"}, {"sync 9"}},
        {2, 6, {"goto 0 abs"}, {"sync 9"}},
        {2, 7, {"goto -1 rel"}, {"sync 9"}},
        {3, 0, {"post 3"}, {"sync 3"}},
        {3, 1, {"post 3"}, {"sync 3"}},
        {3, 2, {"post 4"}, {"sync 3"}},
        {3, 3, {"post 7"}, {"sync 3"}},
        {3, 4, {"post 3"}, {"sync 3"}},
        {3, 6, {"post 3"}, {"sync 3"}},
        {4, 0, {"goto 1 rel"}, {"sync 8"}},
        {4, 2, {"goto 10 rel"}, {"sync 8"}},
        {4, 3, {"goto 100 rel"}, {"sync 8"}},
        {4, 6, {"goto -1 abs"}, {"sync 8"}},
        {5, 0, {"post 7"}, {"data"}},
        {6, 0, {"scale- 0"}, {"sync 11"}},
        {6, 4, {"scale- 1"}, {"sync 11"}},
        {7, 0, {"scale+ 0"}, {"sync 10"}},
        {7, 1, {"scale+ 1"}, {"sync 10"}},
        {8, 0, {"video 1"}, {"video 1"}},
        {8, 2, {"screenshot"}, {"screenshot"}},
        {9, 0, {"snapshot 111"}, {"snapshot 111"}},
        {10, 0, {"delpath 1"}, {"delpath 1"}},
        {11, 0, {"addpath 1"}, {"addpath 1"}},
        {12, 0, {"selpath -11"}, {"selpath -11"}},
        {13, 0, {"selpath 11"}, {"selpath 11"}},
        {14, 0, {"step- 0"}, {"step- 0"}},
        {14, 2, {"step- 1"}, {"step- 1"}},
        {15, 0, {"step+ 0"}, {"step+ 0"}},
        {15, 6, {"step+ 1"}, {"step+ 1"}},
        {16, 0, {"SetFollowMenu"}, {"SetFollowMenu"}},
        {17, 0, {"SetLookAtMenu"}, {"SetLookAtMenu"}},
        {18, 0, {"SetRelativeToMenu"}, {"SetRelativeToMenu"}},
        {19, 0, {"SetPathMenu"}, {"SetPathMenu"}},
        {20, 0, {"SetPresetMenu"}, {"SetPresetMenu"}},
        {21, 0, {"SetPanelsMenu"}, {"SetPanelsMenu"}},
        {28, 0, {"close"}, {"close"}},
        {29, 0, {}, {}},
        {-1, 0, {}, {}},
    };
    for (bool sync : {false, true}) {
        for (const ClickCase &c : cases) {
            SyncActive = sync;
            // Set again for every click, because button 5 reverses the sign of the rate in sync
            // mode.
            SyncTime = 3600;
            bar_->ClickButton(c.index, c.shift);
            EXPECT_EQ(Take(), sync ? c.sync : c.normal)
                << "button " << c.index << " shift " << c.shift << " sync " << sync;
        }
    }
    // These six open windows and do not call services, so they are checked through the panels' own
    // list: five pages of Options, then Help.
    for (int16_t i = 22; i <= 27; ++i)
        bar_->ClickButton(i, 0);
    EXPECT_EQ(windows, (Calls{"Options Tools", "Options Simulation", "Options Events",
                              "Options Screen", "Options Options", "Help"}));
}

TEST_F(Toolbar, SyncRatesLoadingAndFlightEndGuards) {
    SyncActive = true;
    SyncTime = 0; // the launch time follows the wall clock: Play posts
    bar_->ClickButton(ToolBar::Play, 0);
    EXPECT_EQ(Take(), Calls{"post 3"});
    SyncTime = 3600;
    RunState = -1;
    bar_->ClickButton(5, 0);
    // In sync mode this button turns the direction round, and a second click restores it.
    EXPECT_EQ(SyncTime, -3600);
    bar_->ClickButton(5, 0);
    EXPECT_EQ(SyncTime, 3600);
    EXPECT_TRUE(Take().empty()); // running: no Data panel refresh

    for (bool sync : {false, true}) {
        SyncActive = sync;
        // While a setup is loading, Reset and Play are ignored whatever the modifier. The snapshot
        // button is ignored in its turn when FlightPhase is -1. Both hold in and out of sync mode.
        SetupLoading = true;
        bar_->ClickButton(0, 0);
        bar_->ClickButton(ToolBar::Play, 0);
        bar_->ClickButton(ToolBar::Play, 3);
        SetupLoading = false;
        FlightPhase = -1;
        bar_->ClickButton(9, 0);
        FlightPhase = 0;
        EXPECT_TRUE(Take().empty()) << sync;
    }
}

TEST_F(Toolbar, AltRecordTwiceEndsInModeZeroWithTheRecordingStopped) {
    bar_->ClickButton(ToolBar::Record, 4);
    EXPECT_EQ(VideoMode, 3);
    bar_->ClickButton(ToolBar::Record, 4);
    EXPECT_EQ(VideoMode, 0);
    // The first click sets mode 3. The second finds mode 3, so it sends the video command first
    // and then sets mode 0; in the other order the command would run with the mode already
    // cleared.
    EXPECT_EQ(Take(), (Calls{"capture 31", "video 3", "capture 01"}));
    VideoMode = 3; // a plain click in mode 3 also ends it
    bar_->ClickButton(ToolBar::Record, 0);
    EXPECT_EQ(Take(), (Calls{"video 3", "capture 01"}));
}

TEST_F(Toolbar, KeysGoToTheMainWindowAndTheMenuKeyOpensTheMenu) {
    Form main;
    // The main form here is a local, so the previous one is put back before the body ends.
    Form *oldMain = MainForm();
    SetMainForm(&main);
    main.KeyDown = [this](int &code, int &shift) {
        Log("down " + std::to_string(code) + " " + std::to_string(shift));
    };
    main.KeyUp = [this](int &code, int &) { Log("up " + std::to_string(code)); };
    int code = 32, shift = 2;
    bar_->KeyDown(code, shift);
    // A zero code marks the key as used, so the bar itself does nothing more with it.
    EXPECT_EQ(code, 0);
    code = 44;
    bar_->KeyUp(code, shift);
    // The menu key is kept by the bar: the log shows "menu" and no "down 93" for the main window.
    code = 93;
    shift = 0;
    bar_->KeyDown(code, shift);
    EXPECT_EQ(Take(), (Calls{"down 32 2", "up 44", "menu"}));
    // The size checks are brought up to date when the menu opens, and ToolbarMode is 1 here.
    EXPECT_TRUE(bar_->mnSizeNormal->Checked());
    EXPECT_FALSE(bar_->mnSizeSmall->Checked());
    SetMainForm(oldMain);
}

TEST_F(Toolbar, MenuItemsAndActivateFollowTheMainWindowAndTheSnapOption) {
    Form main;
    Form *oldMain = MainForm();
    SetMainForm(&main);
    MainServices.ArrangePanels = [this] { Log("arrange"); };
    CheckEntry &snap = Check("Options.SnapPanels");
    snap.SetChecked(true);

    bar_->mnSizeLarge->Action()->trigger();
    EXPECT_EQ(bar_->ScaleHeight(), 34);
    EXPECT_EQ(Take(), Calls{"arrange"});
    bar_->mnCustomize->Action()->trigger();
    EXPECT_TRUE(bar_->Customizing());
    bar_->mnCustomize->Action()->trigger();
    EXPECT_FALSE(bar_->Customizing());
    // Drops the calls from customizing, so the checks below see just what showing and hiding
    // cause.
    Take();

    // While the main window is minimised the bar neither shows nor arranges anything.
    main.SetWindowState(StateMinimized);
    bar_->mnHide->Action()->trigger();
    EXPECT_FALSE(bar_->isVisible());
    EXPECT_TRUE(Take().empty());
    main.SetWindowState(StateNormal);
    bar_->mnHide->Action()->trigger(); // "Hide" toggles, like F12
    EXPECT_TRUE(bar_->isVisible());
    snap.SetChecked(false);
    bar_->mnHide->Action()->trigger();
    EXPECT_FALSE(bar_->isVisible());
    // The one entry comes from showing the bar with the snap option on. Hiding it with the option
    // off adds none.
    EXPECT_EQ(Take(), Calls{"arrange"});
    SetMainForm(oldMain);
}

TEST_F(Toolbar, CaptionGlyphsActOnTheirLeftReleaseAndShowTheirBackWhileHeld) {
    for (Label *g : {bar_->Mini, bar_->Maxi, bar_->Quit, bar_->Mover})
        EXPECT_TRUE(g->SymbolGlyphs());
    EXPECT_EQ(bar_->Quit->Caption(), "r");
    EXPECT_EQ(bar_->Mover->Caption(), "p");
    EXPECT_EQ(bar_->Quit->ForeColor(), 0x808080);
    Label &quit = *bar_->Quit;
    // The glyph gets a filled back on the press and loses it on the release, and the action waits
    // for the release.
    quit.mouse.MouseDown(LeftButton, 0, 3, 3);
    EXPECT_TRUE(quit.Opaque());
    EXPECT_EQ(quit.BackColor(), 0xC0C0C0);
    quit.mouse.MouseUp(LeftButton, 0, 3, 3);
    EXPECT_FALSE(quit.Opaque());
    // Right and middle releases act on the glyph without a press before them: right opens the menu
    // and middle switches customize mode.
    quit.mouse.MouseUp(RightButton, 0, 3, 3);
    EXPECT_EQ(Take(), (Calls{"close", "menu"}));
    quit.mouse.MouseUp(MiddleButton, 0, 3, 3);
    EXPECT_TRUE(bar_->Customizing());
    // A double click on the grip customizes at its release.
    bar_->Mover->mouse.DblClick();
    bar_->Mover->mouse.MouseUp(LeftButton, 0, 2, 2);
    EXPECT_FALSE(bar_->Customizing());
}

TEST_F(Toolbar, ACloseRequestHidesTheBarAndTheGripDragsIt) {
    test::WindowManager();
    bar_->Move(1500, 1500);
    bar_->Show();
    test::WaitExposed(*bar_);
    bar_->close();
    EXPECT_TRUE(test::WaitFor([&] { return !bar_->isVisible(); }));
    bar_->Activate(ActivateArgs{});
    test::WaitExposed(*bar_);
    // The drag figures below are measured from this position, so the case cannot go on without it.
    ASSERT_TRUE(test::WaitFor([&] { return bar_->pos() == QPoint(100, 100); }));

    // Events in pixels of the grip; the pointer on the screen moves 30, 20 and then 10, 5 more.
    Label &grip = *bar_->Mover;
    pointer_ = {500, 400};
    grip.mouse.MouseDown(LeftButton, 0, 2, 2);
    pointer_ = {530, 420};
    grip.mouse.MouseMove(LeftButton, 0, 32, 22);
    pointer_ = {540, 425};
    // The grip moves along with the bar, so event coordinates jump back. The bar follows the
    // screen pointer instead: 500, 400 to 540, 425 moves it by 40, 25, from 100, 100 to 140, 125.
    grip.mouse.MouseMove(LeftButton, 0, 12, 7);
    EXPECT_TRUE(test::WaitFor([&] { return bar_->pos() == QPoint(140, 125); }))
        << bar_->pos().x() << "," << bar_->pos().y();
    grip.mouse.MouseUp(LeftButton, 0, 12, 7);
    EXPECT_TRUE(Take().empty()); // a drag's release does nothing else
    // A middle drag from a button moves it too, and its release customizes nothing.
    bar_->Bt[0].mouse.MouseDown(MiddleButton, 0, 5, 5);
    pointer_ = {520, 405};
    bar_->Bt[0].mouse.MouseMove(MiddleButton, 0, 5, 5);
    bar_->Bt[0].mouse.MouseUp(MiddleButton, 0, 5, 5);
    // The pointer went from 540, 425 to 520, 405, so the bar moves back by 20 both ways.
    EXPECT_TRUE(test::WaitFor([&] { return bar_->pos() == QPoint(120, 105); }));
    EXPECT_FALSE(bar_->Customizing());
    // A middle click without a move enters customize mode.
    bar_->Bt[0].mouse.MouseDown(MiddleButton, 0, 5, 5);
    bar_->Bt[0].mouse.MouseUp(MiddleButton, 0, 5, 5);
    EXPECT_TRUE(bar_->Customizing());
    bar_->Hide();
}

// The colour at a point of the bar's own drawing.
QColor Pixel(ToolBar &bar, int x, int y) {
    return bar.grab().toImage().pixelColor(x, y);
}

// Walks through the nine combinations of style and size on one bar, so a skin or background left
// over from the previous combination would show up. The images are also handed to ShotFolder for
// viewing.
TEST_F(Toolbar, PixelsInThreeSizesAndThreePanelStyles) {
    const test::ShotFolder shots;
    bar_->Show();
    test::WaitExposed(*bar_);
    for (int32_t style = 0; style < 3; ++style) {
        PanelsStyle = style;
        for (int32_t size = 0; size < 3; ++size) {
            bar_->Resize(size, false);
            const QImage shot = bar_->grab().toImage();
            shots.Save(shot, QString("toolbar_style%1_size%2.png").arg(style).arg(size));
            const int h = 4 * size + 26;
            EXPECT_EQ(shot.height(), h);
            EXPECT_EQ(shot.width(), bar_->ScaleWidth());
            EXPECT_EQ(shot.pixelColor(0, 0), QColor(0x80, 0x80, 0x80)) << "border";
            const IconEx &play = bar_->Ic[ToolBar::Play];
            EXPECT_EQ(play.iActivated, nullptr); // a double button has no activated skin
            // Style 2 draws its states as plain fills and frames, so it has no focus image; the
            // other two styles have one of the icon's own size.
            EXPECT_EQ(bar_->Ic[0].iFocus != nullptr, style != 2);
            if (style != 2) {
                EXPECT_EQ(play.iFocus->size(), play.size());
            }
            if (style == 0) {
                // The background runs from light at the top row to dark at the bottom row, so the
                // last row depends on the height of the current size.
                EXPECT_EQ(bar_->Background().pixelColor(0, 0), QColor(0xE8, 0xE8, 0xE8));
                EXPECT_EQ(bar_->Background().pixelColor(0, h - 1), QColor(0xB0, 0xB0, 0xB0));
                EXPECT_EQ(shot.pixelColor(1, 1), QColor(0xFE, 0xFE, 0xFE));
            } else if (style == 1) {
                EXPECT_EQ(bar_->Background().pixelColor(0, 0), QColor(0x5C, 0x5C, 0x5A));
                EXPECT_EQ(bar_->Background().pixelColor(0, h - 1), QColor(0x07, 0x07, 0x06));
            }
        }
    }
    // Style 2: the activated Record button is filled blue-grey under its icon, framed light grey.
    PanelsStyle = 2;
    bar_->Resize(1, false);
    bar_->ActivateButton(ToolBar::Record, true);
    const QPoint rec = bar_->Bt[ToolBar::Record].pos();
    // Two pixels in is past the frame but before the icon, which starts at 5, 4, so this reads the
    // fill alone.
    EXPECT_EQ(Pixel(*bar_, rec.x() + 2, rec.y() + 2), QColor(128, 160, 192));
    EXPECT_EQ(Pixel(*bar_, rec.x(), rec.y()), QColor(0xC0, 0xC0, 0xC0));
    bar_->ActivateButton(ToolBar::Record, false);
    EXPECT_EQ(Pixel(*bar_, rec.x() + 2, rec.y() + 2), QColor(0xC0, 0xC0, 0xC0)) << "back colour";
    bar_->Hide();
}

TEST_F(Toolbar, AnIconFileReplacesTheImageAndPauseIsCentredLikePlay) {
    const fs::path dir = fs::temp_directory_path() / ("tarvo toolbar " + std::to_string(getpid()));
    fs::create_directories(dir);
    QImage magenta(16, 16, QImage::Format_ARGB32);
    // A colour the built-in icons are told apart from, so finding it proves that the file was
    // used.
    magenta.fill(QColor(255, 0, 255));
    ASSERT_TRUE(magenta.save(QString::fromStdString((dir / "Play.ico").string()), "ICO"));
    std::ofstream((dir / "Stop.ico").string()) << "not an icon";
    const std::string oldFolder = ToolbarFolder;
    ToolbarFolder = dir.string() + "/";
    // The folder is set just while the bar is built. The files are deleted right after, so the
    // images must have been read in by then.
    bar_ = MakeBar();
    ToolbarFolder = oldFolder;
    fs::remove_all(dir);

    bar_->Show();
    test::WaitExposed(*bar_);
    const IconEx &ic = bar_->Ic[ToolBar::Play];
    const QPoint at = bar_->Bt[ToolBar::Play].pos();
    // Offset 8, 8 is the middle of the 16 pixel icon.
    EXPECT_EQ(Pixel(*bar_, at.x() + ic.Left1 + 8, at.y() + ic.Top1 + 8), QColor(255, 0, 255));
    // The broken Stop.ico leaves the built-in Stop.
    EXPECT_NE(bar_->Ic[ToolBar::Record].Icon2, nullptr);

    bar_->SetIcon(ToolBar::Play, 2);
    EXPECT_EQ(ic.Left2, ic.Left1);
    EXPECT_EQ(ic.Top2, ic.Top1);
    // A pause bar where the replacement's middle was.
    const QColor ink = Pixel(*bar_, at.x() + ic.Left2 + 5, at.y() + ic.Top2 + 8);
    // Offset 5, 8 is magenta in the replacement, so this colour shows that the pause image is
    // drawn in its place. Going back to state 1 brings the magenta back at the same point.
    EXPECT_EQ(ink, QColor(40, 60, 110));
    bar_->SetIcon(ToolBar::Play, 1);
    EXPECT_EQ(Pixel(*bar_, at.x() + ic.Left1 + 5, at.y() + ic.Top1 + 8), QColor(255, 0, 255));
    bar_->SetIcon(99, 2); // no such button: nothing
    bar_->Hide();
}

TEST(ToolbarSettings, TheButtonSetIsWrittenAsColourTextAndReadBack) {
    test::UiApp();
    test::Restore keepMain{MainView}; // the main window sets its window and surface
    MainWindow main;
    Form *oldMain = MainForm();
    SetMainForm(&main);
    BindToolbar(main);
    // Loading this row creates and registers the bar, and unloading it at the end removes it
    // again, so the bar pointer is valid just between the two.
    StartupWindow *row = FindStartupWindow("ToolBar");
    row->Load();
    auto *bar = dynamic_cast<ToolBar *>(FindWindow("ToolBar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->Tm.Interval(), 50);
    EXPECT_FALSE(bar->Tm.Enabled());
    EXPECT_FALSE(bar->isVisible());
    // The run loop's and the recorder's icons.
    EngineFrontend.ToolBarSetIcon("Play", 2);
    EngineFrontend.ToolBarSetIcon("Record", 2);
    EXPECT_EQ(bar->Ic[ToolBar::Play].PaintIcon, 2);
    EXPECT_EQ(bar->Ic[ToolBar::Record].PaintIcon, 2);
    EngineFrontend.ToolBarSetIcon("Play", 1);
    EXPECT_EQ(bar->Ic[ToolBar::Play].PaintIcon, 1);
    // Writes out the window keys and cuts out one line, from the key's name up to the carriage
    // return.
    auto written = [] {
        std::string text;
        WriteKeys(text, WindowKeys());
        const auto at = text.find("ToolbarButtons=");
        return text.substr(at, text.find('\r', at) - at);
    };
    EXPECT_EQ(written(), "ToolbarButtons=&HFFF3FDD&");

    const std::string oldText = FileText;
    FileText = "\r\nToolbarButtons=&H9&\r\nToolbarMode=2\r\n";
    ReadKeys(WindowKeys());
    FileText = oldText;
    // 9 is bits 0 and 3, so Reset and Play are left. ToolbarMode comes later in the text, yet the
    // layout uses it, so it has to run after all keys are read.
    EXPECT_EQ(bar->GetButtons(), 9);
    EXPECT_EQ(bar->Bt[ToolBar::Play].x(), 3 + 30); // laid out at Large after the keys
    EXPECT_EQ(written(), "ToolbarButtons=&H9&");

    // Closing while choosing keeps the choice being made, not every button.
    bar->Customize();
    bar->Bt[2].mouse.MouseDown(LeftButton, 0, 5, 5);
    bar->Bt[2].mouse.MouseUp(LeftButton, 0, 5, 5);
    // Clicking button 2 adds bit 2: 9 + 4 = 13, written as D. The bar shows all its buttons at
    // this moment, but the pressed set is what gets saved.
    EXPECT_EQ(written(), "ToolbarButtons=&HD&");

    row->Unload();
    EXPECT_EQ(FindWindow("ToolBar"), nullptr);
    // Reading the keys set the mode to 2, and this test has no fixture to put it back.
    ToolbarMode = 1;
    SetMainForm(oldMain);
}

} // namespace
} // namespace tarvo
