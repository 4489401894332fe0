// Program execution: replacing the running program by another, running a
// child program and waiting for its end, and finding a program by its DOS-style
// name. Arguments always travel as an argument vector; no shell is involved,
// so no argument text is ever read as a command.
#pragma once

#include <string>
#include <vector>

// How a child program ended.
struct ChildResult {
    bool started = false; // false: it could not be started (see error)
    bool exited = false;  // true: it ended by itself with exitCode
    int exitCode = 0;
    int signal = 0;        // the signal that ended it when !exited
    int error = 0;         // the system's error number when !started
    long peakKb = 0;       // its peak resident memory in KB, as the system counted it
    double cpuSeconds = 0; // the processor time it used (user and system)
};

// Where a child's standard streams go; an empty name keeps the parent's.
struct ChildStreams {
    std::string input;  // file opened for reading as standard input
    std::string output; // file created for standard output and error
};

// Finds the program `name` (a file name without directory) in `dir`,
// ignoring case: under the name as given, then, when the name has no
// extension, with ".COM" and then ".EXE" appended. Only executable files
// count; among case variants the exact spelling wins. Returns the full path,
// or "" when there is none.
std::string FindProgram(const std::string &dir, const std::string &name);
// FindProgram over the directories of the PATH variable in their order
// ("/usr/bin:/bin" when it is unset); "" when none holds it. Empty entries
// are skipped: they would stand for the current directory, which may hold
// downloaded files.
std::string FindOnSearchPath(const std::string &name);

// Replaces the running program by the program at `path`; `args` are its
// arguments after argv[0], which is `path`. Pending output is flushed first.
// Returns only on failure, with the system's error number.
int ReplaceProgram(const std::string &path, const std::vector<std::string> &args);

// Runs the program at `path` with `args` (after argv[0], which is `path`)
// and waits for it to end. While it runs, the interrupt and quit keys reach
// the child only, so Ctrl-C ends the child and not the caller.
ChildResult RunProgram(const std::string &path, const std::vector<std::string> &args,
                       const ChildStreams &streams = {});

// The directory that holds the running program's file, with a trailing "/";
// "" when it cannot be told.
std::string RunningProgramDirectory();
// Where the project's own programs are looked for, in order: beside the
// running program's file (its real path, through any links), then the
// installed programs' directory. Never the current directory: a directory
// of downloaded files may hold a program of the same name.
std::vector<std::string> OwnProgramDirectories();
// FindProgram over those directories; "" when none holds it.
std::string FindOwnProgram(const std::string &name);
// Tests: when not empty, the one directory (with a trailing "/") where the
// project's own programs are looked for.
extern std::string OwnProgramDirectoryForTests;

// True when standard input is a terminal (a user who can press Enter).
bool InputIsTerminal();

// Sets (or, with an empty value, removes) a variable of the environment
// that programs started from here inherit.
void SetEnvironmentValue(const std::string &name, const std::string &value);
// The value of an environment variable, "" when unset.
std::string EnvironmentValue(const std::string &name);

// The system's text for an error number.
std::string SystemErrorText(int error);
