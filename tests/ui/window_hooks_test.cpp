// The window hooks on stand-in windows with the real names: wheel codes and their targets,
// the Log text box's right click, Stages following Setup, the colour list's scroll codes, the
// tooltip's focus, and nothing at all in debug mode.
#include "platform/toolkit/application.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/picture_box.h"
#include "startup/startup.h"
#include "startup/window_model.h"
#include "ui/main/services.h"
#include "ui/main/window_hooks.h"
#include "ui/main/windows.h"
#include "ui_test_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <memory>

namespace tarvo {
namespace {

using Calls = std::vector<std::string>;

// Checks the window hooks by sending Qt events to small forms and reading the key codes that come
// back. Each form is registered under a real window name and its key handlers write that name and
// the code to one list, so an entry shows both the target and the code. Wheel and click codes are
// posted, so those tests run the event loop before they read the list, while the scroll codes of
// the colour list are there at once. Hooks are installed after the forms exist and with DebugMode
// off, except where the test is about debug mode.
class HooksTest : public ::testing::Test {
protected:
    // DebugMode is cleared first, since in debug mode the hooks install nothing. The services are
    // emptied before ArrangePanels is set, so that it is the one service these tests provide.
    void SetUp() override {
        test::UiApp();
        DebugMode = false;
        for (const char *name : {"Main", "Data", "View", "Log", "Setup", "Stages", "Colors", "Map"})
            Make(name);
        SetMainForm(forms["Main"].get());
        MainServices = {};
        MainServices.ArrangePanels = [this] { calls.push_back("ArrangePanels"); };
    }
    // The names are unregistered and the main form withdrawn while the forms still exist, so
    // neither the registry nor the main form pointer refers to a freed window.
    void TearDown() override {
        for (auto &[name, f] : forms)
            RegisterWindow(name, nullptr);
        SetMainForm(nullptr);
        forms.clear(); // the hooks go with their windows
        MainServices = {};
        DebugMode = false;
        ResetWindowModel();
    }

    // The registry gets a plain pointer and the map owns the form. The reference is taken before
    // the move and stays valid, because moving a unique_ptr does not move the form itself.
    PanelForm &Make(const std::string &name) {
        auto f = std::make_unique<PanelForm>(nullptr);
        f->SetCaption(name);
        f->KeyDown = [this, name](int &k, int &) { calls.push_back(name + " " + std::to_string(k)); };
        f->KeyUp = [this, name](int &k, int &) { calls.push_back(name + " up " + std::to_string(k)); };
        RegisterWindow(name, f.get());
        PanelForm &r = *f;
        forms[name] = std::move(f);
        return r;
    }
    PanelForm &F(const std::string &name) { return *forms.at(name); }

    // Delivers wheel deltas to the widget as the pointer over it would, then the posted codes.
    // With Alt held the X11 platform reports the turn of the wheel as horizontal.
    Calls Wheel(QWidget &w, std::initializer_list<int> deltas,
                Qt::KeyboardModifiers mods = Qt::NoModifier) {
        // The list is emptied here, but a part of a notch already counted by a hook is kept from
        // one call of Wheel to the next.
        calls.clear();
        for (int d : deltas) {
            const QPoint angle = mods & Qt::AltModifier ? QPoint(d, 0) : QPoint(0, d);
            QWheelEvent e(QPointF(5, 5), w.mapToGlobal(QPointF(5, 5)), QPoint(), angle,
                          Qt::NoButton, mods, Qt::NoScrollPhase, false);
            QApplication::sendEvent(&w, &e);
        }
        // Sending the event only makes the hook post its code, so the queue is run a few times
        // before the list is read.
        for (int i = 0; i < 3; ++i)
            DoEvents();
        return calls;
    }

    std::map<std::string, std::unique_ptr<PanelForm>> forms;
    Calls calls;
};

TEST_F(HooksTest, WheelCodesGoToMainOrToTheWindowItselfOnePerNotch) {
    HookData(&F("Data"), true);
    HookView(&F("View"), true);
    EXPECT_EQ(Wheel(F("Data"), {120}), (Calls{"Main 1"}));
    EXPECT_EQ(Wheel(F("Data"), {-120}), (Calls{"Main 2"}));
    EXPECT_EQ(Wheel(F("View"), {120}), (Calls{"View 1"}));
    // A notch is 120 units. Seven turns of 15 make 105 and give no code, and the eighth in the
    // next call completes the 120. In the same way -360 gives three codes, not one.
    EXPECT_EQ(Wheel(F("View"), {15, 15, 15, 15, 15, 15, 15}), Calls{});
    EXPECT_EQ(Wheel(F("View"), {15}), (Calls{"View 1"})) << "the eighth of 15 units";
    EXPECT_EQ(Wheel(F("View"), {0, 0}), Calls{});
    EXPECT_EQ(Wheel(F("View"), {-360}), (Calls{"View 2", "View 2", "View 2"}));
    // With Alt the turn comes in the x part of the angle, and it must give the same code and sign
    // as a vertical turn.
    EXPECT_EQ(Wheel(F("View"), {120}, Qt::AltModifier), (Calls{"View 1"}));
    EXPECT_EQ(Wheel(F("Data"), {-120}, Qt::AltModifier), (Calls{"Main 2"}));
    EXPECT_EQ(F("View").maximumSize(), QSize(32000, 32000));

    // The map: Pic zooms itself, and so does the wheel over Pos.
    auto *pic = new PictureBox(F("Map").Client());
    pic->setObjectName("Pic");
    // The handler sits on the control and not on the form. A code sent to the form would read "Map
    // 1", so "Pic 1" proves that the picture box itself got it.
    pic->keys.KeyDown = [this](int &k, int &) { calls.push_back("Pic " + std::to_string(k)); };
    auto *pos = new TextBox(F("Map").Client());
    pos->setObjectName("Pos");
    HookMap(pic, true);
    HookMapInfo(pos, true);
    EXPECT_EQ(Wheel(*pos, {120}), (Calls{"Pic 1"}));
    EXPECT_EQ(Wheel(*pic, {-120}), (Calls{"Pic 2"}));

    // Removing the hooks must stop the codes and also lift the size limit of 32000 that holds
    // while the view is hooked, back to Qt's own maximum.
    HookData(&F("Data"), false);
    HookView(&F("View"), false);
    EXPECT_EQ(Wheel(F("Data"), {120}), Calls{});
    EXPECT_EQ(F("View").maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
}

TEST_F(HooksTest, ARealWheelTurnOverAPanelsControlZoomsTheMainView) {
    if (QStandardPaths::findExecutable("xdotool").isEmpty())
        GTEST_SKIP() << "needs xdotool";
    PanelForm &data = F("Data");
    auto *label = new QLabel("rows", data.Client());
    label->setGeometry(10, 10, 100, 40);
    data.resize(200, 100);
    data.show();
    test::WaitExposed(data);
    HookData(&data, true);
    // The point is the centre of the 100 x 40 label, so the turn lands on a child control and not
    // on the panel. It is mapped after the window is exposed, when its place on the screen is
    // known.
    const QPoint at = label->mapToGlobal(QPoint(50, 20));
    calls.clear();
    // In X11 button 4 is a wheel turn upwards. The command returns when xdotool ends, which can be
    // before the event arrives, hence the wait that follows.
    QProcess::execute("xdotool", {"mousemove", QString::number(at.x()), QString::number(at.y()),
                                  "click", "4"});
    EXPECT_TRUE(test::WaitFor([&] { return !calls.empty(); }));
    EXPECT_EQ(calls, (Calls{"Main 1"}));
}

TEST_F(HooksTest, RightClickOnTheLogTextPostsToLogAndShowsNoEditMenu) {
    auto *txt = new TextBox(F("Log").Client(), true);
    new QVBoxLayout(F("Log").Client());
    F("Log").Client()->layout()->addWidget(txt);
    F("Log").show();
    test::WaitExposed(F("Log"));
    HookLog(txt, true);
    // Mouse events of a text edit arrive at its viewport, so they are sent there and not to the
    // text box. The cast is unchecked and needs the editor to be a QPlainTextEdit.
    QWidget *viewport = static_cast<QPlainTextEdit *>(txt->Editor())->viewport();

    bool popup = false;
    QTimer closer; // a menu that opened would block here: note it and close it
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (QWidget *p = QApplication::activePopupWidget()) {
            popup = true;
            p->close();
        }
    });
    closer.start(50);
    calls.clear();
    const QPointF at(10, 10);
    QMouseEvent press(QEvent::MouseButtonPress, at, viewport->mapToGlobal(at), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, viewport->mapToGlobal(at),
                        Qt::RightButton, Qt::NoButton, Qt::NoModifier);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, at.toPoint(),
                           viewport->mapToGlobal(at.toPoint()));
    QApplication::sendEvent(viewport, &press);
    QApplication::sendEvent(viewport, &release);
    QApplication::sendEvent(viewport, &menu);
    test::Sync();
    // Both parts are needed: the flag catches a menu that the timer has already closed, the call
    // one that is still open.
    EXPECT_FALSE(popup || QApplication::activePopupWidget());
    // One click, one code, though X11 brings both the release and a menu request.
    EXPECT_EQ(calls, (Calls{"Log 1"}));
}

TEST_F(HooksTest, AContextMenuRequestOnAListFocusesItAndPostsKeyUpOne) {
    PanelForm &setup = F("Setup");
    auto *targets = new ListBox(setup.Client());
    auto *other = new TextBox(setup.Client());
    targets->keys.KeyUp = [this](int &k, int &) { calls.push_back("Targets up " + std::to_string(k)); };
    setup.show();
    test::WaitExposed(setup);
    setup.activateWindow();
    // The focus starts on another control, so the last focus check can pass only if the menu
    // request moved it to the list.
    other->setFocus();
    HookSetupMenu(targets, true);
    calls.clear();
    QWidget *viewport = targets->viewport();
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 5), viewport->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(viewport, &menu);
    EXPECT_TRUE(test::WaitFor([&] { return !calls.empty(); }));
    EXPECT_EQ(calls, (Calls{"Targets up 1"}));
    EXPECT_EQ(setup.focusWidget(), targets);

    // The propellant editor's Fuel box: the pointer entering it posts key-up 2.
    auto *fuel = new ListBox(setup.Client());
    fuel->keys.KeyUp = [this](int &k, int &) { calls.push_back("Fuel up " + std::to_string(k)); };
    HookEditor(fuel, true);
    calls.clear();
    // The event is sent directly, so the test does not depend on where the real pointer is.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(fuel, &enter);
    EXPECT_TRUE(test::WaitFor([&] { return !calls.empty(); }));
    EXPECT_EQ(calls, (Calls{"Fuel up 2"}));
}

TEST_F(HooksTest, SetupMovesStagesUnderItOnlyWhileSnapping) {
    // A window manager is needed because moves are asked for and take effect later. That is why
    // each Move is followed by a wait on Left before the next step.
    test::WindowManager();
    PanelForm &setup = F("Setup"), &stages = F("Stages");
    for (PanelForm *f : {&setup, &stages}) {
        f->resize(200, 150);
        f->show();
        test::WaitExposed(*f);
        HookSetup(f, true);
    }
    HookMain(&F("Main"), true);
    stages.Move(9000, 6000);
    ASSERT_TRUE(test::WaitFor([&] { return stages.Left() == 9000; }));
    // The size is noted before any snapping, to show that Stages is only moved under Setup and
    // never resized to fit it.
    const int stagesWidth = stages.Width(), stagesHeight = stages.Height();

    Check("Options.SnapPanels").SetChecked(false);
    setup.Move(1500, 1500);
    ASSERT_TRUE(test::WaitFor([&] { return setup.Left() == 1500; }));
    // With the option off, Setup has moved to 1500 and Stages must still be where it was put.
    EXPECT_EQ(stages.Left(), 9000);

    Check("Options.SnapPanels").SetChecked(true);
    setup.Move(3000, 1500);
    EXPECT_TRUE(test::WaitFor(
        [&] { return stages.Left() == 3000 && stages.Top() == setup.Top() + setup.Height(); }));
    EXPECT_EQ(stages.Width(), stagesWidth);
    EXPECT_EQ(stages.Height(), stagesHeight);

    stages.Move(7500, 7500);
    ASSERT_TRUE(test::WaitFor([&] { return stages.Left() == 7500; }));
    EXPECT_EQ(setup.Left(), 3000) << "a move of Stages never moves Setup";

    // Main's move arranges the panels at once.
    F("Main").show();
    test::WaitExposed(F("Main"));
    // Showing the main form may already have arranged the panels, so the list is emptied to count
    // only what the move causes.
    calls.clear();
    F("Main").Move(600, 600);
    EXPECT_TRUE(test::WaitFor([&] { return !calls.empty(); }));
    EXPECT_EQ(calls.front(), "ArrangePanels");
}

// The list is read with no run of the event loop after the action, so a code that was merely
// posted would fail here. The code goes to the Colors form, although the scroll bar belongs to the
// list inside it.
TEST_F(HooksTest, ColourListScrollSetsBarYAndDeliversTheCodeAtOnce) {
    auto *list = new QWidget(F("Colors").Client());
    list->setObjectName("List");
    auto *bar = new QScrollBar(Qt::Vertical, list);
    bar->setRange(0, 100);
    HookColors(list, true);
    struct Case {
        std::function<void()> act;
        std::string code;
        int16_t barY;
    } cases[] = {
        {[&] {
             // Qt reports a drag only while the slider is held down, so it is pressed before the
             // position is set. Only this case carries a position, 40; the step and page cases
             // must give 0 and not the place of the bar.
             bar->setSliderDown(true);
             bar->setSliderPosition(40);
         },
         "Colors 275", 40},
        {[&] { bar->triggerAction(QAbstractSlider::SliderSingleStepAdd); }, "Colors 271", 0},
        {[&] { bar->triggerAction(QAbstractSlider::SliderPageStepSub); }, "Colors 272", 0},
        {[&] { bar->triggerAction(QAbstractSlider::SliderSingleStepSub); }, "Colors 270", 0},
    };
    for (const Case &c : cases) {
        calls.clear();
        // The value -1 is none of the expected results, so a hook that leaves ColorsBarY untouched
        // is noticed even where 0 is expected.
        ColorsBarY = -1;
        c.act();
        EXPECT_EQ(calls, Calls{c.code}) << "delivered before the scroll goes on";
        EXPECT_EQ(ColorsBarY, c.barY) << c.code;
        // The slider is let go after the checks, so that the next case is a plain step and not
        // part of a drag.
        bar->setSliderDown(false);
    }
}

TEST_F(HooksTest, TheTooltipNeverTakesTheFocusWhileHooked) {
    // Tip is not among the forms made in SetUp, but Make also puts it in the map, so teardown
    // unregisters and frees it like the others.
    PanelForm &tip = Make("Tip");
    HookTip(&tip, true);
    EXPECT_TRUE(tip.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(tip.testAttribute(Qt::WA_ShowWithoutActivating));
    HookTip(&tip, false);
    EXPECT_FALSE(tip.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
}

TEST_F(HooksTest, InDebugModeNoHookIsInstalled) {
    // The mode is set before the hook calls, which must then do nothing. The size check shows this
    // for HookView even apart from the wheel.
    DebugMode = true;
    auto *txt = new TextBox(F("Log").Client(), true);
    HookData(&F("Data"), true);
    HookView(&F("View"), true);
    HookLog(txt, true);
    EXPECT_EQ(Wheel(F("Data"), {120}), Calls{});
    EXPECT_EQ(Wheel(F("View"), {120}), Calls{});
    EXPECT_NE(F("View").maximumSize(), QSize(32000, 32000));
    QWidget *viewport = static_cast<QPlainTextEdit *>(txt->Editor())->viewport();
    const QPointF at(3, 3);
    QMouseEvent release(QEvent::MouseButtonRelease, at, viewport->mapToGlobal(at),
                        Qt::RightButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &release);
    // A code posted by mistake would still be waiting in the queue, so the queue is run before the
    // list is found empty.
    DoEvents();
    EXPECT_EQ(calls, Calls{});
}

} // namespace
} // namespace tarvo
