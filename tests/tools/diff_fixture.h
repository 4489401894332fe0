// For the mavodiff tests: a small level of three rooms built in code, the
// changes the library finds between two versions of a level, and whole
// runs of the program in-process with their output captured.
#pragma once

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "nodebuilder/testlevel.h"
#include "tools/diffcommand.h"
#include "tools/jsonlines.h"
#include "tools/leveldiffprint.h"

// Three square rooms of 256 units side by side, 512 apart (Sectors 0, 1,
// 2; Vertices 4 per room; LineDefs 4 per room, clockwise, one-sided), a
// player start in the first and an imp (type 3001) at (600,100).
inline TestLevel ThreeRooms() {
    TestLevel level;
    for (int room = 0; room < 3; room++) {
        int x = room * 512;
        AddRoom(level, {{x, 0}, {x, 256}, {x + 256, 256}, {x + 256, 0}});
    }
    level.things.push_back({600, 100, 90, 3001, 7});
    return level;
}

// Every Vertex, LineDef and Thing numbered backwards: nothing changed but
// numbers.
inline void Renumber(TestLevel &level) {
    int nv = int(level.vertices.size());
    std::reverse(level.vertices.begin(), level.vertices.end());
    for (LineDef &ld : level.lineDefs) {
        ld.startVertex = int16_t(nv - 1 - ld.startVertex);
        ld.endVertex = int16_t(nv - 1 - ld.endVertex);
    }
    std::reverse(level.lineDefs.begin(), level.lineDefs.end());
    std::reverse(level.things.begin(), level.things.end());
}

inline WadImage ImageOf(const std::vector<uint8_t> &bytes) {
    WadImage wad;
    wad.path = "test.wad";
    wad.bytes = bytes;
    std::string error;
    EXPECT_TRUE(ParseWadImage(wad, error)) << error;
    return wad;
}

// The first level of the image with its records.
inline LevelData FirstLevel(const WadImage &wad) {
    std::vector<LevelData> levels = FindLevels(wad);
    EXPECT_FALSE(levels.empty());
    if (levels.empty())
        return LevelData{};
    std::string error;
    EXPECT_TRUE(ReadLevelRecords(wad, levels[0], error)) << error;
    return levels[0];
}

// The change messages between two versions of the level.
inline std::vector<std::string> ChangeLines(const TestLevel &a, const TestLevel &b) {
    LevelData o = FirstLevel(ImageOf(MakeLevelWad(a))), n = FirstLevel(ImageOf(MakeLevelWad(b)));
    LevelMatch match = MatchLevels(o, n);
    std::vector<std::string> lines;
    for (const ObjectChange &c : DiffLevel(o, n, match).changes)
        lines.push_back(ChangeText(c));
    return lines;
}

inline std::string Joined(const std::vector<std::string> &lines) {
    std::string text;
    for (const std::string &l : lines)
        text += l + "\n";
    return text;
}

struct DiffRun {
    int code = -1;
    std::string out, err;
    std::vector<std::string> lines; // of out
};

inline std::string ReadBack(std::FILE *f) {
    std::string text;
    std::rewind(f);
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        text.append(buffer, n);
    std::fclose(f);
    return text;
}

// mavodiff with these arguments (the program name is added).
inline DiffRun RunDiff(std::vector<std::string> args) {
    args.insert(args.begin(), "mavodiff");
    std::vector<char *> argv;
    for (std::string &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::FILE *out = std::tmpfile(), *err = std::tmpfile();
    DiffRun run;
    if (!out || !err) {
        ADD_FAILURE() << "no temporary file";
        return run;
    }
    run.code = RunMavodiff(int(args.size()), argv.data(), out, err);
    run.out = ReadBack(out);
    run.err = ReadBack(err);
    size_t start = 0;
    while (start < run.out.size()) {
        size_t end = run.out.find('\n', start);
        if (end == std::string::npos)
            end = run.out.size();
        run.lines.push_back(run.out.substr(start, end - start));
        start = end + 1;
    }
    return run;
}
