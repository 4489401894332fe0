// A fresh temporary directory per test (tests run in parallel), removed at
// the end, and small helpers for files built in code.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

struct TempDir {
    std::filesystem::path path;
};

// Creates a unique directory under the system temporary directory.
inline TempDir MakeTempDir() {
    std::random_device random;
    for (int attempt = 0; attempt < 100; attempt++) {
        char name[32];
        std::snprintf(name, sizeof name, "mavo-test-%08x", static_cast<unsigned>(random()));
        std::filesystem::path p = std::filesystem::temp_directory_path() / name;
        std::error_code error;
        if (std::filesystem::create_directory(p, error))
            return TempDir{p};
    }
    ADD_FAILURE() << "cannot make a temporary directory";
    return TempDir{};
}

inline void RemoveTempDir(const TempDir &dir) {
    std::error_code ignored;
    if (!dir.path.empty())
        std::filesystem::remove_all(dir.path, ignored);
}

inline void WriteBytes(const std::filesystem::path &path, const std::vector<uint8_t> &bytes) {
    std::FILE *f = std::fopen(path.string().c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    if (!bytes.empty())
        std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

inline std::vector<uint8_t> ReadBytes(const std::filesystem::path &path) {
    std::vector<uint8_t> out;
    std::FILE *f = std::fopen(path.string().c_str(), "rb");
    if (!f)
        return out;
    int c;
    while ((c = std::fgetc(f)) != EOF)
        out.push_back(static_cast<uint8_t>(c));
    std::fclose(f);
    return out;
}
