/*
 * Plans a new WAD as a list of lumps, each a slot number with a copy of a directory entry, then
 * streams those lumps to the output. A planner checks the PWADs' levels and the total size, then
 * closes the PWADs but keeps their directories. The writer reopens a PWAD when its data is due, so
 * the plan must be used while those slots are still loaded. Count and directory offset are filled
 * in last. Extraction and raw import need no plan: the size of their one entry is known, so header
 * and directory go out first.
 */
#include "wad/wadbuild.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/messages.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/text.h"
#include "platform/timer.h"
#include "wad/wadfiles.h"

namespace {

// The largest WAD whose offsets and sizes fit 32-bit signed fields.
constexpr int64_t kMaxWadBytes = INT32_MAX;
// The least time between two progress figures on a terminal.
constexpr int64_t kProgressMs = 100;
// How much data passes between requests to start writing it to the disk.
constexpr int64_t kWriteBackStep = 4 << 20;

// Membership alone is tested, not the order: this serves to skip a replaced level's lumps, while
// AddPwadLevel compares each position with its expected name.
bool IsLevelLumpName(const char name[8]) {
    for (const char *lump : kLevelLumpNames)
        if (LumpNamesEqual(name, lump))
            return true;
    return false;
}

// Slot 0, the main WAD, does not count here, so a level with slot 0 is one that no PWAD supplies.
// A closed slot still has a nonzero state and counts as in use.
bool SlotInUse(int slot) { return slot >= 1 && slot < kWadSlots && WadTable[slot].state != 0; }

// Appends the marker and ten lumps of a PWAD's level. The ten entries after
// the marker must be the level's lumps in their order: copying whatever
// follows a damaged level would scatter another level's lumps in the output.
bool AddPwadLevel(std::vector<BuildLump> *plan, int slot, const char *levelName,
                  std::string *error) {
    WadFile &wad = WadTable[slot];
    // Besides searching, this reopens a closed slot, whose stream then stays open until the
    // planner calls CloseWads. The result points into wad.directory, which is why the subtraction
    // below gives the marker's index.
    DirEntry *marker = CheckForEntry(&wad, levelName);
    if (!marker) {
        *error = std::string(" Damaged ") + wad.name + " file " + levelName + " not found";
        return false;
    }
    int64_t first = marker - wad.directory;
    plan->push_back({slot, *marker});
    for (int i = 0; i < kLevelLumpCount; i++) {
        // With the marker at index 6 the ten lumps must stand at 7 to 16, so numEntries must be at
        // least 17. The bound is tested first, so that the name comparison stays within the
        // counted entries.
        int64_t at = first + 1 + i;
        if (at >= wad.numEntries || !LumpNamesEqual(wad.directory[at].name, kLevelLumpNames[i])) {
            *error =
                std::string(" Damaged ") + wad.name + " file " + kLevelLumpNames[i] + " not found";
            return false;
        }
        plan->push_back({slot, wad.directory[at]});
    }
    return true;
}

int64_t PlannedWadBytes(const std::vector<BuildLump> &plan) {
    // The 12 bytes are the header and the 16 are one directory entry. Eleven entries with 1000
    // bytes of data give 12 + 176 + 1000 = 1188. The sum is 64-bit, so a total past 2 GB is seen
    // and does not wrap.
    int64_t total = 12 + 16 * static_cast<int64_t>(plan.size());
    for (const BuildLump &lump : plan)
        total += lump.entry.size > 0 ? lump.entry.size : 0;
    return total;
}

bool CheckPlanSize(const std::vector<BuildLump> &plan, std::string *error) {
    // WritePlannedWad narrows its positions and the directory's size to 32 bits without a test of
    // its own; this limit is what keeps those casts exact.
    if (PlannedWadBytes(plan) > kMaxWadBytes) {
        *error = "The new WAD file would exceed 2 GB; nothing written";
        return false;
    }
    return true;
}

std::FILE *SourceStream(const BuildLump &lump) {
    WadFile &wad = WadTable[lump.slot];
    if (!wad.stream) {
        // FindEntry reopens a closed PWAD; any name the PWAD holds will do.
        char name[9];
        // The plan's entry was copied from this slot's directory, which stays in memory while the
        // file is closed, so the lookup finds the name. FindEntry would be fatal otherwise. The
        // caller still has to seek.
        LumpNameString(lump.entry.name, name);
        FindEntry(&wad, name);
    }
    return wad.stream;
}

// An absolute path with "." and ".." components resolved.
std::string AbsoluteForm(const char *path) {
    std::string resolved = ResolvePath(path);
    if (resolved.empty() || resolved[0] != '/')
        resolved = CurrentDirectory() + "/" + resolved;
    // Components are collected and joined again, so "/a/./b/../c" becomes "/a/c". Empty parts from
    // doubled or trailing slashes drop out, and ".." at the root stays at the root.
    std::vector<std::string> parts;
    size_t at = 0;
    while (at <= resolved.size()) {
        size_t end = resolved.find('/', at);
        if (end == std::string::npos)
            end = resolved.size();
        std::string part = resolved.substr(at, end - at);
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        at = end + 1;
    }
    std::string out;
    for (const std::string &part : parts)
        out += "/" + part;
    return out.empty() ? "/" : out;
}

bool SamePathIgnoringCase(const std::string &a, const std::string &b) {
    return UpperCase(a) == UpperCase(b);
}

} // namespace

int PwadSupplyingLevel(const DirEntry &entry) {
    if (!IsLevelMarker(entry))
        return 0;
    char wanted[9];
    LumpNameString(entry.name, wanted);
    // Names held by slot 0 are passed over, so a level that still belongs to the main WAD gives 0.
    // Both names are made into terminated strings first because the stored fields need not end in
    // a zero.
    for (const LevelEntry &level : LevelTable) {
        char have[7];
        std::memcpy(have, level.name, 6);
        have[6] = 0;
        if (level.slot > 0 && std::strcmp(have, wanted) == 0)
            return SlotInUse(level.slot) ? level.slot : 0;
    }
    return 0;
}

int LevelLumpsAfter(const WadFile &wad, int32_t index) {
    int count = 0;
    // Stops at ten lumps, at the end of the directory or at the first other name. If four level
    // lumps follow the marker and then something else, the result is 4, and PlanMainWad leaves out
    // just those four.
    while (count < kLevelLumpCount && index + 1 + count < wad.numEntries &&
           IsLevelLumpName(wad.directory[index + 1 + count].name))
        count++;
    return count;
}

bool PathIsOpenWad(const char *path) {
    if (!path || !path[0])
        return false;
    std::string wanted = AbsoluteForm(path);
    // The same name, or another name of the same file (a link).
    auto matches = [&](const WadFile &wad) {
        // A closed slot also matches, because its state is nonzero and it keeps its name; its file
        // is still needed for later reads.
        return wad.state != 0 && wad.name && wad.name[0] &&
               (SamePathIgnoringCase(AbsoluteForm(wad.name), wanted) || SameFile(wad.name, path));
    };
    for (const WadFile &wad : WadTable)
        if (matches(wad))
            return true;
    for (const WadFile *wad : {&SpriteWadRecord, &TextureWadRecord, &FlatWadRecord})
        if (matches(*wad))
            return true;
    return false;
}

bool PlanMainWad(std::vector<BuildLump> *plan, std::string *error) {
    plan->clear();
    const WadFile &main = MainWadFile;
    for (int32_t i = 0; i < main.numEntries; i++) {
        const DirEntry &entry = main.directory[i];
        int slot = PwadSupplyingLevel(entry);
        if (slot == 0) {
            // A marker that no PWAD replaces is copied like any other entry, and its lumps follow
            // by themselves in the next rounds of the loop.
            plan->push_back({0, entry});
            continue;
        }
        char levelName[9];
        LumpNameString(entry.name, levelName);
        // Once the PWAD's eleven entries are in the plan, the index moves past the old lumps. For
        // a marker at 6 with ten lumps it becomes 16, and the loop's own step goes on to 17.
        if (!AddPwadLevel(plan, slot, levelName, error))
            return false;
        // The main WAD's own lumps of that level are left out.
        i += LevelLumpsAfter(main, i);
    }
    // The plan holds copies of the entries, so the streams can go. The zero keeps the directories,
    // which SourceStream needs to reopen the files.
    CloseWads(kClosePwadsOnly, 0);
    return CheckPlanSize(*plan, error);
}

// Walks the LevelTable instead of the main directory, so the output holds nothing but levels. With
// no PWAD level the plan is empty and still passes the size check.
bool PlanGroupWad(std::vector<BuildLump> *plan, std::string *error) {
    plan->clear();
    for (const LevelEntry &level : LevelTable) {
        if (!SlotInUse(level.slot))
            continue;
        char levelName[7];
        std::memcpy(levelName, level.name, 6);
        levelName[6] = 0;
        if (!AddPwadLevel(plan, level.slot, levelName, error))
            return false;
    }
    CloseWads(kClosePwadsOnly, 0);
    return CheckPlanSize(*plan, error);
}

bool WritePlannedWad(std::FILE *out, const char *magic, const std::vector<BuildLump> &plan) {
    // On a terminal the figures count up in place, a few times a second
    // (one update per lump would cost more than the copy); in plain output
    // every positioned write is a line of its own, so only the totals are
    // shown.
    bool live = ConsoleIsTerminal();
    int64_t shownAt = MillisecondsNow();
    auto due = [&]() {
        if (!live || MillisecondsNow() - shownAt < kProgressMs)
            return false;
        shownAt = MillisecondsNow();
        return true;
    };

    // Count and directory offset are zero for now, since the offset is known only after the data
    // is written. The last step of this method fills them in.
    WadHeader header = {};
    std::memcpy(header.magic, magic, 4);
    if (!WriteOutputBlock(out, &header, sizeof header))
        return false;
    ShowMessage(1, 24, 0, "Size:");

    int64_t position = 12;
    int64_t writtenBack = 0;
    int openPwad = 0;
    for (const BuildLump &lump : plan) {
        // Closing the previous PWAD as soon as a lump of another slot comes up keeps the writer to
        // one open PWAD at a time, however many supply levels.
        if (openPwad != 0 && lump.slot != openPwad) {
            CloseWads(kClosePwadsOnly, 0);
            openPwad = 0;
        }
        // Level markers and other empty entries have no data: they open no source and leave the
        // position alone, but still get a directory entry below.
        if (lump.entry.size > 0) {
            std::FILE *source = SourceStream(lump);
            if (lump.slot != 0)
                openPwad = lump.slot;
            SeekWad(source, WadTable[lump.slot].name, lump.entry.offset);
            if (!CopyToOutput(out, source, lump.entry.size)) {
                // Closing files can change errno, and WritePlanTo reads it to tell the user why
                // the write failed, so it is kept across the close.
                int error = errno;
                CloseWads(kClosePwadsOnly, 0);
                errno = error;
                return false;
            }
            position += lump.entry.size;
            if (position - writtenBack >= kWriteBackStep) {
                StartWriteBack(out);
                writtenBack = position;
            }
        }
        if (due())
            ShowMessage(6, 24, 0, " %ldK", static_cast<long>(position / 1024));
    }
    if (openPwad != 0)
        CloseWads(kClosePwadsOnly, 0);
    ShowMessage(6, 24, 0, " %ldK", static_cast<long>(position / 1024));

    int32_t dirOffset = static_cast<int32_t>(position);
    ShowMessage(1, 25, 0, "Creating Directory");

    std::vector<DirEntry> directory;
    directory.reserve(plan.size());
    // Retraces the positions of the copy loop, so both loops must treat sizes alike, negative ones
    // as zero. Sizes 0, 100 and 50 give offsets 12, 12 and 112, and the directory starts at 162.
    position = 12;
    for (const BuildLump &lump : plan) {
        DirEntry entry = lump.entry;
        if (entry.size < 0)
            entry.size = 0;
        entry.offset = static_cast<int32_t>(position);
        position += entry.size;
        directory.push_back(entry);
        if (due())
            ShowMessage(22, 25, 0, " %4ld", static_cast<long>(directory.size()));
    }
    ShowMessage(22, 25, 0, " %4ld", static_cast<long>(directory.size()));
    if (!WriteOutputBlock(out, directory.data(),
                          static_cast<int32_t>(directory.size() * sizeof(DirEntry))))
        return false;

    // Seeking pushes out what the stream holds: a full disk can show here.
    int32_t counts[2] = {static_cast<int32_t>(directory.size()), dirOffset};
    // Offset 4 lies just after the magic, where the count and then the directory offset are
    // stored. Coming last, this step leaves the header with zero entries if an earlier write
    // fails.
    return SeekFile(out, 4) && WriteOutputBlock(out, counts, sizeof counts);
}

namespace {

bool WritePlanTo(const char *outputPath, const char *magic, const std::vector<BuildLump> &plan) {
    SafeWrite write;
    if (!BeginSafeWrite(outputPath, &write)) {
        ShowMessage(1, 25, 1, "Unable to open : %s (%s)", outputPath,
                    SystemErrorText(write.error).c_str());
        return false;
    }
    bool written = WritePlannedWad(write.stream, magic, plan);
    if (!written) {
        // A failed write may leave errno at zero; EIO then stands in, so that the message below
        // has a reason to give.
        write.error = errno ? errno : EIO;
        AbortSafeWrite(&write);
    }
    // After an abort the first test is already true, so the commit is not attempted. Both kinds of
    // failure leave their reason in write.error for the one message.
    if (!written || !CommitSafeWrite(&write)) {
        ShowMessage(1, 25, 1, "%s", WriteFailureText(write.error, outputPath).c_str());
        return false;
    }
    ShowMessage(1, 25, 1, "---  All Done ---");
    // Above the prompt's line, so it stays on the screen: what was made.
    ShowMessage(1, 22, 1, "%s: %s bytes, %ld entries", outputPath,
                WithThousandsCommas(PlannedWadBytes(plan)).c_str(), static_cast<long>(plan.size()));
    return true;
}

// The title line on row 23 and rows 24 and 25 blank.
void ShowBuildTitle(const char *title) {
    ShowMessage(1, 23, 1, "%s", title);
    ClearLineFrom(1, 24, kConsoleColumns);
    ClearLineFrom(1, 25, kConsoleColumns - 1);
}

} // namespace

bool BuildMainWad(const char *outputPath) {
    int64_t size = FileLength(MainWadFile.stream);
    if (size < 0)
        FatalError("seekend wadfile");
    char title[kMessageBufferSize];
    // The size shown is that of the present main WAD, not of the result, rounded up to whole K:
    // 1025 bytes show as 2K.
    std::snprintf(title, sizeof title, "Building new Main Wad file %s (size %ldK)", outputPath,
                  static_cast<long>((size + 1023) / 1024));
    ShowBuildTitle(title);

    std::vector<BuildLump> plan;
    std::string error;
    if (!PlanMainWad(&plan, &error)) {
        ShowMessage(1, 25, 1, "%s", error.c_str());
        return false;
    }
    return WritePlanTo(outputPath, "IWAD", plan);
}

bool BuildGroupWad(const char *outputPath) {
    char title[kMessageBufferSize];
    std::snprintf(title, sizeof title, "Building compound Patch Wad file %s", outputPath);
    ShowBuildTitle(title);

    std::vector<BuildLump> plan;
    std::string error;
    if (!PlanGroupWad(&plan, &error)) {
        ShowMessage(1, 25, 1, "%s", error.c_str());
        return false;
    }
    return WritePlanTo(outputPath, "PWAD", plan);
}

const DirEntry *FindMainEntry(const char *name) {
    // The first match wins when a name occurs more than once. The pointer leads into the main
    // WAD's directory and is good only as long as that directory is kept.
    for (int32_t i = 0; i < MainWadFile.numEntries; i++)
        if (LumpNamesEqual(MainWadFile.directory[i].name, name))
            return &MainWadFile.directory[i];
    return nullptr;
}

namespace {

void WriteOneEntryHeader(std::FILE *out, int32_t size, const char name[8]) {
    // One entry at offset 12 takes 16 bytes, so the data starts at 28. The directory stands before
    // the data here, unlike in WritePlannedWad, and nothing has to be patched afterwards.
    WadHeader header = {{'P', 'W', 'A', 'D'}, 1, 12};
    DirEntry entry = {};
    entry.offset = 28;
    entry.size = size;
    std::memcpy(entry.name, name, 8);
    // A failed write leaves the stream's error set; the commit reports it.
    if (WriteOutputBlock(out, &header, sizeof header))
        WriteOutputBlock(out, &entry, sizeof entry);
}

} // namespace

bool ExtractEntry(std::FILE *out, const char *name, int mode) {
    const DirEntry *entry = FindMainEntry(name);
    if (!entry)
        return false;
    // The result tells whether the entry was found, not whether its data went out; a failed write
    // shows in the stream's error. A negative size is treated as an empty entry.
    int32_t size = entry->size > 0 ? entry->size : 0;
    if (mode == kExtractPwad)
        WriteOneEntryHeader(out, size, entry->name);
    if (size > 0) {
        SeekWad(MainWadFile.stream, MainWadFile.name, entry->offset);
        CopyToOutput(out, MainWadFile.stream, size);
    }
    return true;
}

bool WriteRawWad(std::FILE *out, std::FILE *in, const char *name) {
    int64_t size = FileLength(in);
    if (size == -1)
        FatalError("seekend rawfile");
    if (size < 0)
        FatalError("rawfile size < 0 ?");
    // Header and directory entry take 28 bytes of the limit, so the largest input is 2147483619
    // bytes. The test comes before any output and before the size is narrowed to 32 bits.
    if (size > kMaxWadBytes - 28) {
        ShowMessage(1, 25, 1, "The file is too large for a WAD entry (2 GB at most)");
        return false;
    }
    if (!SeekFile(in, 0))
        FatalError("seekend rawfile");
    char lumpName[8];
    CopyLumpName(lumpName, name);
    WriteOneEntryHeader(out, static_cast<int32_t>(size), lumpName);
    // If the header or the entry could not be written, the input is not copied behind them.
    if (!std::ferror(out))
        CopyToOutput(out, in, static_cast<int32_t>(size));
    return true;
}
