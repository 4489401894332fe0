/*
 * Builds WAD files as byte strings and handles the scratch directories and files that tests keep
 * them in. SampleLevel makes the lumps of a level, AppendSampleLumps joins lists, and
 * SampleWadBytes turns a list into bytes for WriteSampleFile. MakeSampleDir comes first and
 * RemoveSampleDir last.
 */
#include "wad/wadsamples.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include <gtest/gtest.h>

#include "wad/wadformat.h"

namespace {

void Put32(std::string &out, int32_t v) {
    // Shifts an unsigned copy, lowest byte first: 300 becomes 2C 01 00 00.
    uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; i++)
        out += static_cast<char>((u >> (8 * i)) & 0xFF);
}

} // namespace

std::string SampleWadBytes(const char *magic, const std::vector<SampleLump> &lumps) {
    std::string data;
    std::string dir;
    int32_t pos = 12;
    for (const SampleLump &l : lumps) {
        // An empty lump gets offset 0. After the loop pos is the directory's offset: lumps of 0
        // and 3 bytes get offsets 0 and 12, and the directory starts at 15.
        Put32(dir, l.data.empty() ? 0 : pos);
        Put32(dir, static_cast<int32_t>(l.data.size()));
        char name[8] = {};
        std::memcpy(name, l.name.data(), l.name.size() < 8 ? l.name.size() : 8);
        dir.append(name, 8);
        data += l.data;
        pos += static_cast<int32_t>(l.data.size());
    }
    std::string out(magic, 4);
    Put32(out, static_cast<int32_t>(lumps.size()));
    Put32(out, pos);
    return out + data + dir;
}

std::vector<SampleLump> SampleLevel(const std::string &marker, const std::string &tag) {
    std::vector<SampleLump> lumps;
    lumps.push_back({marker, ""});
    for (int i = 0; i < kLevelLumpCount; i++) {
        std::string data = tag + ":" + marker + ":" + kLevelLumpNames[i];
        // Makes the lengths differ too: lump 0 gets no padding, lump 2 gets 14 letters c.
        data.append(static_cast<size_t>(i * 7), static_cast<char>('a' + i));
        lumps.push_back({kLevelLumpNames[i], data});
    }
    return lumps;
}

void AppendSampleLumps(std::vector<SampleLump> &to, const std::vector<SampleLump> &from) {
    to.insert(to.end(), from.begin(), from.end());
}

std::string MakeSampleDir() {
    const testing::TestInfo *info = testing::UnitTest::GetInstance()->current_test_info();
    std::random_device rd;
    std::string name = std::string("mavo_") + (info ? info->test_suite_name() : "t") + "_" +
                       (info ? info->name() : "t") + "_" + std::to_string(rd());
    // Parameterized test names contain slashes, which would otherwise create nested directories.
    for (char &c : name)
        if (c == '/')
            c = '_';
    std::filesystem::path dir = std::filesystem::temp_directory_path() / name;
    std::filesystem::create_directories(dir);
    return dir.string();
}

void RemoveSampleDir(const std::string &dir) {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

void WriteSampleFile(const std::string &path, const std::string &bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadSampleFile(const std::string &path) {
    std::ifstream f(path, std::ios::binary);
    // A missing file reads as an empty string; SampleFileExists tells the two apart.
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

bool SampleFileExists(const std::string &path) {
    return std::filesystem::exists(path);
}
