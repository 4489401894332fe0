// WAD files built in code for tests: a list of lumps becomes the bytes of a
// WAD (header, lump data, directory at the end).
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "wad/wadformat.h"

struct TestLump {
    std::string name;
    std::vector<uint8_t> data;
};

inline void PutInt32(std::vector<uint8_t> &out, size_t at, int32_t value) {
    uint32_t v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; i++)
        out[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

inline std::vector<uint8_t> BuildWad(const char *magic, const std::vector<TestLump> &lumps) {
    std::vector<uint8_t> out(12, 0);
    std::memcpy(out.data(), magic, 4);
    std::vector<DirEntry> dir;
    for (const TestLump &l : lumps) {
        DirEntry e{};
        e.offset = static_cast<int32_t>(out.size());
        e.size = static_cast<int32_t>(l.data.size());
        std::memcpy(e.name, l.name.data(), l.name.size() < 8 ? l.name.size() : 8);
        out.insert(out.end(), l.data.begin(), l.data.end());
        dir.push_back(e);
    }
    PutInt32(out, 4, static_cast<int32_t>(dir.size()));
    PutInt32(out, 8, static_cast<int32_t>(out.size()));
    for (const DirEntry &e : dir) {
        const uint8_t *p = reinterpret_cast<const uint8_t *>(&e);
        out.insert(out.end(), p, p + sizeof e);
    }
    return out;
}

// A level: its marker and the ten lumps, the map lumps with a few bytes.
inline std::vector<TestLump> TestLevel(const std::string &marker) {
    std::vector<TestLump> lumps;
    lumps.push_back({marker, {}});
    for (int i = 0; i < kLevelLumpCount; i++)
        lumps.push_back({kLevelLumpNames[i], std::vector<uint8_t>(4, static_cast<uint8_t>(i))});
    return lumps;
}

inline std::vector<TestLump> Concat(std::vector<TestLump> a, const std::vector<TestLump> &b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
