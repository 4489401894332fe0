/*
 * Collects texture and flat names from WAD files into sorted lists. A list is two far-memory
 * blocks, the pointers and the 8-byte slots they point to; sorting moves the pointers and leaves
 * the slots in place. BuildTextureList and BuildFlatList replace a list with the names of the main
 * WAD, and AddResourceNames then extends both. Building, extending or freeing a list ends the life
 * of pointers taken from the old one.
 */
#include "textures/namelists.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "app/messages.h"
#include "memory/farmemory.h"
#include "textures/walltextures.h"
#include "wad/wadfiles.h"

char **TextureList = nullptr;
int16_t TextureCount = 0;
char **FlatList = nullptr;
int16_t FlatCount = 0;

namespace {

// The 8-byte slots behind each list.
char *textureSlots = nullptr;
char *flatSlots = nullptr;

// A list of count names in far memory: the pointers and their 8-byte slots.
char **AllocNameList(int count, char **slots) {
    char **list = static_cast<char **>(AllocFar(int32_t(count * sizeof(char *))));
    char *names = static_cast<char *>(AllocFar(count * 8));
    *slots = names;
    std::memset(names, 0, size_t(count) * 8);
    for (int i = 0; i < count; i++)
        list[i] = names + 8 * i;
    return list;
}

// The slots are freed through their own pointer, because after sorting the first list entry may
// point anywhere into the block.
void FreeNameList(char ***list, char **slots, int16_t *count) {
    FreeFar(*slots);
    FreeFar(*list);
    *slots = nullptr;
    *list = nullptr;
    *count = 0;
}

// Copies a name up to its NUL, padded with NULs.
void CopyName(char *slot, const char *name) {
    // A name of 8 characters fills the slot and leaves no NUL, so code that reads a slot must stop
    // after 8 bytes by itself.
    int i = 0;
    for (; i < 8 && name[i]; i++)
        slot[i] = name[i];
    for (; i < 8; i++)
        slot[i] = 0;
}

// A texture lump of the main WAD, read and checked; empty when damaged
// (reported) or unreadable.
std::vector<uint8_t> ReadTextureLump(DirEntry *entry, const char *name, int32_t room) {
    std::vector<uint8_t> data;
    int32_t size = 0;
    void *lump = ReadLump(&MainWadFile, entry, &size);
    if (!lump)
        return data;
    const uint8_t *bytes = static_cast<const uint8_t *>(lump);
    // BuildTextureList follows the count and the offsets in the returned bytes without checking
    // them again, so a lump has to pass here first. A refused lump gives an empty vector, which
    // the caller counts as 0 names.
    if (const char *fault = TextureLumpFault(bytes, size, room)) {
        ShowMessage(1, 25, 1, "%s is damaged: %s %s, press a key", MainWadFile.name, name, fault);
        AwaitKey();
    } else {
        data.assign(bytes, bytes + size);
    }
    FreeFar(lump);
    return data;
}

// The index of the first entry named `name` from index `from` on, or -1.
int32_t FindFrom(int32_t from, const char *name) {
    for (int32_t i = from; i < MainWadFile.numEntries; i++)
        if (LumpNamesEqual(MainWadFile.directory[i].name, name))
            return i;
    return -1;
}

} // namespace

void SortNameList(char **names, int count) {
    // The limit of 8 keeps the comparison of a full-length name from running on into the next
    // slot. The "-" entry has character code 45, below digits and letters, and so sorts ahead of
    // names that begin with those.
    std::stable_sort(names, names + count,
                     [](const char *a, const char *b) { return std::strncmp(a, b, 8) < 0; });
}

void BuildTextureList() {
    FreeNameList(&TextureList, &textureSlots, &TextureCount);
    std::vector<uint8_t> lumps[2];
    int32_t counts[2] = {0, 0};
    // Room for "-" and both lumps within the 16-bit count.
    int32_t room = kNameListMax - 1;
    lumps[0] = ReadTextureLump(FindEntry(&MainWadFile, "TEXTURE1"), "TEXTURE1", room);
    if (!lumps[0].empty())
        counts[0] = Read32(lumps[0].data());
    if (LevelNaming == 1)
        if (DirEntry *entry = CheckForEntry(&MainWadFile, "TEXTURE2")) {
            // The second lump gets what the first one left: with 700 names in TEXTURE1 the room is
            // 32766 - 700 = 32066.
            lumps[1] = ReadTextureLump(entry, "TEXTURE2", room - counts[0]);
            if (!lumps[1].empty())
                counts[1] = Read32(lumps[1].data());
        }
    int count = 1 + counts[0] + counts[1];
    TextureList = AllocNameList(count, &textureSlots);
    TextureCount = int16_t(count);
    CopyName(TextureList[0], "-");
    int at = 1;
    for (int lump = 0; lump < 2; lump++)
        for (int32_t i = 0; i < counts[lump]; i++) {
            // The lump starts with a 4-byte count, followed by 4-byte offsets from the start of
            // the lump to the entries, which begin with their names. The offset for i = 2 is
            // therefore read at byte 12.
            const uint8_t *data = lumps[lump].data();
            CopyName(TextureList[at++],
                     reinterpret_cast<const char *>(data + Read32(data + 4 + 4 * i)));
        }
    SortNameList(TextureList, TextureCount);
}

void BuildFlatList() {
    FreeNameList(&FlatList, &flatSlots, &FlatCount);
    DirEntry *first = FindEntry(&MainWadFile, "F1_START");
    int32_t starts[3], ends[3];
    // FindEntry gives a pointer into the directory; the difference turns it into an index like
    // those FindFrom returns for the other two ranges.
    starts[0] = int32_t(first - MainWadFile.directory);
    const char *startNames[3] = {"F1_START", "F2_START", "F3_START"};
    const char *endNames[3] = {"F1_END", "F2_END", "F3_END"};
    int32_t total = 0;
    for (int r = 0; r < 3; r++) {
        if (r > 0)
            starts[r] = FindFrom(0, startNames[r]);
        // A range without a start marker gets -1 at both ends, adds nothing to the total and is
        // passed over by the copying loop.
        if (starts[r] < 0) {
            ends[r] = -1;
            continue;
        }
        ends[r] = FindFrom(starts[r] + 1, endNames[r]);
        if (ends[r] < 0)
            ends[r] = MainWadFile.numEntries;
        // The markers themselves are not counted: a start at 100 and an end at 156 give the 55
        // entries 101 to 155. Entries of size 0 count here, unlike in AddResourceNames.
        total += ends[r] - starts[r] - 1;
    }
    if (total > kNameListMax) {
        ShowMessage(1, 25, 1, "%s holds %ld flats; only the first %d are listed, press a key",
                    MainWadFile.name, long(total), kNameListMax);
        AwaitKey();
        total = kNameListMax;
    }
    // With no flats at all one blank slot is still allocated, so the request is never for 0 bytes;
    // FlatCount is taken from the names copied and stays 0.
    FlatList = AllocNameList(std::max(total, int32_t(1)), &flatSlots);
    int at = 0;
    for (int r = 0; r < 3; r++)
        for (int32_t i = starts[r] + 1; starts[r] >= 0 && i < ends[r] && at < total; i++)
            CopyName(FlatList[at++], MainWadFile.directory[i].name);
    FlatCount = int16_t(at);
    SortNameList(FlatList, FlatCount);
}

namespace {

// The list with the names appended, sorted again.
void AppendNames(char ***list, char **slots, int16_t *count,
                 const std::vector<std::string> &names) {
    if (names.empty())
        return;
    // Names beyond the limit are dropped without a message: 32000 listed names and 1000 new ones
    // give 32767, so the first 767 new ones get in.
    int total = std::min<int>(*count + static_cast<int>(names.size()), kNameListMax);
    char *newSlots = nullptr;
    // The old list is the source of the copy, so it can be freed only after the new one is filled;
    // for that time both take up memory. Names present in both are kept twice.
    char **grown = AllocNameList(total, &newSlots);
    for (int i = 0; i < *count; i++)
        std::memcpy(grown[i], (*list)[i], 8);
    for (int i = *count; i < total; i++)
        CopyName(grown[i], names[static_cast<size_t>(i - *count)].c_str());
    FreeNameList(list, slots, count);
    *list = grown;
    *slots = newSlots;
    *count = static_cast<int16_t>(total);
    SortNameList(*list, *count);
}

// The name of an 8-character field, NUL padded or not.
std::string NameOf(const char *field) {
    return std::string(field, std::find(field, field + 8, '\0'));
}

} // namespace

// The names are gathered in local vectors and appended after the whole WAD has been read. Any
// fault returns before that, which leaves both lists as they were. A WAD without one or both
// texture lumps is no fault.
const char *AddResourceNames(WadFile *wad) {
    std::vector<std::string> walls, flats;
    for (const char *lumpName : {"TEXTURE1", "TEXTURE2"}) {
        DirEntry *entry = CheckForEntry(wad, lumpName);
        if (!entry)
            continue;
        int32_t size = 0;
        void *lump = ReadLump(wad, entry, &size);
        if (!lump)
            return "a texture lump cannot be read";
        const uint8_t *data = static_cast<const uint8_t *>(lump);
        const char *fault = TextureLumpFault(data, size, kNameListMax);
        if (!fault)
            for (int32_t i = 0; i < Read32(data); i++)
                walls.push_back(
                    NameOf(reinterpret_cast<const char *>(data + Read32(data + 4 + 4 * i))));
        FreeFar(lump);
        if (fault)
            return fault;
    }
    bool inFlats = false;
    for (int32_t i = 0; i < wad->numEntries; i++) {
        // Either end marker closes the range, whichever start marker opened it, and a later start
        // marker opens another. Entries of size 0 inside a range, as inner markers usually are,
        // add no name.
        const DirEntry &e = wad->directory[i];
        if (LumpNamesEqual(e.name, "F_START") || LumpNamesEqual(e.name, "FF_START"))
            inFlats = true;
        else if (LumpNamesEqual(e.name, "F_END") || LumpNamesEqual(e.name, "FF_END"))
            inFlats = false;
        else if (inFlats && e.size > 0)
            flats.push_back(NameOf(e.name));
    }
    AppendNames(&TextureList, &textureSlots, &TextureCount, walls);
    AppendNames(&FlatList, &flatSlots, &FlatCount, flats);
    return nullptr;
}

void FreeNameLists() {
    FreeNameList(&TextureList, &textureSlots, &TextureCount);
    FreeNameList(&FlatList, &flatSlots, &FlatCount);
    FreeTextureCache();
}
