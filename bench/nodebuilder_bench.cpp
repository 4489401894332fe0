// Node builder benchmark: extracts every level of the given IWADs into
// one-level PWADs, builds each with mavobsp and with a peer node builder
// (both as separate programs, once more through /usr/bin/time for the peak
// memory),
// and prints per-level and total wall time, peak memory, the time ratio
// mavobsp / peer, and the output sizes side by side. Then the same for
// levels made by code: grids and brick grids of growing size, with the
// growth exponent of each program's time fitted over them, and degenerate
// levels (squashed onto a line, tangles of crossing LineDefs).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "nodebuilder/compareset.h"
#include "nodebuilder/levelextract.h"
#include "platform/process.h"
#include "wad/wadformat.h"

namespace {

struct Options {
    std::string mavobsp, peer, work;
    int repeats = 3;
    bool wadsOnly = false; // only the levels of the IWADs
    std::vector<std::string> wads;
};

struct RunFigures {
    double bestMs = 1e30;
    double bestCpuMs = 1e30; // processor time: less disturbed by a busy machine
    long peakKb = 0;
    bool ok = true;
    bool stopped = false; // a run passed the time limit and was ended
};

// A peer run on a degenerate level is ended after this long: it takes
// minutes on some tangles.
constexpr int kPeerLimitSeconds = 60;

struct LumpSizes {
    int32_t segs = -1, subsectors = -1, nodes = -1, blockmap = -1;
};

std::vector<uint8_t> ReadBytes(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>());
}

bool WriteBytes(const std::string &path, const std::vector<uint8_t> &bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// Runs the program `repeats` times directly (no shell between) for the best
// wall time, then once more under /usr/bin/time for its peak resident size
// (a child started by this large process would count this one's memory
// until it starts the program).
RunFigures Measure(const std::string &program, const std::vector<std::string> &args, int repeats,
                   const std::string &memFile, int limitSeconds = 0) {
    RunFigures f;
    std::vector<std::string> limited = {std::to_string(limitSeconds), program};
    limited.insert(limited.end(), args.begin(), args.end());
    for (int i = 0; i < repeats; i++) {
        auto start = std::chrono::steady_clock::now();
        ChildResult r = limitSeconds ? RunProgram("/usr/bin/timeout", limited, {"/dev/null", "/dev/null"})
                                     : RunProgram(program, args, {"/dev/null", "/dev/null"});
        auto end = std::chrono::steady_clock::now();
        if (!r.exited || r.exitCode != 0)
            f.ok = false;
        if (limitSeconds && r.exited && r.exitCode == 124) {
            // No repeat and no memory run: the figures say it passed the limit.
            f.stopped = true;
            f.bestMs = f.bestCpuMs = limitSeconds * 1000.0;
            return f;
        }
        f.bestMs =
            std::min(f.bestMs, std::chrono::duration<double, std::milli>(end - start).count());
        f.bestCpuMs = std::min(f.bestCpuMs, r.cpuSeconds * 1000);
    }
    std::vector<std::string> timed = {"-f", "%M", "-o", memFile, program};
    timed.insert(timed.end(), args.begin(), args.end());
    RunProgram("/usr/bin/time", timed, {"/dev/null", "/dev/null"});
    std::ifstream mem(memFile);
    // GNU time writes a "Command exited with non-zero status" line first on
    // failure; the number is on the last line.
    std::string text;
    while (std::getline(mem, text))
        if (!text.empty() && text[0] >= '0' && text[0] <= '9')
            f.peakKb = std::atol(text.c_str());
    return f;
}

LumpSizes SizesIn(const std::string &path) {
    LumpSizes s;
    std::vector<uint8_t> wad = ReadBytes(path);
    if (wad.size() < sizeof(WadHeader))
        return s;
    WadHeader h;
    std::memcpy(&h, wad.data(), sizeof h);
    if (h.numEntries < 0 || h.dirOffset < 0 ||
        int64_t{h.dirOffset} + int64_t{h.numEntries} * 16 > static_cast<int64_t>(wad.size()))
        return s;
    for (int32_t i = 0; i < h.numEntries; i++) {
        DirEntry e;
        std::memcpy(&e, wad.data() + h.dirOffset + i * 16, sizeof e);
        int32_t *slot = LumpNamesEqual(e.name, "SEGS")       ? &s.segs
                        : LumpNamesEqual(e.name, "SSECTORS") ? &s.subsectors
                        : LumpNamesEqual(e.name, "NODES")    ? &s.nodes
                        : LumpNamesEqual(e.name, "BLOCKMAP") ? &s.blockmap
                                                             : nullptr;
        if (slot && *slot < 0)
            *slot = e.size;
    }
    if (s.segs >= 0)
        s.segs /= 12;
    if (s.subsectors >= 0)
        s.subsectors /= 4;
    if (s.nodes >= 0)
        s.nodes /= 28;
    return s;
}

int32_t LineDefCount(const std::vector<uint8_t> &levelWad) {
    DirEntry e;
    WadHeader h;
    std::memcpy(&h, levelWad.data(), sizeof h);
    std::memcpy(&e, levelWad.data() + h.dirOffset + 2 * 16, sizeof e);
    return e.size / 14;
}

bool ParseOptions(int argc, char **argv, Options &o) {
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        if (a == "--iwad-levels-only") {
            o.wadsOnly = true;
        } else if ((a == "--mavobsp" || a == "--zdbsp" || a == "--work" || a == "--repeats") &&
                   i + 1 < argc) {
            std::string v = argv[++i];
            if (a == "--mavobsp")
                o.mavobsp = v;
            else if (a == "--zdbsp")
                o.peer = v;
            else if (a == "--work")
                o.work = v;
            else
                o.repeats = std::max(1, std::atoi(v.c_str()));
        } else {
            o.wads.push_back(a);
        }
    }
    return !o.mavobsp.empty() && !o.peer.empty() && !o.work.empty() && !o.wads.empty();
}

struct Row {
    RunFigures m, z;
    bool written = false;
};

const char *kHeading = "%-22s %6s | %8s %8s %6s | %7s %7s %6s | %7s %7s | %11s %11s %11s %13s\n";

void PrintHeading() {
    std::printf(kHeading, "level", "lines", "mavobsp", "zdbsp", "ratio", "m cpu", "z cpu", "ratio",
                "mav KB", "zdb KB", "segs m/z", "ssect m/z", "nodes m/z", "blockmap m/z");
}

// Writes the level, builds it with both programs and prints its row.
Row BenchLevel(const Options &o, const std::string &file, const char *name,
               const std::vector<uint8_t> &wad, int peerLimitSeconds = 0) {
    Row row;
    std::string stem = o.work + "/" + file;
    std::string in = stem + ".wad", outM = stem + "_mavobsp.wad", outZ = stem + "_zdbsp.wad";
    if (!WriteBytes(in, wad)) {
        std::fprintf(stderr, "cannot write %s\n", in.c_str());
        return row;
    }
    row.written = true;
    RunFigures &m = row.m, &z = row.z;
    m = Measure(o.mavobsp, {in, outM}, o.repeats, stem + ".mem");
    z = Measure(o.peer, {"-o", outZ, in}, o.repeats, stem + ".mem", peerLimitSeconds);
    LumpSizes sm = SizesIn(outM), sz = SizesIn(outZ);
    char segs[24], subs[24], nodes[24], bm[24];
    std::snprintf(segs, sizeof segs, "%d/%d", sm.segs, sz.segs);
    std::snprintf(subs, sizeof subs, "%d/%d", sm.subsectors, sz.subsectors);
    std::snprintf(nodes, sizeof nodes, "%d/%d", sm.nodes, sz.nodes);
    std::snprintf(bm, sizeof bm, "%d/%d", sm.blockmap, sz.blockmap);
    std::printf(
        "%-22s %6d | %8.1f %8.1f %6.2f | %7.1f %7.1f %6.2f | %7ld %7ld | %11s %11s %11s %13s%s\n",
        name, LineDefCount(wad), m.bestMs, z.bestMs, m.bestMs / z.bestMs, m.bestCpuMs, z.bestCpuMs,
        m.bestCpuMs / z.bestCpuMs, m.peakKb, z.peakKb, segs, subs, nodes, bm,
        m.ok && z.ok ? ""
        : z.stopped  ? (m.ok ? "  zdbsp ended at the time limit" : "  mavobsp FAILED, zdbsp ended at the time limit")
        : m.ok       ? "  zdbsp FAILED"
                     : "  mavobsp FAILED");
    std::fflush(stdout);
    return row;
}

// Least-squares slope of log(time) over log(LineDefs).
double GrowthExponent(const std::vector<std::pair<double, double>> &points) {
    double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (auto [lines, ms] : points) {
        double x = std::log(lines), y = std::log(ms);
        n++;
        sx += x;
        sy += y;
        sxx += x * x;
        sxy += x * y;
    }
    return n >= 2 ? (n * sxy - sx * sy) / (n * sxx - sx * sx) : 0;
}

// Grids and brick grids of growing size, then the degenerate levels.
int BenchMadeLevels(const Options &o) {
    std::printf("\nLevels made by code (the growth exponent is fitted from 8,000 LineDefs up)\n\n");
    PrintHeading();
    int failures = 0, slower = 0, overRatio = 0, moreMemory = 0;
    for (const char *family : {"grid", "brick"}) {
        std::vector<std::pair<double, double>> mavo, peer, mavoCpu, peerCpu;
        for (const std::string &name : ScaleCaseNames()) {
            if (name.rfind(family, 0) != 0)
                continue;
            SynthCase c = MakeCase(name);
            Row row = BenchLevel(o, name, name.c_str(), c.wad);
            if (!row.written)
                return 1;
            int32_t lines = LineDefCount(c.wad);
            failures += !row.m.ok;
            slower += row.m.bestMs > row.z.bestMs;
            moreMemory += row.m.peakKb > row.z.peakKb;
            if (lines >= 4000)
                overRatio += row.m.bestMs > 0.8 * row.z.bestMs;
            if (lines >= 8000) {
                mavo.push_back({lines, row.m.bestMs});
                peer.push_back({lines, row.z.bestMs});
                mavoCpu.push_back({lines, row.m.bestCpuMs});
                peerCpu.push_back({lines, row.z.bestCpuMs});
            }
        }
        std::printf("%s growth exponent from 8,000 LineDefs: mavobsp %.2f, zdbsp %.2f (processor "
                    "time: %.2f, %.2f)\n\n",
                    family, GrowthExponent(mavo), GrowthExponent(peer), GrowthExponent(mavoCpu),
                    GrowthExponent(peerCpu));
    }
    std::printf("Degenerate levels (goal: at most 2 s each; a refusal is a result too)\n\n");
    PrintHeading();
    int overTime = 0;
    for (const std::string &name : LargeCaseNames()) {
        if (name.rfind("grid", 0) == 0 || name.rfind("brick", 0) == 0)
            continue;
        SynthCase c = MakeCase(name);
        if (c.wad.empty())
            continue;
        Row row = BenchLevel(o, name, name.c_str(), c.wad, kPeerLimitSeconds);
        if (!row.written)
            return 1;
        overTime += row.m.bestMs > 2000;
        // A peer run ended at the time limit has no peak memory to compare with.
        moreMemory += !row.z.stopped && row.m.peakKb > row.z.peakKb;
    }
    std::printf(
        "\nMade levels: mavobsp failures %d, slower than zdbsp %d, above 0.8 of zdbsp's time "
        "from 4,000 LineDefs %d, more peak memory %d, degenerate levels over 2 s %d\n",
        failures, slower, overRatio, moreMemory, overTime);
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    Options o;
    if (!ParseOptions(argc, argv, o)) {
        std::fprintf(stderr, "usage: nodebuilder_bench --mavobsp PATH --zdbsp PATH --work DIR "
                             "[--repeats N] [--iwad-levels-only] IWAD...\n");
        return 2;
    }
    std::printf("Node builder benchmark: best of %d runs per level, wall time in ms, peak "
                "resident memory in KB\n\n",
                o.repeats);
    PrintHeading();
    double totalMavo = 0, totalPeer = 0, cpuMavo = 0, cpuPeer = 0;
    long peakMavo = 0, peakPeer = 0;
    int levels = 0, failures = 0, slower = 0, moreMemory = 0;
    for (const std::string &iwadPath : o.wads) {
        std::vector<uint8_t> iwad = ReadBytes(iwadPath);
        std::string base = iwadPath.substr(iwadPath.find_last_of('/') + 1);
        base = base.substr(0, base.find('.'));
        for (const std::string &level : LevelNamesInWad(iwad)) {
            std::vector<uint8_t> wad;
            if (!ExtractLevelWad(iwad, level, wad))
                continue;
            char name[32];
            std::snprintf(name, sizeof name, "%s %s", base.c_str(), level.c_str());
            Row row = BenchLevel(o, base + "_" + level, name, wad);
            if (!row.written)
                return 1;
            totalMavo += row.m.bestMs;
            totalPeer += row.z.bestMs;
            cpuMavo += row.m.bestCpuMs;
            cpuPeer += row.z.bestCpuMs;
            peakMavo = std::max(peakMavo, row.m.peakKb);
            peakPeer = std::max(peakPeer, row.z.peakKb);
            failures += !row.m.ok;
            slower += row.m.bestMs > row.z.bestMs;
            moreMemory += row.m.peakKb > row.z.peakKb;
            levels++;
        }
    }
    std::printf("\n%d levels: total mavobsp %.1f ms, zdbsp %.1f ms, ratio %.2f (processor time "
                "%.1f ms, %.1f ms, ratio %.2f); largest peak memory mavobsp %ld KB, zdbsp %ld KB; "
                "mavobsp failures %d, slower than zdbsp %d, more peak memory %d\n",
                levels, totalMavo, totalPeer, totalPeer > 0 ? totalMavo / totalPeer : 0.0, cpuMavo,
                cpuPeer, cpuPeer > 0 ? cpuMavo / cpuPeer : 0.0, peakMavo, peakPeer, failures,
                slower, moreMemory);
    if (!o.wadsOnly && BenchMadeLevels(o) != 0)
        return 1;
    return failures ? 1 : 0;
}
