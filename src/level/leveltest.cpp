/*
 * Turns a level, the settings and the start-up directory into the argument lists and response file
 * that an outside program needs, then gives the process up to that program. The path helpers make
 * names absolute, because what runs next may work in another directory. StartTestRun and
 * StartNodeBuild each prepare their files and the report variable first and finish in HandOver,
 * which does not come back. TakeBuildReport is the other end of a node build: the restarted editor
 * calls it to collect what StartNodeBuild arranged to have reported.
 */
#include "level/leveltest.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/messages.h"
#include "app/settings.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/process.h"
#include "wad/wadfiles.h"

std::string WarpArgument = "1  ";

namespace {

std::string WithoutTrailingSeparator(std::string dir) {
    // The size test keeps the root directory: "/games//" becomes "/games", but "/" stays as it is.
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    return dir;
}

// A path made absolute against the start-up directory, with its case as on
// disk where it exists.
std::string AbsolutePath(const std::string &path, const std::string &startupDir) {
    std::string native = NativePath(path.c_str());
    // A relative "wads/a.wad" with start-up directory "/ed" becomes "/ed/wads/a.wad"; an empty
    // path becomes the start-up directory itself.
    if (native.empty() || native[0] != '/')
        native = WithTrailingSeparator(NativePath(startupDir.c_str())) + native;
    return ResolvePath(native.c_str());
}

// A text field of the settings record, which need not hold a NUL.
template <size_t N> std::string FieldText(const char (&field)[N]) {
    // strnlen stops at the field's end, so a field filled to its last character is read without
    // running into the next one.
    return std::string(field, strnlen(field, N));
}

} // namespace

std::string FormatWarpArgument(int levelNaming, int episode, int mission) {
    char text[16];
    // Any naming other than 2 takes the two-number form.
    if (levelNaming == 2)
        std::snprintf(text, sizeof text, "%d", mission);
    else
        std::snprintf(text, sizeof text, "%d %d", episode, mission);
    return text;
}

void SetWarpArgument(int levelNaming, int episode, int mission) {
    WarpArgument = FormatWarpArgument(levelNaming, episode, mission);
}

std::string GameDirectory(const std::string &mainPath, const std::string &startupDir) {
    std::string path = AbsolutePath(mainPath, startupDir);
    size_t slash = path.rfind('/');
    // A main WAD directly under the root has its slash at 0, where substr would give an empty
    // directory.
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::vector<std::string> ResponseFileLines(const std::string &warp, const std::string &pwadPath,
                                           const std::string &options,
                                           const std::string &startupDir) {
    std::string pwad = AbsolutePath(pwadPath, startupDir);
    // The game splits its response file at blanks; quotes keep a path whole.
    if (pwad.find_first_of(" \t") != std::string::npos)
        pwad = "\"" + pwad + "\"";
    return {"-devparm -warp " + warp, "-file " + pwad + " " + options};
}

bool WriteResponseFile(const std::string &path, const std::vector<std::string> &lines) {
    std::FILE *f = CreateFreshFile(path.c_str());
    if (f == nullptr)
        return false;
    // After a failed write the remaining lines are skipped, yet the file is still flushed and
    // closed. The flush stands before "&& ok" so that it runs in either case; a full disk may show
    // up only there, when buffered text goes out.
    bool ok = true;
    for (const std::string &line : lines) {
        std::string text = line + "\n";
        ok = ok && WriteFile(f, text.data(), text.size()) == text.size();
    }
    ok = std::fflush(f) == 0 && ok;
    CloseFile(f);
    return ok;
}

std::string ResponseFileArgument(const std::string &startupDir) {
    return "@" + WithTrailingSeparator(WithoutTrailingSeparator(NativePath(startupDir.c_str()))) +
           kResponseFileName;
}

std::vector<std::string> TestRunArguments(const std::string &gameDir,
                                          const std::string &startupDir) {
    return {gameDir, WithoutTrailingSeparator(NativePath(startupDir.c_str())), kGameProgram,
            ResponseFileArgument(startupDir)};
}

std::vector<std::string> NodeBuildArguments(const std::string &startupDir,
                                            const std::string &targetPath) {
    std::string dir = WithoutTrailingSeparator(NativePath(startupDir.c_str()));
    return {dir, dir, kNodeBuilderProgram, kNodeBuildInput, targetPath};
}

void StartTestRun(const std::string &pwadPath) {
    const std::string &startup = StartupDirectory;
    std::string response = ResponseFileArgument(startup);
    std::vector<std::string> lines =
        ResponseFileLines(WarpArgument, pwadPath, FieldText(Settings.testOptions), startup);
    // The game's run reports nothing to the editor.
    SetEnvironmentValue(kReportVariable, "");
    // substr(1) drops the "@", which belongs to the argument and not to the file's name.
    if (!WriteResponseFile(response.substr(1), lines))
        FatalError("Unable to create %s", response.c_str());
    HandOver(TestRunArguments(GameDirectory(FieldText(Settings.main), startup), startup));
}

namespace {

std::string BuildReportPath() {
    return WithTrailingSeparator(NativePath(StartupDirectory.c_str())) + kBuildReportName;
}

} // namespace

std::string MissingNodeBuildProgram() {
    // The stub is tested first, so it is the one named when both are missing.
    for (const char *program : {kStubProgram, kNodeBuilderProgram})
        if (FindOwnProgram(program).empty())
            return program;
    return "";
}

void StartNodeBuild(const std::string &targetPath) {
    std::string report = BuildReportPath();
    // TakeBuildReport takes a missing file for "no report", so one left by an earlier build would
    // be shown as the result of this one.
    DeleteFile(report.c_str());
    SetEnvironmentValue(kReportVariable, report);
    HandOver(NodeBuildArguments(StartupDirectory, targetPath));
}

std::string TakeBuildReport() {
    std::string path = BuildReportPath();
    std::FILE *f = OpenFile(path.c_str(), "rb");
    if (!f)
        return "";
    std::string text;
    char buffer[512];
    size_t got;
    // The size is tested before each read, so the text may pass 4096 by less than one buffer; the
    // rest of a longer report is dropped with the file.
    while (text.size() < 4096 && (got = ReadFile(f, buffer, sizeof buffer)) > 0)
        text.append(buffer, got);
    CloseFile(f);
    DeleteFile(path.c_str());
    SetEnvironmentValue(kReportVariable, "");
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

void HandOver(const std::vector<std::string> &arguments) {
    SaveSettings();
    RunExitHandlers();
    // exec runs no exit handlers: the terminal goes back to cooked mode now.
    RestoreConsole();

    // The stub is the editor's own, never one of the user's directory.
    std::string stub = FindOwnProgram(kStubProgram);
    // ReplaceProgram comes back only on failure, so reaching the next line means that the editor
    // is still running, with its exit handlers already run. Ending in a fatal error is then the
    // only way on.
    int error = stub.empty() ? ENOENT : ReplaceProgram(stub, arguments);
    FatalError(" %d ,refer to Testing Help", error);
}
