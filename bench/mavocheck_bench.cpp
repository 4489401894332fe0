// mavocheck over all 68 Freedoom levels (both IWADs, each checked against
// its own textures and flats), as a CI job would run it (goal: under 1 s for
// all of them without --nodes).
#include <cstdio>
#include <string>

#include <benchmark/benchmark.h>

#include "tools/batchcheck.h"

namespace {

const char *kWads[] = {"/usr/share/games/doom/freedoom1.wad",
                       "/usr/share/games/doom/freedoom2.wad"};

void CheckAllFreedoomLevels(benchmark::State &state, bool nodes) {
    std::FILE *sink = std::fopen("/dev/null", "w");
    for (auto _ : state)
        for (const char *wad : kWads) {
            BatchCheckOptions options;
            options.mainWad = wad;
            options.files = {wad};
            options.nodes = nodes;
            if (RunBatchCheck(options, sink, sink) == kCheckUnreadable)
                state.SkipWithError((std::string(wad) + " cannot be read").c_str());
        }
    std::fclose(sink);
}

void BM_CheckAllFreedoomLevels(benchmark::State &state) { CheckAllFreedoomLevels(state, false); }
void BM_CheckAllFreedoomLevelsWithNodes(benchmark::State &state) {
    CheckAllFreedoomLevels(state, true);
}
BENCHMARK(BM_CheckAllFreedoomLevels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckAllFreedoomLevelsWithNodes)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
