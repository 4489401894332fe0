// Writers under failure: a directory where writing runs out of room after a
// few kilobytes. Where the machine allows it (root, mounting permitted) it is
// a small tmpfs of its own, so the failure is the system's "no space left";
// otherwise the file size limit of the process is lowered for the test's
// duration, so writes past the limit fail (with "file too large") the same
// way, in the middle of the data.
#pragma once

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include "support/temp_dir.h"

enum class FullDiskKind { kSmallFileSystem, kFileSizeLimit };

inline const char *FullDiskKindName(FullDiskKind kind) {
    return kind == FullDiskKind::kSmallFileSystem ? "SmallFileSystem" : "FileSizeLimit";
}

struct FullDisk {
    TempDir base = MakeTempDir();
    std::filesystem::path dir; // write here
    bool mounted = false;
    bool limited = false;
    struct rlimit savedLimit = {};
    void (*savedHandler)(int) = SIG_DFL;

    // Makes the directory; false when the kind is not available here.
    // room: the bytes that fit (roughly; a file system keeps some for itself).
    bool Start(FullDiskKind kind, long room) {
        dir = base.path / "disk";
        std::filesystem::create_directories(dir);
        if (kind == FullDiskKind::kSmallFileSystem) {
            if (geteuid() != 0)
                return false;
            std::string options = "size=" + std::to_string(room);
            mounted = mount("mavo-test", dir.c_str(), "tmpfs", MS_NOSUID | MS_NODEV,
                            options.c_str()) == 0;
            return mounted;
        }
        getrlimit(RLIMIT_FSIZE, &savedLimit);
        struct rlimit limit = savedLimit;
        limit.rlim_cur = static_cast<rlim_t>(room);
        savedHandler = std::signal(SIGXFSZ, SIG_IGN);
        limited = setrlimit(RLIMIT_FSIZE, &limit) == 0;
        return limited;
    }
    // Makes the directory read-only (for root, whom file modes do not stop,
    // by mounting the small file system again read-only); false when that
    // cannot be done here.
    bool MakeReadOnly() {
        if (mounted)
            return mount("mavo-test", dir.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
        if (geteuid() == 0)
            return false;
        std::filesystem::permissions(dir, std::filesystem::perms::owner_read |
                                              std::filesystem::perms::owner_exec);
        return true;
    }
    // Lifts the file size limit (the small file system stays).
    void Stop() {
        if (limited) {
            setrlimit(RLIMIT_FSIZE, &savedLimit);
            std::signal(SIGXFSZ, savedHandler);
            limited = false;
        }
    }
    ~FullDisk() {
        Stop();
        std::error_code ignored;
        std::filesystem::permissions(dir, std::filesystem::perms::owner_all, ignored);
        if (mounted)
            umount2(dir.c_str(), MNT_DETACH);
        RemoveTempDir(base);
    }
    // Takes up what room is left on the small file system (a file the size
    // limit does not touch: it is per file).
    void Fill() {
        if (!mounted)
            return;
        std::FILE *f = std::fopen((dir / kFiller).c_str(), "wb");
        std::vector<char> block(4096, 'f');
        while (f && std::fwrite(block.data(), 1, block.size(), f) == block.size() &&
               std::fflush(f) == 0) {
        }
        if (f)
            std::fclose(f);
    }
    static constexpr const char *kFiller = "filler";
    // The error number a write past the room gives.
    int ExpectedError() const { return mounted ? ENOSPC : EFBIG; }
    // The names in the directory, so that a test can see no temporary stayed.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (auto &e : std::filesystem::directory_iterator(dir))
            if (e.path().filename() != kFiller)
                names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};
