// The tooltip window's state table with a fake clock, pointer and window-at-point: the delay,
// the box's size and place on the virtual screen, the neighbour's tip, the focus watch, and the
// background it paints.
#include "controls_support.h"
#include "ui/controls/tip.h"
#include "ui/main/placement.h"

#include <QPointer>

namespace tarvo {
namespace {

// Runs the tooltip through its states without a real clock or mouse. FakeTipSystem answers the
// tip's questions from plain fields and keeps the one wake-up it last asked for, which Advance
// runs at its due time. TipState installs the fake before each test and removes it afterwards,
// together with its changes to the global screen bounds. A test sets pointer and window first,
// then calls TipUpdate, then advances the clock and reads the outcome from Tip(). That order
// counts, because the tip compares the pointer at the end of the delay with where it was when
// armed.
class FakeTipSystem : public TipSystem {
public:
    QPoint pointer{640, 500};
    QWidget *window = nullptr;
    int extent = 20;
    int64_t now = 0;

    QPoint PointerPos() const override { return pointer; }
    QWidget *WindowAt(QPoint) const override { return window; }
    int PointerExtentBelowHotSpot() const override { return extent; }
    int64_t Now() const override { return now; }
    void WakeAfter(int ms, std::function<void()> pump) override {
        // A negative ms cancels the wake-up. Each call replaces the one before, so at most one is
        // pending.
        wakeAt_ = ms < 0 ? -1 : now + ms;
        pump_ = std::move(pump);
    }
    // Lets ms pass, waking the tip whenever it asked.
    void Advance(int64_t ms) {
        const int64_t end = now + ms;
        // A wake-up due exactly at the end still runs: after a request for 1000 ms, Advance(999)
        // does nothing and a further Advance(1) fires it. One that a pump asks for runs in the
        // same call if it falls due in time.
        while (pump_ && wakeAt_ >= 0 && wakeAt_ <= end) {
            // The clock stops at the due time, not at the end, so that a pump asking for another
            // 100 ms counts from the right moment.
            now = wakeAt_;
            // Time and function are cleared before the call because the pump may call WakeAfter
            // itself; clearing afterwards would wipe out the new request. The local copy also
            // keeps the running function alive when pump_ is replaced.
            wakeAt_ = -1;
            std::function<void()> pump = std::move(pump_);
            pump_ = nullptr;
            pump();
        }
        now = end;
    }

private:
    int64_t wakeAt_ = -1;
    std::function<void()> pump_;
};

class TipState : public test::ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        // The order here has to match the indices in TearDown.
        saved_ = {VirtualLeft,   VirtualTop,   VirtualWidth,
                  VirtualHeight, VirtualRight, VirtualBottom};
        SetScreen(0, 0, 1280, 1024);
        ToolTipDelay = 1;
        system_.window = &over_;
        UseTipSystem(&system_);
    }
    void TearDown() override {
        // Comes first, since system_ is a member of the fixture and must not stay in use once the
        // test object is gone.
        UseTipSystem(nullptr);
        VirtualLeft = saved_[0];
        VirtualTop = saved_[1];
        VirtualWidth = saved_[2];
        VirtualHeight = saved_[3];
        VirtualRight = saved_[4];
        VirtualBottom = saved_[5];
        ControlsTest::TearDown();
    }
    static void SetScreen(int left, int top, int width, int height) {
        VirtualLeft = left;
        VirtualTop = top;
        VirtualWidth = width;
        VirtualHeight = height;
        // Right and bottom are exclusive edges: left -1280 with width 2560 gives right 1280.
        VirtualRight = left + width;
        VirtualBottom = top + height;
    }
    // A tip of text shown at the pointer after the delay.
    TipWindow &ShowAt(QPoint p, const std::string &text) {
        // The pointer is set before the tip is armed; moved afterwards in both x and y, it would
        // make the tip drop the show. The 1000 ms below fit the ToolTipDelay of 1 from SetUp.
        system_.pointer = p;
        TipUpdate(text);
        system_.Advance(1000);
        return Tip();
    }

    FakeTipSystem system_;
    QWidget over_, other_;
    std::array<int32_t, 6> saved_{};
};

// The delay is in seconds. 2.5 gives 2500 ms, while 0.0004 would be 0.4 ms and is raised to 1, so
// a small positive delay still shows the tip. Zero, negative values and values above 60 give
// interval 0, which means no show at all.
TEST_F(TipState, TheDelayIsToolTipDelayInMillisecondsAndOnlyUpToAMinute) {
    struct Case {
        double delay;
        int shownAfter; // -1: never
    } cases[] = {{1, 1000}, {60, 60000}, {0.0001, 1}, {0.0004, 1},  {2.5, 2500},
                 {0, -1},   {-1, -1},    {61, -1},    {60.0001, -1}};
    for (const Case &c : cases) {
        // A case that showed its tip ends with it still visible, and the next one needs a hidden
        // tip and a full delay although the text is the same.
        UseTipSystem(&system_);
        ToolTipDelay = c.delay;
        // A tip isn't shown twice at the same point, so each case rests at a new one.
        system_.pointer += QPoint(3, 3);
        TipUpdate("Play or pause simulation");
        TipWindow &tip = Tip();
        if (c.shownAfter < 0) {
            EXPECT_EQ(tip.Delay.interval, 0) << c.delay;
            system_.Advance(120000);
            EXPECT_FALSE(tip.Visible()) << c.delay;
            EXPECT_EQ(tip.TipText(), "Play or pause simulation") << "stays armed";
            continue;
        }
        EXPECT_EQ(tip.Delay.interval, c.shownAfter) << c.delay;
        // One millisecond short and then the last one, so that both an early and a late show fail.
        system_.Advance(c.shownAfter - 1);
        EXPECT_FALSE(tip.Visible()) << c.delay;
        system_.Advance(1);
        EXPECT_TRUE(tip.Visible()) << c.delay;
    }
}

TEST_F(TipState, TheBoxIsTheTextPlusMarginsCentredJustBelowThePointer) {
    TipWindow &tip = ShowAt({640, 500}, "Hello"); // 5 x 7 pixels
    ASSERT_TRUE(tip.Visible());
    // 35 pixels of text plus 12 make 47, and one line of 13 plus 6 makes 19. The integer half of
    // 47 is 23, so the left edge is at 617.
    EXPECT_EQ(tip.geometry(), QRect(640 - 47 / 2, 520, 47, 19));
    TipUpdate("");

    // The pointer differs from the first one, as the same point would show nothing. The longer
    // line sets the width, 8 * 7 + 12 = 68, and two lines give a height of 32.
    TipWindow &two = ShowAt({641, 501}, "Line one\r\nTwo");
    EXPECT_EQ(two.geometry().size(), QSize(8 * 7 + 12, 2 * 13 + 6));

    system_.extent = -1; // unreadable: 32
    TipUpdate("");
    TipWindow &tall = ShowAt({300, 300}, "Hello");
    EXPECT_EQ(tall.geometry().topLeft(), QPoint(300 - 23, 332));
}

// Without a limit the first box would span 1252 to 1299, so it moves left to 1233. When the box
// doesn't fit at all, the left and top edges win: on the screen from 100 to 130, fitting the right
// edge would give 83, and the result is 100.
TEST_F(TipState, TheBoxStaysOnTheVirtualScreen) {
    struct Case {
        const char *what;
        QRect screen;
        QPoint pointer;
        QPoint expected;
    } cases[] = {
        {"pushed left at the right edge", {0, 0, 1280, 1024}, {1275, 500}, {1280 - 47, 520}},
        {"at the left edge", {0, 0, 1280, 1024}, {3, 500}, {0, 520}},
        {"pushed up at the bottom edge", {0, 0, 1280, 1024}, {640, 1015}, {617, 1024 - 19}},
        {"a second monitor on the left", {-1280, 0, 2560, 1024}, {-1270, 100}, {-1280, 120}},
        {"wider than the screen: at its left edge", {100, 0, 30, 1024}, {115, 100}, {100, 120}},
        {"higher than the screen: at its top", {0, 50, 1280, 10}, {640, 55}, {617, 50}},
    };
    for (const Case &c : cases) {
        SetScreen(c.screen.x(), c.screen.y(), c.screen.width(), c.screen.height());
        // Hides the tip of the case before, so that the next goes through its own delay and
        // placing.
        TipUpdate("");
        TipWindow &tip = ShowAt(c.pointer, "Hello");
        EXPECT_EQ(tip.geometry().topLeft(), c.expected) << c.what;
    }
}

TEST_F(TipState, NotShownTwiceAtTheSamePointButANeighboursTipShowsAtOnce) {
    TipWindow &tip = ShowAt({640, 500}, "Play or pause simulation");
    ASSERT_TRUE(tip.Visible());
    // A press hides it; resting on the same point brings it back only once the pointer moved.
    TipUpdate("");
    EXPECT_FALSE(tip.Visible());
    EXPECT_EQ(tip.TipText(), "");
    TipUpdate("Play or pause simulation");
    system_.Advance(5000);
    EXPECT_FALSE(tip.Visible());
    system_.pointer = {650, 505};
    TipUpdate("Play or pause simulation");
    system_.Advance(1000);
    ASSERT_TRUE(tip.Visible());

    // On to the neighbour: no new delay, at the new pointer position.
    system_.pointer = {680, 505};
    // No Advance follows: with a tip visible, a different text has to show within this very call.
    TipUpdate("Reset simulation");
    EXPECT_TRUE(tip.Visible());
    EXPECT_EQ(tip.TipText(), "Reset simulation");
    EXPECT_EQ(tip.geometry().x(), 680 - tip.width() / 2);
    // The same text again keeps it where it is.
    system_.pointer = {690, 505};
    TipUpdate("Reset simulation");
    // The pointer is at 690 now, so a tip placed anew would sit 10 pixels further right.
    EXPECT_EQ(tip.geometry().x(), 680 - tip.width() / 2);
    // Another text at the very point where it was shown: hidden.
    system_.pointer = {680, 505};
    TipUpdate("Step");
    EXPECT_FALSE(tip.Visible());
}

TEST_F(TipState, MovingKeepsPostponingTheShowAndAOneAxisMoveStillShows) {
    TipUpdate("Play or pause simulation");
    TipWindow &tip = Tip();
    for (int i = 0; i < 10; ++i) {
        // 900 ms is below the delay of 1000 and each TipUpdate starts it again, so nothing shows
        // although 9000 ms pass in all.
        system_.Advance(900);
        system_.pointer += QPoint(1, 1);
        TipUpdate("Play or pause simulation");
    }
    EXPECT_FALSE(tip.Visible());
    // Moved in both x and y since the last arming call: the delayed show is dropped.
    system_.pointer += QPoint(4, 4);
    system_.Advance(1000);
    EXPECT_FALSE(tip.Visible());
    EXPECT_EQ(tip.TipText(), "");

    TipUpdate("Play or pause simulation");
    system_.pointer += QPoint(9, 0); // horizontally only
    system_.Advance(1000);
    ASSERT_TRUE(tip.Visible());
    // The tip takes the pointer's position at the time of the show, 9 pixels right of where it was
    // armed.
    EXPECT_EQ(tip.ShownPoint(), system_.pointer);
}

TEST_F(TipState, LeavingTheWatchedWindowHidesTheTip) {
    TipWindow &tip = ShowAt({640, 500}, "Play or pause simulation");
    ASSERT_TRUE(tip.Visible());
    EXPECT_EQ(tip.WatchedWindow(), &over_);
    EXPECT_TRUE(tip.Focus.running);
    // The watch looks every 100 ms. 1000 is a multiple of that, so the next look is a full 100 ms
    // away and the steps of 99 and 1 below land just before and on it.
    system_.Advance(1000); // still over it
    EXPECT_TRUE(tip.Visible());
    system_.window = &other_;
    system_.Advance(99);
    EXPECT_TRUE(tip.Visible());
    system_.Advance(1);
    EXPECT_FALSE(tip.Visible());
    EXPECT_FALSE(tip.Focus.running);
    EXPECT_EQ(tip.WatchedWindow(), nullptr);

    // Shown where no window of ours is: the watch stops at its first look, the tip stays.
    system_.window = nullptr;
    system_.pointer = {100, 100};
    TipUpdate("Play or pause simulation");
    system_.Advance(1000);
    ASSERT_TRUE(tip.Visible());
    system_.Advance(100);
    EXPECT_FALSE(tip.Focus.running);
    EXPECT_TRUE(tip.Visible());
}

TEST_F(TipState, AnEmptyTextWhileIdleChangesNothing) {
    TipUpdate("");
    EXPECT_FALSE(TipLoaded()); // not even made
    TipUpdate("Hello");
    // Withdrawn before the delay is over: the text is cleared and the delay stopped, so the 5000
    // ms below bring up nothing.
    TipUpdate("");
    TipWindow &tip = Tip();
    EXPECT_EQ(tip.TipText(), "");
    EXPECT_FALSE(tip.Delay.running);
    TipUpdate("");
    EXPECT_FALSE(tip.Visible());
    system_.Advance(5000);
    EXPECT_FALSE(tip.Visible());
}

TEST_F(TipState, TheBoxIsTheGradientWithTheTextAndADarkFrame) {
    TipWindow &tip = ShowAt({640, 500}, "Hello\r\nWorld and more");
    const QImage &img = tip.Drawing();
    const int W = tip.width(), H = tip.height();
    ASSERT_EQ(QSize(W, H), QSize(14 * 7 + 12, 32));
    auto rgb = [&](int x, int y) { return img.pixel(x, y) & 0xFFFFFF; };
    for (QPoint p : {QPoint(0, 0), QPoint(W - 1, 0), QPoint(0, H - 1), QPoint(W - 1, H - 1),
                     QPoint(W / 2, 0), QPoint(0, H / 2)})
        EXPECT_EQ(rgb(p.x(), p.y()), 0x404040u) << p.x() << "," << p.y();
    // 30 rows inside: the gradient's top and bottom rows, left of the text.
    EXPECT_EQ(rgb(2, 1), 0xFFFFFFu);
    // H - 2 is row 30, the last one inside the frame.
    EXPECT_EQ(rgb(2, H - 2), 0xE4E5F0u);
    EXPECT_EQ(tip.Back.size(), QSize(2, 32));
    // Row 12 lies 11 of 29 steps below row 1. Red falls by 27 * 11 / 29 = 10 to 0xF5, green by 9
    // to 0xF6 and blue by 5 to 0xFA, fractions dropped.
    EXPECT_EQ(tip.Back.pixel(1, 12) & 0xFFFFFF, 0xF5F6FAu);
    // The tip never takes the focus.
    EXPECT_TRUE(tip.testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(tip.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(tip.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(tip.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST_F(TipState, ShutdownUnloadsTheWindowThroughItsQueryUnload) {
    TipUpdate("Hello");
    // QPointer turns null when the window is destroyed, so it can still be asked after the unload,
    // where a plain reference would dangle.
    QPointer<TipWindow> tip(&Tip());
    bool asked = false;
    const auto own = tip->QueryUnload;
    tip->QueryUnload = [&](bool &cancel, int mode) {
        asked = mode == UnloadFromApp;
        // The window's own handler still decides about cancel, so the wrapper only watches and the
        // unload takes its usual course.
        own(cancel, mode);
    };
    UnloadTip();
    EXPECT_TRUE(asked);
    EXPECT_TRUE(tip.isNull());
    EXPECT_FALSE(TipLoaded());
    EXPECT_FALSE(TipVisible());
}

} // namespace
} // namespace tarvo
