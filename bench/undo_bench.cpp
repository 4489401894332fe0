// Undo on a large real level, Freedoom 2 MAP12: recording a step after a
// pass that moved one Vertex or deleted a LineDef (goal under 1 ms), undo
// and redo (goal under 5 ms each), and what 200 steps of both kinds hold
// (at least 200 must fit the 64 MB budget).
#include <cstdio>

#include <benchmark/benchmark.h>

#include "level/levelmodel.h"
#include "mapedit/editstate.h"
#include "mapedit/undo.h"
#include "operations/objectlifetime.h"
#include "wad/wadfiles.h"

namespace {

char wadPath[128] = "/usr/share/games/doom/freedoom2.wad";

void StartMap12() {
    LoadMainWad(wadPath);
    std::snprintf(LevelName, sizeof LevelName, "MAP12");
    LoadLevel(false);
    EditMode = kVerticesMode;
    CurrentObject = -1;
    LevelChanged = MapChanged = false;
    StartUndoHistory();
}

void EndMap12() {
    EndUndoHistory();
    DiscardLevel();
    CloseWads(kCloseAllFiles, 1);
}

void BM_RecordVertexMove(benchmark::State &state) {
    StartMap12();
    int i = 0;
    for (auto _ : state) {
        BeginUndoPass();
        VertexArray[(i++ * 7919) % VertexCount].x += 1;
        RecordUndoStep();
    }
    state.counters["steps"] = UndoStepCount();
    EndMap12();
}
BENCHMARK(BM_RecordVertexMove)->Unit(benchmark::kMicrosecond);

void BM_RecordQuietPass(benchmark::State &state) {
    StartMap12();
    for (auto _ : state) {
        BeginUndoPass();
        RecordUndoStep();
    }
    EndMap12();
}
BENCHMARK(BM_RecordQuietPass)->Unit(benchmark::kMicrosecond);

void BM_RecordLineDefDelete(benchmark::State &state) {
    StartMap12();
    for (auto _ : state) {
        BeginUndoPass();
        RemoveObject(kLineDef, LineDefCount / 2);
        RecordUndoStep();
        state.PauseTiming();
        UndoStep(); // keep the level's size
        state.ResumeTiming();
    }
    EndMap12();
}
BENCHMARK(BM_RecordLineDefDelete)->Unit(benchmark::kMicrosecond);

void BM_UndoRedoLineDefDelete(benchmark::State &state) {
    StartMap12();
    BeginUndoPass();
    RemoveObject(kLineDef, LineDefCount / 2);
    RecordUndoStep();
    for (auto _ : state) {
        UndoStep();
        RedoStep();
    }
    EndMap12();
}
BENCHMARK(BM_UndoRedoLineDefDelete)->Unit(benchmark::kMicrosecond);

void BM_TwoHundredSteps(benchmark::State &state) {
    for (auto _ : state) {
        StartMap12();
        for (int i = 0; i < 100; ++i) {
            BeginUndoPass();
            VertexArray[(i * 7919) % VertexCount].x += 1;
            RecordUndoStep();
            BeginUndoPass();
            RemoveObject(kLineDef, (i * 104729) % LineDefCount);
            RecordUndoStep();
        }
        state.counters["steps"] = UndoStepCount();
        state.counters["MB"] = double(UndoHistoryBytes()) / (1 << 20);
        EndMap12();
    }
}
BENCHMARK(BM_TwoHundredSteps)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
