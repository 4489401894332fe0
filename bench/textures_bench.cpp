// Wall texture speed: every texture of freedoom2.wad's TEXTURE1 composed
// from its patches and drawn at scale 1 on an 800 x 600 screen of 256
// colours, headless. "Cold" starts every pass with an empty cache (lumps,
// patches and composed textures read and decoded again); "Cached" draws the
// composed textures again. The figure to read is the time per texture.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/settings.h"
#include "platform/graph.h"
#include "screen/graphics.h"
#include "screen/pointer.h"
#include "textures/namelists.h"
#include "textures/walltextures.h"
#include "wad/wadfiles.h"

namespace {

constexpr const char *kFreedoom2 = "/usr/share/games/doom/freedoom2.wad";

// The texture names of TEXTURE1, without the "-" entry.
std::vector<std::string> OpenFreedoom2() {
    static std::vector<std::string> names;
    if (!names.empty())
        return names;
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("MAVO_HEADLESS", "1", 1);
    std::snprintf(Settings.main, sizeof Settings.main, "%s", kFreedoom2);
    LoadMainWad(Settings.main);
    std::snprintf(BgiDriver, sizeof BgiDriver, "%s", "VESA");
    VideoMode = 2;
    InitGraphic();
    HidePointer();
    SetViewport(0, 0, GetMaxX(), GetMaxY(), true);
    BuildTextureList();
    for (int i = 0; i < TextureCount; i++)
        if (TextureList[i][0] != '-')
            names.emplace_back(TextureList[i], strnlen(TextureList[i], 8));
    return names;
}

void DrawEveryTexture(benchmark::State &state, bool cold) {
    if (std::FILE *f = std::fopen(kFreedoom2, "rb"))
        std::fclose(f);
    else {
        state.SkipWithError("freedoom2.wad missing");
        return;
    }
    const std::vector<std::string> names = OpenFreedoom2();
    const PictureBox box{0, 0, GetMaxX(), GetMaxY() - 20};
    for (auto _ : state) {
        if (cold)
            FreeTextureCache();
        for (const std::string &name : names)
            DrawTextureScaled(box, name.c_str(), nullptr, 1);
        benchmark::DoNotOptimize(CurrentFramebuffer().pixels[0]);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(names.size()));
    state.counters["textures"] = double(names.size());
    state.counters["per_texture"] =
        benchmark::Counter(double(state.iterations()) * double(names.size()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_ComposeAndDrawEveryTextureCold(benchmark::State &state) { DrawEveryTexture(state, true); }
BENCHMARK(BM_ComposeAndDrawEveryTextureCold)->Unit(benchmark::kMillisecond);

void BM_DrawEveryTextureCached(benchmark::State &state) { DrawEveryTexture(state, false); }
BENCHMARK(BM_DrawEveryTextureCached)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
