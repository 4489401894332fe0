// The mavobsp program: command line, input and output files, the progress
// screen on the console, the elapsed time and the exit code.
#pragma once

#include <cstdint>
#include <string>

inline constexpr int kExitBuildFailed = 5;

// Runs the whole program; returns its exit code (0, or 5 after AbortBuild).
int RunMavobsp(int argc, char **argv);
struct BuildScreen;

// The six usage rows from the status row down, black on light grey.
void ShowUsage(BuildScreen &screen);
// Elapsed time in hundredths of a second: mode 1 starts a lap, mode 2 adds
// the lap to the total and returns the total, mode 3 returns the total,
// mode 0 clears it. Laps run on a steady clock, so a run across midnight
// still counts forward.
int32_t StopWatch(int mode);
// Elapsed hundredths of a second as text: 507 gives "5.07".
std::string FormatElapsed(int32_t hundredths);
