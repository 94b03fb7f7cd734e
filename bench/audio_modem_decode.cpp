// The audio modem's frame decoder over ten seconds of input: 480 000 stereo frames at 48 000
// frames/s carrying a repeated GGA line, decoded in one-second blocks into a line queue as the
// program's poll does; an error when a line comes back lost or changed. Goal: at most 20 ms for the
// ten seconds (500 times real time).
#include <benchmark/benchmark.h>

#include "links/audio_modem.h"
#include "platform/audio/audio_input.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace tarvo {
namespace {

constexpr int32_t kSeconds = 10;
constexpr size_t kFrames = static_cast<size_t>(kAudioRate) * kSeconds;
constexpr int16_t kLevel = 16000;
// Half periods of one bit: a 1 has the shorter second half.
constexpr int32_t kLongHalf = 10, kShortHalf = 6;
// Silence before each line, longer than the edge gap, so every line starts from a fresh sync.
constexpr int32_t kGapFrames = kAudioMaxEdgeGap + 5;
constexpr int32_t kClosingFrames = kShortHalf;

const std::string kLine = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n";

// The line repeated until kFrames are filled, alternating the channel that carries it; the last
// line is cut off by silence. ResetAudioModem keeps the last samples, so the signal ends as it
// starts and the next pass does not begin with a jump.
std::vector<int16_t> Signal() {
    std::vector<int16_t> frames;
    frames.reserve(2 * (kFrames + kAudioLineLimit * 8 * (kLongHalf + kShortHalf)));
    int channel = 0;
    auto hold = [&](int16_t level, int32_t count) {
        for (int32_t i = 0; i < count; ++i) {
            frames.push_back(channel == 0 ? level : 0);
            frames.push_back(channel == 1 ? level : 0);
        }
    };
    while (frames.size() < 2 * kFrames) {
        hold(0, kGapFrames);
        // The first rising half is the sync jump from silence.
        for (unsigned char c : kLine)
            for (int bit = 7; bit >= 0; --bit) {
                const bool one = (c >> bit) & 1;
                hold(kLevel, one ? kLongHalf : kShortHalf);
                hold(-kLevel, one ? kShortHalf : kLongHalf);
            }
        // A bit is read at the crossing that ends its period, so the last one needs a closing rise.
        hold(kLevel, kClosingFrames);
        channel = 1 - channel;
    }
    frames.resize(2 * kFrames);
    std::fill(frames.end() - 2 * kGapFrames, frames.end(), int16_t{0});
    return frames;
}

void Decode(AudioModem &modem, const std::vector<int16_t> &frames, std::deque<std::string> &lines) {
    for (size_t f = 0; f < kFrames; f += kAudioRate) {
        const size_t n = std::min(kFrames - f, static_cast<size_t>(kAudioRate));
        benchmark::DoNotOptimize(DecodeAudioFrames(modem, frames.data() + 2 * f, n, &lines));
    }
}

// Every line whole and none lost.
bool Decoded(const std::deque<std::string> &lines) {
    const size_t whole =
        kFrames / (kGapFrames + kLine.size() * 8 * (kLongHalf + kShortHalf) + kClosingFrames);
    return lines.size() == whole &&
           std::all_of(lines.begin(), lines.end(), [](const std::string &l) { return l == kLine; });
}

void BM_AudioModemDecode(benchmark::State &state) {
    const std::vector<int16_t> frames = Signal();
    AudioModem modem;
    std::deque<std::string> lines;
    for (auto _ : state) {
        ResetAudioModem(modem);
        lines.clear();
        Decode(modem, frames, lines);
        benchmark::ClobberMemory();
    }
    if (!Decoded(lines)) {
        state.SkipWithError("the decoder did not give back the encoded lines");
        return;
    }
    state.counters["lines"] = static_cast<double>(lines.size());
    state.counters["audio_seconds"] = benchmark::Counter(
        kSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kFrames));
    state.SetBytesProcessed(state.iterations() *
                            static_cast<int64_t>(kFrames * 2 * sizeof(int16_t)));
}
BENCHMARK(BM_AudioModemDecode)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tarvo
