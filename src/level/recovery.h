// Recovery files: while the level being edited has unsaved changes it is
// written every few minutes, and at an abnormal end (a signal, a fatal
// error) once more, to a recovery PWAD beside "Rilk.cfg": "~Mavo.SAV", or
// "~Mavo1.SAV" to "~Mavo9.SAV" while older ones wait for the user. Besides
// the level's eleven lumps it holds a text lump MAVOSAVE with the level's
// name, the file it came from and the time. A recovery file of this run
// goes when the level is saved or left without changes; one of an earlier
// run stays until the user reads it in (RECOVER) or deletes it (DISCARD).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The clock of the interval (tests put their own).
extern int64_t (*RecoveryClock)();
// Minutes between two writes, 0 for none: the INI option `autosave`.
extern int16_t AutosaveMinutes;
inline constexpr int16_t kDefaultAutosaveMinutes = 2;
inline constexpr const char *kRecoveryLumpName = "MAVOSAVE";

// The editor starts and ends editing a level (the loop's start and end).
void StartRecoveryWatch();
void EndRecoveryWatch();
// True between the two.
bool EditingLevel();
// Every pass of the editing loop: writes the level when it has changes and
// the interval has passed; removes this run's file when the pass saved the
// level (levelChangedBefore set, LevelChanged clear now).
void ServeRecovery(bool levelChangedBefore);
// Writes the level now; the path written, or "" when nothing was written
// (no changes, or the write failed).
std::string WriteRecoveryFile();

// The bytes of the recovery PWAD of the level model.
std::vector<uint8_t> RecoveryPwad(const char *levelName, const char *source, const char *when);

struct RecoveryInfo {
    std::string path;   // the recovery file
    std::string level;  // "E1M1"
    std::string source; // the file the level came from
    std::string when;   // "2026-12-22 13:20"
};
// The recovery files beside "Rilk.cfg", oldest name first.
std::vector<RecoveryInfo> FindRecoveryFiles();
// Reads the MAVOSAVE lump of a file; false when the file is no recovery PWAD.
bool ReadRecoveryInfo(const std::string &path, RecoveryInfo *info);
// The path of recovery file n (0: "~Mavo.SAV", 1 to 9: "~MavoN.SAV").
std::string RecoveryPath(int n);
