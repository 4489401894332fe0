// The prompt commands that write files from the open WADs: BUILD, GROUP,
// INSERT, XTRACT and SAVE, and the output-file rules they share with the
// listings and dumps. None of them writes over a file open as a WAD.
#pragma once

#include <cstdio>

// When path names a file open as a WAD: shows "File %s is in use here and
// cannot be overwritten." and returns true.
bool RefuseOpenWadOutput(const char *path);
// Creates a listing or dump file (truncating); fatal "creating file %s".
std::FILE *CreateTextOutput(const char *path);

// True when a PWAD slot (1 to 32) is in use.
bool AnyPwadInUse();

// The commands with their arguments already taken from the line.
void BuildCommand(const char *wadPath);
void GroupCommand(const char *wadPath);
void InsertCommand(const char *rawPath, const char *objectName);
void ExtractCommand(const char *objectName, const char *rawPath);
void SaveCommand(const char *objectName, const char *wadPath);
