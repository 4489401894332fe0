// Writes the seed corpora of the fuzz targets from Freedoom's levels:
// make_seeds OUTDIR [FREEDOOM.WAD]. Each target's seeds go to OUTDIR/<target>.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/settings.h"
#include "level/records.h"
#include "wad/wadformat.h"

namespace {

using Bytes = std::vector<uint8_t>;
struct Lump {
    std::string name;
    Bytes data;
};

// Loads the whole file into memory and copies each directory entry out as a named lump, in
// directory order. A file that cannot be opened reads as no bytes, so it fails the 12-byte header
// test and gives an empty list, which main reports as unreadable.
std::vector<Lump> ReadWad(const std::string &path) {
    std::ifstream f(path, std::ios::binary);
    Bytes all((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    std::vector<Lump> lumps;
    if (all.size() < 12)
        return lumps;
    int32_t count, at;
    std::memcpy(&count, &all[4], 4);
    std::memcpy(&at, &all[8], 4);
    for (int32_t i = 0; i < count; i++) {
        DirEntry e;
        // Directory entries are 16 bytes each: with the directory at byte 100, entry 2 is read
        // from byte 132.
        std::memcpy(&e, &all[size_t(at) + 16 * size_t(i)], 16);
        // An eight-character name fills its field with no terminator; the zeroed ninth byte
        // supplies one.
        char name[9] = {};
        std::memcpy(name, e.name, 8);
        lumps.push_back({name, Bytes(all.begin() + e.offset, all.begin() + e.offset + e.size)});
    }
    return lumps;
}

// A WAD image; with directoryFirst the directory comes right after the
// header, so that a fuzzer's cut of a long input keeps it.
Bytes BuildWad(const char *magic, const std::vector<Lump> &lumps, bool directoryFirst = false) {
    if (directoryFirst) {
        // The directory's size is known from the lump count, so space for it is set aside and the
        // data starts behind it: 11 lumps put the first data byte at 12 + 176 = 188.
        size_t at = 12 + 16 * lumps.size();
        Bytes wad(at);
        int32_t header[3];
        std::memcpy(header, magic, 4);
        header[1] = int32_t(lumps.size());
        header[2] = 12;
        std::memcpy(wad.data(), header, 12);
        for (size_t i = 0; i < lumps.size(); i++) {
            DirEntry e{};
            // Must be taken before the insert below, while the image's size is still the position
            // where this lump will start.
            e.offset = int32_t(wad.size());
            e.size = int32_t(lumps[i].data.size());
            // strncpy fills a short name up with zeros and leaves an eight-character name
            // unterminated, which is the form of a WAD name field.
            std::strncpy(e.name, lumps[i].name.c_str(), 8);
            std::memcpy(&wad[12 + 16 * i], &e, 16);
            wad.insert(wad.end(), lumps[i].data.begin(), lumps[i].data.end());
        }
        return wad;
    }
    Bytes wad(12);
    // In this layout the data comes first, so the entries are collected here and appended once
    // every lump has its place.
    std::vector<DirEntry> dir;
    for (const Lump &l : lumps) {
        DirEntry e{};
        e.offset = int32_t(wad.size());
        e.size = int32_t(l.data.size());
        std::strncpy(e.name, l.name.c_str(), 8);
        wad.insert(wad.end(), l.data.begin(), l.data.end());
        dir.push_back(e);
    }
    int32_t header[3];
    std::memcpy(header, magic, 4);
    header[1] = int32_t(dir.size());
    // The size after the last lump and before the directory is appended is the directory's
    // position. Two lumps of 4 bytes lie at 12 and 16, so this is 20.
    header[2] = int32_t(wad.size());
    std::memcpy(wad.data(), header, 12);
    const uint8_t *d = reinterpret_cast<const uint8_t *>(dir.data());
    wad.insert(wad.end(), d, d + dir.size() * sizeof(DirEntry));
    return wad;
}

// Creates the target's directory when needed and replaces a file of the same name, so a second run
// overwrites its earlier seeds.
void Put(const std::filesystem::path &dir, const std::string &name, const Bytes &bytes) {
    std::filesystem::create_directories(dir);
    std::ofstream f(dir / name, std::ios::binary);
    f.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
}

// Gives the first lump with exactly this name, case included, or null. The pointer leads into the
// vector and holds only while that vector is unchanged.
const Lump *Find(const std::vector<Lump> &lumps, const std::string &name) {
    for (const Lump &l : lumps)
        if (l.name == name)
            return &l;
    return nullptr;
}

// The marker and ten lumps of a level, as a PWAD.
std::vector<Lump> Level(const std::vector<Lump> &lumps, const std::string &marker) {
    std::vector<Lump> level;
    for (size_t i = 0; i < lumps.size(); i++)
        if (lumps[i].name == marker) {
            // The lumps are taken by position, not by name, so index 0 is the marker and the
            // others keep their file order, which Room relies on. An unknown marker gives an empty
            // list, and a file that ends early a shorter one.
            for (size_t j = i; j < i + 1 + kLevelLumpCount && j < lumps.size(); j++)
                level.push_back(lumps[j]);
            break;
        }
    return level;
}

// Copies the lump into typed records, which also avoids reading them through a misaligned pointer.
// Bytes left over at the end that do not fill a record are dropped.
template <typename T> std::vector<T> Records(const Bytes &data) {
    std::vector<T> out(data.size() / sizeof(T));
    if (!out.empty())
        std::memcpy(out.data(), data.data(), out.size() * sizeof(T));
    return out;
}

// The reverse of Records: the records' bytes in memory are the lump's bytes, so T must be a plain
// struct with the layout of the file.
template <typename T> Bytes Raw(const std::vector<T> &records) {
    const uint8_t *p = reinterpret_cast<const uint8_t *>(records.data());
    return Bytes(p, p + records.size() * sizeof(T));
}

// One room of a level: the LineDefs with a side in the Sector, one-sided,
// their SideDefs, the Sector alone, the Things inside its bounds and the
// Vertices used: a small whole level for the slower readers.
std::vector<Lump> Room(const std::vector<Lump> &level, int16_t sector) {
    // The indexes follow the order of lumps in a level: 1 Things, 2 LineDefs, 3 SideDefs, 4
    // Vertices, 8 Sectors. The level must therefore be complete, which main checks before calling.
    auto lineDefs = Records<LineDef>(level[2].data);
    auto sideDefs = Records<SideDef>(level[3].data);
    auto vertices = Records<Vertex>(level[4].data);
    auto sectors = Records<Sector>(level[8].data);
    auto things = Records<Thing>(level[1].data);
    std::vector<LineDef> lines;
    std::vector<SideDef> sides;
    std::vector<Vertex> points;
    // Maps an old vertex number to its new one, -1 while unused. If vertex 40 is met first it
    // becomes 0, and later lines that use 40 get 0 again, so shared corners stay shared.
    std::vector<int> pointOf(vertices.size(), -1);
    auto point = [&](int16_t v) {
        if (pointOf[size_t(v)] < 0) {
            pointOf[size_t(v)] = int(points.size());
            points.push_back(vertices[size_t(v)]);
        }
        return int16_t(pointOf[size_t(v)]);
    };
    // The bounds start inside out so that the first vertex sets them all. If no line is kept, no
    // Thing can pass the test below.
    int minX = 32767, minY = 32767, maxX = -32768, maxY = -32768;
    for (const LineDef &l : lineDefs) {
        int16_t side = -1;
        // Both sides are tested in turn, so when both face the sector the second one is kept.
        for (int16_t s : {l.sideDef1, l.sideDef2})
            if (s >= 0 && size_t(s) < sideDefs.size() && sideDefs[size_t(s)].sector == sector)
                side = s;
        // A negative vertex number turns into a huge size_t and is skipped here as well. The test
        // comes before point() so that a skipped line adds no vertex.
        if (side < 0 || size_t(l.startVertex) >= vertices.size() ||
            size_t(l.endVertex) >= vertices.size())
            continue;
        LineDef copy = l;
        copy.startVertex = point(l.startVertex);
        copy.endVertex = point(l.endVertex);
        // A line's first side lies to the right of its direction. When the second side is kept it
        // becomes the first, so the line from A to B must run from B to A to go on facing the
        // room.
        if (side == l.sideDef2)
            std::swap(copy.startVertex, copy.endVertex);
        // The number the SideDef will have once it is pushed below; every kept line gets a SideDef
        // of its own.
        copy.sideDef1 = int16_t(sides.size());
        copy.sideDef2 = -1;
        // Clears the two-sided flag, since the line has just lost its other side.
        copy.flags = int16_t(copy.flags & ~4);
        SideDef s = sideDefs[size_t(side)];
        // The room's only Sector is number 0.
        s.sector = 0;
        sides.push_back(s);
        lines.push_back(copy);
        for (int16_t v : {l.startVertex, l.endVertex}) {
            minX = std::min<int>(minX, vertices[size_t(v)].x),
            maxX = std::max<int>(maxX, vertices[size_t(v)].x);
            minY = std::min<int>(minY, vertices[size_t(v)].y),
            maxY = std::max<int>(maxY, vertices[size_t(v)].y);
        }
    }
    std::vector<Thing> inside;
    // The test uses the rectangle around the kept lines, so Things of a neighbouring sector that
    // reach into it are taken too.
    for (const Thing &t : things)
        if (t.x >= minX && t.x <= maxX && t.y >= minY && t.y <= maxY)
            inside.push_back(t);
    std::vector<Lump> room = level;
    room[1].data = Raw(inside);
    room[2].data = Raw(lines);
    room[3].data = Raw(sides);
    room[4].data = Raw(points);
    room[8].data = Raw(std::vector<Sector>{sectors[size_t(sector)]});
    // These lumps describe the whole level and would not match the new numbering. Only their data
    // goes; the entries stay, so the level keeps its lump order.
    for (int i : {5, 6, 7, 9, 10})
        room[size_t(i)].data.clear();
    return room;
}

// Reads a name field of eight bytes, terminated or not, and puts it in upper case because Find
// compares exactly.
std::string Name8(const uint8_t *p) {
    char name[9] = {};
    std::memcpy(name, p, 8);
    for (char &c : name)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_seeds OUTDIR [FREEDOOM.WAD]\n");
        return 2;
    }
    std::filesystem::path out = argv[1];
    std::string source = argc > 2 ? argv[2] : "/usr/share/games/doom/freedoom1.wad";
    std::vector<Lump> wad = ReadWad(source);
    if (wad.empty()) {
        std::fprintf(stderr, "make_seeds: cannot read %s\n", source.c_str());
        return 1;
    }
    // Levels without their node lumps (both readers rebuild or ignore them),
    // the directory first: whole levels of tens of kilobytes.
    for (const char *marker : {"E1M1", "E1M2", "E1M3", "E1M8"}) {
        std::vector<Lump> lumps = Level(wad, marker);
        // The emptied lumps keep their directory entries, so the level still has its full sequence
        // of names.
        for (Lump &l : lumps)
            if (l.name == "SEGS" || l.name == "SSECTORS" || l.name == "NODES" ||
                l.name == "REJECT" || l.name == "BLOCKMAP")
                l.data.clear();
        Bytes level = BuildWad("PWAD", lumps, true);
        Put(out / "level_load", std::string(marker) + ".wad", level);
        Put(out / "mavobsp", std::string(marker) + ".wad", level);
        Put(out / "mavodiff", std::string(marker) + ".wad", level);
        Put(out / "wad_directory", std::string(marker) + ".wad", level);
    }
    // Rooms of E1M1: small whole levels.
    std::vector<Lump> e1m1 = Level(wad, "E1M1");
    // Room addresses lumps up to index 10, so rooms are made only from a complete level.
    if (e1m1.size() == 1 + kLevelLumpCount)
        for (int16_t sector : {0, 1, 5, 12}) {
            Bytes room = BuildWad("PWAD", Room(e1m1, sector), true);
            std::string name = "E1M1-room" + std::to_string(sector) + ".wad";
            Put(out / "level_load", name, room);
            Put(out / "mavobsp", name, room);
            Put(out / "mavodiff", name, room);
        }
    // A directory of many kinds of entry: markers, a palette, a few flats.
    std::vector<Lump> mixed;
    // Names the source lacks are left out, and data is cut to 64 bytes since this seed is about
    // the directory.
    for (const char *name : {"PLAYPAL", "F_START", "F_END", "S_START", "S_END"})
        if (const Lump *l = Find(wad, name))
            mixed.push_back(
                {l->name,
                 Bytes(l->data.begin(), l->data.begin() + std::min<size_t>(l->data.size(), 64))});
    Put(out / "wad_directory", "mixed.wad", BuildWad("PWAD", mixed));

    // Pictures: patches and sprites of several shapes.
    int pictures = 0;
    for (const Lump &l : wad) {
        bool sprite =
            l.name.size() >= 6 && (l.name.rfind("TROO", 0) == 0 || l.name.rfind("PLAY", 0) == 0);
        // Takes the first twelve matches in directory order, each under 16 KB.
        if ((sprite || l.name.rfind("WALL", 0) == 0 || l.name == "TITLEPIC" || l.name == "STBAR") &&
            l.data.size() < 16384 && pictures < 12) {
            Put(out / "picture", l.name + ".lmp", l.data);
            pictures++;
        }
    }

    // Textures: TEXTURE1 cut to its first three records, PNAMES and the
    // patches those use.
    const Lump *tex = Find(wad, "TEXTURE1");
    const Lump *pnames = Find(wad, "PNAMES");
    if (tex && pnames && tex->data.size() > 16) {
        int32_t count;
        std::memcpy(&count, tex->data.data(), 4);
        int keep = count < 3 ? count : 3;
        // Room for the count and one offset per kept record: three records need 16 bytes, so the
        // first one starts at 16.
        Bytes cut(4 + 4 * size_t(keep));
        std::memcpy(cut.data(), &keep, 4);
        std::vector<Lump> lumps;
        std::vector<std::string> patches;
        for (int i = 0; i < keep; i++) {
            int32_t at;
            std::memcpy(&at, &tex->data[4 + 4 * size_t(i)], 4);
            int16_t n;
            std::memcpy(&n, &tex->data[size_t(at) + 20], 2);
            // A texture record has a 22-byte head, with its patch count at byte 20, and 10 bytes
            // per patch: two patches make 42 bytes.
            size_t length = 22 + 10 * size_t(n);
            // The records move closer together, so each offset is written anew.
            int32_t newAt = int32_t(cut.size());
            std::memcpy(&cut[4 + 4 * size_t(i)], &newAt, 4);
            cut.insert(cut.end(), tex->data.begin() + at, tex->data.begin() + at + long(length));
            for (int16_t p = 0; p < n; p++) {
                int16_t index;
                std::memcpy(&index, &tex->data[size_t(at) + 22 + 10 * size_t(p) + 4], 2);
                patches.push_back(Name8(&pnames->data[4 + 8 * size_t(index)]));
            }
        }
        lumps.push_back({"TEXTURE1", cut});
        // PNAMES stays whole because the copied records refer to patches by their number in it.
        lumps.push_back({"PNAMES", pnames->data});
        lumps.push_back({"P_START", {}});
        for (const std::string &p : patches)
            if (const Lump *l = Find(wad, p))
                lumps.push_back(*l);
        lumps.push_back({"P_END", {}});
        Put(out / "texture", "texture1.wad", BuildWad("PWAD", lumps));
    }

    // "Rilk.cfg": the built-in record and one with levels and PWADs named.
    ResetSettings();
    // Points at the live Settings, so the second file below picks up the changes made after the
    // first was written.
    const uint8_t *record = reinterpret_cast<const uint8_t *>(&Settings);
    Put(out / "settings", "initial.cfg", Bytes(record, record + sizeof Settings));
    std::snprintf(Settings.PwadList[0], kPathField, "E1M1.WAD");
    Settings.ViewScale = 0.5f;
    Settings.preferences[kPrefAutoStart] = 1;
    Put(out / "settings", "used.cfg", Bytes(record, record + sizeof Settings));

    // "Rilk.Ini": every option once, comments and switch spellings.
    const char *ini =
        "# comment\nmain = freedoom1.wad\nsprite = s.wad\ntexture = t.wad\nflat = f.wad\n"
        "patch = levels\nhelp = Mavo.HLP\nfile = a.wad b.wad\nvideo = 2\nbgi = VESA\n"
        "noload = yes\nfakecursor = off\nfakemouse = 1\n; end\n";
    Put(out / "ini", "all.ini", Bytes(ini, ini + std::strlen(ini)));
    return 0;
}
