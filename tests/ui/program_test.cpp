// The program as a new user meets it: build/Tarvo in an empty HOME under openbox asks for the
// shortcuts, writes both entries on OK, and Esc + OK ends it with status 0 and its settings
// file written, leaving no splash program behind. Driven through xdotool's XTEST keys; only the
// windows and processes of the program the test started are looked at, so another copy may run
// on the same display and machine.
#include "ui_test_support.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScreen>
#include <QStandardPaths>
#include <QThread>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tarvo {
namespace {

namespace fs = std::filesystem;

// The visible windows of the process pid titled exactly title, as xdotool lists them; another
// copy of the program on the same display is not seen.
QStringList WindowsNamed(const QString &title, qint64 pid) {
    QProcess p;
    p.start("xdotool", {"search", "--all", "--onlyvisible", "--pid", QString::number(pid), "--name",
                        "^" + title + "$"});
    p.waitForFinished(3000);
    return QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

// The window's place on the root window, as xdotool reports it.
QRect WindowGeometry(const QString &window) {
    QProcess p;
    p.start("xdotool", {"getwindowgeometry", "--shell", window});
    p.waitForFinished(3000);
    QMap<QString, int> v;
    for (const QString &line : QString::fromUtf8(p.readAllStandardOutput()).split('\n')) {
        const QStringList kv = line.split('=');
        if (kv.size() == 2)
            v[kv[0]] = kv[1].toInt();
    }
    return QRect(v.value("X", -1), v.value("Y", -1), v.value("WIDTH", -1), v.value("HEIGHT", -1));
}

void Key(const QString &window, const QString &key) {
    QProcess::execute("xdotool", {"windowactivate", "--sync", window});
    QProcess::execute("xdotool", {"key", "--clearmodifiers", key});
}

bool Wait(const std::function<bool()> &cond, int ms) {
    QElapsedTimer t;
    t.start();
    while (!cond() && t.elapsed() < ms)
        QThread::msleep(50);
    return cond();
}

// Waits for the program to end; one still running after 15 s is killed (false).
bool EndedWithin15s(QProcess &program) {
    if (program.waitForFinished(15000))
        return true;
    program.kill();
    program.waitForFinished();
    return false;
}

// The test adopts the orphans of the program it starts (a child subreaper), so that a splash
// program that outlives it becomes the test's own child, and no other process on the machine
// is looked at.
struct AdoptOrphans {
    AdoptOrphans() { prctl(PR_SET_CHILD_SUBREAPER, 1); }
    ~AdoptOrphans() { prctl(PR_SET_CHILD_SUBREAPER, 0); }
};

// Splash programs still running among the test's children (the adopted orphans of the program
// it started), which are ended; the remains of ended ones are reaped, not counted.
int SplashesLeftBehind() {
    int running = 0;
    std::error_code ec;
    for (const fs::directory_entry &entry : fs::directory_iterator("/proc", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream in(entry.path() / "stat");
        std::string stat((std::istreambuf_iterator<char>(in)), {});
        // "pid (comm) state ppid ...": the command name may hold blanks, so from the last ")".
        const size_t from = stat.find('('), to = stat.rfind(')');
        if (from == std::string::npos || to == std::string::npos || to + 4 > stat.size())
            continue;
        std::istringstream rest(stat.substr(to + 2));
        char state = 0;
        long ppid = 0;
        rest >> state >> ppid;
        if (stat.substr(from + 1, to - from - 1) != "Splash" || ppid != getpid())
            continue;
        const pid_t pid = std::stoi(name);
        if (state != 'Z') {
            ++running;
            kill(pid, SIGKILL);
        }
        waitpid(pid, nullptr, 0);
    }
    return running;
}

TEST(Program, FirstStartOffersShortcutsAndEscOkEndsItSavingTheSettings) {
    test::UiApp();
    if (QStandardPaths::findExecutable("xdotool").isEmpty() || !test::WindowManager())
        GTEST_SKIP() << "needs xdotool and openbox";
    const fs::path program = fs::path(TARVO_PROGRAM_DIR) / "Tarvo";
    if (!fs::exists(program) || !fs::exists(fs::path(TARVO_PROGRAM_DIR) / "Source" / "Splash"))
        GTEST_SKIP() << "build the Tarvo and Splash targets first";
    const fs::path home = fs::temp_directory_path() / ("tarvo e2e " + std::to_string(getpid()));
    fs::remove_all(home);
    fs::create_directories(home); // an empty home: no desktop folder either
    const fs::path ini = fs::path(TARVO_PROGRAM_DIR) / "Tarvo.ini";
    const fs::path kept = fs::path(TARVO_PROGRAM_DIR) / "Tarvo.ini.e2e-kept";
    if (fs::exists(ini))
        fs::rename(ini, kept); // the first start is one without a settings file

    AdoptOrphans adopt;
    QProcess tarvo;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", QString::fromStdString(home.string()));
    env.remove("XDG_CONFIG_HOME");
    env.remove("XDG_DATA_HOME");
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("LIBGL_ALWAYS_SOFTWARE", "1");
    tarvo.setProcessEnvironment(env);
    tarvo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    tarvo.start(QString::fromStdString(program.string()), {});
    ASSERT_TRUE(tarvo.waitForStarted());
    const auto Named = [&](const QString &title) { return WindowsNamed(title, tarvo.processId()); };

    // The shortcut question is a message box titled with the program title.
    QStringList box;
    EXPECT_TRUE(Wait([&] { return !(box = Named("Tarvo2.0")).isEmpty(); }, 15000));
    if (!box.isEmpty())
        Key(box.first(), "Return");
    const fs::path desktop = home / "Desktop" / "Tarvo2.0.desktop";
    const fs::path menu = home / ".local/share/applications/Tarvo2.0.desktop";
    EXPECT_TRUE(Wait([&] { return fs::exists(desktop) && fs::exists(menu); }, 5000));
    EXPECT_EQ(std::system(("desktop-file-validate '" + desktop.string() + "'").c_str()), 0);
    EXPECT_EQ(std::system(("desktop-file-validate '" + menu.string() + "'").c_str()), 0);

    // The main window, then Esc and OK on "Exit Tarvo2.0?".
    QStringList main;
    EXPECT_TRUE(Wait([&] { return !(main = Named("Tarvo")).isEmpty(); }, 20000));
    QThread::msleep(1500); // the intro fades out
    if (!main.isEmpty()) {
        // Without settings the main window is maximised without a frame: the whole screen.
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        EXPECT_EQ(WindowGeometry(main.first()), screen);

        Key(main.first(), "Escape");
        if (Wait([&] { return !(box = Named("Tarvo2.0")).isEmpty(); }, 5000))
            Key(box.first(), "Return");
    }
    const bool ended = EndedWithin15s(tarvo);
    EXPECT_TRUE(ended);
    EXPECT_EQ(tarvo.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(tarvo.exitCode(), 0);
    EXPECT_EQ(SplashesLeftBehind(), 0);
    EXPECT_TRUE(fs::exists(ini));

    fs::remove(ini);
    if (fs::exists(kept))
        fs::rename(kept, ini);
    fs::remove_all(home);
}

TEST(Program, AQuietStartStillWritesEveryStatusTextToStandardErrorOnce) {
    test::UiApp();
    if (QStandardPaths::findExecutable("xdotool").isEmpty() || !test::WindowManager())
        GTEST_SKIP() << "needs xdotool and openbox";
    const fs::path program = fs::path(TARVO_PROGRAM_DIR) / "Tarvo";
    if (!fs::exists(program))
        GTEST_SKIP() << "build the Tarvo target first";
    const fs::path home = fs::temp_directory_path() / ("tarvo quiet " + std::to_string(getpid()));
    fs::create_directories(home);
    QProcess tarvo;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", QString::fromStdString(home.string()));
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("LIBGL_ALWAYS_SOFTWARE", "1");
    tarvo.setProcessEnvironment(env);
    // Test mode: no shortcut offer and no exit question; nothing is saved.
    tarvo.start(QString::fromStdString(program.string()), {"quiet", "test", "nosave"});
    ASSERT_TRUE(tarvo.waitForStarted());
    const auto Named = [&](const QString &title) { return WindowsNamed(title, tarvo.processId()); };
    QStringList main;
    EXPECT_TRUE(Wait([&] { return !(main = Named("Tarvo")).isEmpty(); }, 20000));
    if (!main.isEmpty())
        Key(main.first(), "Escape");
    const bool ended = EndedWithin15s(tarvo);
    EXPECT_TRUE(ended);
    EXPECT_EQ(tarvo.exitCode(), 0);
    const std::string err = "\n" + tarvo.readAllStandardError().toStdString();
    const auto count = [&](const std::string &line) {
        size_t n = 0;
        for (size_t at = err.find(line); at != std::string::npos; at = err.find(line, at + 1))
            ++n;
        return n;
    };
    // "Loading settings" is shown by the settings reader itself, "Loading planets" both by the
    // start-up and by the loader: neither intro nor main window is there to show them.
    for (const char *line : {"\nLoading settings \xE2\x80\xA6\n",
                             "\nLoading planets \xE2\x80\xA6\n",
                             "\nStarting simulation \xE2\x80\xA6\n"})
        EXPECT_EQ(count(line), 1u) << line << err;
    fs::remove_all(home);
}

} // namespace
} // namespace tarvo
