/*
 * Finds levels in a WAD held in memory and copies one out as a WAD of its own. Both public
 * functions first read the directory through ReadDirectory, which refuses one that does not fit
 * the bytes, and then use IsLevelAt to recognise a level by the lump names after its marker.
 */
#include "nodebuilder/levelextract.h"

#include <cstring>

#include "wad/wadformat.h"

namespace {

bool ReadDirectory(const std::vector<uint8_t> &wad, std::vector<DirEntry> &dir) {
    if (wad.size() < sizeof(WadHeader))
        return false;
    WadHeader h;
    std::memcpy(&h, wad.data(), sizeof h);
    // Computed in 64 bits, so large header values cannot wrap around and pass the size test.
    int64_t end = int64_t{h.dirOffset} + int64_t{h.numEntries} * sizeof(DirEntry);
    if (h.numEntries < 0 || h.dirOffset < 0 || end > static_cast<int64_t>(wad.size()))
        return false;
    dir.resize(static_cast<size_t>(h.numEntries));
    if (!dir.empty())
        std::memcpy(dir.data(), wad.data() + h.dirOffset, dir.size() * sizeof(DirEntry));
    return true;
}

bool IsLevelAt(const std::vector<DirEntry> &dir, size_t i) {
    // The marker and its ten lumps must all exist: with 11 entries, index 0 passes (10 < 11) and
    // index 1 fails (11 >= 11).
    if (i + kLevelLumpCount >= dir.size())
        return false;
    for (int k = 0; k < kLevelLumpCount; k++)
        if (!LumpNamesEqual(dir[i + 1 + k].name, kLevelLumpNames[k]))
            return false;
    return true;
}

} // namespace

std::vector<std::string> LevelNamesInWad(const std::vector<uint8_t> &wad) {
    std::vector<std::string> names;
    std::vector<DirEntry> dir;
    if (!ReadDirectory(wad, dir))
        return names;
    for (size_t i = 0; i < dir.size(); i++) {
        if (!IsLevelAt(dir, i))
            continue;
        char name[9];
        LumpNameString(dir[i].name, name);
        names.push_back(name);
    }
    return names;
}

bool ExtractLevelWad(const std::vector<uint8_t> &wad, const std::string &level,
                     std::vector<uint8_t> &out) {
    std::vector<DirEntry> dir;
    if (!ReadDirectory(wad, dir))
        return false;
    for (size_t i = 0; i < dir.size(); i++) {
        if (!IsLevelAt(dir, i) || !LumpNamesEqual(dir[i].name, level.c_str()))
            continue;
        DirEntry entries[kLevelLumpCount + 1];
        // Leaves room for the header, which is filled in last because the directory offset is
        // known only after the lumps are copied.
        out.assign(sizeof(WadHeader), 0);
        for (int k = 0; k <= kLevelLumpCount; k++) {
            const DirEntry &e = dir[i + k];
            // A bad entry ends the extraction at once; out may then already hold part of the
            // level, so its contents count only after a true result.
            if (e.offset < 0 || e.size < 0 ||
                int64_t{e.offset} + e.size > static_cast<int64_t>(wad.size()))
                return false;
            entries[k] = e;
            // Name and size stay, while the offset becomes the lump's place in the new file; it
            // must be taken before the insert makes out longer.
            entries[k].offset = static_cast<int32_t>(out.size());
            out.insert(out.end(), wad.begin() + e.offset, wad.begin() + e.offset + e.size);
        }
        WadHeader h;
        std::memcpy(h.magic, "PWAD", 4);
        h.numEntries = kLevelLumpCount + 1;
        h.dirOffset = static_cast<int32_t>(out.size());
        std::memcpy(out.data(), &h, sizeof h);
        const uint8_t *p = reinterpret_cast<const uint8_t *>(entries);
        out.insert(out.end(), p, p + sizeof entries);
        return true;
    }
    return false;
}
