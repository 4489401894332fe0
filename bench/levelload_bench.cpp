// Loading a large real level: Freedoom 2, MAP12, from the main WAD into the
// level model (goal: under 5 ms a load).
#include <cstdio>

#include <benchmark/benchmark.h>

#include "level/levelmodel.h"
#include "wad/wadfiles.h"

namespace {

char wadPath[128] = "/usr/share/games/doom/freedoom2.wad";

void BM_LoadLevelMap12(benchmark::State &state) {
    LoadMainWad(wadPath);
    std::snprintf(LevelName, sizeof LevelName, "MAP12");
    for (auto _ : state) {
        LoadLevel(false);
        benchmark::DoNotOptimize(VertexArray);
        DiscardLevel();
    }
    LoadLevel(false);
    state.counters["LineDefs"] = LineDefCount;
    state.counters["Vertices"] = VertexCount;
    state.counters["SideDefs"] = SideDefCount;
    DiscardLevel();
    CloseWads(kCloseAllFiles, 1);
}
BENCHMARK(BM_LoadLevelMap12)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
