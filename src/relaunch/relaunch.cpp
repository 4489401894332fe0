#include "relaunch/relaunch.h"

#include <cctype>
#include <cstdio>

#include "platform/files.h"
#include "platform/text.h"

namespace {

void Report(const std::string &text) {
    std::fprintf(stderr, "rilkroot: %s\n", text.c_str());
    std::fflush(stderr);
    ReportToEditor(text);
}

// Reads up to the end of a line; a terminal left in raw mode by the child
// sends "\r" for Enter.
void WaitForEnter() {
    std::fputs("Press Enter to return to the editor.", stderr);
    std::fflush(stderr);
    for (int c = std::getchar(); c != EOF && c != '\n' && c != '\r'; c = std::getchar()) {
    }
    std::fputc('\n', stderr);
}

// "beside rilkroot (DIR)" and the installed directory, for a report.
std::string OwnPlaces() {
    std::vector<std::string> dirs = OwnProgramDirectories();
    std::string text = "beside rilkroot";
    for (size_t i = 0; i < dirs.size(); i++)
        text += (i == 0 ? " (" : " nor in ") + dirs[i] + (i == 0 ? ")" : "");
    return text;
}

// Runs the program in the run directory; false when anything went wrong
// (already reported).
bool RunInDirectory(const std::string &dir, const std::string &program,
                    const std::vector<std::string> &programArgs) {
    if (!ChangeDirectory(dir.c_str())) {
        Report("cannot change to directory " + dir + ", " + program + " not run");
        return false;
    }
    // The node builder runs in the user's directory but is never taken from
    // there; the game is where the user put it.
    bool own = IsOwnProgram(program);
    std::string path = own ? FindOwnProgram(program) : FindProgram(CurrentDirectory(), program);
    if (path.empty()) {
        Report(program + " not found " + (own ? OwnPlaces() : "in " + CurrentDirectory()));
        return false;
    }
    std::string failure = ChildFailureText(program, RunProgram(path, programArgs));
    if (!failure.empty()) {
        Report(failure);
        return false;
    }
    return true;
}

} // namespace

void ReportToEditor(const std::string &line) {
    std::string path = EnvironmentValue(kReportVariable);
    if (path.empty())
        return;
    std::FILE *f = OpenFile(path.c_str(), "ab");
    if (!f)
        return;
    std::string text = line + "\n";
    WriteFile(f, text.data(), text.size());
    CloseFile(f);
}

std::string ChildFailureText(const std::string &program, const ChildResult &result) {
    if (!result.started)
        return "cannot start " + program + ": " + SystemErrorText(result.error);
    if (!result.exited)
        return program + " was ended by signal " + std::to_string(result.signal);
    if (result.exitCode != 0)
        return program + " failed (exit " + std::to_string(result.exitCode) + ")";
    return "";
}

bool IsOwnProgram(const std::string &name) {
    std::string upper = UpperCase(name);
    for (const char *own : {kEditorProgram, kStubProgram, kNodeBuilderProgram}) {
        std::string base = UpperCase(own);
        if (upper == base || upper == base + ".COM" || upper == base + ".EXE")
            return true;
    }
    return false;
}

int RunRelaunch(const std::vector<std::string> &args) {
    if (args.size() < 4) {
        // Nothing to do; someone who typed the command is told its form.
        if (InputIsTerminal())
            std::fprintf(stderr,
                         "Usage: rilkroot RUNDIR RETURNDIR PROGRAM ARGS...\n"
                         "Runs PROGRAM with ARGS in RUNDIR, then starts %s in RETURNDIR.\n",
                         kEditorProgram);
        return 0;
    }
    const std::string &returnDir = args[1];
    std::vector<std::string> programArgs(args.begin() + 3, args.end());
    if (!RunInDirectory(args[0], args[2], programArgs) && InputIsTerminal())
        WaitForEnter();

    if (!ChangeDirectory(returnDir.c_str())) {
        Report("cannot return to directory " + returnDir);
        return 1;
    }
    std::string editor = FindOwnProgram(kEditorProgram);
    if (editor.empty()) {
        Report(std::string(kEditorProgram) + " not found " + OwnPlaces());
        return 1;
    }
    int error = ReplaceProgram(editor, {});
    Report("cannot start " + editor + ": " + SystemErrorText(error));
    return 1;
}
