// The mavodiff program: its command line (two files and levels, the
// --textconv form and git's seven arguments of an external diff), the
// reading of both files, the report and the exit code.
#pragma once

#include <cstdio>

// Exit codes.
inline constexpr int kDiffSame = 0;
inline constexpr int kDiffFound = 1;
inline constexpr int kDiffUsage = 2;
inline constexpr int kDiffUnreadable = 5;

// Runs the whole program with the report on out and diagnostics on err;
// returns the exit code.
int RunMavodiff(int argc, char **argv, std::FILE *out, std::FILE *err);
