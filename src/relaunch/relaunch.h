// The relaunch stub `rilkroot`: the editor replaces itself by the stub, which
// runs a program (the game for a test run, the node builder after a save) in
// one directory, waits for it, goes back to the editor's directory and
// replaces itself by the editor again.
//
// Arguments: 1 the directory to run in, 2 the directory to return to, 3 the
// program (a name without directory, found ignoring case, ".COM" and ".EXE"
// tried), 4 and on the program's own arguments, passed on unchanged. The
// project's own programs (the node builder, the editor) are looked for
// beside the stub and in the installed programs' directory only, never in
// the user's directories; any other program (the game) in the run
// directory, where the user put it.
#pragma once

#include <string>
#include <vector>

#include "platform/process.h"

// When this environment variable names a file, the stub and the node
// builder append to it what went wrong (one line each), so that the editor
// they return to can tell the user.
inline constexpr const char *kReportVariable = "RILK_REPORT";
// Appends the line to the report file, when one is named.
void ReportToEditor(const std::string &line);

// The editor the stub returns to, started without arguments; the stub
// itself and the node builder.
inline constexpr const char *kEditorProgram = "Mavo";
inline constexpr const char *kStubProgram = "Rilkroot";
inline constexpr const char *kNodeBuilderProgram = "Mavobsp";

// True for the name of one of the project's programs (ignoring case, with
// or without ".COM" or ".EXE").
bool IsOwnProgram(const std::string &name);

// The stub's work on its arguments (argv[1] on). With fewer than 4 it does
// nothing (at a terminal it shows its usage) and returns 0. Otherwise it does not return when the editor
// starts; it returns a non-zero exit code when the editor cannot be started
// or its directory cannot be entered again.
//
// A program that cannot be found, cannot be started, fails or is killed is
// reported on the text screen and, when a user sits at a terminal, the stub
// waits for Enter so the report can be read; the editor is started in every
// case.
int RunRelaunch(const std::vector<std::string> &args);

// The report for a child that did not end well ("HERETIC failed (exit 3)"),
// or "" when it ran and ended with exit code 0.
std::string ChildFailureText(const std::string &program, const ChildResult &result);
