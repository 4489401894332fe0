/*
 * Carries out the prompt's commands that write WAD and raw files: building, grouping, inserting,
 * extracting and saving entries. A command function collects its names with GetNameArg and passes
 * them to a worker, which first refuses an output path that is open as a WAD. Single-entry output
 * then goes through a SafeWrite, begun, filled and finally committed or aborted, while building
 * and grouping hand the path on to the WAD builder. Messages go to row 25.
 */
#include "app/wadcommands.h"

#include <string>

#include "app/messages.h"
#include "app/prompt.h"
#include "app/settings.h"
#include "platform/files.h"
#include "platform/process.h"
#include "wad/wadbuild.h"
#include "wad/wadfiles.h"

// True means stop: the user has already been told, so callers just return.
bool RefuseOpenWadOutput(const char *path) {
    if (!PathIsOpenWad(path))
        return false;
    ShowMessage(1, 25, 1, "File %s is in use here and cannot be overwritten.", path);
    return true;
}

void BuildWadFile(const char *wadPath) {
    if (RefuseOpenWadOutput(wadPath))
        return;
    BuildMainWad(wadPath);
}

void GroupWadFile(const char *wadPath) {
    if (RefuseOpenWadOutput(wadPath))
        return;
    BuildGroupWad(wadPath);
}

// The search starts at slot 1, so whatever occupies slot 0 does not count as a PWAD.
bool AnyPwadInUse() {
    for (int slot = 1; slot < kWadSlots; slot++)
        if (WadTable[slot].state != 0)
            return true;
    return false;
}

// Starts a safe write of a command's output; false, with the reason on row
// 25, when the file cannot be created there.
bool BeginFileOutput(const char *path, SafeWrite *write) {
    // After true the caller owes the write an end through FinishFileOutput, which either commits
    // or aborts it.
    if (BeginSafeWrite(path, write))
        return true;
    ShowMessage(1, 25, 1, "Unable to create %s (%s)", path, SystemErrorText(write->error).c_str());
    return false;
}

// A write that failed (on the stream or at the commit) leaves the old file
// and says why.
bool FinishFileOutput(const char *path, SafeWrite *write, bool written) {
    // A false here drops the new output without trying the commit. With true the result still
    // depends on the commit, so success is known only from the return value.
    if (!written) {
        AbortSafeWrite(write);
        return false;
    }
    if (CommitSafeWrite(write))
        return true;
    ShowMessage(1, 25, 1, "%s", WriteFailureText(write->error, path).c_str());
    return false;
}

namespace {

// XTRACT and SAVE: one main WAD entry, raw or as a one-entry PWAD.
void WriteMainEntry(const char *objectName, const char *outputPath, int mode) {
    if (RefuseOpenWadOutput(outputPath))
        return;
    // Looked up before the output is begun, so a mistyped entry name creates no file.
    if (!FindMainEntry(objectName)) {
        ShowMessage(1, 25, 1, "Entry not in master directory");
        return;
    }
    ShowMessage(1, 25, 1, "Saving directory entry data to %s", outputPath);
    SafeWrite write;
    // ExtractEntry is an argument of the call, so it has finished writing to the stream before
    // FinishFileOutput decides on commit or abort.
    if (BeginFileOutput(outputPath, &write))
        FinishFileOutput(outputPath, &write, ExtractEntry(write.stream, objectName, mode));
}

} // namespace

void InsertRawFile(const char *rawPath, const char *objectName) {
    // The input is opened first, so a missing raw file ends the command before any output exists.
    // From here on each way out has to close it.
    std::FILE *raw = OpenFile(rawPath, "rb");
    if (!raw) {
        ShowMessage(1, 25, 1, "Input file %s not found", rawPath);
        return;
    }
    // The output is named after the object, with no directory added: the object E1M1 goes to
    // E1M1.WAD.
    std::string output = std::string(objectName) + ".WAD";
    if (RefuseOpenWadOutput(output.c_str())) {
        CloseFile(raw);
        return;
    }
    ShowMessage(1, 25, 1, "Including new object %s in file %s", objectName, output.c_str());
    SafeWrite write;
    if (!BeginFileOutput(output.c_str(), &write)) {
        CloseFile(raw);
        return;
    }
    bool written = WriteRawWad(write.stream, raw, objectName);
    // Closed before the commit, so the input is no longer held open when the output takes its
    // final name.
    CloseFile(raw);
    FinishFileOutput(output.c_str(), &write, written);
}

void ExtractToRawFile(const char *objectName, const char *rawPath) {
    WriteMainEntry(objectName, rawPath, kExtractRaw);
}

void SaveEntryAsWad(const char *objectName, const char *wadPath) {
    WriteMainEntry(objectName, wadPath, kExtractPwad);
}

void BuildCommand(const char *) {
    char wadPath[kPathField];
    if (GetNameArg(wadPath, 12, "Wad File"))
        BuildWadFile(wadPath);
}

void GroupCommand(const char *) {
    // Asked before the file name, so the user does not type one for a group that has nothing in
    // it.
    if (!AnyPwadInUse()) {
        ShowMessage(1, 25, 1, "You have not read any PWAD files to group.");
        return;
    }
    char wadPath[kPathField];
    if (GetNameArg(wadPath, 12, "Wad File"))
        GroupWadFile(wadPath);
}

void InsertCommand(const char *) {
    char rawPath[kPathField], objectName[kPathField];
    // The && keeps the order of the arguments, raw file before object name, and skips the second
    // when the first is not obtained. ExtractCommand takes them the other way round.
    if (GetNameArg(rawPath, 12, "Raw File") && GetNameArg(objectName, 8, "Object Name"))
        InsertRawFile(rawPath, objectName);
}

void ExtractCommand(const char *) {
    char objectName[kPathField], rawPath[kPathField];
    if (GetNameArg(objectName, 8, "Object name") && GetNameArg(rawPath, 12, "Raw File"))
        ExtractToRawFile(objectName, rawPath);
}

void SaveCommand(const char *) {
    char objectName[kPathField], wadPath[kPathField];
    if (GetNameArg(objectName, 8, "Object Name") && GetNameArg(wadPath, 12, "WAD File"))
        SaveEntryAsWad(objectName, wadPath);
}
