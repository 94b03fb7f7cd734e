// What a handler throws is caught by the toolkit's dispatch, reported with the handler's name,
// and the program goes on.
#include "common/errors.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/keys.h"
#include "platform/toolkit/menu.h"
#include "platform/toolkit/timer.h"
#include "qt_app.h"

#include <QAction>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarvo {
namespace {

// The reporting hook HandlerFaultNote is a global, so the fixture copies it into saved when it is
// constructed, before SetUp replaces it, and TearDown puts it back.
class HandlerFaults : public ::testing::Test {
protected:
    test::AppInit app;
    std::vector<std::string> notes;
    decltype(HandlerFaultNote) saved = HandlerFaultNote;

    void SetUp() override {
        // The replacement holds this, so it must not stay installed after the fixture is gone.
        HandlerFaultNote = [this](const std::string &text) { notes.push_back(text); };
    }
    void TearDown() override { HandlerFaultNote = saved; }
};

TEST_F(HandlerFaults, ATimerThatThrowsKeepsTicking) {
    Timer timer(5);
    timer.Name = "Rover";
    int ticks = 0;
    // The count goes up before the throw, so the loop below can see that a second tick came after
    // the first fault.
    timer.Tick = [&] {
        ++ticks;
        throw OverflowError();
    };
    QElapsedTimer clock;
    clock.start();
    // The ten-second limit turns a timer that stopped after its first throw into a failed check
    // instead of an endless wait.
    while (ticks < 2 && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    ASSERT_GE(ticks, 2);
    EXPECT_TRUE(timer.Running());
    ASSERT_FALSE(notes.empty());
    EXPECT_EQ(notes[0], "Internal error in timer Rover: Overflow");
}

TEST_F(HandlerFaults, MenuItemsAndArraysThatThrowAreNamedByTheirCaption) {
    Menu menu("&File");
    // The note uses the caption as the user reads it: the mnemonic ampersand and the tab with its
    // shortcut are dropped, giving "Open...". A doubled ampersand stands for a real one, so "&2
    // b&&c.ini" becomes "2 b&c.ini".
    MenuItem &open = menu.AddItem("&Open...\tCtrl+O", [] { throw FileError("No such file"); });
    MenuArray &recent = menu.AddArray([](int index) {
        if (index == 2)
            throw std::runtime_error("stale entry");
    });
    recent.Load(1, "&1 a.ini");
    recent.Load(2, "&2 b&&c.ini");
    open.Action()->trigger();
    recent[1].Action()->trigger(); // no fault
    recent[2].Action()->trigger();
    recent[2].Action()->trigger(); // and again: nothing was left broken
    EXPECT_EQ(notes,
              (std::vector<std::string>{"Internal error in menu item Open...: No such file",
                                        "Internal error in menu item 2 b&c.ini: stale entry",
                                        "Internal error in menu item 2 b&c.ini: stale entry"}));
}

TEST_F(HandlerFaults, AKeyHandlerThatThrowsLeavesTheKeyUnused) {
    KeyHandlers handlers;
    handlers.KeyDown = [](int &code, int &) {
        // Setting the code to 0 is how a handler consumes a key. As it then throws, DispatchKey
        // must still answer false, so the fault outweighs the consuming.
        code = 0;
        throw ItemNotFoundError();
    };
    // An int is no std::exception and carries no message, so the note falls back to "unknown
    // exception".
    handlers.KeyUp = [](int &, int &) { throw 42; };
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, "a");
    EXPECT_FALSE(DispatchKey(handlers, &press));
    EXPECT_FALSE(DispatchKey(handlers, &release));
    RunCommandEvent posted(65);
    EXPECT_TRUE(DispatchKey(handlers, &posted)); // a posted code is always used up
    EXPECT_EQ(notes, (std::vector<std::string>{"Internal error in KeyDown: Item not found",
                                               "Internal error in KeyUp: unknown exception",
                                               "Internal error in KeyDown: Item not found"}));
}

TEST_F(HandlerFaults, ANoteThatThrowsIsNoFaultOfItsOwn) {
    // Here the hook itself throws while reporting the item's fault; neither exception may come out
    // of trigger().
    HandlerFaultNote = [](const std::string &) { throw std::runtime_error("note gone"); };
    Menu menu;
    MenuItem &item = menu.AddItem("Go", [] { throw std::runtime_error("x"); });
    EXPECT_NO_THROW(item.Action()->trigger());
}

} // namespace
} // namespace tarvo
