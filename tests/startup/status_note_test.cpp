/*
 * Tests the status note protocol against fakes for the note window, the intro text and the main
 * window. BindStatusNote installs the fakes, after which ShowStatus sends a text to the intro, to
 * the note or nowhere. The long-operation tests loop over ShowStatus and ContinueLongOperation,
 * and the host's DeliverInput plays the user's part between steps. The note's Active flag links
 * them: whatever clears it ends the loop. The layout tests call ComputeNoteLayout directly and
 * need no fakes.
 */
#include "startup/startup.h"
#include "startup/status_note.h"

#include "state/views.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace tarvo {
namespace {

// A Note window double: records what the protocol does to it. Its own handlers ("x", timer) are
// simulated by the tests calling Close().
class FakeNote : public StatusNoteWindow {
public:
    std::string text;
    NoteMetrics metrics{100, 13, 16, 16, 9, 13, 9};
    bool icon = false;
    int32_t back = 0;
    // Counts calls, not changes, so a test can tell a skipped assignment from one that repeats the
    // same colour.
    int backAssignments = 0;
    bool buttons = false;
    bool visible = false;
    NoteLayout layout;
    int placeCount = 0;
    int hideCount = 0;
    int32_t timer = -1; // -1 stopped
    // Keeps every started interval, because a timer that never ran and one that was stopped both
    // read -1.
    std::vector<int32_t> timerStarts;
    int repaints = 0;

    void SetText(const std::string &t) override { text = t; }
    NoteMetrics Metrics() const override { return metrics; }
    bool IconVisible() const override { return icon; }
    void SetIconVisible(bool v) override { icon = v; }
    int32_t BackColor() const override { return back; }
    void SetBackColor(int32_t c) override {
        back = c;
        ++backAssignments;
    }
    void SetButtonsVisible(bool v) override { buttons = v; }
    // Placing also shows the note, so later calls see it as visible.
    void Place(const NoteLayout &l) override {
        layout = l;
        visible = true;
        ++placeCount;
    }
    bool Visible() const override { return visible; }
    // Leaves Active and the timer alone, so tests that find them cleared know the protocol did it.
    void Hide() override {
        visible = false;
        ++hideCount;
    }
    void StopTimer() override { timer = -1; }
    void StartTimer(int32_t ms) override {
        timer = ms;
        timerStarts.push_back(ms);
    }
    void Repaint() override { ++repaints; }

    // What the window's "x" click and timer handler do.
    void Close() {
        // Bypasses Hide, so a close by the user does not add to hideCount.
        visible = false;
        timer = -1;
        Active = false;
    }
};

class FakeIntro : public IntroTextSink {
public:
    bool visible = false;
    std::string text;
    bool Visible() const override { return visible; }
    void SetText(const std::string &t) override { text = t; }
};

// Main window 1280 x 1024 pixels at 15 twips per pixel, at the screen origin.
class FakeHost : public StatusNoteHost {
public:
    bool visible = true;
    bool minimized = false;
    // Runs inside DeliverInput after the count goes up, so the first call sees inputPasses at 1.
    // It may call back into the status functions.
    std::function<void()> onInput;
    int inputPasses = 0;
    bool MainVisible() const override { return visible; }
    bool MainMinimized() const override { return minimized; }
    double MainLeft() const override { return 0; }
    double MainTop() const override { return 0; }
    double MainWidth() const override { return 19200; }
    double MainHeight() const override { return 15360; }
    double TwipsPerPixelX() const override { return 15; }
    double TwipsPerPixelY() const override { return 15; }
    void DeliverInput() override {
        ++inputPasses;
        if (onInput)
            onInput();
    }
};

class StatusNoteTest : public ::testing::Test {
protected:
    FakeNote note;
    FakeIntro intro;
    FakeHost host;
    void SetUp() override {
        // AsymmetricRender is global and shifts the note's centre, so it is reset before and after
        // each test.
        AsymmetricRender = 0;
        BindStatusNote(&note, &intro, &host);
    }
    void TearDown() override {
        // The bound pointers refer to fixture members and must not outlive them.
        BindStatusNote(nullptr, nullptr, nullptr);
        AsymmetricRender = 0;
    }
};

struct LayoutCase {
    const char *name;
    bool icon, buttons;
    double asym;
    NoteLayout expected;
};

// The width is the label plus 10 px on both sides, 100 + 20 = 120; the icon adds 16 and the
// buttons add 25, giving 161 with both. The centre is clamped to 15 % and 85 % of the main window:
// 1.5 would give 125 %, so it stops at 1088 px and left is 1088 - 60 = 1028.
TEST(StatusNoteLayout, GeometryTable) {
    // Label 100 x 13, icon 16 x 16, "x" 9 x 13, "_" 9 wide: h = 23, icon top 3.5 -> 4, button
    // margin min(5, 4) = 4. Centre at (a + 1) / 2 of 1280 px and 1024 / 2.2 px.
    const LayoutCase cases[] = {
        {"plain", false, false, 0, {120, 23, 10, 4, 107, 4, 96, 4, 580, 454}},
        {"icon", true, false, 0, {136, 23, 26, 4, 123, 4, 112, 4, 572, 454}},
        {"buttons", false, true, 0, {145, 23, 10, 4, 132, 4, 121, 4, 568, 454}},
        {"icon and buttons", true, true, 0, {161, 23, 26, 4, 148, 4, 137, 4, 560, 454}},
        {"asymmetric clamped high", false, false, 1.5, {120, 23, 10, 4, 107, 4, 96, 4, 1028, 454}},
        {"asymmetric clamped low", false, false, -5, {120, 23, 10, 4, 107, 4, 96, 4, 132, 454}},
        {"asymmetric inside", false, false, -0.25, {120, 23, 10, 4, 107, 4, 96, 4, 420, 454}},
    };
    NoteMetrics m{100, 13, 16, 16, 9, 13, 9};
    for (const LayoutCase &c : cases) {
        SCOPED_TRACE(c.name);
        NoteLayout l = ComputeNoteLayout(m, c.icon, c.buttons, c.asym, 0, 0, 19200, 15360, 15, 15);
        EXPECT_EQ(l.width, c.expected.width);
        EXPECT_EQ(l.height, c.expected.height);
        EXPECT_EQ(l.labelLeft, c.expected.labelLeft);
        EXPECT_EQ(l.iconTop, c.expected.iconTop);
        EXPECT_EQ(l.quitLeft, c.expected.quitLeft);
        EXPECT_EQ(l.quitTop, c.expected.quitTop);
        EXPECT_EQ(l.minimizeLeft, c.expected.minimizeLeft);
        EXPECT_EQ(l.minimizeTop, c.expected.minimizeTop);
        EXPECT_EQ(l.left, c.expected.left);
        EXPECT_EQ(l.top, c.expected.top);
    }
}

TEST(StatusNoteLayout, SmallNoteKeepsButtonMarginBelowFour) {
    // A one-line label of 4 px: h = 14, margin (14 - 13) / 2 = 0.5 -> 0 (halves to even).
    NoteMetrics m{50.4, 4, 16, 16, 9, 13, 9};
    NoteLayout l = ComputeNoteLayout(m, false, true, 0, 1500, 3000, 15000, 11000, 15, 15);
    EXPECT_EQ(l.width, 70 + 25);
    EXPECT_EQ(l.height, 14);
    EXPECT_EQ(l.quitTop, 0);
    // With a margin of 0 the "x" sits flush against the right edge.
    EXPECT_EQ(l.quitLeft, 95 - 9);
    // Centre x = (1500 + 7500) / 15 = 600, y = (3000 + 5000) / 15 = 533.33.
    EXPECT_EQ(l.left, 600 - 48); // 552.5 -> 552
    // 533.33 less half the height, 7, is 526.33, which rounds to 526.
    EXPECT_EQ(l.top, 526);
}

TEST_F(StatusNoteTest, NoteUsesAsymmetricRenderAndMainWindow) {
    AsymmetricRender = 1.5;
    // After the text come the timer interval in ms, the button state, the icon state and whether
    // to repaint. For buttons and icon, -1 turns them on, 0 turns them off and 1 keeps what is
    // there.
    ShowStatus("Saved", 2000, 0, 0, false);
    EXPECT_TRUE(note.visible);
    EXPECT_EQ(note.text, "Saved");
    // Centre at 85 % of the width.
    EXPECT_EQ(note.layout.left + note.layout.width / 2, 1088);
    EXPECT_EQ(note.timer, 2000);
}

TEST_F(StatusNoteTest, IntroTakesTextWhileVisible) {
    intro.visible = true;
    // The buttons, icon and interval asked for here have no effect on the note, since the intro
    // takes just the text.
    ShowStatus("Loading planets ...", 5000, -1, -1, true);
    EXPECT_EQ(intro.text, "Loading planets ...");
    EXPECT_EQ(note.placeCount, 0);
    EXPECT_TRUE(note.timerStarts.empty());
    EXPECT_FALSE(note.Active);

    // Empty text does not clear the intro's label.
    ShowStatus("");
    EXPECT_EQ(intro.text, "Loading planets ...");
}

TEST_F(StatusNoteTest, TextDroppedWhileNothingIsVisible) {
    host.visible = false;
    // Asks for buttons, which would set Active if the note were shown.
    ShowStatus("lost", 2000, -1, 0, false);
    EXPECT_EQ(note.placeCount, 0);
    EXPECT_FALSE(note.Active);
}

TEST_F(StatusNoteTest, AnErrorShownDuringStartUpIsKeptForTheMainWindow) {
    host.visible = false;
    Starting = true;
    ShowStatus("Error loading planets", 2000, -1, -1, false);
    // A later plain text must not replace the error that was kept.
    ShowStatus("Loading stars ...", 0, 0, 0, false);
    Starting = false;
    EXPECT_EQ(StartupError(), "Error loading planets");
}

TEST_F(StatusNoteTest, EmptyTextHidesOnlyVisibleNoteOrMinimizedMain) {
    // With the note hidden and the main window not minimized, empty text changes nothing, not even
    // Active.
    note.Active = true; // left over, note hidden
    ShowStatus("");
    EXPECT_EQ(note.hideCount, 0);
    EXPECT_TRUE(note.Active);

    // A minimized main window is enough to trigger the hide, although the note is not visible.
    host.minimized = true;
    ShowStatus("");
    EXPECT_EQ(note.hideCount, 1);
    EXPECT_FALSE(note.Active);

    host.minimized = false;
    ShowStatus("shown", 0, 0, 0, false);
    // Set by hand because an interval of 0 starts no timer, and the stop could not be seen
    // otherwise.
    note.timer = 1234;
    ShowStatus("");
    EXPECT_EQ(note.hideCount, 2);
    EXPECT_FALSE(note.visible);
    EXPECT_EQ(note.timer, -1);
}

TEST_F(StatusNoteTest, IconAndBackgroundArguments) {
    ShowStatus("Error", 5000, 0, -1, false);
    EXPECT_TRUE(note.icon);
    EXPECT_EQ(note.back, 0x000080);
    // The label moves from 10 to 26 to make room for the 16 px icon.
    EXPECT_EQ(note.layout.labelLeft, 26);
    int assignments = note.backAssignments;

    // Icon 1 keeps the warning look for the new text.
    ShowStatus("Still wrong", 5000, 0, 1, false);
    EXPECT_TRUE(note.icon);
    EXPECT_EQ(note.back, 0x000080);
    EXPECT_EQ(note.backAssignments, assignments);

    // Same background again is not reassigned; plain note goes back to black.
    ShowStatus("Again", 5000, 0, -1, false);
    EXPECT_EQ(note.backAssignments, assignments);
    ShowStatus("Fine", 2000, 0, 0, true);
    EXPECT_FALSE(note.icon);
    EXPECT_EQ(note.back, 0);
    // Just the last call passed true for the repaint.
    EXPECT_EQ(note.repaints, 1);
}

TEST_F(StatusNoteTest, TimerRestartsOnlyWithInterval) {
    ShowStatus("a", 2000, 0, 0, false);
    // An interval of 0 still stops the timer already running; it just starts no new one.
    ShowStatus("b", 0, 0, 0, false);
    EXPECT_EQ(note.timer, -1);
    EXPECT_EQ(note.timerStarts, std::vector<int32_t>{2000});
}

TEST_F(StatusNoteTest, SetNoteWithEmptyTextRelaysOutOnlyAVisibleNote) {
    SetNote("", 0, 1, 1, false);
    EXPECT_EQ(note.placeCount, 0);

    ShowStatus("Progress", 0, -1, 0, false);
    note.metrics.labelWidth = 140; // a larger font
    SetNote("", 0, 1, 1, false);
    // One placement comes from ShowStatus and one from the new layout.
    EXPECT_EQ(note.placeCount, 2);
    EXPECT_EQ(note.text, "Progress");
    // 140 + 20 for the label, plus 25 for the buttons that Active keeps on show.
    EXPECT_EQ(note.layout.width, 160 + 25);
    EXPECT_TRUE(note.Active); // buttons 1 keeps the state
}

// A fake long operation of ten steps following the protocol.
int RunLongOperation(int steps) {
    // Refused while another operation is active; -1 sets that apart from a count of steps.
    if (!StartLongOperation("Working ..."))
        return -1;
    int done = 0;
    for (int i = 0; i < steps; ++i) {
        ++done;
        // Button state 1 leaves Active as it is. Passing 0 here would clear it and end the
        // operation at the next check.
        ShowStatus("Step " + std::to_string(done), 0, 1, 0, false);
        // Lets input through, then reports whether Active is still set. On a cancel the loop
        // returns before "Done" can replace the text.
        if (!ContinueLongOperation())
            return done;
    }
    // Button state 0 clears Active, which ends the operation and lets another one start.
    ShowStatus("Done", 2000, 0, 0, false);
    return done;
}

TEST_F(StatusNoteTest, LongOperationRunsToEndAndClearsActive) {
    EXPECT_EQ(RunLongOperation(10), 10);
    EXPECT_FALSE(note.Active);
    EXPECT_FALSE(note.buttons);
    EXPECT_EQ(note.text, "Done");
    EXPECT_EQ(host.inputPasses, 10);
}

TEST_F(StatusNoteTest, LongOperationStopsWhenUserClicksCancel) {
    host.onInput = [&] {
        EXPECT_TRUE(note.buttons); // "x" shown while active
        // Closing on the third pass clears Active, so the run returns 3.
        if (host.inputPasses == 3)
            note.Close();
    };
    EXPECT_EQ(RunLongOperation(10), 3);
    EXPECT_FALSE(note.Active);
}

TEST_F(StatusNoteTest, ResultTextDuringOperationStopsIt) {
    host.onInput = [&] {
        // Button state 0 clears Active just as a click on "x" would, so the run ends after step 2.
        if (host.inputPasses == 2)
            ShowStatus("File saved", 2000, 0, 0, false);
    };
    EXPECT_EQ(RunLongOperation(10), 2);
}

TEST_F(StatusNoteTest, SecondOperationRefusedAndNoticesHeldBack) {
    int nested = 0;
    std::string noticeSeen;
    host.onInput = [&] {
        // Acts on the first pass alone. The nested run is refused before it delivers input, so the
        // callback does not recurse.
        if (host.inputPasses == 1) {
            nested = RunLongOperation(5);
            ShowNote("Range check failed", 2000, 0, -1, true);
            noticeSeen = note.text;
        }
    };
    EXPECT_EQ(RunLongOperation(4), 4);
    EXPECT_EQ(nested, -1);
    // ShowNote gives way to a running operation, unlike ShowStatus, which would have replaced the
    // text and stopped it.
    EXPECT_EQ(noticeSeen, "Step 1");

    // With no operation running the notice shows.
    ShowNote("Range check failed", 2000, 0, -1, true);
    EXPECT_EQ(note.text, "Range check failed");
    EXPECT_TRUE(note.icon);
}

TEST_F(StatusNoteTest, ShowNoteEmptyHidesEvenAnActiveNote) {
    ShowStatus("Working", 0, -1, 0, false);
    // Empty text is the exception to that holding back: it hides the note and clears Active.
    ShowNote("");
    EXPECT_FALSE(note.visible);
    EXPECT_FALSE(note.Active);
}

// Uses no fixture, so nothing is bound. Note() must still return a usable object, and Active stays
// false although buttons were requested.
TEST(StatusNoteUnbound, HeadlessCallsAreDropped) {
    BindStatusNote(nullptr, nullptr, nullptr);
    ShowStatus("nobody sees this", 2000, -1, -1, true);
    EXPECT_FALSE(Note().Visible());
    EXPECT_FALSE(Note().Active);
    EXPECT_FALSE(ContinueLongOperation());
}

} // namespace
} // namespace tarvo
