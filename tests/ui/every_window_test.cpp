// Every window of the program, bound by its own binders and started as a first start does (no
// settings file), on a 1280 x 800 and a 1600 x 1000 screen: the panels that first start shows
// lie wholly on the work area and cover none of each other, and every other window opens there,
// no smaller than it can be used. The program is bound once per process and for good, so each
// screen runs in a process of its own: the test program started again for the disabled case.
#include "app/bind.h"
#include "platform/toolkit/application.h"
#include "startup/settings_file.h"
#include "startup/startup.h"
#include "startup/window_model.h"
#include "state/views.h"
#include "ui/main/main_window.h"
#include "ui/main/placement.h"
#include "ui/main/windows.h"
#include "ui_test_support.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace tarvo {
namespace {

namespace fs = std::filesystem;

constexpr const char *ScreenVariable = "TARVO_EVERY_WINDOW_SCREEN";

// The windows the program shows, by the names the start-up and the menus open them with.
std::vector<std::pair<std::string, Form *>> ShownWindows(const Form &main) {
    std::vector<std::pair<std::string, Form *>> shown;
    for (const std::string &name : LoadedWindows())
        if (PanelForm *w = FindWindow(name);
            w && w != &main && w->isVisible() && name != "Intro" && name != "Note")
            shown.emplace_back(name, w);
    for (const auto *views : {&Views, &Graph3Ds})
        if (!views->empty())
            if (auto *w = static_cast<Form *>(views->front().Form); w && w->isVisible())
                shown.emplace_back(views == &Views ? "View" : "Graph3D", w);
    for (const auto &[name, view] : {std::pair{"Model", &ModelView}, {"Model2", &Model2View}})
        if (auto *w = static_cast<Form *>(view->Form); w && w->isVisible())
            shown.emplace_back(name, w);
    return shown;
}

bool Settled(const std::vector<std::pair<std::string, Form *>> &shown) {
    for (const auto &[name, w] : shown)
        if (w->PlacementPending() || !w->windowHandle() || !w->windowHandle()->isExposed())
            return false;
    return true;
}

// On the work area and at least as large as it can be used.
void ExpectUsable(const std::string &name, Form &w, const QRect &work, const std::string &at) {
    const QRect r = w.NormalRect();
    EXPECT_TRUE(work.contains(r)) << at << " " << name << " at " << r.x() << "," << r.y() << " "
                                  << r.width() << "x" << r.height();
    const QSize least = SmallestOuter(w);
    EXPECT_TRUE(r.width() >= least.width() && r.height() >= least.height())
        << at << " " << name << " " << r.width() << "x" << r.height() << " is below "
        << least.width() << "x" << least.height();
}

// Run in its own process by the case below, with the screen in ScreenVariable.
TEST(EveryWindow, DISABLED_OnTheScreenOfItsProcess) {
    const QStringList size = qEnvironmentVariable(ScreenVariable).split('x');
    ASSERT_EQ(size.size(), 2) << "started by EveryWindow.OpensWhereItCanBeUsed";
    const QRect screen(0, 0, size[0].toInt(), size[1].toInt());
    const std::string at = size.join('x').toStdString();
    test::UiApp();
    ScreenLayoutSource = [screen] { return ScreenLayout{screen, screen, screen, screen}; };
    const fs::path folder =
        fs::temp_directory_path() / ("tarvo every window " + std::to_string(getpid()));
    fs::create_directories(folder);
    ExeBase = (folder / "Tarvo").string(); // no settings file: a first start
    CommandArguments = {"test", "quiet"};
    TestSwitch = true;

    MainWindow main;
    BindProgram(main);
    Starting = true;
    UpdateScreenMetrics();
    for (StartupWindow &row : StartupWindows())
        if (row.Load)
            row.Load();
    LoadSettings(false);
    StartupHooks.LoadPreset("Default", false, false, false); // none there: the design's
    if (StartupHooks.StartOpenGL)
        StartupHooks.StartOpenGL(true);
    Starting = false;
    // The main window as large as the screen under test, which may be larger than the test's.
    main.SetWindowState(StateNormal);
    main.setGeometry(screen);
    StartupHooks.LayoutPanels();
    StartupHooks.ShowMain();
    test::WaitExposed(main);
    for (const StartupPanel &p : StartupPanels())
        if (PanelChecked(p.menuItem))
            StartupHooks.ActivateWindow(p.window, "");

    const auto first = ShownWindows(main);
    ASSERT_GE(first.size(), 4u) << at;
    test::WaitFor([&] { return Settled(first); });
    for (size_t i = 0; i < first.size(); ++i) {
        ExpectUsable(first[i].first, *first[i].second, screen, at);
        for (size_t j = i + 1; j < first.size(); ++j)
            EXPECT_FALSE(first[i].second->NormalRect().intersects(first[j].second->NormalRect()))
                << at << " " << first[i].first << " covers " << first[j].first;
    }

    // Every other window, opened alone over the first start's panels and closed again, where it
    // covers none of them. The video players ask for a file when opened from the menu: they are
    // shown as such.
    struct Other {
        std::string name;
        const char *viewKind;
        bool direct;
    };
    std::vector<Other> others;
    for (const StartupPanel &p : StartupPanels())
        if (!PanelChecked(p.menuItem))
            others.push_back({p.window, p.viewKind, false});
    for (const char *name : {"Help", "Browser", "Onboard"})
        others.push_back({name, nullptr, false});
    for (const char *name : {"Video", "Video360"})
        others.push_back({name, nullptr, true});
    for (const Other &o : others) {
        const auto open = [&o] {
            if (o.viewKind)
                StartupHooks.ToggleView(o.viewKind, 0);
            else if (!o.direct)
                StartupHooks.ActivateWindow(o.name, "");
            else if (PanelForm *w = FindWindow(o.name))
                w->isVisible() ? w->Hide() : w->Show();
        };
        open();
        std::vector<std::pair<std::string, Form *>> now;
        test::WaitFor([&] {
            now = ShownWindows(main);
            return now.size() > first.size() && Settled(now);
        });
        bool found = false;
        for (const auto &[n, w] : now)
            if (n == o.name) {
                found = true;
                ExpectUsable(n, *w, screen, at);
                // Only a window larger than the room the panels leave, or one placed by its
                // design (Help opens in the middle), may cover one of them.
                const bool mayCover =
                    n == "Browser" || n == "Help" || (n == "Preset" && screen.width() < 1600);
                for (const auto &[pn, pw] : first) {
                    const QRect a = w->NormalRect(), b = pw->NormalRect();
                    EXPECT_TRUE(mayCover || !a.intersects(b))
                        << at << " " << n << " at " << a.x() << "," << a.y() << " " << a.width()
                        << "x" << a.height() << " covers " << pn << " at " << b.x() << "," << b.y()
                        << " " << b.width() << "x" << b.height();
                }
            }
        EXPECT_TRUE(found) << at << " " << o.name << " did not open";
        open(); // closes it
        test::WaitFor([&] { return ShownWindows(main).size() == first.size(); });
    }

    fs::remove_all(folder);
    // The windows go with the process: a shutdown would save what a first start never asked.
    std::fflush(nullptr);
    std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
}

TEST(EveryWindow, OpensWhereItCanBeUsed) {
    test::UiApp();
    if (!test::WindowManager())
        GTEST_SKIP() << "needs openbox";
    for (const char *screen : {"1280x800", "1600x1000"}) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(ScreenVariable, screen);
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {"--gtest_filter=EveryWindow.DISABLED_OnTheScreenOfItsProcess",
                     "--gtest_also_run_disabled_tests"});
        ASSERT_TRUE(child.waitForStarted());
        const bool ended = child.waitForFinished(180000);
        if (!ended)
            child.kill(), child.waitForFinished();
        const std::string out = child.readAll().toStdString();
        EXPECT_TRUE(ended) << screen;
        EXPECT_EQ(child.exitCode(), 0) << screen << "\n" << out;
    }
}

} // namespace
} // namespace tarvo
