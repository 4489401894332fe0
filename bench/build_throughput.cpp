// Throughput of BUILD: a new main WAD from Freedoom's IWAD, with and without
// a PWAD replacing E1M1, from a warm cache.
//
//     scripts/build.sh build-bench -DMAVO_BENCH=ON && build-bench/build_throughput
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/settings.h"
#include "platform/console.h"
#include "platform/files.h"
#include "wad/wadbuild.h"
#include "wad/wadfiles.h"

namespace {

const char *const kFreedoom1 = "/usr/share/games/doom/freedoom1.wad";

// Takes the console text of BUILD. It is emptied before each build, so the text of earlier
// iterations does not pile up in it.
std::string gConsole;

// The benchmark works in a subdirectory of its own, because BM_BuildMainWad removes the returned
// directory with all its contents at the end. MAVO_BENCH_DIR or the system's temporary directory
// itself stays.
std::filesystem::path BenchDir() {
    const char *base = std::getenv("MAVO_BENCH_DIR");
    std::filesystem::path dir =
        std::filesystem::path(base ? base : std::filesystem::temp_directory_path().string()) /
        "mavo-bench-build";
    std::filesystem::create_directories(dir);
    return dir;
}

// A PWAD holding Freedoom's E1M2 renamed to E1M1.
void WriteReplacementPwad(const std::string &path) {
    std::FILE *in = OpenFile(kFreedoom1, "rb");
    WadHeader header;
    ReadFile(in, &header, sizeof header);
    std::vector<DirEntry> dir(static_cast<size_t>(header.numEntries));
    SeekFile(in, header.dirOffset);
    ReadFile(in, dir.data(), dir.size() * sizeof(DirEntry));
    size_t at = 0;
    while (at < dir.size() && !LumpNamesEqual(dir[at].name, "E1M2"))
        at++;
    std::vector<DirEntry> out;
    std::vector<char> data;
    // A level marker has no data. Its size is 0 and its offset points just past the 12-byte
    // header.
    DirEntry marker = {12, 0, {'E', '1', 'M', '1', 0, 0, 0, 0}};
    out.push_back(marker);
    for (int k = 1; k <= kLevelLumpCount && at + k < dir.size(); k++) {
        DirEntry e = dir[at + k];
        std::vector<char> lump(static_cast<size_t>(e.size));
        SeekFile(in, e.offset);
        ReadFile(in, lump.data(), lump.size());
        // The lumps are packed right after the header, so the offset is 12 plus the bytes gathered
        // so far. If the first lump has 100 bytes, the first offset is 12 and the second 112.
        e.offset = static_cast<int32_t>(12 + data.size());
        data.insert(data.end(), lump.begin(), lump.end());
        out.push_back(e);
    }
    CloseFile(in);
    // The directory goes last, at 12 plus the size of all lump data. The three writes below must
    // keep this order: header, data, directory.
    WadHeader h = {{'P', 'W', 'A', 'D'},
                   static_cast<int32_t>(out.size()),
                   static_cast<int32_t>(12 + data.size())};
    std::FILE *f = OpenFile(path.c_str(), "wb");
    WriteFile(f, &h, sizeof h);
    WriteFile(f, data.data(), data.size());
    WriteFile(f, out.data(), out.size() * sizeof(DirEntry));
    CloseFile(f);
}

void OpenWads(bool withPwad, const std::filesystem::path &dir) {
    // Both variants run in one process, so the WADs and level table of the previous run are
    // dropped before loading.
    CloseWads(kCloseAllFiles, 1);
    LevelTable.clear();
    std::strcpy(Settings.main, kFreedoom1);
    LoadMainWad(Settings.main);
    if (withPwad) {
        std::string pwad = (dir / "e1m1.wad").string();
        // The file has to be complete on disk before LoadPwad is given its path.
        WriteReplacementPwad(pwad);
        std::strcpy(Settings.PwadList[0], pwad.c_str());
        LoadPwad(Settings.PwadList[0]);
    }
}

void BM_BuildMainWad(benchmark::State &state) {
    if (!std::filesystem::exists(kFreedoom1)) {
        state.SkipWithError("freedoom1.wad is not installed");
        return;
    }
    SetConsoleInputText("");
    SetConsoleCapture(&gConsole);
    std::filesystem::path dir = BenchDir();
    OpenWads(state.range(0) != 0, dir);
    std::string output = (dir / "NEW.WAD").string();
    int64_t bytes = 0;
    for (auto _ : state) {
        gConsole.clear();
        if (!BuildMainWad(output.c_str())) {
            state.SkipWithError("BUILD failed");
            break;
        }
        bytes += static_cast<int64_t>(std::filesystem::file_size(output));
    }
    // The rate counts bytes of finished output, not bytes read.
    state.SetBytesProcessed(bytes);
    CloseWads(kCloseAllFiles, 1);
    SetConsoleCapture(nullptr);
    std::filesystem::remove_all(dir);
}
// Argument 0 builds from the IWAD alone, 1 with the PWAD loaded. Real time is used so that waiting
// for the disk counts as well.
BENCHMARK(BM_BuildMainWad)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("pwad")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
