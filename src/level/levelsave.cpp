// ChooseSaveFile and SaveLevel: the target of a save, its backup, the write
// through a temporary file, and the hand-over to the node builder.
#include "level/levelsave.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "app/messages.h"
#include "app/settings.h"
#include "dialogs/boxes.h"
#include "dialogs/inputs.h"
#include "dialogs/progress.h"
#include "level/levelmodel.h"
#include "level/leveltest.h"
#include "platform/files.h"
#include "platform/process.h"
#include "screen/repaint.h"
#include "wad/wadfiles.h"

namespace {

constexpr int kPathMax = kPathField - 1;

int LevelIndex(const char *name) {
    for (size_t i = 0; i < LevelTable.size(); i++)
        if (LumpNamesEqual(LevelTable[i].name, name))
            return int(i);
    return -1;
}

// The levels a slot supplies, leaving out up to two names.
int LevelsSuppliedBy(int slot, const char *except1 = nullptr, const char *except2 = nullptr) {
    int n = 0;
    for (const LevelEntry &e : LevelTable)
        if (e.slot == slot && !(except1 && LumpNamesEqual(e.name, except1)) &&
            !(except2 && LumpNamesEqual(e.name, except2)))
            n++;
    return n;
}

bool SameWad(const char *a, const char *b) {
    if (!a || !b || !a[0] || !b[0])
        return false;
    return SameFile(a, b) || ResolvePath(a) == ResolvePath(b);
}

bool IsNodeBuildInput(const char *path) {
    std::string name = PathFileName(path), input = kNodeBuildInput;
    return name.size() == input.size() &&
           std::equal(name.begin(), name.end(), input.begin(), [](char a, char b) {
               return std::toupper(static_cast<unsigned char>(a)) ==
                      std::toupper(static_cast<unsigned char>(b));
           });
}

void Refuse(const char *path, const char *reason) {
    char line[kPathField + 24];
    std::snprintf(line, sizeof line, "Cannot save into %s", path);
    PressAnyKey(-1, -1, line, reason);
}

// The target refused for what it is, or for what it holds; fills in the
// replaced slot and the backup name otherwise.
bool AcceptTarget(SaveTarget *t, const char *oldName) {
    const char *path = t->path;
    const WadFile *resources[] = {&MainWadFile, SpriteWad, TextureWad, FlatWad};
    for (const WadFile *r : resources)
        if (r && r->state && SameWad(r->name, path)) {
            Refuse(path, r == &MainWadFile ? "it is the main WAD."
                                           : "it supplies sprites, textures or flats.");
            return false;
        }
    if (IsNodeBuildInput(path)) {
        Refuse(path, "it is the node builder's scratch file.");
        return false;
    }
    t->replacedSlot = -1;
    for (int i = 1; i < kWadSlots; i++)
        if (WadTable[i].state && SameWad(WadTable[i].name, path)) {
            t->replacedSlot = i;
            break;
        }
    if (t->replacedSlot > 0) {
        // The old level leaves its file when that file is replaced.
        const char *leaving = t->replacedSlot == t->oldSlot ? oldName : nullptr;
        if (LevelsSuppliedBy(t->replacedSlot, t->levelName, leaving) > 0) {
            Refuse(path, "it holds other levels; they would be lost.");
            return false;
        }
    }
    t->backupPath.clear();
    if (FileExists(path) || t->replacedSlot > 0) {
        t->backupPath = BackupName(path);
        if (t->backupPath.empty()) {
            Refuse(path, "its backup name would pass 43 characters.");
            return false;
        }
    }
    return true;
}

// The old level's entry once its file is replaced by the level under a new
// name: back to the main WAD, or gone when the main WAD lacks it.
void ReleaseOldLevel(const SaveTarget &t, const char *oldName) {
    if (t.oldSlot <= 0 || t.oldSlot != t.replacedSlot || LumpNamesEqual(oldName, t.levelName))
        return;
    int i = LevelIndex(oldName);
    if (i < 0)
        return;
    bool inMain = false;
    for (int32_t k = 0; MainWadFile.directory && k < MainWadFile.numEntries; k++)
        if (IsLevelMarker(MainWadFile.directory[k]) &&
            LumpNamesEqual(MainWadFile.directory[k].name, oldName))
            inMain = true;
    if (inMain)
        LevelTable[size_t(i)].slot = 0;
    else
        LevelTable.erase(LevelTable.begin() + i);
}

// Before a node build's restart: the PwadList keeps no file whose level
// the target supersedes (nor the backup), so that "Auto Load" cannot load
// the old version over the new one.
void ForgetSupersededFiles(const SaveTarget &t) {
    if (t.replacedSlot > 0)
        WadTable[t.replacedSlot].name[0] = 0;
    if (t.oldSlot > 0 && t.oldSlot != t.replacedSlot &&
        LevelsSuppliedBy(t.oldSlot, t.levelName) == 0)
        WadTable[t.oldSlot].name[0] = 0;
}

// A PwadList entry that no slot of the WadTable names any more.
void EmptyUnusedListEntry(char *path) {
    for (const WadFile &w : WadTable)
        if (w.state && w.name == path)
            return;
    path[0] = 0;
}

// The PwadList entry for a saved file: after every entry in use, so that
// "Auto Load" loads it after the files it replaces a level of (the last one
// loaded supplies the level); another free one when the list's end is full.
// The start-up loads the first 32 entries only.
int SaveListSlot() {
    int last = -1;
    for (int i = 0; i < kPwadSlots - 1; i++)
        if (Settings.PwadList[i][0])
            last = i;
    for (int i = last + 1; i < kPwadSlots - 1; i++)
        if (!Settings.PwadList[i][0])
            return i;
    for (int i = 0; i < kPwadSlots - 1; i++)
        if (!Settings.PwadList[i][0])
            return i;
    return -1;
}

int32_t progressTotal = 1;
void SaveProgress(int32_t written) { UpdateProgressBox(written, progressTotal); }

// Writes the level into a safe write of `path`, not yet committed; "" or
// the reason (the write then abandoned).
std::string WriteThrough(SafeWrite *write, const char *path, const char *levelName,
                         const LevelPwadSource &source) {
    if (!BeginSafeWrite(path, write))
        return WriteFailureText(write->error, path);
    std::string failure = WriteLevelPwad(write->stream, levelName, source);
    if (!failure.empty())
        AbortSafeWrite(write);
    return failure;
}

void ShowSaveFailure(const char *path, const std::string &reason) {
    char line[kPathField + 24];
    std::snprintf(line, sizeof line, "Level not saved to %s", path);
    PressAnyKey(-1, -1, line, reason.c_str());
}

} // namespace

std::string BackupName(const char *path) {
    std::string p = path;
    size_t slash = p.find_last_of("/\\");
    size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    size_t dot = p.find('.', nameStart);
    std::string backup = (dot == std::string::npos ? p : p.substr(0, dot)) + kBackupExtension;
    return backup.size() > size_t(kPathMax) ? "" : backup;
}

bool ChooseSaveFile(int16_t episode, int16_t mission, SaveTarget *t) {
    char oldName[9];
    FormatLevelName(oldName, sizeof oldName, Settings.Episode, Settings.Mission);
    *t = SaveTarget{};
    FormatLevelName(t->levelName, sizeof t->levelName, episode, mission);
    t->episode = episode;
    t->mission = mission;
    int oldIndex = LevelIndex(oldName);
    if (oldIndex < 0)
        FatalError("old %s missing?", oldName);
    int newIndex = LevelIndex(t->levelName);
    if (newIndex < 0)
        FatalError("new %s missing?", t->levelName);
    t->oldSlot = LevelTable[size_t(oldIndex)].slot;
    int newSlot = LevelTable[size_t(newIndex)].slot;
    int supplied = t->oldSlot > 0 ? LevelsSuppliedBy(t->oldSlot) : 0;
    if (t->oldSlot != newSlot && t->oldSlot > 0 && newSlot > 0) {
        PressAnyKey(-1, -1, "Level duplicates an existing PWAD file", "with the same level name.");
        return false;
    }

    int listSlot = SaveListSlot();
    if (listSlot < 0) {
        PressAnyKey(-1, -1, "Max 32 files exceeded", "forget some PWADs first.");
        return false;
    }
    t->path = Settings.PwadList[listSlot];
    std::memset(t->path, 0, kPathField);
    if (t->oldSlot > 0 && supplied == 1) {
        std::snprintf(t->path, kPathField, "%s", WadTable[t->oldSlot].name);
    } else {
        std::snprintf(t->path, kPathField, "%s", t->levelName);
        NormalizeWadPath(t->path);
        if (supplied >= 2)
            NoticeBox(-1, -1, true, "OK", 1, nullptr, 0, "This level is in the Group File",
                      {{WadTable[t->oldSlot].name, 0}});
    }
    AskFileName(-1, -1, "New WAD file Name", kPathMax, t->path);
    // Compared with the loaded files in its completed form, so that a name
    // typed without directory or extension is known as the file it names.
    if (t->path[0])
        NormalizeWadPath(t->path);
    if (!t->path[0] || !AcceptTarget(t, oldName)) {
        t->path[0] = 0;
        t->path = nullptr;
        return false;
    }
    return true;
}

SaveResult SaveLevel(const SaveTarget &t, bool forceNodeBuild) {
    char oldName[9];
    FormatLevelName(oldName, sizeof oldName, Settings.Episode, Settings.Mission);
    bool build = forceNodeBuild;
    // A level whose file has no nodes (a recovered level, a PWAD saved
    // without them) would be saved as unplayable as a changed map.
    bool nodesMissing =
        LineDefCount > 0 && (SegCount == 0 || SSectorCount == 0 || BlockmapSize == 0);
    if ((MapChanged || nodesMissing) && !forceNodeBuild)
        build = ConfirmYes(-1, -1, "Map Changed, Use Mavobsp to Rebuild NODES ?",
                           "The Level not playable if no NODES are built!");
    if (build) {
        std::string missing = MissingNodeBuildProgram();
        if (!missing.empty()) {
            std::string line = missing + " not found: no NODES can be built.";
            if (!ConfirmYes(-1, -1, line.c_str(), "Save the level without building NODES ?")) {
                EmptyUnusedListEntry(t.path);
                return kSaveCancelled;
            }
            build = false;
        }
    }
    bool clearReject = MapChanged && ConfirmYes(-1, -1, "Map Changed, Clear REJECT ?",
                                                "(old reject is copied if not cleared");

    // The level's own file supplies the lumps the model does not hold.
    LevelPwadSource source;
    source.stream = LevelIsNew ? nullptr : OpenFile(CurrentLevelWad.name, "rb");
    source.marker = CurrentLevelWad.directory;
    source.copyVertices = !MapChanged;
    source.copyNodes = true;
    source.clearReject = clearReject;
    source.progress = SaveProgress;
    if (!LevelIsNew && !source.stream) {
        ShowSaveFailure(t.path,
                        std::string("cannot read the level's file ") + CurrentLevelWad.name);
        EmptyUnusedListEntry(t.path);
        return kSaveFailed;
    }

    std::string input = StartupDirectory + kNodeBuildInput;
    char title[kPathField + 24];
    std::snprintf(title, sizeof title, "Saving Level to %s", build ? kNodeBuildInput : t.path);
    ShowProgressBox(title);
    progressTotal = LevelPwadSize(source);
    SafeWrite target, scratch;
    std::string failure = WriteThrough(&target, t.path, t.levelName, source);
    if (failure.empty() && build) {
        // The builder reads the scratch copy; the target holds the level
        // without new nodes should the build fail.
        failure = WriteThrough(&scratch, input.c_str(), t.levelName, source);
        if (failure.empty() && !CommitSafeWrite(&scratch))
            failure = WriteFailureText(scratch.error, input.c_str());
        if (!failure.empty())
            AbortSafeWrite(&target);
    }
    if (source.stream)
        CloseFile(source.stream);
    if (failure.empty() &&
        !CommitSafeWrite(&target, t.backupPath.empty() ? nullptr : t.backupPath.c_str()))
        failure = WriteFailureText(target.error, t.path);
    RedrawMap = RedrawMenuBar = RedrawStatusLine = true;
    if (!failure.empty()) {
        ShowSaveFailure(t.path, failure);
        EmptyUnusedListEntry(t.path);
        return kSaveFailed;
    }

    // The file is saved; the level now belongs to it.
    ReleaseOldLevel(t, oldName);
    Settings.Episode = t.episode;
    Settings.Mission = t.mission;
    std::snprintf(LevelName, sizeof LevelName, "%s", t.levelName);
    if (t.replacedSlot > 0) {
        // The replaced file lives on as the backup; its slot follows it
        // there, so that the new file is opened afresh.
        WadFile &old = WadTable[t.replacedSlot];
        std::snprintf(old.name, kPathField, "%s", t.backupPath.c_str());
        std::snprintf(old.tag, sizeof old.tag, "%s", kBackupExtension);
    }
    if (build) {
        ForgetSupersededFiles(t);
        StartNodeBuild(t.path);
    }

    int slot = OpenWad(t.path, "PWAD");
    if (slot <= 0 || !LumpNamesEqual(WadTable[slot].directory[0].name, t.levelName)) {
        ShowSaveFailure(t.path, "saved, but the file could not be opened again.");
        EmptyUnusedListEntry(t.path);
        return kSaveFailed;
    }
    CurrentLevelWad = WadTable[slot];
    CurrentLevelWad.directory = &WadTable[slot].directory[0];
    DropBackupWads();
    if (!source.copyVertices || VertexFileNumbers.size() != size_t(VertexCount)) {
        // The file's Vertices are now the model's.
        VertexFileNumbers.resize(size_t(VertexCount));
        for (int16_t i = 0; i < VertexCount; i++)
            VertexFileNumbers[size_t(i)] = i;
    }
    LevelIsNew = false;
    int32_t reject = RejectBytes(SectorCount);
    RejectSize = uint16_t(reject > 65535 ? 65535 : reject);
    LevelChanged = false;
    return kSaveWritten;
}
