// The prompt commands that write files from the open WADs: BUILD, GROUP,
// INSERT, XTRACT and SAVE, and the output-file rules they share with the
// listings and dumps. None of them writes over a file open as a WAD.
#pragma once

#include <cstdio>

#include "platform/files.h"

// When path names a file open as a WAD: shows "File %s is in use here and
// cannot be overwritten." and returns true.
bool RefuseOpenWadOutput(const char *path);
// The output file of a command, written safely: begun (false, with the
// reason on row 25, when it cannot be created) and finished (committed when
// written, else dropped; a failed write says why on row 25, "No space left
// on the device writing NAME", and leaves any old file as it was; true when
// the file is in place).
bool BeginFileOutput(const char *path, SafeWrite *write);
bool FinishFileOutput(const char *path, SafeWrite *write, bool written);

// True when a PWAD slot (1 to 32) is in use.
bool AnyPwadInUse();

// The commands' work, with their arguments taken from the line.
void BuildWadFile(const char *wadPath);
void GroupWadFile(const char *wadPath);
// INSERT: the raw file as a one-entry PWAD "<object>.WAD" in the current
// directory.
void InsertRawFile(const char *rawPath, const char *objectName);
// XTRACT and SAVE of a name the main WAD does not hold: "Entry not in master
// directory" and nothing written.
void ExtractToRawFile(const char *objectName, const char *rawPath);
void SaveEntryAsWad(const char *objectName, const char *wadPath);

// The prompt's handlers (given the command word): BUILD, GROUP, INSERT,
// XTRACT and SAVE.
void BuildCommand(const char *word);
void GroupCommand(const char *word);
void InsertCommand(const char *word);
void ExtractCommand(const char *word);
void SaveCommand(const char *word);
