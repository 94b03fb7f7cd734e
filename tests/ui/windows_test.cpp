// The intro's fade and layout, the status note's mouse rules, the main window's full-screen key,
// its close request and the restart through run command 6.
#include "platform/toolkit/controls.h"
#include "platform/toolkit/dialogs.h"
#include "platform/toolkit/shapes.h"
#include "startup/startup.h"
#include "startup/status_note.h"
#include "state/simulation.h"
#include "state/views.h"
#include "ui/main/intro.h"
#include "ui/main/key_map.h"
#include "ui/main/main_window.h"
#include "ui/main/note.h"
#include "ui/main/placement.h"
#include "ui/main/services.h"
#include "ui_test_support.h"

#include <gtest/gtest.h>

#include <QMouseEvent>
#include <csignal>
#include <filesystem>
#include <fstream>

namespace tarvo {
namespace {

namespace fs = std::filesystem;

TEST(Intro, FadesLinearlyOverHalfASecondThenHidesUnlayered) {
    test::UiApp();
    IntroWindow intro(nullptr);
    // The test sets the time itself and calls each tick by hand, so the alphas don't depend on the
    // machine's speed.
    double now = 100;
    intro.Clock = [&] { return now; };
    intro.show();
    intro.FadeTick(); // first tick: layered, click-through, the fade begins
    EXPECT_EQ(intro.Tm.Interval(), 50);
    EXPECT_TRUE(intro.Layered());
    EXPECT_TRUE(intro.windowFlags().testFlag(Qt::WindowTransparentForInput));
    // Alpha falls from 255 in proportion to the time: at 0.25 s half is left, 127.5, rounded to
    // 128. At exactly 0.5 s it is 0 with the window still visible; only a tick after that hides it
    // and puts alpha back to 255.
    struct Step {
        double t;
        int alpha;
        bool visible;
    } steps[] = {{0, 255, true}, {0.25, 128, true}, {0.5, 0, true}, {0.51, 255, false}};
    for (const Step &s : steps) {
        now = 100 + s.t;
        intro.FadeTick();
        EXPECT_EQ(intro.Alpha(), s.alpha) << s.t;
        EXPECT_EQ(intro.isVisible(), s.visible) << s.t;
    }
    // Hiding undoes what the first tick set up: the layer, the click-through flag and the 50 ms
    // interval. The timer is also off, so no further tick comes from it.
    EXPECT_FALSE(intro.Layered());
    EXPECT_FALSE(intro.windowFlags().testFlag(Qt::WindowTransparentForInput));
    EXPECT_EQ(intro.Tm.Interval(), 200);
    EXPECT_FALSE(intro.Tm.Enabled());
}

TEST(Intro, LoadsItsPictureCentresAndKeepsTheStatusLineAtTheBottom) {
    test::UiApp();
    UpdateScreenMetrics();
    // The process number keeps two runs at the same time out of each other's folder, and the space
    // in the name tests paths that contain one.
    const fs::path dir = fs::temp_directory_path() / ("tarvo intro " + std::to_string(getpid()));
    fs::create_directories(dir);
    // ImagesFolder is shared by the whole program, so it is saved here and put back at the end.
    const std::string oldImages = ImagesFolder;
    ImagesFolder = dir.string() + "/";
    CommandArguments = {"quiet"};
    ExeBase = "/opt/tarvo/Tarvo";
    {
        IntroWindow intro(nullptr);
        intro.Load("Splash", true); // no picture: the built-in one stays
        EXPECT_EQ(intro.Pic->Picture().size(), BuiltInSplashPicture().size());
        EXPECT_FALSE(intro.isVisible()); // "quiet"
        EXPECT_EQ(intro.Title->Caption(), "Tarvo2.0");
    }
    // A size chosen by the test, so that the layout checks below can be worked out from it.
    QImage pic(500, 300, QImage::Format_RGB32);
    pic.fill(Qt::darkBlue);
    ASSERT_TRUE(pic.save(QString::fromStdString((dir / "Splash.jpg").string()), "JPG"));
    CommandArguments = {};
    {
        IntroWindow intro(nullptr);
        intro.Load("Splash", true);
        EXPECT_EQ(intro.Pic->Picture().size(), QSize(500, 300));
        EXPECT_TRUE(intro.isVisible());
        // Centred on a screen of 1280 x 1024, which the test relies on: the left edge is at (1280
        // - 500) / 2 = 390 and the top at (1024 - 300) / 2 = 362.
        EXPECT_EQ(intro.geometry(), QRect((1280 - 500) / 2, (1024 - 300) / 2, 500, 300));
        EXPECT_EQ(intro.Border->geometry().size(), QSize(500, 300));
        // Its distance from the bottom is its distance from the left less 3.
        EXPECT_EQ(300 - intro.Txt->geometry().bottom() - 1, intro.Txt->x() - 3);
        EXPECT_TRUE(intro.Txt->isVisible());
        // The last three bytes are an ellipsis in UTF-8, which must come back unchanged from the
        // label.
        intro.SetText("Loading planets \xE2\x80\xA6");
        EXPECT_EQ(intro.Txt->Caption(), "Loading planets \xE2\x80\xA6");
        intro.Load("Splash", false);
        // isVisibleTo asks whether the title would show inside the intro, so the answer doesn't
        // depend on the intro itself being on screen.
        EXPECT_FALSE(intro.Title->isVisibleTo(&intro));
    }
    ImagesFolder = oldImages;
    fs::remove_all(dir);
}

TEST(Intro, TakesOverFromTheSplashWithoutWaitingForIt) {
    test::UiApp();
    const fs::path dir = fs::temp_directory_path() / ("tarvo splash " + std::to_string(getpid()));
    fs::create_directories(dir);
    // A splash that is slow to quit: it ignores its input for a while.
    const fs::path program = dir / "Splash", picture = dir / "Splash2.jpg";
    // exec puts sleep in the shell's place under the same process number, so the number checked
    // below is that of the sleeper. The unnamed stream closes at the end of the statement; Linux
    // refuses to run a file that is still open for writing.
    std::ofstream(program) << "#!/bin/sh\nexec sleep 30\n";
    fs::permissions(program, fs::perms::owner_all);
    // Not a real picture: the script never looks at its arguments, so the file need only exist.
    std::ofstream(picture) << "jpg";
    CommandArguments = {"quiet"};
    StartSplash(program.string(), picture.string());
    const int32_t pid = SplashProcess();
    // Must stop the test on failure: kill with 0 or a negative number addresses a group of
    // processes instead of one.
    ASSERT_GT(pid, 0);
    {
        IntroWindow intro(nullptr);
        intro.Load("Splash", true);
        // Told to close and not waited for: handed to the reaper, which ends it after a second.
        EXPECT_EQ(SplashProcess(), 0);
        // Signal 0 sends nothing and only asks whether the process exists. It succeeds for a
        // zombie too, so the later wait for a failure also proves that the process was reaped.
        EXPECT_EQ(kill(pid, 0), 0);
    }
    EXPECT_TRUE(test::WaitFor([&] { return kill(pid, 0) != 0; }, 3000)); // gone, no zombie
    CommandArguments = {};
    fs::remove_all(dir);
}

// Mouse events as the window system delivers them, on the note's client area.
void Mouse(QWidget *w, QEvent::Type type, QPoint at, Qt::MouseButtons held) {
    // Qt gives a move no button of its own; the buttons held down travel separately in held, which
    // for a release no longer includes the left one.
    const Qt::MouseButton b = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), b, held, Qt::NoModifier);
    // sendEvent returns after the event has been handled, so a caller can check its effect at once
    // and the event may live on the stack.
    QCoreApplication::sendEvent(w, &e);
}

TEST(Note, AClickClosesAPassiveNoteAndAnActiveOneDragsFromItsSecondMove) {
    test::UiApp();
    if (!test::WindowManager())
        GTEST_SKIP() << "no window manager";
    NoteWindow note(nullptr);
    note.setGeometry(300, 300, 200, 25);
    note.show();
    test::WaitExposed(note);
    QWidget *area = note.Client();

    note.Active = false;
    Mouse(area, QEvent::MouseButtonPress, {20, 10}, Qt::LeftButton);
    Mouse(area, QEvent::MouseMove, {30, 10}, Qt::LeftButton);
    // Two moves, because an active note starts dragging only at the second; a single one would
    // prove nothing about a passive note.
    Mouse(area, QEvent::MouseMove, {40, 10}, Qt::LeftButton);
    EXPECT_EQ(note.geometry().topLeft(), QPoint(300, 300)); // a passive note does not drag
    Mouse(area, QEvent::MouseButtonRelease, {40, 10}, Qt::NoButton);
    EXPECT_FALSE(note.isVisible());

    note.show();
    test::WaitExposed(note);
    note.Active = true;
    note.SetButtonsVisible(true);
    Mouse(area, QEvent::MouseButtonPress, {20, 10}, Qt::LeftButton);
    Mouse(area, QEvent::MouseMove, {25, 12}, Qt::LeftButton); // takes the anchor only
    // Pending window events are handled first, so that a move made in error would show in the
    // position.
    test::Sync();
    EXPECT_EQ(note.geometry().topLeft(), QPoint(300, 300));
    // Measured from the first move, (45 - 25, 22 - 12) = (20, 10), which takes the note from (300,
    // 300) to (320, 310). Measured from the press at (20, 10) it would end at (325, 312).
    Mouse(area, QEvent::MouseMove, {45, 22}, Qt::LeftButton); // drags by (20, 10)
    // The window manager carries out the move, so the new position may arrive late.
    EXPECT_TRUE(test::WaitFor([&] { return note.geometry().topLeft() == QPoint(320, 310); }));
    Mouse(area, QEvent::MouseButtonRelease, {45, 22}, Qt::NoButton);
    EXPECT_TRUE(note.isVisible()); // an active note stays

    // "x" closes it and clears Active; the text label drags too.
    Mouse(note.Quit, QEvent::MouseButtonPress, {3, 3}, Qt::LeftButton);
    Mouse(note.Quit, QEvent::MouseButtonRelease, {3, 3}, Qt::NoButton);
    EXPECT_FALSE(note.isVisible());
    EXPECT_FALSE(note.Active);
}

TEST(Note, KeysGoToTheMainKeyMap) {
    test::UiApp();
    NoteWindow note(nullptr);
    std::vector<int> runs;
    MainServices.Run = [&](int32_t c) { runs.push_back(c); };
    int key = 3, shift = 2;
    note.KeyDown(key, shift);
    EXPECT_EQ(runs, std::vector<int>{3});
    // The key is passed by reference and set to 0 once used, which tells the caller that nothing
    // is left to handle.
    EXPECT_EQ(key, 0);
    // The hook refers to the local runs, so it has to go before the test ends.
    MainServices = {};
}

class MainWindowTest : public ::testing::Test {
protected:
    // The main window a case makes sets MainView's window and surface; they go with it.
    test::Restore keepMain_{MainView};
    void SetUp() override {
        test::UiApp();
        SetDialogProvider(&dialogs_);
        ExeBase = "/opt/tarvo/Tarvo";
    }
    // Puts back the globals that the tests and the window's own closing change, so the next test
    // starts with no close or restart under way. The window was a local of the test body and is
    // already destroyed, so SetMainForm(nullptr) drops a pointer that no longer leads anywhere.
    void TearDown() override {
        SetDialogProvider(nullptr);
        StartupHooks = {};
        MainServices = {};
        Closing = Restarting = RestartPending = false;
        TestSwitch = false;
        SetShuttingDown(false);
        Note().Active = false;
        SetMainForm(nullptr);
    }
    struct Answer : DialogProvider {
        // OK unless a test says otherwise; asked counts the boxes, so a test can also prove that
        // none came up.
        int answer = ResultOk;
        int asked = 0;
        int MsgBox(QWidget *, const std::string &, int, const std::string &) override {
            ++asked;
            return answer;
        }
        std::optional<std::string> InputBox(QWidget *, const std::string &, const std::string &,
                                            const std::string &) override {
            return std::nullopt;
        }
        FileDialogResult FileDialog(const FileDialogRequest &) override { return {}; }
        std::optional<FontChoice> FontDialog(QWidget *, const FontChoice &) override {
            return std::nullopt;
        }
    } dialogs_;
};

TEST_F(MainWindowTest, DesignAndF11TakesItToFullScreenAndBack) {
    if (!test::WindowManager())
        GTEST_SKIP() << "no window manager";
    MainWindow main;
    SetMainForm(&main);
    EXPECT_EQ(main.Caption(), "Tarvo");
    EXPECT_TRUE(main.KeyPreview());
    EXPECT_EQ(main.font().family(), "Tahoma");
    EXPECT_DOUBLE_EQ(main.font().pointSizeF(), 8.25);
    EXPECT_EQ(main.WindowState(), StateMaximized);
    EXPECT_EQ(MainView.DC, main.View);
    // None of the timers may run merely because the window was made.
    for (Timer *t : {&main.Cursor, &main.Rover, &main.Track, &main.Sync})
        EXPECT_FALSE(t->Enabled());
    EXPECT_EQ(main.Sync.Interval(), 10);
    EXPECT_EQ(main.Cursor.Interval(), 2000);

    // The window starts maximised, so it gets a known normal size first; the way back is
    // recognised by the width of 640.
    main.SetWindowState(StateNormal);
    main.setGeometry(100, 100, 640, 480);
    main.Show();
    test::WaitExposed(main);
    // The two rectangles differ only once the window manager has added its frame. Going to full
    // screen before that would mix its late answer with the new state.
    test::WaitFor([&] { return main.frameGeometry() != main.geometry(); });
    int key = 122, shift = 0;
    MainKeyDown(key, shift);
    // The window manager's answer too: the window covers the screen without a frame.
    EXPECT_TRUE(test::WaitFor([&] { return IsFullScreen(&main) && main.width() == 1280; }));
    EXPECT_FALSE(main.HasBorder());
    EXPECT_EQ(main.frameGeometry(), main.geometry());
    // Set again because the key is passed by reference and a handler may have set it to 0.
    key = 122;
    MainKeyDown(key, shift);
    EXPECT_TRUE(
        test::WaitFor([&] { return main.WindowState() == StateNormal && main.width() == 640; }));
    EXPECT_TRUE(main.HasBorder());
    EXPECT_FALSE(IsFullScreen(&main));
}

TEST_F(MainWindowTest, ACloseRequestDuringALongOperationOnlyStopsIt) {
    MainWindow main;
    SetMainForm(&main);
    bool shutDown = false;
    // StopTracking is called when the shutdown runs, so the flag tells whether a refused close
    // went that far.
    StartupHooks.StopTracking = [&] { shutDown = true; };
    main.SetWindowState(StateNormal);
    main.Show();
    // An active note marks a long operation. The first close only clears Active and asks nothing,
    // so the second finds no operation and comes to the question.
    Note().Active = true;
    EXPECT_FALSE(main.close());
    EXPECT_EQ(dialogs_.asked, 0);
    EXPECT_FALSE(Note().Active);
    EXPECT_TRUE(main.isVisible());
    EXPECT_FALSE(Closing);
    EXPECT_FALSE(shutDown);

    // Declined: nothing changes.
    dialogs_.answer = ResultCancel;
    EXPECT_FALSE(main.close());
    EXPECT_EQ(dialogs_.asked, 1);
    EXPECT_TRUE(main.isVisible());
    EXPECT_FALSE(shutDown);
}

TEST_F(MainWindowTest, APostedRestartAnsweredOkShutsDownThenAsksForTheRestart) {
    MainWindow main;
    SetMainForm(&main);
    std::vector<std::string> steps;
    StartupHooks.StopTracking = [&] { steps.push_back("ShutDown"); };
    StartupHooks.SaveSettings = [&] { steps.push_back("SaveSettings"); };
    // The engine's Run(6) calls the restart hook.
    MainServices.Run = [&](int32_t c) {
        // Recorded before RestartProgram is called, so "Run 6" stands ahead of any shutdown step
        // it causes.
        steps.push_back("Run " + std::to_string(c));
        if (c == 6)
            RestartProgram();
    };
    main.SetWindowState(StateNormal);
    main.Show();

    // Declined first: Restarting is cleared and the window stays.
    dialogs_.answer = ResultCancel;
    // The command is only posted here and runs when events are handled, hence the wait.
    // RestartProgram is called within the same Run, so its answer is known when the wait ends.
    PostRunCommand(&main, 6);
    test::WaitFor([&] { return !steps.empty(); });
    EXPECT_EQ(steps, std::vector<std::string>{"Run 6"});
    EXPECT_FALSE(Restarting);
    EXPECT_FALSE(RestartPending);
    EXPECT_TRUE(main.isVisible());

    steps.clear();
    dialogs_.answer = ResultOk;
    PostRunCommand(&main, 6);
    // Waits for the flag and not for the first step, since steps is filled before the shutdown is
    // complete.
    test::WaitFor([&] { return RestartPending; });
    // The order matters as well as the calls: tracking stops before the settings are saved.
    EXPECT_EQ(steps, (std::vector<std::string>{"Run 6", "ShutDown", "SaveSettings"}));
    EXPECT_TRUE(Closing);
    EXPECT_TRUE(RestartPending);
    EXPECT_FALSE(main.isVisible());
}

} // namespace
} // namespace tarvo
