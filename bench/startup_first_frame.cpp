// Start-up time of the program: from starting build/Tarvo ("quiet nosave", so no intro and no
// saving) to the end of start-up, which its last status text "Starting simulation …" on
// standard error marks, and the share of each loader (the time from its status text to the
// next one). Needs an X server (run under xvfb-run); goal below 1 s.
#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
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

struct Run {
    double total = -1; // seconds to the last status text; -1 when it never came
    std::map<std::string, double> shares;
};

Run StartOnce(const std::string &program) {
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
            if (!last.empty())
                run.shares[last] += at - lastAt;
            last = line;
            lastAt = at;
            if (line.rfind("Starting simulation", 0) == 0) {
                run.total = at;
                done = true;
            }
        }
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
    const std::string program = std::string(TARVO_PROGRAM_DIR) + "/Tarvo";
    if (!fs::exists(program)) {
        state.SkipWithError("build the Tarvo target first");
        return;
    }
    // A settings file, so that the first-start shortcut question does not wait for an answer.
    const fs::path ini = std::string(TARVO_PROGRAM_DIR) + "/Tarvo.ini";
    const bool made = !fs::exists(ini);
    if (made)
        std::ofstream(ini) << "[Window]\r\n";
    std::map<std::string, double> shares;
    int runs = 0;
    for (auto _ : state) {
        const Run r = StartOnce(program);
        if (r.total < 0) {
            state.SkipWithError("the program did not finish its start-up");
            break;
        }
        state.SetIterationTime(r.total);
        for (const auto &[k, v] : r.shares)
            shares[k] += v;
        ++runs;
    }
    if (made)
        fs::remove(ini);
    for (const auto &[k, v] : shares)
        state.counters[k.substr(0, k.find(" \xE2\x80\xA6"))] = runs ? v / runs : 0;
}

BENCHMARK(BM_StartupToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
