// GRIB 1 decode throughput of GRIBUnPack against ecCodes' decode of the values of the same
// message (bytes in, numbers out; ecCodes' handle set-up is outside the timing).
#include <benchmark/benchmark.h>

#include <eccodes.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "computation/grib.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A global field of ni x nj points with 16 bits a value, written by ecCodes.
Bytes MakeMessage(long ni, long nj) {
    codes_handle *h = codes_grib_handle_new_from_samples(nullptr, "GRIB1");
    codes_set_long(h, "Ni", ni);
    codes_set_long(h, "Nj", nj);
    codes_set_long(h, "iDirectionIncrement", 360000 / ni);
    codes_set_long(h, "jDirectionIncrement", 180000 / (nj - 1));
    codes_set_long(h, "latitudeOfFirstGridPoint", 90000);
    codes_set_long(h, "latitudeOfLastGridPoint", -90000);
    codes_set_long(h, "longitudeOfFirstGridPoint", 0);
    codes_set_long(h, "longitudeOfLastGridPoint", 360000 - 360000 / ni);
    codes_set_long(h, "bitsPerValue", 16);
    std::vector<double> values(size_t(ni * nj));
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = 250.0 + 30.0 * std::sin(double(i) * 1e-3) + double(i % 97) * 0.01;
    codes_set_double_array(h, "values", values.data(), values.size());
    const void *message = nullptr;
    size_t length = 0;
    codes_get_message(h, &message, &length);
    Bytes bytes(static_cast<const uint8_t *>(message),
                static_cast<const uint8_t *>(message) + length);
    codes_handle_delete(h);
    return bytes;
}

Bytes Fixture() {
    std::ifstream file(TARVO_SOURCE_DIR "/tests/computation/fixtures/grib/global_2p5.grib1",
                       std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), {});
}

const Bytes &Message(int which) {
    static const Bytes quarterDegree = MakeMessage(1440, 721);
    static const Bytes fixture = Fixture();
    return which == 0 ? quarterDegree : fixture;
}

void GribUnPack(benchmark::State &state, int which) {
    const Bytes &message = Message(which);
    int32_t count = 0;
    GRIBUnPack(message.data(), int32_t(message.size()), &count, nullptr);
    std::vector<float> values(static_cast<size_t>(count));
    for (auto _ : state) {
        GRIBUnPack(message.data(), int32_t(message.size()), &count, values.data());
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.SetBytesProcessed(state.iterations() * int64_t(message.size()));
}

// ecCodes: one handle on the same bytes, made before the timing, so that only its decode of
// the values is counted.
void EccodesDecode(benchmark::State &state, int which) {
    const Bytes &message = Message(which);
    codes_handle *h = codes_handle_new_from_message(nullptr, message.data(), message.size());
    if (!h) {
        state.SkipWithError("ecCodes refused the message");
        return;
    }
    size_t count = 0;
    codes_get_size(h, "values", &count);
    std::vector<double> values(count);
    for (auto _ : state) {
        size_t got = count;
        codes_get_double_array(h, "values", values.data(), &got);
        benchmark::DoNotOptimize(values.data());
    }
    codes_handle_delete(h);
    state.SetItemsProcessed(state.iterations() * int64_t(count));
    state.SetBytesProcessed(state.iterations() * int64_t(message.size()));
}

// The two decoders alternate, round by round, on each message (0: 1440 x 721 x 16 bits, 1: the
// 2.5 degree fixture), so that a load change on the machine hits both.
[[maybe_unused]] const int Registered = [] {
    for (int round = 1; round <= 3; ++round)
        for (int which = 0; which < 2; ++which) {
            const std::string suffix =
                "/" + std::to_string(which) + "/round:" + std::to_string(round);
            benchmark::RegisterBenchmark(("GRIBUnPack" + suffix).c_str(), GribUnPack, which);
            benchmark::RegisterBenchmark(("EccodesDecode" + suffix).c_str(), EccodesDecode, which);
        }
    return 0;
}();

} // namespace
