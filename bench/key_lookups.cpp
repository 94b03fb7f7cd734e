// Key look-ups in a large key file: 500 keys, as a settings file holds, read from a text of 1 and
// 10 MB (the keys spread over short lines of other text). Goal: the 10 MB text read in well under
// a second, in about ten times the 1 MB time.
//
//   build/bench/key_lookups
#include "common/settings_text.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace tarvo;

constexpr size_t kMB = 1 << 20;
constexpr int kKeys = 500;

// The keys spread evenly over the text, between lines of a note or (filler true) of other
// keys, so that every line is a key line.
std::string KeyFile(int64_t mb, bool filler) {
    std::string text = "[Settings]\r\n";
    const size_t size = size_t(mb) * kMB;
    text.reserve(size + 64);
    int other = 0;
    for (int k = 0; k < kKeys; ++k) {
        text += "Key" + std::to_string(k) + "=" + std::to_string(k) + "\r\n";
        while (text.size() < size / kKeys * size_t(k + 1))
            text += filler ? "Other" + std::to_string(other++) + "=1\r\n" : "; a note\r\n";
    }
    return text;
}

void Lookups(benchmark::State &state, bool filler) {
    const std::string text = KeyFile(state.range(0), filler);
    std::string keys[kKeys];
    for (int k = 0; k < kKeys; ++k)
        keys[k] = "Key" + std::to_string(k);
    int64_t sum = 0;
    for (auto _ : state) {
        // As a reader does: the file's text put in place, then every key read.
        FileText = text;
        for (const std::string &key : keys)
            sum += GetLong(key, false);
    }
    benchmark::DoNotOptimize(sum);
    FileText.clear();
    state.SetBytesProcessed(state.iterations() * int64_t(text.size()));
    state.SetComplexityN(state.range(0));
}

void BM_KeyLookups(benchmark::State &state) { Lookups(state, false); }
void BM_KeyLookupsEveryLineAKey(benchmark::State &state) { Lookups(state, true); }
BENCHMARK(BM_KeyLookups)
    ->Arg(1)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Complexity(benchmark::oN);
BENCHMARK(BM_KeyLookupsEveryLineAKey)
    ->Arg(1)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Complexity(benchmark::oN);

} // namespace
