/*
 * Keeps a copy of a changed level on disk while it is edited and finds such copies again later.
 * One Watch holds the state: whether a level is open, when the current interval began, and which
 * file this run wrote. StartRecoveryWatch opens it, ServeRecovery is called repeatedly to write or
 * remove the file as LevelChanged turns, and EndRecoveryWatch closes it. The copy is a small PWAD
 * with an extra text lump, which RecoveryPwad writes and ReadRecoveryInfo reads back, so the two
 * must agree on its layout.
 */
#include "level/recovery.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "app/settings.h"
#include "level/levelmodel.h"
#include "platform/files.h"
#include "platform/timer.h"
#include "wad/wadfiles.h"
#include "wad/wadformat.h"

// Zero or less turns the timed writing off; WriteRecoveryFile still works when called directly.
int16_t AutosaveMinutes = kDefaultAutosaveMinutes;
// Must count milliseconds. Only differences between two readings are used, so its starting point
// does not matter.
int64_t (*RecoveryClock)() = MillisecondsNow;

namespace {

struct Watch {
    bool editing = false;
    int64_t lastWrite = 0; // when the level was written or the interval began
    std::string written;   // this run's recovery file, "" none yet
};
Watch w;

// Stores the low byte first, whatever the machine's own order: 258 becomes 2, 1, 0, 0. The caller
// must have made room for four bytes at `at`.
void Put32(std::vector<uint8_t> &out, size_t at, int32_t v) {
    for (int i = 0; i < 4; ++i)
        out[at + size_t(i)] = uint8_t(uint32_t(v) >> (8 * i));
}

std::string NowText() {
    std::time_t t = std::time(nullptr);
    char text[32] = "";
    std::tm local{};
    if (localtime_r(&t, &local))
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

std::string SourceOfLevel() { return CurrentLevelWad.name ? CurrentLevelWad.name : ""; }

// The name this run writes to: its own file, else the first free one, so
// that a file an earlier run left is never overwritten.
std::string ChooseRecoveryPath() {
    if (!w.written.empty())
        return w.written;
    // With all ten names taken the result is "", and WriteRecoveryFile then writes nothing.
    for (int n = 0; n <= 9; ++n)
        if (!FileExists(RecoveryPath(n).c_str()))
            return RecoveryPath(n);
    return "";
}

// Touches only a file that this run wrote successfully, as `written` is set nowhere else.
void RemoveOwnRecoveryFile() {
    if (w.written.empty())
        return;
    std::remove(w.written.c_str());
    w.written.clear();
}

} // namespace

std::string RecoveryPath(int n) {
    char name[16];
    if (n == 0)
        std::snprintf(name, sizeof name, "~Mavo.SAV");
    else
        std::snprintf(name, sizeof name, "~Mavo%d.SAV", n);
    return StartupDirectory + name;
}

std::vector<uint8_t> RecoveryPwad(const char *levelName, const char *source, const char *when) {
    // Three lines, each closed by a newline; ReadRecoveryInfo splits them again by position, so
    // their order is fixed.
    std::string info = std::string(levelName) + "\n" + source + "\n" + when + "\n";
    struct Lump {
        const char *name;
        const void *data;
        size_t size;
    };
    // The array's order is the order in the file, with the level's marker first. The node lumps
    // stay in place but empty, since the model does not hold their records.
    const Lump lumps[] = {
        {levelName, nullptr, 0},
        {"THINGS", ThingArray, size_t(ThingCount) * sizeof(Thing)},
        {"LINEDEFS", LineDefArray, size_t(LineDefCount) * sizeof(LineDef)},
        {"SIDEDEFS", SideDefArray, size_t(SideDefCount) * sizeof(SideDef)},
        {"VERTEXES", VertexArray, size_t(VertexCount) * sizeof(Vertex)},
        {"SEGS", nullptr, 0},
        {"SSECTORS", nullptr, 0},
        {"NODES", nullptr, 0},
        {"SECTORS", SectorArray, size_t(SectorCount) * sizeof(Sector)},
        {"REJECT", nullptr, 0},
        {"BLOCKMAP", nullptr, 0},
        {kRecoveryLumpName, info.data(), info.size()},
    };
    constexpr int n = int(sizeof lumps / sizeof lumps[0]);
    std::vector<uint8_t> out(sizeof(WadHeader), 0);
    std::vector<DirEntry> directory;
    for (const Lump &l : lumps) {
        DirEntry e{};
        // The offset is taken before the data is added. With a 12-byte header and two Things of 10
        // bytes, THINGS lies at 12 and LINEDEFS at 32; an empty lump shares its offset with the
        // one after it.
        e.offset = int32_t(out.size());
        e.size = int32_t(l.size);
        CopyLumpName(e.name, l.name);
        if (l.size)
            out.insert(out.end(), static_cast<const uint8_t *>(l.data),
                       static_cast<const uint8_t *>(l.data) + l.size);
        directory.push_back(e);
    }
    int32_t dirOffset = int32_t(out.size());
    for (const DirEntry &e : directory) {
        size_t at = out.size();
        out.resize(at + sizeof(DirEntry));
        Put32(out, at, e.offset);
        Put32(out, at + 4, e.size);
        std::memcpy(&out[at + 8], e.name, 8);
    }
    // The header is filled in last, because the directory's position is known only once all lumps
    // are in place.
    std::memcpy(out.data(), "PWAD", 4);
    Put32(out, 4, n);
    Put32(out, 8, dirOffset);
    return out;
}

void StartRecoveryWatch() {
    w.editing = true;
    w.lastWrite = RecoveryClock();
}

void EndRecoveryWatch() {
    // Needs LevelChanged as it stands for the level being left, so call this before the flag is
    // reset for another one. With changes unsaved the file stays on disk for FindRecoveryFiles.
    if (w.editing && !LevelChanged)
        RemoveOwnRecoveryFile();
    // A file kept for a level left with its changes is not this run's to
    // write again: the next level gets a name of its own.
    w.written.clear();
    w.editing = false;
}

bool EditingLevel() { return w.editing; }

std::string WriteRecoveryFile() {
    if (!w.editing || !LevelChanged)
        return "";
    std::string path = ChooseRecoveryPath();
    if (path.empty())
        return "";
    std::vector<uint8_t> bytes =
        RecoveryPwad(LevelName, SourceOfLevel().c_str(), NowText().c_str());
    // The interval restarts before the write is tried, so a failing disk is tried again after a
    // full interval and not at every call of ServeRecovery.
    w.lastWrite = RecoveryClock();
    if (!WriteFileSafely(path.c_str(), bytes.data(), bytes.size()))
        return "";
    w.written = path;
    return path;
}

void ServeRecovery(bool levelChangedBefore) {
    if (!w.editing)
        return;
    // The flag fell since the caller noted it, as after a successful SaveLevel: the copy is now
    // out of date.
    if (levelChangedBefore && !LevelChanged) {
        RemoveOwnRecoveryFile();
        w.lastWrite = RecoveryClock();
        return;
    }
    // While nothing is changed the interval keeps restarting, so the time counts from about the
    // first change and not from when the level was opened.
    if (!LevelChanged) {
        w.lastWrite = RecoveryClock();
        return;
    }
    // With AutosaveMinutes at 5 the write falls due after 300000 milliseconds.
    if (AutosaveMinutes > 0 && RecoveryClock() - w.lastWrite >= int64_t(AutosaveMinutes) * 60000)
        WriteRecoveryFile();
}

// Fills in `info` only after every check has passed; on false it is untouched.
bool ReadRecoveryInfo(const std::string &path, RecoveryInfo *info) {
    std::FILE *f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    bool ok = false;
    uint8_t header[12];
    if (std::fread(header, 1, 12, f) == 12 && std::memcmp(header, "PWAD", 4) == 0) {
        int32_t count = Read32(header + 4), dirOffset = Read32(header + 8);
        // The bounds on the count, and on the lump's size below, keep a damaged file from causing
        // a long scan or a large allocation.
        if (count > 0 && count <= 64 && dirOffset >= 12 &&
            std::fseek(f, dirOffset, SEEK_SET) == 0) {
            for (int32_t i = 0; i < count && !ok; ++i) {
                uint8_t e[16];
                if (std::fread(e, 1, 16, f) != 16)
                    break;
                if (!LumpNamesEqual(reinterpret_cast<const char *>(e + 8), kRecoveryLumpName))
                    continue;
                int32_t offset = Read32(e), size = Read32(e + 4);
                // This seek leaves the directory, so from here the loop must end, by a break or by
                // `ok`; going on would read lump data as entries.
                if (offset < 12 || size <= 0 || size > 4096 || std::fseek(f, offset, SEEK_SET) != 0)
                    break;
                std::string text(size_t(size), '\0');
                if (std::fread(text.data(), 1, text.size(), f) != text.size())
                    break;
                // The first two newlines are required, the third is not. In "E1M1\nX.WAD\n" a is 4
                // and b is 10, so the source is the 5 characters from 5 on; a level without a
                // source gives an empty second line.
                size_t a = text.find('\n'), b = a == std::string::npos ? a : text.find('\n', a + 1);
                if (b == std::string::npos)
                    break;
                info->path = path;
                info->level = text.substr(0, a);
                info->source = text.substr(a + 1, b - a - 1);
                size_t c = text.find('\n', b + 1);
                info->when =
                    text.substr(b + 1, c == std::string::npos ? std::string::npos : c - b - 1);
                ok = true;
            }
        }
    }
    std::fclose(f);
    return ok;
}

std::vector<RecoveryInfo> FindRecoveryFiles() {
    std::vector<RecoveryInfo> found;
    // Tries all ten names without stopping at a gap, since a lower-numbered file may have been
    // removed while a later one remains.
    for (int n = 0; n <= 9; ++n) {
        RecoveryInfo info;
        if (ReadRecoveryInfo(RecoveryPath(n), &info))
            found.push_back(info);
    }
    return found;
}
