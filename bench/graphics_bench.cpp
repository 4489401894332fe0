// The graphics library's speed: 10,000 lines into an 800 x 600 framebuffer
// (map-like short lines, full-screen lines, thick lines, XOR lines), and
// presenting a full frame in a window (under X when DISPLAY is set,
// otherwise SDL's offscreen video driver).
#include <cstdlib>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/display.h"
#include "platform/graph.h"

namespace {

struct Segment {
    int x1, y1, x2, y2;
};

// Lines of a map on the screen: short segments all over it, some partly
// outside so that clipping is exercised.
std::vector<Segment> MapLines(int count, int maxLength) {
    std::mt19937 random(1);
    std::uniform_int_distribution<int> x(-20, 819), y(-20, 619), d(-maxLength, maxLength);
    std::vector<Segment> lines;
    for (int i = 0; i < count; i++) {
        int ax = x(random), ay = y(random);
        lines.push_back({ax, ay, ax + d(random), ay + d(random)});
    }
    return lines;
}

std::vector<Segment> ScreenLines(int count) {
    std::mt19937 random(2);
    std::uniform_int_distribution<int> x(0, 799), y(0, 599);
    std::vector<Segment> lines;
    for (int i = 0; i < count; i++)
        lines.push_back({x(random), y(random), x(random), y(random)});
    return lines;
}

void OpenScreen() {
    if (GraphIsOpen())
        return;
    OpenGraph(InstallUserDriver("VESA"), 2);
    if (GraphResult() != kGraphOk)
        std::abort();
}

void DrawLines(benchmark::State &state, const std::vector<Segment> &lines, int16_t thickness,
               int16_t mode) {
    OpenScreen();
    SetLineStyle(kSolidLine, 0, thickness);
    SetWriteMode(mode);
    int colour = 0;
    for (auto _ : state) {
        SetColor(int16_t(++colour & 255));
        for (const Segment &s : lines)
            Line(s.x1, s.y1, s.x2, s.y2);
        benchmark::DoNotOptimize(CurrentFramebuffer().pixels[0]);
    }
    SetWriteMode(kCopyPut);
    SetLineStyle(kSolidLine, 0, kNormalWidth);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(lines.size()));
}

void BM_TenThousandMapLines(benchmark::State &state) {
    static const std::vector<Segment> lines = MapLines(10000, 60);
    DrawLines(state, lines, kNormalWidth, kCopyPut);
}
BENCHMARK(BM_TenThousandMapLines)->Unit(benchmark::kMicrosecond);

void BM_TenThousandMapLinesThick(benchmark::State &state) {
    static const std::vector<Segment> lines = MapLines(10000, 60);
    DrawLines(state, lines, kThickWidth, kCopyPut);
}
BENCHMARK(BM_TenThousandMapLinesThick)->Unit(benchmark::kMicrosecond);

void BM_TenThousandMapLinesXor(benchmark::State &state) {
    static const std::vector<Segment> lines = MapLines(10000, 60);
    DrawLines(state, lines, kNormalWidth, kXorPut);
}
BENCHMARK(BM_TenThousandMapLinesXor)->Unit(benchmark::kMicrosecond);

void BM_TenThousandFullScreenLines(benchmark::State &state) {
    static const std::vector<Segment> lines = ScreenLines(10000);
    DrawLines(state, lines, kNormalWidth, kCopyPut);
}
BENCHMARK(BM_TenThousandFullScreenLines)->Unit(benchmark::kMicrosecond);

void BM_FullFramePresent(benchmark::State &state) {
    OpenScreen();
    if (!DisplayHasWindow()) {
        state.SkipWithError("no window could be opened");
        return;
    }
    int colour = 0;
    for (auto _ : state) {
        // Every frame differs, so each presentation converts and uploads.
        PutPixel(0, 0, int16_t(++colour & 255));
        PresentDisplay(true);
    }
}
BENCHMARK(BM_FullFramePresent)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv) {
    if (!std::getenv("DISPLAY"))
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    CloseGraph();
    return 0;
}
