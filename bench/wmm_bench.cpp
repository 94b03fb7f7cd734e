// Magnetic field elements per query (goal: at most 0.7 us).
#include <benchmark/benchmark.h>

#include "computation/wmm.h"

namespace {

void BM_WMMGetElements(benchmark::State &state) {
    WMMInit(TARVO_SOURCE_DIR "/data/Data/Wmm.cof");
    WMMQuery q{};
    int i = 0;
    for (auto _ : state) {
        // A new position and date every query, as the Data panel and the scene drawing ask.
        q.Latitude = -89.0 + (i % 179);
        q.Longitude = -180.0 + (i * 7 % 360);
        q.Height = (i % 50) * 10.0;
        q.DecimalYear = 2025.0 + (i % 5);
        WMMGetElements(&q);
        benchmark::DoNotOptimize(q.F);
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
    WMMCleanup();
}
BENCHMARK(BM_WMMGetElements);

} // namespace
