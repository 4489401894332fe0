// mavocheck: the consistency checks of the editor run over every level of
// WAD files, without graphics and without questions, for scripts and CI.
// Faults go to standard output one a line, compiler style, or as JSON lines.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

struct BatchCheckOptions {
    std::string mainWad = "HERETIC.WAD";   // -main: textures and flats
    std::vector<std::string> resourceWads; // -tx: more textures and flats
    std::vector<std::string> files;        // the WADs whose levels are checked
    bool nodes = false;                    // --nodes: also the node lumps
    bool json = false;                     // --json: JSON lines
    bool help = false;                     // --help
};

// Exit codes.
inline constexpr int kCheckClean = 0;
inline constexpr int kCheckFaultsFound = 1;
inline constexpr int kCheckUsage = 2;
inline constexpr int kCheckUnreadable = 5;

// Parses the arguments (after the program name). False, with the reason in
// *error, when they are wrong.
bool ParseBatchCheckArguments(const std::vector<std::string> &args, BatchCheckOptions *options,
                              std::string *error);
// The manual page that --help prints.
const char *BatchCheckManual();

// One fault as mavocheck reports it.
struct BatchFault {
    std::string level;
    std::string kind;  // "LineDef", ...; "Nodes" and "Starts" for the whole level
    int object;        // -1 for the whole level
    std::string check; // the check's title
    std::string message;
    bool fatal; // the game would crash
};
// "FILE:LEVEL: Kind N: message", or the JSON line of the fault.
std::string BatchFaultLine(const std::string &file, const BatchFault &fault);
std::string BatchFaultJson(const std::string &file, const BatchFault &fault);

// Checks every level of every file; faults and the summary go to out,
// files that cannot be read to err. Returns the exit code: 5 when a file
// could not be read, else 1 when faults were found, else 0.
int RunBatchCheck(const BatchCheckOptions &options, std::FILE *out, std::FILE *err);
