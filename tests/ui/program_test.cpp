// The program as a new user meets it: build/Tarvo in an empty HOME under openbox asks for the
// shortcuts, writes both entries on OK, and Esc + OK ends it with status 0 and its settings
// file written, leaving no splash program behind. Driven through xdotool's XTEST keys; only the
// windows and processes of the program the test started are looked at, so another copy may run
// on the same display and machine.
#include "ui_test_support.h"
#include "x_window_list.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScreen>
#include <QSet>
#include <QStandardPaths>
#include <QThread>
#include <QTime>
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace tarvo {
namespace {

namespace fs = std::filesystem;

// The main window's caption: the program title and the preset the start loaded.
const QString MainTitle = "Tarvo2.0 - Default";

// The visible windows of the process pid titled exactly title; another copy of the program on
// the same display is not seen.
QStringList WindowsNamed(const QString &title, qint64 pid) {
    QStringList ids;
    for (const test::ShownWindow &w : test::ShownWindowsOf(pid))
        if (QString::fromStdString(w.title) == title)
            ids << QString::number(w.id);
    return ids;
}

// What a program that does not show its window is doing, for the failure message: its shown
// windows, and each thread's state and the kernel function it waits in.
std::string WhatItDoes(qint64 pid) {
    std::string text = "\nshown windows:";
    for (const test::ShownWindow &w : test::ShownWindowsOf(pid))
        text += " \"" + w.title + "\"";
    const fs::path proc = fs::path("/proc") / std::to_string(pid);
    std::error_code ec;
    if (!fs::exists(proc / "task", ec))
        return text + "\nthe process is gone";
    const auto read = [](const fs::path &f) {
        std::ifstream in(f);
        std::string s((std::istreambuf_iterator<char>(in)), {});
        while (!s.empty() && (s.back() == '\n' || s.back() == '\0'))
            s.pop_back();
        return s;
    };
    for (const fs::directory_entry &t : fs::directory_iterator(proc / "task", ec)) {
        const std::string stat = read(t.path() / "stat");
        const size_t close = stat.rfind(')');
        text += "\nthread " + t.path().filename().string() + " " + read(t.path() / "comm") + ": " +
                (close != std::string::npos && close + 2 < stat.size() ? stat.substr(close + 2, 1)
                                                                       : "?") +
                " in " + read(t.path() / "wchan");
    }
    return text;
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

// The answer is the last look's: the conditions here keep what they found (a window list), and
// a second look could lose what the first one saw.
bool Wait(const std::function<bool()> &cond, int ms) {
    QElapsedTimer t;
    t.start();
    for (;;) {
        if (cond())
            return true;
        if (t.elapsed() >= ms)
            return false;
        QThread::msleep(50);
    }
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

// The Splash programs whose parent is the process (zombies included), with their states.
std::vector<std::pair<pid_t, char>> SplashChildren(pid_t parent) {
    std::vector<std::pair<pid_t, char>> found;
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
        if (stat.substr(from + 1, to - from - 1) == "Splash" && ppid == parent)
            found.emplace_back(static_cast<pid_t>(std::stoi(name)), state);
    }
    return found;
}

// Splash programs still running among the test's children (the adopted orphans of the program
// it started), which are ended; the remains of ended ones are reaped, not counted.
int SplashesLeftBehind() {
    int running = 0;
    for (const auto &[pid, state] : SplashChildren(getpid())) {
        if (state != 'Z') {
            ++running;
            kill(pid, SIGKILL);
        }
        waitpid(pid, nullptr, 0);
    }
    return running;
}

// Why the program cannot be driven here ("" when it can): the tools and the built program.
std::string MissingForProgram() {
    test::UiApp();
    for (const char *tool : {"xdotool", "xwininfo", "xprop"})
        if (QStandardPaths::findExecutable(tool).isEmpty())
            return std::string("needs ") + tool;
    if (!test::WindowManager())
        return "needs openbox";
    if (!fs::exists(fs::path(TARVO_PROGRAM_DIR) / "Tarvo") ||
        !fs::exists(fs::path(TARVO_PROGRAM_DIR) / "Source" / "Splash"))
        return "build the Tarvo and Splash targets first";
    return "";
}

// The program's environment: the given home, X11 and Mesa's software renderer.
QProcessEnvironment ProgramEnvironment(const fs::path &home) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", QString::fromStdString(home.string()));
    env.remove("XDG_CONFIG_HOME");
    env.remove("XDG_DATA_HOME");
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("LIBGL_ALWAYS_SOFTWARE", "1");
    return env;
}

TEST(Program, FirstStartOffersShortcutsAndEscOkEndsItSavingTheSettings) {
    if (const std::string missing = MissingForProgram(); !missing.empty())
        GTEST_SKIP() << missing;
    const fs::path program = fs::path(TARVO_PROGRAM_DIR) / "Tarvo";
    const fs::path home = fs::temp_directory_path() / ("tarvo e2e " + std::to_string(getpid()));
    fs::remove_all(home);
    fs::create_directories(home); // an empty home: no desktop folder either
    const fs::path ini = fs::path(TARVO_PROGRAM_DIR) / "Tarvo.ini";
    const fs::path kept = fs::path(TARVO_PROGRAM_DIR) / "Tarvo.ini.e2e-kept";
    if (fs::exists(ini))
        fs::rename(ini, kept); // the first start is one without a settings file

    AdoptOrphans adopt;
    QProcess tarvo;
    tarvo.setProcessEnvironment(ProgramEnvironment(home));
    tarvo.setProcessChannelMode(QProcess::ForwardedChannels);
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
    EXPECT_TRUE(Wait([&] { return !(main = Named(MainTitle)).isEmpty(); }, 20000))
        << WhatItDoes(tarvo.processId());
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

// The window's client area on the root window, from xwininfo.
QRect ClientOf(const QString &window) {
    QProcess info;
    info.start("xwininfo", {"-id", window});
    info.waitForFinished(3000);
    QMap<QString, int> v;
    for (const QString &line : QString::fromUtf8(info.readAllStandardOutput()).split('\n')) {
        const QStringList kv = line.trimmed().split(':');
        if (kv.size() == 2)
            v[kv[0].trimmed()] = kv[1].trimmed().toInt();
    }
    return QRect(v["Absolute upper-left X"], v["Absolute upper-left Y"], v["Width"], v["Height"]);
}

// The window's whole frame on the root window: its client grown by the frame extents (left,
// right, top, bottom) the window manager sets.
QRect FrameOf(const QString &window) {
    QProcess prop;
    prop.start("xprop", {"-id", window, "_NET_FRAME_EXTENTS"});
    prop.waitForFinished(3000);
    const QString out = QString::fromUtf8(prop.readAllStandardOutput());
    const QStringList e = out.mid(out.indexOf('=') + 1).split(',');
    if (e.size() != 4)
        return {};
    return ClientOf(window).marginsAdded(
        QMargins(e[0].toInt(), e[2].toInt(), e[1].toInt(), e[3].toInt()));
}

// The window manager's stacking order, bottom first, as decimal window ids.
QStringList Stacking() {
    QProcess p;
    p.start("xprop", {"-root", "_NET_CLIENT_LIST_STACKING"});
    p.waitForFinished(3000);
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    QStringList ids;
    for (const QString &id : out.mid(out.indexOf('#') + 1).split(',', Qt::SkipEmptyParts))
        ids << QString::number(id.trimmed().toULong(nullptr, 16));
    return ids;
}

// How many distinct colours the screen shows in the rectangle (a window never painted shows
// one or two).
int Colours(const QRect &r) {
    const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    QSet<QRgb> seen;
    for (int y = std::max(r.top(), 0); y <= std::min(r.bottom(), shot.height() - 1); ++y)
        for (int x = std::max(r.left(), 0); x <= std::min(r.right(), shot.width() - 1); ++x)
            seen.insert(shot.pixel(x, y));
    return int(seen.size());
}

TEST(Program, ASecondStartWithAViewOpenDrawsAndKeepsEveryWindowAndReportsALockedSettingsFile) {
    if (const std::string missing = MissingForProgram(); !missing.empty())
        GTEST_SKIP() << missing;
    const fs::path program = fs::path(TARVO_PROGRAM_DIR) / "Tarvo";
    const fs::path home = fs::temp_directory_path() / ("tarvo second " + std::to_string(getpid()));
    fs::create_directories(home);
    const fs::path ini = fs::path(TARVO_PROGRAM_DIR) / "Tarvo.ini";
    const fs::path kept = fs::path(TARVO_PROGRAM_DIR) / "Tarvo.ini.e2e-kept";
    if (fs::exists(ini))
        fs::rename(ini, kept);
    // Whatever fails below, the program folder gets its own settings file back.
    struct Restore {
        fs::path ini, kept, home;
        ~Restore() {
            std::error_code ec;
            fs::permissions(ini, fs::perms::owner_all, ec);
            fs::remove(ini, ec);
            if (fs::exists(kept))
                fs::rename(kept, ini, ec);
            fs::remove_all(home, ec);
        }
    } restore{ini, kept, home};
    // What the first session left: a full-screen main window, the toolbar and a View window
    // close to the top of the screen, with the panels not snapped (the layout would dock the
    // View). Read-only, so the exit cannot save it.
    const QRect view(900, 8, 322, 345);
    {
        std::ofstream f(ini, std::ios::binary);
        f << "[Window]\r\nMainMaximized=1\r\nMainBorder=0\r\nView=" << view.x() << "," << view.y()
          << "," << view.width() << "," << view.height()
          << "\r\nViewVisible=1\r\nToolbar=300,40\r\nToolbarVisible=1\r\nSnapPanels=0\r\n";
    }
    fs::permissions(ini, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

    QProcess tarvo;
    tarvo.setProcessEnvironment(ProgramEnvironment(home));
    tarvo.setProcessChannelMode(QProcess::ForwardedOutputChannel); // its errors are read below
    tarvo.start(QString::fromStdString(program.string()), {});
    ASSERT_TRUE(tarvo.waitForStarted());

    // The main window, the View window and the toolbar (a small frameless window), as the
    // window manager stacks them.
    // The View window may be shown and hidden again during the start-up: it is looked for
    // once the main window is there, and a list once found is kept.
    QStringList views, mains;
    auto found = [&tarvo](QStringList &into, const QString &title) {
        const QStringList now = WindowsNamed(title, tarvo.processId());
        if (!now.isEmpty())
            into = now;
        return !into.isEmpty();
    };
    EXPECT_TRUE(Wait([&] { return found(mains, MainTitle); }, 20000))
        << WhatItDoes(tarvo.processId());
    EXPECT_TRUE(Wait([&] { return found(views, "View"); }, 5000));
    ASSERT_FALSE(views.isEmpty());
    ASSERT_FALSE(mains.isEmpty());
    const QString main = mains.first();
    QString toolbar;
    EXPECT_TRUE(Wait(
        [&] {
            for (const QString &w : Stacking())
                if (w != main && w != views.first() && ClientOf(w).height() < 100)
                    toolbar = w;
            return !toolbar.isEmpty();
        },
        10000));
    ASSERT_FALSE(toolbar.isEmpty());
    const QTime shown = QTime::currentTime();

    // Drawn within 2 s: the toolbar's icons and the View's Earth.
    const QRect bar = ClientOf(toolbar), viewClient = ClientOf(views.first());
    EXPECT_TRUE(Wait([&] { return Colours(bar) > 20; }, 2000)) << Colours(bar);
    EXPECT_TRUE(Wait([&] { return Colours(viewClient.adjusted(0, 0, 0, -40)) > 20; }, 2000))
        << Colours(viewClient);
    EXPECT_LT(shown.msecsTo(QTime::currentTime()), 2500);
    // The View window's whole frame is where it was left, title bar included, and as large.
    EXPECT_TRUE(Wait([&] { return FrameOf(views.first()) == view; }, 2000))
        << FrameOf(views.first()).x() << "," << FrameOf(views.first()).y() << ","
        << FrameOf(views.first()).width() << "," << FrameOf(views.first()).height();
    // The splash program has been reaped: no zombie while the program runs.
    EXPECT_TRUE(Wait([&] { return SplashChildren(tarvo.processId()).empty(); }, 3000));

    // Full screen and back, the toolbar hidden and shown: the owned windows stay above.
    // (The toolbar is missing from the list while F12 has hidden it.)
    auto above = [&](bool toolbarShown) {
        const QStringList order = Stacking();
        const auto at = [&](const QString &w) { return order.indexOf(w); };
        return at(main) >= 0 && at(main) < at(views.first()) &&
               (toolbarShown ? at(main) < at(toolbar) : at(toolbar) < 0);
    };
    const std::pair<const char *, bool> steps[] = {
        {"F11", true}, {"F11", true}, {"F12", false}, {"F12", true}};
    for (const auto &[key, toolbarShown] : steps) {
        Key(main, key);
        QThread::msleep(800);
        EXPECT_TRUE(above(toolbarShown)) << key << " " << Stacking().join(' ').toStdString();
    }

    Key(main, "Escape");
    QStringList box;
    if (Wait([&] { return !(box = WindowsNamed("Tarvo2.0", tarvo.processId())).isEmpty(); }, 5000))
        Key(box.first(), "Return");
    const bool ended = EndedWithin15s(tarvo);
    EXPECT_TRUE(ended);
    EXPECT_EQ(tarvo.exitCode(), 0);
    const std::string err = tarvo.readAllStandardError().toStdString();
    const std::string note = "Settings could not be saved to " + ini.string() + "\n";
    EXPECT_NE(err.find(note), std::string::npos) << err;
    EXPECT_EQ(err.find(note), err.rfind(note)) << err; // once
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
    EXPECT_TRUE(Wait([&] { return !(main = Named(MainTitle)).isEmpty(); }, 20000));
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
    for (const char *line :
         {"\nLoading settings \xE2\x80\xA6\n", "\nLoading planets \xE2\x80\xA6\n",
          "\nStarting simulation \xE2\x80\xA6\n"})
        EXPECT_EQ(count(line), 1u) << line << err;
    fs::remove_all(home);
}

// The shown windows of the process by title, each with its frame on the root window.
std::map<std::string, std::vector<std::string>> FramesOf(qint64 pid) {
    std::map<std::string, std::vector<std::string>> frames;
    for (const test::ShownWindow &w : test::ShownWindowsOf(pid)) {
        const QRect f = FrameOf(QString::number(w.id));
        frames[w.title].push_back(std::to_string(f.x()) + "," + std::to_string(f.y()) + " " +
                                  std::to_string(f.width()) + "x" + std::to_string(f.height()));
    }
    for (auto &[title, list] : frames)
        std::sort(list.begin(), list.end());
    return frames;
}

// The [Window] lines of a settings file that place a window (a value of two or four numbers).
std::map<std::string, std::string> PlacementsIn(const fs::path &ini) {
    std::map<std::string, std::string> found;
    std::ifstream in(ini, std::ios::binary);
    std::string line;
    while (std::getline(in, line) && line.rfind("[Render]", 0) != 0) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const size_t eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        const std::string value = line.substr(eq + 1);
        const auto commas = std::count(value.begin(), value.end(), ',');
        if ((commas == 1 || commas == 3) &&
            value.find_first_not_of("-0123456789,") == std::string::npos)
            found[line.substr(0, eq)] = value;
    }
    return found;
}

TEST(Program, StartsInARowBringEveryWindowBackAsItWasLeft) {
    if (const std::string missing = MissingForProgram(); !missing.empty())
        GTEST_SKIP() << missing;
    const fs::path dir(TARVO_PROGRAM_DIR);
    const fs::path home = fs::temp_directory_path() / ("tarvo starts " + std::to_string(getpid()));
    fs::create_directories(home);
    // What the starts write is put back whatever fails: the settings file and the two presets
    // a first start makes.
    struct Kept {
        fs::path file, copy;
    };
    std::vector<Kept> kept;
    for (const fs::path &f :
         {dir / "Tarvo.ini", dir / "Presets/Default.ini", dir / "Engines/Default.ini"}) {
        kept.push_back({f, f.string() + ".starts-kept"});
        if (fs::exists(f))
            fs::rename(f, kept.back().copy);
    }
    struct Restore {
        std::vector<Kept> &kept;
        fs::path home;
        ~Restore() {
            std::error_code ec;
            for (const Kept &k : kept) {
                fs::remove(k.file, ec);
                if (fs::exists(k.copy))
                    fs::rename(k.copy, k.file, ec);
            }
            fs::remove_all(home, ec);
        }
    } restore{kept, home};

    // Three starts, each ended with Esc and OK once its windows stand still; the first answers
    // the shortcut question.
    std::vector<std::map<std::string, std::vector<std::string>>> frames;
    std::vector<std::map<std::string, std::string>> saved;
    for (int start = 0; start < 3; ++start) {
        QProcess tarvo;
        tarvo.setProcessEnvironment(ProgramEnvironment(home));
        tarvo.setProcessChannelMode(QProcess::ForwardedChannels);
        tarvo.start(QString::fromStdString((dir / "Tarvo").string()), {});
        ASSERT_TRUE(tarvo.waitForStarted());
        const auto Named = [&](const QString &t) { return WindowsNamed(t, tarvo.processId()); };
        QStringList box, main;
        if (start == 0 && Wait([&] { return !(box = Named("Tarvo2.0")).isEmpty(); }, 15000))
            Key(box.first(), "Return");
        EXPECT_TRUE(Wait([&] { return !(main = Named(MainTitle)).isEmpty(); }, 20000))
            << start << WhatItDoes(tarvo.processId());
        // The windows stand still once no frame changed for a second (the window manager
        // sends no event for that).
        std::map<std::string, std::vector<std::string>> now;
        QElapsedTimer still;
        still.start();
        Wait(
            [&] {
                const auto seen = FramesOf(tarvo.processId());
                if (seen != now)
                    now = seen, still.restart();
                return now.count("Stages") && still.elapsed() >= 1000;
            },
            15000);
        frames.push_back(now);
        if (!main.isEmpty()) {
            Key(main.first(), "Escape");
            if (Wait([&] { return !(box = Named("Tarvo2.0")).isEmpty(); }, 5000))
                Key(box.first(), "Return");
        }
        ASSERT_TRUE(EndedWithin15s(tarvo)) << start;
        saved.push_back(PlacementsIn(dir / "Tarvo.ini"));
    }
    // The first start shows the design's five stage rows and the preset it saves only the two
    // in use (the Stages panel is shorter, Setup lower): from the second start on every window
    // comes back as it was left.
    EXPECT_FALSE(saved[1].empty());
    EXPECT_EQ(saved[2], saved[1]);
    EXPECT_EQ(frames[2], frames[1]);
    // The panels the stage rows do not move are where the first start left them.
    for (const char *panel : {"Data", "Log"}) {
        EXPECT_EQ(frames[1][panel], frames[0][panel]) << panel;
        EXPECT_EQ(saved[1][panel], saved[0][panel]) << panel;
    }
}

} // namespace
} // namespace tarvo
