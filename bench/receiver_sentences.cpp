// A receiver's sentences read as the tracking ends' polls read them, with the log switch and
// "Full data log" on and "Auto save log" writing the link log file: 1 and 10 MB of the six
// sentences a receiver sends each second (GSA, three GSV, RMC, GGA). Goal: 10 MB in under 2 s,
// about ten times the 1 MB time.
//
//   build/bench/receiver_sentences
#include "common/files.h"
#include "links/link_hooks.h"
#include "links/link_log.h"
#include "links/nmea.h"
#include "links/tracking_poll.h"
#include "startup/link_settings.h"
#include "startup/startup.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

namespace {

using namespace tarvo;

constexpr size_t kMB = 1 << 20;

std::vector<std::string> Lines(int64_t mb) {
    std::vector<std::string> lines;
    const std::string_view block = NmeaTestBlock;
    size_t bytes = 0;
    while (bytes < size_t(mb) * kMB)
        for (size_t at = 0; at < block.size();) {
            const size_t next = block.find('\n', at) + 1;
            lines.emplace_back(block.substr(at, next - at));
            bytes += next - at;
            at = next;
        }
    return lines;
}

void BM_ReceiverSentencesFullLog(benchmark::State &state) {
    const std::vector<std::string> lines = Lines(state.range(0));
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("tarvo-receiver-log-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    LogsFolder = folder.string() + "/";
    AutoSaveLog = true;
    TestSwitch = false;
    size_t logged = 0;
    LinkHooks.LogAppend = [&](const std::string &line) { logged += line.size(); };
    const NmeaLogging logging{"Tracking", true, true};
    for (auto _ : state) {
        NmeaFix fix;
        double time = -1, date = -1;
        // As the receiver polls read them: lines up to a GGA, at most kReceiverPollLines.
        for (size_t at = 0; at < lines.size();) {
            const LinkLogBatch poll;
            for (int n = 0; n < kReceiverPollLines && at < lines.size(); ++n)
                if (ReadNmeaSentence(fix, lines[at++], time, date, logging))
                    break;
        }
        CloseLinkLogFile();
        benchmark::DoNotOptimize(fix);
    }
    LinkHooks.LogAppend = nullptr;
    AutoSaveLog = false;
    std::filesystem::remove_all(folder);
    state.SetBytesProcessed(state.iterations() * state.range(0) * int64_t(kMB));
    state.counters["logged MB"] = double(logged) / double(state.iterations()) / double(kMB);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReceiverSentencesFullLog)
    ->Arg(1)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Complexity(benchmark::oN);

} // namespace
