/*
 * Keeps the table of loaded WADs, reads and checks their directories, and moves lump data in
 * pieces. A slot is free, open, or closed with its name and directory kept; lookups and lump reads
 * reopen a closed one when needed. The LevelTable says which slot supplies each level. LoadMainWad
 * has to come first, since it sets the naming and fills that table, and each PWAD loaded later
 * takes over the levels it holds. Resource WADs live in records of their own, outside the table.
 */
#include "wad/wadfiles.h"

#include <cerrno>
#include <cctype>
#include <cstring>
#include <string>
#include <strings.h>

#include "app/messages.h"
#include "app/settings.h"
#include "memory/farmemory.h"
#include "platform/files.h"
#include "platform/text.h"

// Slot 0 is kept for the main WAD and PWADs take the slots from 1 on. A slot with state zero is
// free. The name in a slot points to the path buffer of whoever opened it.
WadFile WadTable[kWadSlots];
WadFile SpriteWadRecord, TextureWadRecord, FlatWadRecord;
WadFile *SpriteWad = &WadTable[0];
WadFile *TextureWad = &WadTable[0];
WadFile *FlatWad = &WadTable[0];
// A copy of a slot, not a reference: it shares the slot's stream and directory pointers, so
// CloseWads has to refresh it whenever it closes or frees that slot.
WadFile CurrentLevelWad;
std::vector<LevelEntry> LevelTable;
// 1 stands for names like E1M1 and 2 for names like MAP01. LoadMainWad chooses it, and marker
// tests and name conversion depend on it.
int16_t LevelNaming = 1;

namespace {

// Counters of the cross-naming conversion; they run on for the whole run.
int convertEpisode = 1;
int convertMission = 1;
int convertMap = 1;

bool Digit(char c) { return c >= '0' && c <= '9'; }

// The 4 bytes of a magic as printable text.
void MagicText(const unsigned char *bytes, size_t count, char out[5]) {
    for (size_t i = 0; i < 4; i++)
        out[i] = i < count && std::isprint(bytes[i]) ? static_cast<char>(bytes[i]) : '?';
    out[4] = 0;
}

// Refuses a WAD that does not fit its file: message, one key, the caller's
// path emptied (as CheckWadMagic does).
void RefuseDamaged(char *path, const char *reason) {
    // The message needs the path, so the path is emptied only afterwards. An empty path then tells
    // the caller that no file is set.
    ShowMessage(1, 25, 1, "%s is not a WAD or is damaged (%s), press a key", path, reason);
    AwaitKey();
    path[0] = 0;
}

// ReadWadDirectory with the refusal shown to the user.
bool ReadDirectory(std::FILE *stream, char *path, WadFile *record) {
    char reason[kWadFaultSize];
    if (ReadWadDirectory(stream, record, reason))
        return true;
    RefuseDamaged(path, reason);
    return false;
}

// True when every entry of a kept directory still fits the file (it may have
// changed while the slot was closed).
bool DirectoryFits(std::FILE *stream, const WadFile &wad) {
    int64_t length = FileLength(stream);
    for (int32_t i = 0; i < wad.numEntries; i++) {
        const DirEntry &e = wad.directory[i];
        // The sum is made in 64 bits, since two 32-bit values near their limit would overflow.
        // Only the extent is compared: a file rewritten with other contents of sufficient length
        // still passes.
        if (e.offset + static_cast<int64_t>(e.size) > length)
            return false;
    }
    return true;
}

void FreeSlot(WadFile *slot, bool emptyName) {
    if (slot->stream)
        std::fclose(slot->stream);
    // The directory belongs to the slot and is freed with it, so pointers to its entries end here.
    // The name does not: it is the opener's buffer, which is emptied on request before the slot
    // forgets it.
    FreeFar(slot->directory);
    if (emptyName && slot->name)
        slot->name[0] = 0;
    *slot = WadFile{};
}

void LevelName(char out[6], const char name[8]) {
    // Five characters hold both forms, "E1M1" and "MAP01", and the zero fill ends the name within
    // six bytes.
    std::memset(out, 0, 6);
    std::memcpy(out, name, 5);
}

int FindLevel(const char *name) {
    for (size_t i = 0; i < LevelTable.size(); i++)
        if (std::strncmp(LevelTable[i].name, name, 6) == 0)
            return static_cast<int>(i);
    return -1;
}

bool AppendLevel(const char *name, int slot) {
    if (LevelTable.size() >= static_cast<size_t>(kMaxLevels))
        return false;
    LevelEntry e;
    std::memset(e.name, 0, sizeof e.name);
    // The length limit allows a source without a terminator. Zeros behind the name matter because
    // FindLevel compares up to six characters.
    std::memcpy(e.name, name, strnlen(name, 5));
    e.slot = static_cast<int16_t>(slot);
    LevelTable.push_back(e);
    return true;
}

// Gives a marker of the other naming, in memory, the next name of ours.
bool ConvertLevelName(DirEntry *entry) {
    char name[9];
    if (LevelNaming == 1 && IsLevelMarkerNamed(*entry, 2)) {
        std::snprintf(name, sizeof name, "E%dM%d", convertEpisode, convertMission);
        // Missions run from 1 to 9, so E1M9 is followed by E2M1.
        if (++convertMission > 9) {
            convertEpisode++;
            convertMission = 1;
        }
    } else if (LevelNaming == 2 && IsLevelMarkerNamed(*entry, 1)) {
        std::snprintf(name, sizeof name, "MAP%02d", convertMap++);
    } else {
        return false;
    }
    // Clearing the whole field first removes the old tail: "E1M1" written over "MAP01" would
    // otherwise read "E1M11" and no longer count as a marker.
    std::memset(entry->name, 0, 8);
    std::memcpy(entry->name, name, std::strlen(name));
    return true;
}

// Enters the levels of the PWAD in slot into the LevelTable.
void MergePwad(int slot) {
    WadFile &wad = WadTable[slot];
    bool converted = false;
    bool entered = false;
    int shown = 0;
    const char *convertedText =
        LevelNaming == 1 ? "Converted to Doom I level name" : "Converted to DoomII level name";
    for (int32_t i = 0; i < wad.numEntries; i++) {
        DirEntry &e = wad.directory[i];
        // Conversion has to come before the marker test, which knows only the main WAD's naming
        // and would pass over the level.
        if (ConvertLevelName(&e))
            converted = true;
        if (!IsLevelMarker(e))
            continue;
        char name[6];
        LevelName(name, e.name);
        // The first 21 levels fill rows 1 to 21 at column 1. The 22nd (shown is 21) starts at row
        // 1 of column 40, and from the 43rd on that column is written over from the top.
        int column = shown < 21 ? 1 : 40;
        int row = shown < 21 ? shown + 1 : (shown - 21) % 21 + 1;
        ShowMessage(column, row, 0, " Contains level %s", name);
        shown++;
        int found = FindLevel(name);
        if (found >= 0) {
            // The PWAD loaded last wins a level that is already listed. The slot that had it may
            // now supply nothing, in which case DropUnusedPwads frees it.
            LevelTable[static_cast<size_t>(found)].slot = static_cast<int16_t>(slot);
            entered = true;
        } else if (AppendLevel(name, slot)) {
            entered = true;
        } else if (!entered) {
            ShowMessage(1, 23, 1, "PWAD does not contain any levels, press a key");
            AwaitKey();
        }
        if (converted)
            ShowMessage(1, 23, 1, "%s", convertedText);
    }
    // Nothing to edit in it: it is not kept (DropUnusedPwads), and says so.
    if (shown == 0)
        ShowMessage(1, 25, 1, "%s holds no level and is dropped", wad.name);
}

bool SameName(const char *a, const char *b) { return a && b && strcasecmp(a, b) == 0; }

// Reopens the file of a closed slot; fatal when it cannot be opened.
void ReopenSlot(WadFile *slot) {
    // Only the stream is renewed. The directory stays the one in memory, including any converted
    // level names, which the file itself does not have.
    slot->stream = OpenFile(slot->name, "rb");
    if (!slot->stream)
        FatalError("opening %s", slot->name);
    slot->state = kWadOpen;
}

bool IsResourceRecord(const WadFile *wad) {
    // Compares addresses, so a copy of one of these records is not recognized as one.
    return wad == &SpriteWadRecord || wad == &TextureWadRecord || wad == &FlatWadRecord;
}

} // namespace

bool ReadWadDirectory(std::FILE *stream, WadFile *record, char reason[kWadFaultSize]) {
    // The record is filled in only after every check has passed, so a refused file leaves it as it
    // was. The stream stays the caller's to close, and name, stream and state are the caller's to
    // set.
    int64_t length = FileLength(stream);
    WadHeader header;
    if (length < static_cast<int64_t>(sizeof header) || !SeekFile(stream, 0) ||
        ReadFile(stream, &header, sizeof header) != sizeof header) {
        std::snprintf(reason, kWadFaultSize, "truncated header");
        return false;
    }
    // Widened to 64 bits because a damaged count times 16 can exceed 32 bits. A header alone, with
    // count 0 and directory offset 12 in a 12-byte file, is accepted.
    if (header.numEntries < 0 || header.dirOffset < 0 ||
        header.dirOffset + static_cast<int64_t>(header.numEntries) * 16 > length) {
        std::snprintf(reason, kWadFaultSize, "directory past the end");
        return false;
    }
    // One entry more than the file holds, for the end mark set below: 100 entries need 1616 bytes.
    int64_t bytes = (static_cast<int64_t>(header.numEntries) + 1) * 16;
    if (bytes + 64 > FarFreeBytes()) {
        // Far more entries than any real WAD holds: refused, not fatal.
        std::snprintf(reason, kWadFaultSize, "directory too large");
        return false;
    }
    DirEntry *dir = static_cast<DirEntry *>(AllocFar(static_cast<int32_t>(bytes)));
    size_t want = static_cast<size_t>(header.numEntries) * sizeof(DirEntry);
    if (!SeekFile(stream, header.dirOffset) || ReadFile(stream, dir, want) != want) {
        FreeFar(dir);
        std::snprintf(reason, kWadFaultSize, "unreadable directory");
        return false;
    }
    for (int32_t i = 0; i < header.numEntries; i++) {
        const DirEntry &e = dir[i];
        if (e.offset < 0 || e.size < 0 || e.offset + static_cast<int64_t>(e.size) > length) {
            // The name is copied out before the directory is freed, because e refers into it.
            // Unprintable characters are replaced so that a damaged name cannot upset the screen.
            char name[9];
            LumpNameString(e.name, name);
            for (char *p = name; *p; p++)
                if (!std::isprint(static_cast<unsigned char>(*p)))
                    *p = '?';
            FreeFar(dir);
            std::snprintf(reason, kWadFaultSize, "lump %s past the end", name);
            return false;
        }
    }
    // The offset -1 ends the search in CheckForEntry. No real entry can be mistaken for it, since
    // negative offsets were refused above.
    dir[header.numEntries].offset = -1;
    dir[header.numEntries].size = 0;
    std::memset(dir[header.numEntries].name, 0, 8);
    record->numEntries = header.numEntries;
    record->dirOffset = header.dirOffset;
    record->directory = dir;
    std::memset(record->tag, 0, sizeof record->tag);
    return true;
}

void ResetLevelNameConversion() {
    // Without a reset the counters run on from one PWAD to the next, so that levels converted from
    // two PWADs get different names.
    convertEpisode = 1;
    convertMission = 1;
    convertMap = 1;
}

void FormatLevelName(char *name, int size, int16_t episode, int16_t mission) {
    // The MAP form leaves the episode out. The text is cut to eight characters, the width of a
    // lump name, and then to the caller's size.
    char full[32];
    if (LevelNaming == 1)
        std::snprintf(full, sizeof full, "E%dM%d", episode, mission);
    else
        std::snprintf(full, sizeof full, "MAP%02d", mission);
    std::snprintf(name, size_t(size), "%.8s", full);
}

bool IsLevelMarkerNamed(const DirEntry &entry, int naming) {
    // A marker has no data of its own. The name must also end right after the last digit, in
    // capitals: "E1M10" and "MAP011" do not match.
    if (entry.size != 0)
        return false;
    const char *n = entry.name;
    if (naming == 2)
        return n[0] == 'M' && n[1] == 'A' && n[2] == 'P' && Digit(n[3]) && Digit(n[4]) && n[5] == 0;
    return n[0] == 'E' && Digit(n[1]) && n[2] == 'M' && Digit(n[3]) && n[4] == 0;
}

bool IsLevelMarker(const DirEntry &entry) { return IsLevelMarkerNamed(entry, LevelNaming); }

int CheckWadMagic(char *path, const char *magic) {
    std::FILE *f = OpenFile(path, "rb");
    if (!f) {
        if (errno == EINVAL || errno == EISDIR)
            ShowMessage(1, 25, 1, "file %s is not a regular file, press a key", path);
        else
            ShowMessage(1, 25, 1, "file %s not found, press a key", path);
        path[0] = 0;
        AwaitKey();
        return 0;
    }
    unsigned char bytes[4] = {0, 0, 0, 0};
    size_t got = ReadFile(f, bytes, 4);
    CloseFile(f);
    // The last three characters must agree. A '_' in first place accepts any first byte, so "_WAD"
    // admits both IWAD and PWAD files.
    bool ok = got == 4 && std::memcmp(bytes + 1, magic + 1, 3) == 0 &&
              (magic[0] == '_' || bytes[0] == static_cast<unsigned char>(magic[0]));
    if (ok)
        return 1;
    char found[5];
    MagicText(bytes, got, found);
    ShowMessage(1, 25, 1, "%s is not %s, found %s, press a key", path, magic, found);
    path[0] = 0;
    AwaitKey();
    return 0;
}

int OpenWad(char *path, const char *magic) {
    int slot = -1;
    int freeSlot = -1;
    // An IWAD may take slot 0, while the search for other files starts at 1, which leaves slot 0
    // free for the main WAD.
    int firstFree = std::strcmp(magic, "IWAD") == 0 ? 0 : 1;
    for (int i = 0; i < kWadSlots; i++) {
        WadFile &w = WadTable[i];
        if (w.state && SameName(w.name, path)) {
            slot = i;
            break;
        }
        if (!w.state && freeSlot < 0 && i >= firstFree)
            freeSlot = i;
    }
    // A file that is already open is returned as it stands, with no new check and no second merge
    // of its levels.
    if (slot >= 0 && WadTable[slot].state == kWadOpen)
        return slot;
    if (slot < 0) {
        if (freeSlot < 0)
            FatalError("File Limit of %d Exceeded", kWadSlots);
        slot = freeSlot;
    }
    if (!CheckWadMagic(path, magic))
        return -1;
    WadFile &wad = WadTable[slot];
    std::FILE *stream = OpenFile(path, "rb");
    if (!stream)
        FatalError("opening %s", path);
    // A known but closed file gets its stream back and keeps its directory. Its levels are not
    // merged again, so the LevelTable and converted names stay as they are.
    if (wad.state == kWadClosed) {
        if (!DirectoryFits(stream, wad)) {
            // The slot stays closed with its levels; reads through it are
            // checked against the file again.
            std::fclose(stream);
            ShowMessage(1, 25, 1, "%s is not a WAD or is damaged (%s), press a key", path,
                        "changed on disk");
            AwaitKey();
            return -1;
        }
        wad.stream = stream;
        wad.state = kWadOpen;
        return slot;
    }
    // Read into a separate record, so that a refused directory leaves the slot free.
    WadFile fresh{};
    if (!ReadDirectory(stream, path, &fresh)) {
        std::fclose(stream);
        return -1;
    }
    // The pointer is kept, not the text: the caller's buffer must live as long as the slot, and
    // changing it changes the slot's name.
    fresh.name = path;
    fresh.stream = stream;
    fresh.state = kWadOpen;
    wad = fresh;
    // The slot must be filled before this, as MergePwad reads it from the table. A PWAD without
    // levels is dropped again here, so the slot number returned below can belong to a slot that is
    // free once more.
    if (std::strcmp(magic, "PWAD") == 0) {
        MergePwad(slot);
        DropUnusedPwads();
    }
    return slot;
}

void DropUnusedPwads() {
    // Starts at 1, so the main WAD stays even when PWADs supply all of its levels. Emptying the
    // name also clears the opener's path.
    for (int i = 1; i < kWadSlots; i++) {
        if (!WadTable[i].state)
            continue;
        bool used = false;
        for (const LevelEntry &e : LevelTable)
            if (e.slot == i) {
                used = true;
                break;
            }
        if (!used)
            FreeSlot(&WadTable[i], true);
    }
}

int LoadPwad(char *path) {
    ShowMessage(1, 25, 1, "Loading PWAD file: %s", path);
    int slot = OpenWad(path, "PWAD");
    // The main WAD's own slot: nothing is loaded, and the user is told why.
    if (slot == 0)
        ShowMessage(1, 25, 1, "%s is the main WAD, not a PWAD", path);
    // The state is tested because OpenWad may already have dropped the slot. The file is closed
    // after loading, so that many PWADs can be loaded without holding their files open.
    if (slot > 0 && WadTable[slot].state == kWadOpen) {
        std::fclose(WadTable[slot].stream);
        WadTable[slot].stream = nullptr;
        WadTable[slot].state = kWadClosed;
    }
    return slot;
}

void LoadMainWad(char *path) {
    if (OpenWad(path, "IWAD") < 0)
        FatalError("Edit Rilk.INI main= and fix the name");
    CurrentLevelWad = MainWadFile;
    // The naming has to be settled before ResetLevelTable, whose marker test depends on it. One
    // entry named MAP01, in capitals, is enough to switch to the MAP form.
    LevelNaming = 1;
    for (int32_t i = 0; i < MainWadFile.numEntries; i++)
        if (LumpNamesEqual(MainWadFile.directory[i].name, "MAP01") &&
            std::memcmp(MainWadFile.directory[i].name, "MAP01", 5) == 0)
            LevelNaming = 2;
    ResetLevelTable();
}

void ResetLevelTable() {
    // Every level goes back to slot 0. Loaded PWADs keep their slots but supply nothing until they
    // are merged again, and the next DropUnusedPwads would free them.
    LevelTable.clear();
    for (int32_t i = 0; MainWadFile.directory && i < MainWadFile.numEntries; i++) {
        const DirEntry &e = MainWadFile.directory[i];
        if (!IsLevelMarker(e))
            continue;
        char name[6];
        LevelName(name, e.name);
        if (!AppendLevel(name, 0)) {
            ShowMessage(1, 25, 1, "%s holds more than %d levels; the rest are left out",
                        MainWadFile.name, kMaxLevels);
            break;
        }
    }
}

int OpenResourceWad(char *path, WadFile *record, char kind) {
    if (!path[0])
        return 0;
    char startName[9] = "S_START";
    char endName[9] = "S_END";
    // The kind is the first letter of both markers: 'F' looks for F_START and F_END. For 'P' the
    // range begins at TEXTURE1 instead and ends at P_END.
    startName[0] = endName[0] = kind;
    NormalizeWadPath(path);
    if (!path[0] || !CheckWadMagic(path, "_WAD"))
        return 0;
    std::FILE *stream = OpenFile(path, "rb");
    if (!stream)
        FatalError("opening %s", path);
    WadFile full{};
    if (!ReadDirectory(stream, path, &full)) {
        std::fclose(stream);
        return 0;
    }
    const char *start = kind == 'P' ? "TEXTURE1" : startName;
    int32_t first = -1, last = -1;
    for (int32_t i = 0; i < full.numEntries && last < 0; i++) {
        if (first < 0 && LumpNamesEqual(full.directory[i].name, start))
            first = i;
        // The end marker that follows the start (an earlier one ends nothing).
        if (first >= 0 && LumpNamesEqual(full.directory[i].name, endName))
            last = i;
    }
    if (first >= 0 && last >= first) {
        // The record keeps only the range: its directory offset and entries
        // start at the first entry of the range.
        int32_t n = last - first + 1;
        // With the start at entry 10 and the end at entry 30, n is 21, 22 entries are allocated
        // for the end mark's sake, and the record's directory offset lies 160 bytes further on.
        DirEntry *dir =
            static_cast<DirEntry *>(AllocFar((n + 1) * static_cast<int32_t>(sizeof(DirEntry))));
        std::memcpy(dir, full.directory + first, static_cast<size_t>(n) * sizeof(DirEntry));
        dir[n].offset = -1;
        dir[n].size = 0;
        std::memset(dir[n].name, 0, 8);
        FreeFar(full.directory);
        *record = WadFile{};
        record->name = path;
        record->stream = stream;
        record->state = kWadOpen;
        record->numEntries = n;
        record->dirOffset = full.dirOffset + first * static_cast<int32_t>(sizeof(DirEntry));
        record->directory = dir;
        return 1;
    }
    // No complete range was found: the stream and the full directory are released here, and the
    // caller's record has not been touched.
    std::fclose(stream);
    FreeFar(full.directory);
    ShowMessage(1, 25, 1, "PWAD %s did not contain %s %s, press a key", path, start, endName);
    AwaitKey();
    path[0] = 0;
    return 0;
}

int NormalizeWadPath(char *path) {
    if (!path[0])
        return 0;
    // The buffer must hold kPathField bytes, as it is rewritten in full below. A bare "foo" with
    // the patch directory "/wads" becomes "/wads/foo.WAD"; without a patch directory the start-up
    // or current directory is used.
    PathParts parts = SplitPath(path);
    bool fromStartup = false;
    if (parts.dir.empty()) {
        if (Settings.patch[0]) {
            parts.dir =
                WithTrailingSeparator(SplitPath(WithTrailingSeparator(Settings.patch).c_str()).dir);
        } else {
            parts.dir = StartupDirectory.empty() ? WithTrailingSeparator(CurrentDirectory())
                                                 : StartupDirectory;
            fromStartup = true;
        }
    }
    if (parts.ext.empty())
        parts.ext = ".WAD";
    std::string joined = JoinPath(parts);
    // A file that exists is named as it is on disk (look-up ignores case;
    // messages and "Rilk.cfg" show the real name).
    std::string onDisk = ResolvePath(joined.c_str());
    if (FileExists(onDisk.c_str()))
        joined = onDisk;
    // One byte of the field is reserved for the terminating zero, hence the minus one here and
    // below.
    if (joined.size() > kPathField - 1) {
        // Under the start-up directory the path is kept relative to it.
        std::string base =
            StartupDirectory.empty() ? WithTrailingSeparator(CurrentDirectory()) : StartupDirectory;
        if ((fromStartup || joined.compare(0, base.size(), base) == 0) &&
            joined.size() > base.size())
            joined = joined.substr(base.size());
    }
    if (joined.size() > kPathField - 1) {
        ShowMessage(1, 25, 1, "path too long (over %d characters): %.60s, press a key",
                    kPathField - 1, joined.c_str());
        AwaitKey();
        path[0] = 0;
        return 0;
    }
    std::memset(path, 0, kPathField);
    std::memcpy(path, joined.c_str(), joined.size());
    std::string dir = SplitPath(path).dir;
    // The file itself need not exist: 1 means that the directory is there, or none is given, and
    // that the path has a file name.
    return (dir.empty() || DirectoryExists(dir.c_str())) && !parts.name.empty() ? 1 : 0;
}

int CompareWadNames(const char *a, const char *b) {
    // Only the file names are compared, in capitals; the same name in two directories gives 0. The
    // sign gives the order otherwise.
    return UpperCase(PathFileName(a)).compare(UpperCase(PathFileName(b)));
}

DirEntry *FindEntry(WadFile *wad, const char *name) {
    DirEntry *found = CheckForEntry(wad, name);
    if (!found)
        FatalError(" Damaged %s file %s not found", wad->name ? wad->name : "?", name);
    return found;
}

DirEntry *CheckForEntry(WadFile *wad, const char *name) {
    DirEntry *found = nullptr;
    // A missing directory counts as an empty one, and the first entry of that name wins.
    for (DirEntry *e = wad->directory; e && e->offset != -1; e++)
        if (LumpNamesEqual(e->name, name)) {
            found = e;
            break;
        }
    if (!found)
        return nullptr;
    if (IsResourceRecord(wad))
        return found;
    // The caller may pass a copy such as CurrentLevelWad, so the slot is looked up by name. When
    // it is reopened, the copy takes over the new stream. The entry found stays valid, because
    // reopening does not touch the directory.
    for (int i = 0; i < kWadSlots; i++) {
        WadFile &slot = WadTable[i];
        if (!slot.state || !SameName(slot.name, wad->name))
            continue;
        if (slot.state == kWadClosed) {
            ReopenSlot(&slot);
            *wad = slot;
        }
        break;
    }
    return found;
}

void CloseWads(int mode, int freeDirectories) {
    if (mode == kCloseAllFiles) {
        CloseSwapFile();
        if (HelpFile)
            std::fclose(HelpFile);
        HelpFile = nullptr;
        WadFile **pointers[] = {&SpriteWad, &TextureWad, &FlatWad};
        WadFile *records[] = {&SpriteWadRecord, &TextureWadRecord, &FlatWadRecord};
        for (int i = 0; i < 3; i++) {
            // The record is released but the text of its path is left alone, so the same file can
            // be opened again by that path.
            if (records[i]->state)
                FreeSlot(records[i], false);
            *pointers[i] = &MainWadFile;
        }
    }
    // The copy of the level's supplier follows its slot.
    int current = -1;
    // Name pointers are compared, not their text. This has to happen before the loop below,
    // because freeing a slot clears its name.
    for (int i = 0; i < kWadSlots; i++)
        if (WadTable[i].state && CurrentLevelWad.name == WadTable[i].name) {
            current = i;
            break;
        }
    // Slot 0 is spared unless all files are to be closed, so the main WAD's stream stays usable
    // while PWADs are closed between steps.
    for (int i = mode == kCloseAllFiles ? 0 : 1; i < kWadSlots; i++) {
        WadFile &slot = WadTable[i];
        if (slot.state == kWadOpen) {
            std::fclose(slot.stream);
            slot.stream = nullptr;
            slot.state = kWadClosed;
        }
        if (freeDirectories && slot.state)
            FreeSlot(&slot, false);
        // Without this the copy would keep a stream that was just closed, or a directory that was
        // just freed.
        if (i == current) {
            if (slot.state)
                CurrentLevelWad = slot;
            else
                CurrentLevelWad = WadFile{};
        }
    }
}

void CloseAllWads() { CloseWads(kCloseAllFiles, 1); }

void DropBackupWads() {
    for (int i = 1; i < kWadSlots; i++)
        if (WadTable[i].state && strcasecmp(WadTable[i].tag, ".BAK") == 0)
            FreeSlot(&WadTable[i], true);
}

void SeekWad(std::FILE *stream, const char *path, int32_t offset) {
    if (!stream || !SeekFile(stream, offset))
        FatalError("%s error seeking at %ld", path ? path : "?", static_cast<long>(offset));
}

int32_t ReadBlock(std::FILE *stream, void *destination, int32_t count) {
    char *p = static_cast<char *>(destination);
    int32_t total = 0;
    while (count > 0) {
        // Large reads go in pieces of 61440 bytes: 100000 bytes are read as 61440 and 38560. On a
        // short read the bytes that did arrive are counted, so the caller finds the failure by
        // comparing the total.
        int32_t piece = count < 61440 ? count : 61440;
        size_t got = ReadFile(stream, p, static_cast<size_t>(piece));
        total += static_cast<int32_t>(got);
        if (got != static_cast<size_t>(piece))
            break;
        p += piece;
        count -= piece;
    }
    return total;
}

namespace {

// The write half of WriteBlock and CopyBlock: false (errno kept) when a piece
// did not go, fatal instead when fatalWrite.
bool WritePieces(std::FILE *stream, const void *source, int32_t count, bool fatalWrite) {
    const char *p = static_cast<const char *>(source);
    int pieces = 0;
    while (count > 0) {
        // 70000 bytes go out as 32768, 32768 and 4464. A count of zero or less writes nothing and
        // succeeds.
        int32_t piece = count < 32768 ? count : 32768;
        if (WriteFile(stream, p, static_cast<size_t>(piece)) != static_cast<size_t>(piece)) {
            if (!fatalWrite)
                return false;
            FatalError(" %s %d left for %ld bytes dataloc=%ld", "write", pieces,
                       static_cast<long>(piece), static_cast<long>(TellFile(stream)));
        }
        pieces++;
        p += piece;
        count -= piece;
    }
    return true;
}

bool CopyPieces(std::FILE *destination, std::FILE *source, int32_t count, bool fatalWrite) {
    // The buffer shrinks when little memory is left, keeping 100 bytes in reserve, but has at
    // least one byte so that the loop advances.
    int32_t size = 16384;
    if (FarFreeBytes() - 100 < size)
        size = FarFreeBytes() - 100;
    if (size < 1)
        size = 1;
    char *buffer = static_cast<char *>(AllocFar(size));
    int pieces = 0;
    while (count > 0) {
        int32_t piece = count < size ? count : size;
        // A short read is fatal in both modes; fatalWrite governs the output side alone. The
        // buffer is released before the fatal call.
        if (ReadFile(source, buffer, static_cast<size_t>(piece)) != static_cast<size_t>(piece)) {
            FreeFar(buffer);
            FatalError(" %s %d left for %ld bytes dataloc=%ld", "read", pieces,
                       static_cast<long>(piece), static_cast<long>(TellFile(source)));
        }
        if (WriteFile(destination, buffer, static_cast<size_t>(piece)) !=
            static_cast<size_t>(piece)) {
            // Releasing the buffer could change errno, which callers of the non-fatal form use to
            // name the reason.
            int error = errno;
            FreeFar(buffer);
            if (!fatalWrite) {
                errno = error;
                return false;
            }
            FatalError(" %s %d left for %ld bytes dataloc=%ld", "write", pieces,
                       static_cast<long>(piece), static_cast<long>(TellFile(destination)));
        }
        pieces++;
        count -= piece;
    }
    FreeFar(buffer);
    return true;
}

} // namespace

void WriteBlock(std::FILE *stream, const void *source, int32_t count) {
    WritePieces(stream, source, count, true);
}

void CopyBlock(std::FILE *destination, std::FILE *source, int32_t count) {
    CopyPieces(destination, source, count, true);
}

bool WriteOutputBlock(std::FILE *stream, const void *source, int32_t count) {
    // Returns the failure instead of ending the program, so that a build can abandon its
    // unfinished output and the session goes on.
    return WritePieces(stream, source, count, false);
}

bool CopyToOutput(std::FILE *destination, std::FILE *source, int32_t count) {
    return CopyPieces(destination, source, count, false);
}

void *ReadLump(WadFile *wad, const DirEntry *entry, int32_t *size) {
    *size = 0;
    // The record may be a copy whose stream was closed, so the table is searched by name, the slot
    // reopened if need be, and its stream shared with the copy.
    if (!wad->stream) {
        for (int i = 0; i < kWadSlots; i++)
            if (WadTable[i].state && SameName(WadTable[i].name, wad->name)) {
                if (WadTable[i].state == kWadClosed)
                    ReopenSlot(&WadTable[i]);
                wad->stream = WadTable[i].stream;
                wad->state = kWadOpen;
                break;
            }
    }
    if (!wad->stream)
        FatalError("opening %s", wad->name ? wad->name : "?");
    // The length is taken anew for each lump, because the file may have changed since its
    // directory was read. A lump that no longer fits gives a message and null, with size left at
    // 0.
    int64_t length = FileLength(wad->stream);
    if (entry->offset < 0 || entry->size < 0 ||
        entry->offset + static_cast<int64_t>(entry->size) > length) {
        char name[9];
        LumpNameString(entry->name, name);
        ShowMessage(1, 25, 1, "%s is damaged: lump %s past the end, press a key", wad->name, name);
        AwaitKey();
        return nullptr;
    }
    void *data = AllocFar(entry->size);
    SeekWad(wad->stream, wad->name, entry->offset);
    if (ReadBlock(wad->stream, data, entry->size) != entry->size) {
        FreeFar(data);
        char name[9];
        LumpNameString(entry->name, name);
        ShowMessage(1, 25, 1, "%s: lump %s could not be read, press a key", wad->name, name);
        AwaitKey();
        return nullptr;
    }
    *size = entry->size;
    // The caller owns the block and releases it with FreeFar.
    return data;
}
