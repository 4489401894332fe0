// Testing a level in the game, and the hand-over to the relaunch stub that
// both a test run and a save with node build end in.
//
// A test run writes the response file "Rilk.RSP" into the editor's start-up
// directory, saves the settings, releases everything and replaces the editor
// by `rilkroot`, which runs the game "HERETIC" in the main WAD's directory
// with the single argument "@" + the response file's path, then starts the
// editor again; "Auto Load" and "Auto Start" bring the user back.
#pragma once

#include <string>
#include <vector>

#include "relaunch/relaunch.h"

inline constexpr const char *kGameProgram = "HERETIC";
inline constexpr const char *kResponseFileName = "Rilk.RSP";
inline constexpr const char *kNodeBuildInput = "~Rilk.WAD";
// A node build's failure report (kReportVariable names it), in the start-up
// directory, for the restarted editor to show.
inline constexpr const char *kBuildReportName = "~Rilk.ERR";
inline constexpr int kTestOptionsMax = 79;

// The texts of the test command's dialogs.
inline constexpr const char *kTestingBulletinTitle = "Testing Bulletin";
inline constexpr const char *kTestingBulletinLines[] = {"Heretic shows a skill level",
                                                        "1 less than the actual number.",
                                                        "-- for SOME systems --",
                                                        "Do not use -nomonsters since",
                                                        "HERETIC crashes!",
                                                        "Other testing is erratic??"};
inline constexpr const char *kTestingBulletinButton = "Ok!";
inline constexpr const char *kTestOptionsTitle = "HERETIC Options";

// The level being edited in the form the game's "-warp" takes: "2 4" for
// E2M4, "7" for MAP07. Set by the level picker; not saved.
extern std::string WarpArgument;

// The warp text for a level: "%d %d" of episode and mission with level
// naming 1 (ExMy), "%d" of the mission with naming 2 (MAPxx).
std::string FormatWarpArgument(int levelNaming, int episode, int mission);
// Sets WarpArgument for the level the picker selected.
void SetWarpArgument(int levelNaming, int episode, int mission);

// The directory the game runs in: that of the main WAD, made absolute
// against the start-up directory and with its case as on disk.
std::string GameDirectory(const std::string &mainPath, const std::string &startupDir);

// The response file's two lines: "-devparm -warp <warp>" and
// "-file <pwad> <options>". The PWAD's path is made absolute against the
// start-up directory (the game runs elsewhere), given its case as on disk,
// and put in double quotes when it holds a blank.
std::vector<std::string> ResponseFileLines(const std::string &warp, const std::string &pwadPath,
                                           const std::string &options,
                                           const std::string &startupDir);
// Creates (truncating) a text file holding the lines; false on failure.
bool WriteResponseFile(const std::string &path, const std::vector<std::string> &lines);

// "@" + start-up directory (with its trailing separator) + "Rilk.RSP".
std::string ResponseFileArgument(const std::string &startupDir);

// The stub's arguments for a test run: the game directory, the start-up
// directory without its trailing separator, "HERETIC" and the "@" argument.
std::vector<std::string> TestRunArguments(const std::string &gameDir,
                                          const std::string &startupDir);
// The stub's arguments for a node build: the start-up directory twice
// (without trailing separator), "Mavobsp", "~Rilk.WAD" and the target PWAD.
std::vector<std::string> NodeBuildArguments(const std::string &startupDir,
                                            const std::string &targetPath);

// The end of a confirmed test run of the level from `pwadPath`: writes
// "Rilk.RSP" (fatal "Unable to create %s" on failure) from the settings'
// `main`, test options and start-up directory and WarpArgument, then hands
// over. Does not return.
[[noreturn]] void StartTestRun(const std::string &pwadPath);

// The program a node build needs and cannot find ("Rilkroot" or
// "Mavobsp"), or "" when both are there (where the project's own programs
// are looked for).
std::string MissingNodeBuildProgram();

// The end of a save with node build whose level is in "~Rilk.WAD" and, saved
// without nodes, in the target: names the report file for the programs that
// run next (removing an old report) and hands over with the node-build
// arguments. Does not return.
[[noreturn]] void StartNodeBuild(const std::string &targetPath);

// After a restart: the report that a node build left, "" when none. The
// file is removed once read.
std::string TakeBuildReport();

// The one hand-over: saves "Rilk.cfg", runs the exit handlers (graphics,
// the level, the name lists, the files), leaves the terminal's raw mode, then replaces the editor by
// "Rilkroot", looked for in the current directory and then beside the
// running editor, with `arguments`. Fatal " %d ,refer to Testing Help"
// with the system's error number when the stub cannot be started.
[[noreturn]] void HandOver(const std::vector<std::string> &arguments);
