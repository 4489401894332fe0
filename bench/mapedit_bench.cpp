// The map editor's drawing on the largest Freedoom level, freedoom2 MAP12,
// at 800 x 600 (headless): a full PaintMap in each edit mode and one frame
// of edge scrolling (goal: each under 2 ms); one step of the drag outline
// (the old outline erased, the new one drawn) with 500 and 5,000 selected
// LineDefs (goal: under 2 ms and under 10 ms).
//
//     scripts/build.sh build-bench -DMAVO_BENCH=ON && build-bench/mapedit_bench
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <benchmark/benchmark.h>

#include "app/settings.h"
#include "level/levelmodel.h"
#include "mapedit/editloop.h"
#include "mapedit/editstate.h"
#include "mapedit/mapdraw.h"
#include "mapedit/mapview.h"
#include "operations/selection.h"
#include "screen/drawing.h"
#include "screen/graphics.h"
#include "screen/pointer.h"
#include "wad/wadfiles.h"

namespace {

const char *const kFreedoom2 = "/usr/share/games/doom/freedoom2.wad";

// Graphics at 800 x 600 with MAP12 loaded, the view centred at 1/8.
bool OpenEditor() {
    static bool open = false;
    if (open)
        return true;
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("MAVO_HEADLESS", "1", 1);
    ResetSettings();
    std::snprintf(Settings.main, sizeof Settings.main, "%s", kFreedoom2);
    LoadMainWad(Settings.main);
    if (!MainWadFile.stream)
        return false;
    CurrentLevelWad = MainWadFile;
    std::snprintf(LevelName, sizeof LevelName, "MAP12");
    LoadLevel(false);
    std::strcpy(BgiDriver, "VESA");
    VideoMode = 2;
    InitGraphic();
    StartEditLoop();
    open = true;
    return true;
}

void PaintInMode(benchmark::State &state, int16_t mode) {
    if (!OpenEditor()) {
        state.SkipWithError("freedoom2.wad is not installed");
        return;
    }
    EditMode = mode;
    HidePointer();
    for (auto _ : state)
        PaintMap(false);
    state.counters["LineDefs"] = LineDefCount;
    state.counters["Things"] = ThingCount;
    state.counters["Vertices"] = VertexCount;
    state.counters["width"] = ScreenMaxX + 1;
}

void BM_PaintMapThings(benchmark::State &state) { PaintInMode(state, kThingsMode); }
void BM_PaintMapLineDefs(benchmark::State &state) { PaintInMode(state, kLineDefsMode); }
void BM_PaintMapVertices(benchmark::State &state) { PaintInMode(state, kVerticesMode); }
void BM_PaintMapSectors(benchmark::State &state) { PaintInMode(state, kSectorsMode); }

// The pointer at the left edge; each frame draws, shows, erases and moves
// the view on. The view goes back to the middle when it reached the bounds.
void BM_EdgeScrollFrame(benchmark::State &state) {
    if (!OpenEditor()) {
        state.SkipWithError("freedoom2.wad is not installed");
        return;
    }
    EditMode = kLineDefsMode;
    Settings.ScrollDelay = 0;
    int16_t middleX = int16_t((LevelMinX + LevelMaxX) / 2),
            middleY = int16_t((LevelMinY + LevelMaxY) / 2);
    CentreViewOn(middleX, middleY);
    MoveMouseTo(0, int16_t(2 * CharHeight + CenterY));
    HidePointer();
    ClearMapArea();
    for (auto _ : state) {
        EdgeScrollFrame(0);
        if (!AutoScrolling) {
            ViewOriginX = middleX;
            ViewOriginY = middleY;
        }
    }
}

// The pointer moves one pixel a step, right and back, so that every step
// erases and draws the whole outline as a drag does.
void BM_DragOutlineStep(benchmark::State &state) {
    if (!OpenEditor()) {
        state.SkipWithError("freedoom2.wad is not installed");
        return;
    }
    int selected = int(state.range(0));
    if (selected > LineDefCount) {
        state.SkipWithError("MAP12 has fewer LineDefs");
        return;
    }
    EditMode = kLineDefsMode;
    ClearSelection(&Selection);
    for (int i = 0; i < selected; i++)
        SelectObject(&Selection, i);
    CentreViewOn(int16_t((LevelMinX + LevelMaxX) / 2), int16_t((LevelMinY + LevelMaxY) / 2));
    PaintMap(false);
    HidePointer();
    StartDragOutline(PointerMapX(), PointerMapY());
    DrawDragOutline(false);
    int16_t x = MouseMapX, step = 1;
    for (auto _ : state) {
        DrawDragOutline(true);
        MouseMapX = int16_t(x + step);
        step = int16_t(-step);
        DrawDragOutline(false);
    }
    DrawDragOutline(true);
    MouseMapX = x;
    state.counters["selected"] = selected;
    state.counters["outline"] = SelectionLength(DragLineDefs);
    ClearWorkLists();
    ClearSelection(&Selection);
}

BENCHMARK(BM_PaintMapThings)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintMapLineDefs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintMapVertices)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintMapSectors)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EdgeScrollFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DragOutlineStep)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
