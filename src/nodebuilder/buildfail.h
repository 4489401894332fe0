// The node builder's fatal error. AbortBuild formats its message and unwinds
// to the main sequence, which shows "Error: " and the message and ends the
// program with exit code 5.
#pragma once

#include <string>

struct BuildAbort {
    std::string message;
};

[[noreturn]] void AbortBuild(const char *format, ...) __attribute__((format(printf, 1, 2)));
