// mavocheck's run: the main WAD's name lists, then each level of each file
// loaded as the editor loads it and put through the editor's checks with a
// CheckUi that records instead of asking.
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "app/messages.h"
#include "app/settings.h"
#include "level/levelmodel.h"
#include "memory/farmemory.h"
#include "nodebuilder/bspcheck.h"
#include "objects/typetables.h"
#include "platform/console.h"
#include "platform/files.h"
#include "textures/namelists.h"
#include "tools/batchcheck.h"
#include "tools/checkrun.h"
#include "tools/startcheck.h"
#include "wad/wadfiles.h"

namespace {

// A FatalError while a file is read (a damaged level) ends that file's
// level, not the run.
struct ReadFailure {
    std::string message;
};
// Installed as FatalTrap for the whole run. It leaves by exception, so the code that met the fatal
// error is not resumed; CheckFile and LoadNameLists catch it around their loading calls.
[[noreturn]] void ThrowReadFailure(const char *message) { throw ReadFailure{message}; }

// The user pointer behind the CheckUi callbacks: Record and RecordQuestion append here, and level
// labels each fault they add.
struct Collector {
    std::string level;
    std::vector<BatchFault> faults;
};

void Ignore(void *, const char *) {}
void IgnoreProgress(void *, int32_t, int32_t) {}
void IgnoreNote(void *, const char *, const char *) {}

// Turns one reported fault into a BatchFault. The text is copied into strings, so nothing points
// at the check's own buffers afterwards.
FaultAnswer Record(void *user, const CheckFault &f) {
    Collector &c = *static_cast<Collector *>(user);
    // A repairable fault's second line is the editor's offer to repair.
    std::string message = f.line1;
    if (*f.line2 && !f.repairable)
        message += std::string(" ") + f.line2;
    while (!message.empty() && message.back() == ' ')
        message.pop_back();
    // Only style 1, the fatal style, sets the last member; a plain fault or a search result gives
    // false.
    c.faults.push_back(
        {c.level, GetObjectKindName(f.kind), f.object, f.title, message, f.style == 1});
    // Never kFaultRepair or kFaultStop, so the level stays as loaded and the check goes on to its
    // next object.
    return kFaultContinue;
}

// A question about several objects becomes one fault for each: objects 4 and 7 give two entries
// with the same finding. Answering kFaultContinue refuses the repair.
FaultAnswer RecordQuestion(void *user, const CheckQuestion &q) {
    Collector &c = *static_cast<Collector *>(user);
    for (int n : *q.objects)
        c.faults.push_back({c.level, GetObjectKindName(q.kind), n, q.title, q.finding, false});
    return kFaultContinue;
}

// An open WAD with its checked directory; name points into path.
struct OpenedWad {
    // Once the WAD is open this struct must stay in place: record.name is path.data(), which a
    // copy or move could leave pointing at another string.
    std::string path;
    WadFile record{};
};

// On success the caller owns the stream and the directory and must call Close. On failure the
// stream is already closed and *reason says why.
bool OpenForReading(OpenedWad *wad, std::string *reason) {
    std::FILE *stream = OpenFile(wad->path.c_str(), "rb");
    if (!stream) {
        *reason = std::strerror(errno);
        return false;
    }
    // A file shorter than four bytes fails the length test, before its contents are compared.
    char magic[4] = {};
    if (ReadFile(stream, magic, 4) != 4 ||
        (std::memcmp(magic, "IWAD", 4) != 0 && std::memcmp(magic, "PWAD", 4) != 0)) {
        CloseFile(stream);
        *reason = "not a WAD file";
        return false;
    }
    char fault[kWadFaultSize];
    if (!ReadWadDirectory(stream, &wad->record, fault)) {
        CloseFile(stream);
        *reason = std::string("damaged WAD file (") + fault + ")";
        return false;
    }
    wad->record.name = wad->path.data();
    wad->record.stream = stream;
    wad->record.state = kWadOpen;
    return true;
}

void Close(OpenedWad *wad) {
    if (wad->record.stream)
        CloseFile(wad->record.stream);
    FreeFar(wad->record.directory);
    wad->record = WadFile{};
}

// Gives the whole file or nothing: a failed seek or short read empties the result, so a truncated
// copy is never passed on. The seek is needed because reading the directory has moved the stream.
std::vector<uint8_t> ReadWhole(std::FILE *stream) {
    int64_t length = FileLength(stream);
    std::vector<uint8_t> bytes(length > 0 ? static_cast<size_t>(length) : 0);
    if (!SeekFile(stream, 0) || ReadFile(stream, bytes.data(), bytes.size()) != bytes.size())
        bytes.clear();
    return bytes;
}

// State shared by the steps of one run. options is a reference, so the caller's object must
// outlive it.
struct Run {
    const BatchCheckOptions &options;
    std::FILE *out, *err;
    std::string console; // what the WAD and level code said on the text screen
    // levels counts only levels that were loaded and checked; a refused level, like a refused
    // file, adds to unreadable instead.
    int faults = 0, levels = 0, faultyLevels = 0, unreadable = 0;
};

void Unreadable(Run &run, const std::string &what, const std::string &reason) {
    std::fprintf(run.err, "mavocheck: %s: %s\n", what.c_str(), reason.c_str());
    run.unreadable++;
}

void CheckStarts(Collector &c) {
    StartingPositions starts = CountStartingPositions();
    std::string missing = MissingPlayerStartsText(starts);
    if (!missing.empty())
        c.faults.push_back({c.level, "Starts", -1, "Starting positions", missing, false});
    if (TooFewDeathmatchStarts(starts))
        c.faults.push_back(
            {c.level, "Starts", -1, "Starting positions",
             "Only " + std::to_string(starts.deathmatch) + " DeathMatch starting points present.",
             false});
}

// marker is the level's index in the WAD directory, and bytes is the whole file, which
// CheckBspLevel needs beside the level's directory entries.
void CheckNodes(Collector &c, const OpenedWad &wad, const std::vector<uint8_t> &bytes, int marker) {
    const char *title = "Checking the nodes";
    // The last lump needed is entry marker + kLevelLumpCount, which must be below numEntries.
    // Without this test the copy below would read past the directory.
    if (marker + kLevelLumpCount >= wad.record.numEntries) {
        c.faults.push_back(
            {c.level, "Nodes", -1, title, "the level's lumps end with the file", false});
        return;
    }
    DirEntry lumps[kLevelLumpCount];
    std::memcpy(lumps, wad.record.directory + marker + 1, sizeof lumps);
    for (const std::string &problem : CheckBspLevel(bytes, lumps))
        c.faults.push_back({c.level, "Nodes", -1, title, problem, false});
}

void Report(Run &run, const std::string &file, const Collector &c) {
    for (const BatchFault &f : c.faults) {
        std::string line = run.options.json ? BatchFaultJson(file, f) : BatchFaultLine(file, f);
        std::fprintf(run.out, "%s\n", line.c_str());
    }
    run.levels++;
    run.faults += static_cast<int>(c.faults.size());
    // The comparison counts as 0 or 1, so a level with many faults adds one here.
    run.faultyLevels += !c.faults.empty();
}

void CheckFile(Run &run, const std::string &file) {
    OpenedWad wad{file};
    std::string reason;
    if (!OpenForReading(&wad, &reason)) {
        Unreadable(run, file, reason);
        return;
    }
    // Read once for each file, not for each level, and only when the node check will use it.
    std::vector<uint8_t> bytes;
    if (run.options.nodes)
        bytes = ReadWhole(wad.record.stream);
    Collector collector;
    // ui keeps the address of collector, so for each level the loop assigns a new value to the
    // same object.
    const CheckUi ui{&collector, Ignore,         IgnoreProgress, IgnoreNote,
                     Record,     RecordQuestion, Ignore};
    for (int32_t i = 0; i < wad.record.numEntries; i++) {
        const DirEntry &e = wad.record.directory[i];
        if (!IsLevelMarkerNamed(e, 1) && !IsLevelMarkerNamed(e, 2))
            continue;
        char name[9];
        LumpNameString(e.name, name);
        std::strcpy(LevelName, name);
        // The loader gets a copy whose directory starts at this level's marker. wad.record keeps
        // the original pointer, which the loop indexes and Close must free.
        CurrentLevelWad = wad.record;
        CurrentLevelWad.directory = wad.record.directory + i;
        std::string refused;
        // A level can be refused in two ways: LoadLevel returns false and leaves its reason in
        // LevelLoadError, or a fatal error arrives as ReadFailure. Both end in refused, and the
        // loop goes on with the next marker.
        try {
            if (!LoadLevel(false))
                refused = LevelLoadError;
        } catch (const ReadFailure &failure) {
            // The throw may have left the level half loaded, so it is dropped before the next one
            // is read.
            DiscardLevel();
            refused = failure.message;
        }
        if (!refused.empty()) {
            // The loader names the file itself; it is in front already.
            if (refused.starts_with(file + ": "))
                refused.erase(0, file.size() + 2);
            Unreadable(run, file + ":" + name, refused);
            continue;
        }
        collector = Collector{name, {}};
        // This order, checks, then starts, then nodes, is the order of the output lines that the
        // manual promises.
        CheckLevelThoroughly(ui);
        CheckStarts(collector);
        if (run.options.nodes)
            CheckNodes(collector, wad, bytes, i);
        DiscardLevel();
        Report(run, file, collector);
    }
    // Cleared before Close, since its directory pointer leads into the memory that Close frees.
    CurrentLevelWad = WadFile{};
    Close(&wad);
}

// The main WAD opened as the editor opens it, with its name lists, and the
// names of the resource WADs; false when one cannot be read.
bool LoadNameLists(Run &run, std::string *mainPath) {
    // Opened only to get a precise reason when the main WAD cannot be read; it is closed again
    // before LoadMainWad takes the same path.
    OpenedWad probe{*mainPath};
    std::string reason;
    if (!OpenForReading(&probe, &reason)) {
        Unreadable(run, *mainPath, reason);
        return false;
    }
    Close(&probe);
    try {
        LoadMainWad(mainPath->data());
        BuildTextureList();
        BuildFlatList();
    } catch (const ReadFailure &failure) {
        Unreadable(run, *mainPath, failure.message);
        return false;
    }
    // One bad resource WAD does not end the loop, so each is reported, but the false result then
    // keeps every file from being checked.
    bool ok = true;
    for (const std::string &path : run.options.resourceWads) {
        OpenedWad wad{path};
        if (!OpenForReading(&wad, &reason)) {
            Unreadable(run, path, reason);
            ok = false;
            continue;
        }
        if (const char *fault = AddResourceNames(&wad.record)) {
            Unreadable(run, path, fault);
            ok = false;
        }
        Close(&wad);
    }
    return ok;
}

void Summary(Run &run) {
    if (run.options.json)
        std::fprintf(
            run.out,
            "{\"summary\":{\"faults\":%d,\"levels\":%d,\"faultyLevels\":%d,\"unreadable\":%d}}\n",
            run.faults, run.levels, run.faultyLevels, run.unreadable);
    else
        std::fprintf(run.out, "mavocheck: %d faults in %d of %d levels%s\n", run.faults,
                     run.faultyLevels, run.levels,
                     run.unreadable
                         ? (", " + std::to_string(run.unreadable) + " not readable").c_str()
                         : "");
}

} // namespace

int RunBatchCheck(const BatchCheckOptions &options, std::FILE *out, std::FILE *err) {
    Run run{options, out, err, {}};
    // Nothing may wait for a key or write to standard output behind the
    // faults' backs: the text screen goes to a string, its input is empty.
    SetConsoleCapture(&run.console);
    SetConsoleInputText("");
    void (*savedTrap)(const char *) = FatalTrap;
    FatalTrap = ThrowReadFailure;
    ResetSettings();
    // A copy, because options is const and LoadNameLists takes a writable string. It lives until
    // after CloseWads.
    std::string mainPath = options.mainWad;
    // With incomplete name lists, sound texture and flat names would be reported as unknown, so no
    // file is checked then.
    if (LoadNameLists(run, &mainPath))
        for (const std::string &file : options.files)
            CheckFile(run, file);
    FreeNameLists();
    CloseWads(kCloseAllFiles, 1);
    FatalTrap = savedTrap;
    SetConsoleInputText(nullptr);
    // run.console ends with this function, so the capture must be taken off it before the return.
    SetConsoleCapture(nullptr);
    Summary(run);
    // An unreadable file outranks faults: a run with both returns 5, not 1.
    if (run.unreadable)
        return kCheckUnreadable;
    return run.faults ? kCheckFaultsFound : kCheckClean;
}
