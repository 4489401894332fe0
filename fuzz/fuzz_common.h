// Shared pieces of the fuzz targets: the input written to a private file
// (the readers take paths, as the editor's do), fatal errors turned into a
// refusal the target can return from, and console output kept quiet.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include <cstdlib>

#include <sys/stat.h>
#include <unistd.h>

#include "app/messages.h"
#include "platform/console.h"

struct FuzzRefused {};

[[noreturn]] inline void FuzzFatal(const char *) { throw FuzzRefused{}; }

// Once per process: fatal errors throw, console output goes to a string
// that is emptied by each run, and key waits see the end of input.
inline std::string &FuzzConsole() {
    static std::string sink;
    static const bool ready = [] {
        FatalTrap = FuzzFatal;
        SetConsoleCapture(&sink);
        SetConsoleInputText("");
        return true;
    }();
    (void)ready;
    sink.clear();
    return sink;
}

// A file of this process holding the input; the same path every run.
inline std::string FuzzInputFile(const char *name, const uint8_t *data, size_t size) {
    static const std::string dir = [] {
        const char *tmp = std::getenv("TMPDIR");
        std::string d =
            std::string(tmp && tmp[0] ? tmp : "/tmp") + "/mavo-fuzz-" + std::to_string(getpid());
        mkdir(d.c_str(), 0700);
        return d;
    }();
    std::string path = dir + "/" + name;
    std::FILE *f = std::fopen(path.c_str(), "wb");
    if (f) {
        if (size)
            std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    return path;
}
