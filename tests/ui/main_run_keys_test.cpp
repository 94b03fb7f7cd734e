// The keyboard drives the simulation through the main window: Ctrl+Space posts play and pause,
// which the engine's run loop receives while it runs; Shift+Enter resets; a posted 7 steps once.
#include "../engine/engine_test_support.h"
#include "state/views.h"
#include "platform/toolkit/application.h"
#include "ui/main/main_window.h"
#include "ui/main/services.h"
#include "ui_test_support.h"

#include <QApplication>
#include <QKeyEvent>
#include <cmath>
#include <memory>

namespace tarvo {
namespace {

class MainRunKeys : public test::EngineWorld {
protected:
    // The main window a case makes sets MainView's window and surface; they go with it.
    test::Restore keepMain_{MainView};
    void SetUp() override {
        test::UiApp();
        EngineWorld::SetUp();
        main_ = std::make_unique<MainWindow>();
        SetMainForm(main_.get());
        MainServices.Run = [](int32_t code) { tarvo::Run(code); };
        MainServices.PostRunCommand = [this](int32_t code) { PostRunCommand(main_.get(), code); };
        // The loop delivers pending input once a frame, as the program's frontend does.
        EngineFrontend.DoEvents = [this] {
            ++frames_;
            QCoreApplication::processEvents();
            if (onFrame_)
                onFrame_();
        };
        FullReset();
    }
    void TearDown() override {
        MainServices = {};
        SetMainForm(nullptr);
        main_.reset();
        EngineWorld::TearDown();
    }

    void Press(int qtKey, Qt::KeyboardModifiers modifiers) {
        QKeyEvent press(QEvent::KeyPress, qtKey, modifiers);
        QApplication::sendEvent(main_.get(), &press);
    }
    // Handles what was posted; a command that starts a run returns when the run ends.
    static void Deliver() {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    static bool OnStepGrid() {
        const double steps = SimTime / TimeStep;
        return std::fabs(steps - std::round(steps)) < 1e-6;
    }

    std::unique_ptr<MainWindow> main_;
};

TEST_F(MainRunKeys, CtrlSpacePlaysAndPausesShiftEnterResetsAndAPostedSevenStepsOnce) {
    // Ctrl+Space again from inside the running loop, after a few frames, stops it.
    onFrame_ = [this] {
        if (frames_ == 5)
            Press(Qt::Key_Space, Qt::ControlModifier);
    };
    Press(Qt::Key_Space, Qt::ControlModifier);
    Deliver();
    EXPECT_GE(frames_, 5);
    EXPECT_EQ(RunState, 0);
    EXPECT_GT(SimTime, 0);
    EXPECT_TRUE(OnStepGrid()) << SimTime;
    const double stopped = SimTime;
    Deliver();
    EXPECT_EQ(SimTime, stopped);

    onFrame_ = nullptr;
    Press(Qt::Key_Return, Qt::ShiftModifier);
    Deliver();
    EXPECT_EQ(SimTime, 0);
    EXPECT_EQ(RunState, 0);

    const int32_t frames = frames_;
    PostRunCommand(main_.get(), 7);
    Deliver();
    EXPECT_DOUBLE_EQ(SimTime, TimeStep);
    EXPECT_EQ(frames_, frames + 1);
    EXPECT_EQ(RunState, 0);
}

} // namespace
} // namespace tarvo
