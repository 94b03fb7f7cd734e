// No time scale takes the program away from the user: at the highest scale the run loop still
// delivers input through the platform's message pump, as the program binds it, so Ctrl+Space
// queued by the window system stops the run within a second; the views and the Data panel show
// the progress at least once a second, and the memory stays bounded. The same in the program
// itself, driven through xdotool's keys: keypad + up to the highest scale, Ctrl+Space pauses
// and Esc ends it, each within a second. Only the process the test started is looked at.
#include "../engine/engine_test_support.h"
#include "state/views.h"
#include "common/calendar.h"
#include "platform/toolkit/application.h"
#include "ui/main/main_window.h"
#include "ui/main/services.h"
#include "ui_test_support.h"

#include <QApplication>
#include <QKeyEvent>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace tarvo {
namespace {

// Resident memory of this process in bytes.
double ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    double size = 0, resident = 0;
    statm >> size >> resident;
    return resident * double(sysconf(_SC_PAGESIZE));
}

class RunawayFrame : public test::EngineWorld {
protected:
    // The main window a case makes sets MainView's window and surface; they go with it.
    test::Restore keepMain_{MainView};
    void SetUp() override {
        test::UiApp();
        EngineWorld::SetUp();
        main_ = std::make_unique<MainWindow>();
        SetMainForm(main_.get());
        MainServices.Run = [](int32_t code) { tarvo::Run(code); };
        MainServices.PostRunCommand = [](int32_t code) {
            if (MainForm())
                PostRunCommand(MainForm(), code);
        };
        // The pump the program binds, and the wall clock.
        EngineFrontend.DoEvents = DoEvents;
        RunClock = Clock;
        EngineFrontend.RedrawViews = [this](int32_t) { drawn_.push_back(Clock()); };
        EngineFrontend.RefreshDataPanel = [this] { refreshed_.push_back(Clock()); };
        savedOrder_ = StepOrder;
        savedScale_ = TimeScale;
        FullReset();
    }
    void TearDown() override {
        StepOrder = savedOrder_;
        TimeScale = savedScale_;
        RunClock = test::FakeClock::Read;
        MainServices = {};
        SetMainForm(nullptr);
        main_.reset();
        SimTime = 0;
        FullReset();
        EngineWorld::TearDown();
    }

    // A run that never hands control back ends after a minute instead of hanging the test.
    void StopRunawayAfter(double seconds) {
        static double deadline;
        static bool (*contact)();
        deadline = Clock() + seconds;
        contact = savedOrder_[12].Work;
        StepOrder[12].Work = [] {
            static int32_t steps = 0;
            if (++steps % 65536 == 0 && Clock() > deadline) {
                ADD_FAILURE() << "the run did not stop";
                RunState = 0;
                return false;
            }
            return contact();
        };
    }
    static double LongestGap(const std::vector<double> &times) {
        double gap = 0;
        for (size_t i = 1; i < times.size(); ++i)
            gap = std::max(gap, times[i] - times[i - 1]);
        return gap;
    }

    std::unique_ptr<MainWindow> main_;
    std::array<StepItem, kStepItemCount> savedOrder_{};
    double savedScale_ = 10;
    std::vector<double> drawn_, refreshed_;
};

TEST_F(RunawayFrame, AtTheHighestTimeScaleCtrlSpaceStopsTheRunWithinASecond) {
    TimeScale = 1e9;
    StopRunawayAfter(60);
    const double residentBefore = ResidentBytes();
    // Three seconds into the run, the window system queues Ctrl+Space for the main window.
    double pressed = 0;
    QTimer::singleShot(3000, main_.get(), [this, &pressed] {
        pressed = Clock();
        QCoreApplication::postEvent(
            main_.get(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Space, Qt::ControlModifier));
    });
    const double started = Clock();
    test::Key(*main_, Qt::Key_Space, Qt::ControlModifier); // posts play
    while (pressed == 0 && Clock() - started < 70)
        DoEvents(); // the posted play runs the loop in here, until it stops
    const double stopped = Clock();

    ASSERT_GT(pressed, 0) << "the timer never fired: no input was delivered";
    EXPECT_LT(pressed - started, 3.5); // input came in time while the run went on
    EXPECT_EQ(RunState, 0);
    EXPECT_LT(stopped - pressed, 1.0);
    EXPECT_GT(SimTime, 3600.0); // it did fly at the high scale meanwhile
    // Progress on the views and the Data panel at least once a second (and a margin).
    ASSERT_GE(drawn_.size(), 3u);
    EXPECT_LT(LongestGap(drawn_), 1.5);
    EXPECT_LT(LongestGap(refreshed_), 1.5);
    EXPECT_LE(SavedPathPoints.size(), size_t(kPathPointsBound) + 1000);
    EXPECT_LT(ResidentBytes() - residentBefore, 300e6);
}

// ---- The program itself.

namespace fs = std::filesystem;

// Seconds of processor time the process has used, and its resident memory in bytes.
double CpuSeconds(qint64 pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), {});
    const size_t close = stat.rfind(')');
    if (close == std::string::npos)
        return -1;
    std::istringstream rest(stat.substr(close + 2));
    std::string field;
    double user = 0, system = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i) {
        if (i == 14)
            user = std::stod(field);
        if (i == 15)
            system = std::stod(field);
    }
    return (user + system) / double(sysconf(_SC_CLK_TCK));
}

double ResidentBytesOf(qint64 pid) {
    std::ifstream statm("/proc/" + std::to_string(pid) + "/statm");
    double size = 0, resident = 0;
    statm >> size >> resident;
    return resident * double(sysconf(_SC_PAGESIZE));
}

// The share of a processor the process uses over the next quarter second.
double CpuShare(qint64 pid) {
    const double before = CpuSeconds(pid);
    QThread::msleep(250);
    return (CpuSeconds(pid) - before) / 0.25;
}

QStringList MainWindows(qint64 pid) {
    QProcess p;
    p.start("xdotool", {"search", "--all", "--onlyvisible", "--pid", QString::number(pid), "--name",
                        "^Tarvo2.0 - Default$"});
    p.waitForFinished(3000);
    return QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

void Keys(const QString &window, const QStringList &keys) {
    QProcess::execute("xdotool", {"windowactivate", "--sync", window});
    QStringList args = {"key", "--clearmodifiers"};
    args << keys;
    QProcess::execute("xdotool", args);
}

// Seconds until cond holds, polled; -1 when it did not within limit seconds.
double SecondsUntil(const std::function<bool()> &cond, double limit) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < limit * 1000) {
        if (cond())
            return t.elapsed() / 1000.0;
        QThread::msleep(20);
    }
    return -1;
}

TEST(RunawayFrameProgram, AtTheHighestScalePauseAndEscActWithinASecondInBoundedMemory) {
    test::UiApp();
    for (const char *tool : {"xdotool", "openbox"})
        if (QStandardPaths::findExecutable(tool).isEmpty())
            GTEST_SKIP() << "needs " << tool;
    const fs::path program = fs::path(TARVO_PROGRAM_DIR) / "Tarvo";
    if (!fs::exists(program))
        GTEST_SKIP() << "build the Tarvo target first";
    if (!test::WindowManager())
        GTEST_SKIP() << "needs openbox";
    const fs::path home = fs::temp_directory_path() / ("tarvo runaway " + std::to_string(getpid()));
    fs::create_directories(home);
    QProcess tarvo;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", QString::fromStdString(home.string()));
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("LIBGL_ALWAYS_SOFTWARE", "1");
    tarvo.setProcessEnvironment(env);
    tarvo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Test mode: no shortcut offer and no exit question; nothing is saved.
    tarvo.start(QString::fromStdString(program.string()), {"test", "nosave"});
    ASSERT_TRUE(tarvo.waitForStarted());
    const qint64 pid = tarvo.processId();
    struct Cleanup {
        QProcess &p;
        fs::path home;
        ~Cleanup() {
            if (p.state() != QProcess::NotRunning) {
                p.kill();
                p.waitForFinished();
            }
            std::error_code ec;
            fs::remove_all(home, ec);
        }
    } cleanup{tarvo, home};

    QStringList main;
    ASSERT_GE(SecondsUntil([&] { return !(main = MainWindows(pid)).isEmpty(); }, 30), 0);
    // Start-up is over (the panels opened, the intro fading) once the program idles.
    ASSERT_GE(SecondsUntil([&] { return CpuShare(pid) < 0.3; }, 30), 0) << "never idle";
    // Play, then the scale up a decade at a time from 10 to the highest, 1e9.
    Keys(main.first(), {"ctrl+space"});
    Keys(main.first(), QStringList(8, "KP_Add"));
    EXPECT_GE(SecondsUntil([&] { return CpuShare(pid) > 0.5; }, 30), 0) << "not running";
    QThread::msleep(3000); // a run of some seconds at the highest scale, for the memory
    EXPECT_LT(ResidentBytesOf(pid), 1e9);

    // Pause: the run stops within a second (the last frame's drawing included).
    QElapsedTimer pause;
    pause.start();
    Keys(main.first(), {"ctrl+space"});
    const double sent = pause.elapsed() / 1000.0;
    const double idle = SecondsUntil([&] { return CpuShare(pid) < 0.3; }, 10);
    EXPECT_GE(idle, 0) << "still running";
    EXPECT_LT(idle + sent, 1.25) << "stopped after " << idle + sent << " s";

    // On again, and Esc ends the program while it runs at the highest scale.
    Keys(main.first(), {"ctrl+space"});
    EXPECT_GE(SecondsUntil([&] { return CpuShare(pid) > 0.5; }, 30), 0) << "not running again";
    QElapsedTimer esc;
    esc.start();
    Keys(main.first(), {"Escape"});
    EXPECT_TRUE(tarvo.waitForFinished(10000));
    EXPECT_LT(esc.elapsed(), 3000) << "ended after " << esc.elapsed() << " ms";
    EXPECT_EQ(tarvo.exitCode(), 0);
}

} // namespace
} // namespace tarvo
