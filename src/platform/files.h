// File services: the editor's stand-in for the DOS file calls. Paths are
// written the DOS way or the Linux way: "\" reads as "/", a leading drive
// ("C:") is accepted and ignored, and a name that does not exist as written
// is matched component by component ignoring case, as DOS does. Writing to a
// name whose case-variant exists writes that file, never a second one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

// The path in this platform's form: separators "/", no drive letter.
std::string NativePath(const char *path);
// The path of the file the name refers to: as written when it exists, else
// each component matched ignoring case; components that match nothing are
// kept as written (so a new file gets the name the user typed).
std::string ResolvePath(const char *path);

// Opens a file with an fopen mode ("rb", "r+b", "wb", "w+b", "rt", "wt"...),
// resolving the name first. Returns null when it cannot be opened, and when
// the name is a directory, a FIFO or a device (errno EISDIR or EINVAL):
// only regular files are files here.
std::FILE *OpenFile(const char *path, const char *mode);
void CloseFile(std::FILE *stream);
// Reads or writes up to count bytes; returns the number moved.
size_t ReadFile(std::FILE *stream, void *buffer, size_t count);
size_t WriteFile(std::FILE *stream, const void *buffer, size_t count);
// Reads up to count bytes at offset in one call where the system can, without
// the stream's buffer and without moving it; returns the number read.
size_t ReadFileAt(std::FILE *stream, int64_t offset, void *buffer, size_t count);
// Writes count bytes of from, starting at offset, to to at its position;
// false when not all were copied. Past the end of to, whole blocks of zeros
// are left as holes, which read as zeros.
bool CopyFileBytes(std::FILE *from, int64_t offset, size_t count, std::FILE *to);
// Seeks from the start of the file; false on failure.
bool SeekFile(std::FILE *stream, int64_t offset);
int64_t TellFile(std::FILE *stream);
// Length of an open file in bytes, -1 when it cannot be told.
int64_t FileLength(std::FILE *stream);

bool FileExists(const char *path);      // a regular file
bool DirectoryExists(const char *path); // a directory
// True when both names exist and are the same file (through links too).
bool SameFile(const char *a, const char *b);
bool RenameFile(const char *from, const char *to);
bool DeleteFile(const char *path);

// Current directory, without a trailing separator (except for "/").
std::string CurrentDirectory();
bool ChangeDirectory(const char *path);

// Splitting and joining paths. The directory part keeps its trailing "/",
// the extension its ".". The drive is always empty on this platform (a
// "X:" prefix is dropped).
struct PathParts {
    std::string drive;
    std::string dir;
    std::string name;
    std::string ext;
};
PathParts SplitPath(const char *path);
std::string JoinPath(const PathParts &parts);
// The file name and extension of a path (after the last separator).
std::string PathFileName(const char *path);
// Appends a separator unless the text is empty or already ends in one.
std::string WithTrailingSeparator(const std::string &dir);

// Writing a file safely: the data goes to a temporary file beside the
// target, which is renamed over the target only when everything has been
// written. A failed or abandoned write leaves the old file untouched. Where
// the system offers it the temporary has no name until it is complete (an
// unnamed O_TMPFILE file, named just before the rename), so a program killed
// in the middle leaves nothing behind; elsewhere it is named for the whole
// write. A named temporary is a hidden ".NAME.mavo-XXXXXX", first of all the
// target's own ".NAME.mavo-000000": one that no running write holds (left by
// a program that ended without finishing) is removed by the next safe write
// of the same target, and, with cleanDirectory, all such files of any target
// by the next safe write in that directory.
struct SafeWrite {
    std::FILE *stream;              // write the new contents here
    std::string target;             // the resolved target path
    std::string temp;               // the named temporary file ("" while unnamed)
    std::unique_ptr<char[]> buffer; // the stream's buffer, while it is open
    int error;                      // the system's error number of the first failure, 0 none
    // Whether the commit also waits for the directory to reach the disk.
    // The file's contents always do before it takes the target's name, so
    // after a crash the target is the old file or the complete new one,
    // never a mix; the directory sync adds that a commit that returned
    // survives a crash (without it the old file may come back).
    bool syncDirectory = true;
    // Whether the write starts by removing the left-over temporaries of every
    // target in the directory (reading all of its entries), not only the
    // target's own.
    bool cleanDirectory = true;
};
// Starts a safe write; returns false (nothing created, error set) on
// failure. A target that is a directory or another kind of non-regular file,
// or a symbolic link to nothing, is refused.
bool BeginSafeWrite(const char *target, SafeWrite *write);
// Writes count bytes to the temporary; false (and the error kept, so that
// later writes and the commit fail too) when they did not all go.
bool WriteSafely(SafeWrite *write, const void *data, size_t count);
// A piece of a file's contents, in the caller's memory; without data, size
// zero bytes.
struct WritePiece {
    const void *data;
    size_t size;
};
// Writes the pieces in order after what the temporary holds, straight from
// the caller's memory in as few system calls as it allows; false (and the
// error kept, as for WriteSafely) when they did not all go. Whole blocks of
// a piece of zeros are left as holes (see CopyFileBytes).
bool WritePiecesSafely(SafeWrite *write, const WritePiece *pieces, size_t count);
// Starts writing out what the stream holds so far without waiting for it,
// so that a long write keeps the disk busy while it runs and the commit has
// little left to wait for. Durability still comes from the commit.
void StartWriteBack(std::FILE *stream);
// Flushes, closes and renames the temporary over the target; false (and the
// temporary removed, the target untouched) when any step fails, or when a
// write to the stream failed before. With a backup name, an existing target
// is renamed to it first (replacing an older file of that name); should the
// last rename fail, the target is moved back.
bool CommitSafeWrite(SafeWrite *write, const char *backup = nullptr);
// Closes and removes the temporary file; the target stays as it was.
void AbortSafeWrite(SafeWrite *write);
// Whole file in one call through a safe write; the error number of a
// failure in *error when not null.
bool WriteFileSafely(const char *target, const void *data, size_t count, int *error = nullptr);
// The message for a failed write of the file: the system's reason and the
// file's name, "No space left on the device writing NAME" for a full disk.
std::string WriteFailureText(int error, const char *path);

// A fresh, empty file under a fixed name (the swap file, the response file)
// opened for reading and writing: whatever the name held is removed first,
// so a symbolic link planted under it is dropped, never followed into the
// file it points at. Null when it cannot be made (a directory there, a
// directory that cannot be written).
std::FILE *CreateFreshFile(const char *path);

// A new file of a unique name in the system's temporary directory, created
// exclusively (never through a link planted there), from the prefix;
// null when it cannot be made. Its path goes to *path.
std::FILE *CreateUniqueTempFile(const char *prefix, const char *suffix, std::string *path);
