// Saving the level being edited into a PWAD of its own: choosing the target
// file, writing the 11-entry PWAD, the backup of a file it replaces, and the
// save that hands the level to the node builder.
//
// Nothing here may lose a level. The new PWAD is written to a temporary file
// in the target's directory, every write checked, synced and closed before
// any rename; only then does a replaced file become NAME.BAK and the
// temporary the target. A failure leaves every file as it was and the
// editor in the level with its changes, and says why in a box.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "wad/wadformat.h"

inline constexpr int kSaveLumpCount = kLevelLumpCount + 1;
inline constexpr const char *kBackupExtension = ".BAK";

// What ChooseSaveFile settled, for SaveLevel.
struct SaveTarget {
    char *path = nullptr;   // the target PWAD: a PwadList slot
    char levelName[9] = {}; // the name the level is saved under
    int16_t episode = 0;    // the numbers of that name
    int16_t mission = 0;
    int oldSlot = 0;        // the WadTable slot that supplies the level now
    int replacedSlot = -1;  // the loaded PWAD the target replaces, -1 none
    std::string backupPath; // NAME.BAK of an existing target, "" when none
};

// Settles the target PWAD of a save under the level of (episode, mission)
// (the current Episode and Mission for a plain save). Offers the level's
// own PWAD, or the level name completed into the PWAD directory, under "New
// WAD file Name". False, with nothing changed, when the user cancels or the
// target is refused: a level that another PWAD already supplies, the main,
// sprite, texture or flat WAD, "~Rilk.WAD", a loaded PWAD that supplies
// other levels, a backup name that does not fit 43 characters.
bool ChooseSaveFile(int16_t episode, int16_t mission, SaveTarget *target);

enum SaveResult { kSaveWritten, kSaveCancelled, kSaveFailed };

// Writes the level to the target (asking about the node build and REJECT
// when the map changed). Without a node build the level is then loaded from
// the saved file, and the result is kSaveWritten. With one (asked for, or
// forceNodeBuild) the level also goes to "~Rilk.WAD" and the editor hands
// over to rilkroot, which runs mavobsp into the target: no return. A
// failure shows its reason and returns kSaveFailed with every file and the
// level model as they were.
SaveResult SaveLevel(const SaveTarget &target, bool forceNodeBuild);

// The parts of a save that need no dialog.

// The backup name of a file: its extension, or the end of the name when it
// has none, replaced by ".BAK" (a "." in a directory name does not count).
// "" when the result would pass 43 characters.
std::string BackupName(const char *path);
// REJECT's size for a number of Sectors: one bit per pair, in 32 bits.
int32_t RejectBytes(int16_t sectors);

// Where the lumps that the model does not hold come from.
struct LevelPwadSource {
    std::FILE *stream = nullptr;      // the level's current file
    const DirEntry *marker = nullptr; // its marker in that file's directory
    bool copyVertices = false;        // VERTEXES from the file, LineDefs renumbered to it
    bool copyNodes = false;           // SEGS, SSECTORS, NODES, BLOCKMAP and REJECT's head
    bool clearReject = false;         // REJECT all zero
    // Called after each lump with the bytes written so far (may be null).
    void (*progress)(int32_t written) = nullptr;
};
// The size of the PWAD that WriteLevelPwad writes.
int32_t LevelPwadSize(const LevelPwadSource &source);
// Writes the level as an 11-entry PWAD under levelName: the model's lumps,
// the others copied from the source (empty without it). Every write and
// read is checked: the result is "" or the reason it failed.
std::string WriteLevelPwad(std::FILE *out, const char *levelName, const LevelPwadSource &source);
