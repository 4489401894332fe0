// The info panel on Freedoom 2's MAP12, 640 x 480 with 256 colours,
// headless, the texture cache warm. "SixTextures" draws the panel of a
// two-sided LineDef whose two SideDefs carry six textures, with every
// picture drawn (the remembered names forgotten before each draw; goal:
// under 1 ms). "EveryLineDef" walks the pointer over all LineDefs of the
// level in number order with the pictures redrawn only when a name
// changes, as the editor does; the figure to read is the time per LineDef.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <benchmark/benchmark.h>

#include "app/settings.h"
#include "level/levelmodel.h"
#include "mapedit/editstate.h"
#include "objects/infopanel.h"
#include "platform/graph.h"
#include "screen/graphics.h"
#include "screen/pointer.h"
#include "textures/namelists.h"
#include "wad/wadfiles.h"

namespace {

constexpr const char *kFreedoom2 = "/usr/share/games/doom/freedoom2.wad";

bool OpenMap12() {
    static bool opened = false;
    if (opened)
        return true;
    if (std::FILE *f = std::fopen(kFreedoom2, "rb"))
        std::fclose(f);
    else
        return false;
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("MAVO_HEADLESS", "1", 1);
    std::snprintf(Settings.main, sizeof Settings.main, "%s", kFreedoom2);
    LoadMainWad(Settings.main);
    std::snprintf(BgiDriver, sizeof BgiDriver, "%s", "VESA");
    VideoMode = 1;
    InitGraphic();
    HidePointer();
    SetViewport(0, 0, GetMaxX(), GetMaxY(), true);
    BuildTextureList();
    BuildFlatList();
    std::snprintf(LevelName, sizeof LevelName, "MAP12");
    LoadLevel(false);
    EditMode = kLineDefsMode;
    InfoObjects = 1;
    InfoPicture = 1;
    opened = true;
    return true;
}

bool Named(const char field[8]) { return field[0] && field[0] != '-'; }

// A two-sided LineDef of the level whose two SideDefs name six textures;
// when there is none, the first two-sided one gets six names.
int SixTextureLineDef() {
    int twoSided = -1;
    for (int l = 0; l < LineDefCount; l++) {
        const LineDef &ld = LineDefArray[l];
        if (ld.sideDef1 < 0 || ld.sideDef2 < 0)
            continue;
        if (twoSided < 0)
            twoSided = l;
        const SideDef &a = SideDefArray[ld.sideDef1], &b = SideDefArray[ld.sideDef2];
        if (Named(a.upperTexture) && Named(a.normalTexture) && Named(a.lowerTexture) &&
            Named(b.upperTexture) && Named(b.normalTexture) && Named(b.lowerTexture))
            return l;
    }
    if (twoSided >= 0)
        for (int side : {LineDefArray[twoSided].sideDef1, LineDefArray[twoSided].sideDef2}) {
            SideDef &sd = SideDefArray[side];
            std::memcpy(sd.upperTexture, TextureList[1], 8);
            std::memcpy(sd.normalTexture, TextureList[2], 8);
            std::memcpy(sd.lowerTexture, TextureList[3], 8);
        }
    return twoSided;
}

void BM_PanelOfALineDefWithSixTextures(benchmark::State &state) {
    if (!OpenMap12()) {
        state.SkipWithError("freedoom2.wad missing");
        return;
    }
    int l = SixTextureLineDef();
    ForgetInfoPictures();
    ShowObjectInfo(l); // warms the texture cache
    for (auto _ : state) {
        ForgetInfoPictures();
        ShowObjectInfo(l);
        benchmark::DoNotOptimize(CurrentFramebuffer().pixels[0]);
    }
    state.counters["LineDef"] = l;
}
BENCHMARK(BM_PanelOfALineDefWithSixTextures)->Unit(benchmark::kMicrosecond);

void BM_PanelOverEveryLineDef(benchmark::State &state) {
    if (!OpenMap12()) {
        state.SkipWithError("freedoom2.wad missing");
        return;
    }
    for (int l = 0; l < LineDefCount; l++)
        ShowObjectInfo(l);
    for (auto _ : state) {
        for (int l = 0; l < LineDefCount; l++)
            ShowObjectInfo(l);
        benchmark::DoNotOptimize(CurrentFramebuffer().pixels[0]);
    }
    state.counters["per_LineDef"] =
        benchmark::Counter(double(state.iterations()) * LineDefCount,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PanelOverEveryLineDef)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
