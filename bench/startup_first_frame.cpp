// Start-up time of the program: from starting build/Tarvo ("quiet nosave", so no intro and no
// saving) to the first frame of the main view, seen as the first lit pixel in the lower middle
// of the screen (the main window is black until the renderer draws) after the last status text
// "Starting simulation …". The share of each loader is the time from its status text to the
// next one. Needs an X server (run under xvfb-run); goal below 1 s.
#include <benchmark/benchmark.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

#ifndef TARVO_PROGRAM_DIR
#define TARVO_PROGRAM_DIR "."
#endif

// A few pixels of the root window, read through Xlib loaded at run time.
class ScreenProbe {
public:
    ScreenProbe() {
        lib_ = dlopen("libX11.so.6", RTLD_NOW);
        if (!lib_)
            return;
        open_ = reinterpret_cast<decltype(open_)>(dlsym(lib_, "XOpenDisplay"));
        close_ = reinterpret_cast<decltype(close_)>(dlsym(lib_, "XCloseDisplay"));
        image_ = reinterpret_cast<decltype(image_)>(dlsym(lib_, "XGetImage"));
        if (open_ && close_ && image_)
            display_ = open_(nullptr);
    }
    ~ScreenProbe() {
        if (display_)
            close_(display_);
        if (lib_)
            dlclose(lib_);
    }
    bool Ready() const { return display_ != nullptr; }
    // Anything but black along the lower middle of the screen.
    bool Lit() const {
        const int w = DisplayWidth(display_, DefaultScreen(display_));
        const int h = DisplayHeight(display_, DefaultScreen(display_));
        XImage *img = image_(display_, DefaultRootWindow(display_), w / 4, h * 3 / 4, w / 2, 1,
                             AllPlanes, ZPixmap);
        if (!img)
            return false;
        bool lit = false;
        for (int x = 0; x < w / 2 && !lit; x += 8)
            lit = (XGetPixel(img, x, 0) & 0xFFFFFF) != 0;
        XDestroyImage(img);
        return lit;
    }

private:
    void *lib_ = nullptr;
    Display *(*open_)(const char *) = nullptr;
    int (*close_)(Display *) = nullptr;
    XImage *(*image_)(Display *, Drawable, int, int, unsigned, unsigned, unsigned long,
                      int) = nullptr;
    Display *display_ = nullptr;
};

struct Run {
    double total = -1; // seconds to the last status text; -1 when it never came
    std::map<std::string, double> shares;
};

Run StartOnce(const std::string &program, const ScreenProbe &screen) {
    int err[2];
    Run run;
    if (pipe(err) != 0)
        return run;
    posix_spawn_file_actions_t a;
    posix_spawn_file_actions_init(&a);
    posix_spawn_file_actions_adddup2(&a, err[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&a, err[0]);
    std::vector<std::string> args = {program, "quiet", "nosave"};
    std::vector<char *> argv;
    for (auto &s : args)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    const auto start = Clock::now();
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, program.c_str(), &a, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&a);
    close(err[1]);
    if (rc != 0) {
        close(err[0]);
        return run;
    }
    std::string buffer, last;
    double lastAt = 0;
    bool done = false;
    while (!done) {
        pollfd p{err[0], POLLIN, 0};
        if (poll(&p, 1, 10000) <= 0)
            break;
        char chunk[4096];
        const ssize_t n = read(err[0], chunk, sizeof chunk);
        if (n <= 0)
            break;
        const double at = std::chrono::duration<double>(Clock::now() - start).count();
        buffer.append(chunk, n);
        size_t nl;
        while ((nl = buffer.find('\n')) != std::string::npos) {
            const std::string line = buffer.substr(0, nl);
            buffer.erase(0, nl + 1);
            if (line.rfind("Loading", 0) != 0 && line.rfind("Initializing", 0) != 0 &&
                line.rfind("Starting", 0) != 0)
                continue;
            // The program's own start (Qt, the windows, the settings) comes before the first
            // loader's text.
            run.shares[last.empty() ? std::string("Program and windows") : last] += at - lastAt;
            last = line;
            lastAt = at;
            if (line.rfind("Starting simulation", 0) == 0)
                done = true;
        }
    }
    // The first reset, then the first frame.
    while (done && run.total < 0) {
        const double at = std::chrono::duration<double>(Clock::now() - start).count();
        if (screen.Lit()) {
            run.shares[last] += at - lastAt;
            run.total = at;
        } else if (at > lastAt + 10) {
            break;
        }
        usleep(2000);
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    close(err[0]);
    return run;
}

void BM_StartupToFirstFrame(benchmark::State &state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no X server (run under xvfb-run)");
        return;
    }
    // TARVO_BENCH_PROGRAM_DIR: another program folder, to compare two builds in the same minutes.
    const char *other = std::getenv("TARVO_BENCH_PROGRAM_DIR");
    const std::string folder = other && *other ? other : TARVO_PROGRAM_DIR;
    const std::string program = folder + "/Tarvo";
    if (!fs::exists(program)) {
        state.SkipWithError("build the Tarvo target first");
        return;
    }
    ScreenProbe screen;
    if (!screen.Ready()) {
        state.SkipWithError("cannot read the screen");
        return;
    }
    if (screen.Lit()) {
        state.SkipWithError("the screen must start black (no other program on it)");
        return;
    }
    // A settings file, so that the first-start shortcut question does not wait for an answer.
    // TARVO_BENCH_SETTINGS: one an earlier run wrote, for a later start (every window placed)
    // in place of a first one; the folder's own file is put back afterwards.
    const fs::path ini = folder + "/Tarvo.ini";
    const bool made = !fs::exists(ini);
    const char *settings = std::getenv("TARVO_BENCH_SETTINGS");
    const fs::path kept = folder + "/Tarvo.ini.bench-kept";
    const bool given = settings && *settings;
    if (given && !made)
        fs::rename(ini, kept);
    if (given)
        fs::copy_file(settings, ini, fs::copy_options::overwrite_existing);
    else if (made)
        std::ofstream(ini) << "[Window]\r\n";
    std::map<std::string, double> shares;
    int runs = 0;
    for (auto _ : state) {
        const Run r = StartOnce(program, screen);
        if (r.total < 0) {
            state.SkipWithError("the program did not draw its first frame");
            break;
        }
        state.SetIterationTime(r.total);
        for (const auto &[k, v] : r.shares)
            shares[k] += v;
        ++runs;
    }
    if (made || given)
        fs::remove(ini);
    if (given && !made)
        fs::rename(kept, ini);
    for (const auto &[k, v] : shares)
        state.counters[k.substr(0, k.find(" \xE2\x80\xA6"))] = runs ? v / runs : 0;
}

BENCHMARK(BM_StartupToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
