/*
 * Holds the editor's settings record in memory, moves it to and from disk as a raw image, and
 * keeps the options that last for one run only. A built-in record is set up during static
 * initialization, so there are valid values even when no file can be read. Loading works on a
 * local copy: its header and size are tested, its texts terminated and its numbers range-checked,
 * and only then does it replace the global record. Saving writes the global record as it stands.
 * The list of PWAD names is separate, a null-terminated array that grows by one name at a time.
 */
#include "app/settings.h"

#include "level/recovery.h"

#include <cstring>
#include <vector>

#include "memory/farmemory.h"
#include "platform/files.h"

SettingsRecord Settings;

// The initial values from here to FileList appear again in ResetOptions, so a changed default has
// to be changed in both places.
int16_t NoLoad = 0;
int16_t VideoMode = 2;
char BgiDriver[9] = "VESA";
int16_t FakeCursor = 0;
int16_t FakeMouse = 0;
char **FileList = nullptr;

std::string StartupDirectory;
int16_t AutoStartRequest = 0;
std::FILE *HelpFile = nullptr;

namespace {

// The position is the meaning: entry i is the initial value of PreferenceIndex i, and a value
// inserted in the middle would shift the meaning of those after it.
const int16_t kInitialPreferences[kPreferenceCount] = {
    10, 0,                                                // scroll speed, mouse
    3,  4,   14,  14,  14,  14,  14, 9,  7,  15,  0,   5, // colours
    0,  197, 216, 200, 155, 172, 79, 26, 19, 201, 223, 184, 161, 173, 144, 35, // palette map
    1,  1,                                                                     // sounds
    1,  1,   1,                             // EditMode, AutoPick, CentreOnZoom
    1,  1,   1,   1,   0,   1,   0,  1,  0, // 35 to 43
};

const char *const kInitialTextures[kDefaultTextureCount] = {
    "GRSTNPB", "GRSKULL1", "METL1",    "FLOOR25", "FLAT500",  "DOORWOOD", "WOODWL",
    "METL2",   "FLTWAWA1", "RCKSNMUD", "FLOOR08", "GRSTNPBV", "FLAT500",
};

// Zeroing the field first and copying at most size - 1 characters keeps the last byte 0, so longer
// text is cut but still terminated. The eight letters of "GRSTNPBV" just fit a 9-byte texture
// field. The zero fill also keeps stale bytes out of the saved image.
void CopyField(char *field, size_t size, const char *text) {
    std::memset(field, 0, size);
    std::strncpy(field, text, size - 1);
}

// Text fields of a record read from disk end in a NUL whatever the file says.
void TerminateFields(SettingsRecord *r) {
    for (auto &t : r->defaultTextures)
        t[8] = 0;
    r->testOptions[sizeof r->testOptions - 1] = 0;
    // A path field added to the record belongs in this list too, otherwise a file without a NUL in
    // it would let string functions run on into the next field.
    char *paths[] = {r->main, r->sprite, r->texture, r->flat, r->patch, r->help, r->config};
    for (char *p : paths)
        p[kPathField - 1] = 0;
    for (auto &slot : r->PwadList)
        slot[kPathField - 1] = 0;
}

bool IsSwitch(int v) { return v == 0 || v == 1; }

// A range check of one field: out of it, the field takes the built-in
// value and its name is noted. The record is packed, so the field may lie
// at a misaligned address: it is copied in and out byte for byte.
template <typename T, typename Valid>
void CheckField(T *field, T initial, const char *name, Valid valid,
                std::vector<std::string> *reset) {
    T value;
    std::memcpy(&value, field, sizeof value);
    if (valid(value))
        return;
    std::memcpy(field, &initial, sizeof initial);
    reset->push_back(name);
}

} // namespace

std::vector<std::string> SettingsReset;

// Repairs the record in place and returns the names for the user's message. Text fields are not
// looked at here; TerminateFields deals with those.
std::vector<std::string> CheckSettings(SettingsRecord *r) {
    SettingsRecord initial = Settings;
    {
        // The built-in values exist only as the effect of ResetSettings on the global record, so
        // that record is saved, reset, copied and put back. In between, the preference aliases
        // such as EditMode show built-in values.
        SettingsRecord keep = Settings;
        ResetSettings();
        initial = Settings;
        Settings = keep;
    }
    std::vector<std::string> reset;
    auto in = [](int lo, int hi) { return [lo, hi](int v) { return v >= lo && v <= hi; }; };
    CheckField(&r->Episode, initial.Episode, "Episode", in(0, 9), &reset);
    CheckField(&r->Mission, initial.Mission, "Mission", in(0, 99), &reset);
    // 0 or a power of two: the grid and the snapping mask with it.
    CheckField(
        &r->GridStep, initial.GridStep, "GridStep",
        [](int v) { return v == 0 || (v > 0 && v <= 4096 && (v & (v - 1)) == 0); }, &reset);
    CheckField(
        &r->lineThickness, initial.lineThickness, "Thick Lines",
        [](int v) { return v == 1 || v == 3; }, &reset);
    CheckField(&r->selectRange, initial.selectRange, "Object Select Range", in(1, 50), &reset);
    CheckField(&r->selectDashed, initial.selectDashed, "Select Dashed", IsSwitch, &reset);
    CheckField(&r->gridDashed, initial.gridDashed, "Grid Dashed", IsSwitch, &reset);
    CheckField(&r->GridVisible, initial.GridVisible, "GridVisible", IsSwitch, &reset);
    CheckField(&r->GridSnap, initial.GridSnap, "GridSnap", IsSwitch, &reset);
    // The scales the zoom keys reach, 1/21 to 4 (NaN fails both tests).
    // Checked in a copy: the packed record's float is not aligned.
    float scale = r->ViewScale;
    CheckField(
        &scale, initial.ViewScale, "ViewScale", [](float v) { return v >= 0.04f && v <= 4.0f; },
        &reset);
    r->ViewScale = scale;
    CheckField(&r->ScrollDelay, initial.ScrollDelay, "ScrollDelay", in(0, 500), &reset);
    // Each row covers the preference words first to last, both included, that share one range and
    // one name. EditMode, word 32, falls between the last two rows because its valid values are
    // not a plain range.
    struct Range {
        int first, last, lo, hi;
        const char *name;
    } const ranges[] = {
        {kPrefMapScrollSpeed, kPrefMapScrollSpeed, 2, 50, "Map Scroll Speed"},
        {kPrefMouseSensitivity, kPrefMouseSensitivity, 0, 200, "Mouse Sensitity"},
        {kPrefSelectBoxColor, kPrefCrosshairColor, 0, 15, "colours"},
        {kPrefPaletteMap, kPrefSoundSelection - 1, 0, 255, "palette colours"},
        {kPrefSoundSelection, kPrefSoundErrors, 0, 1, "sounds"},
        {kPrefAutoPick, kPrefResponseFile, 0, 1, "switches"},
    };
    for (const Range &g : ranges) {
        // The name is noted once per row, however many words were bad: colours of 16 and -1 are
        // both put back, but "colours" is reported a single time. Good words in the same row keep
        // their values.
        bool bad = false;
        for (int i = g.first; i <= g.last; i++)
            if (r->preferences[i] < g.lo || r->preferences[i] > g.hi) {
                r->preferences[i] = initial.preferences[i];
                bad = true;
            }
        if (bad)
            reset.push_back(g.name);
    }
    // Exactly one mode bit may be set, so 3, which would be Things and LineDefs together, falls
    // back to the initial mode.
    CheckField(
        &r->preferences[kPrefEditMode], initial.preferences[kPrefEditMode], "EditMode",
        [](int v) { return v == 1 || v == 2 || v == 4 || v == 8; }, &reset);
    CheckField(&r->defaultFloorHeight, initial.defaultFloorHeight, "Floor height", in(-1024, 1024),
               &reset);
    CheckField(&r->defaultCeilingHeight, initial.defaultCeilingHeight, "Ceiling height",
               in(-1024, 1024), &reset);
    return reset;
}

// An index outside the table gives 0 instead of reading past its end.
int16_t InitialPreference(int index) {
    return index >= 0 && index < kPreferenceCount ? kInitialPreferences[index] : 0;
}

void ResetSettings() {
    SettingsRecord &r = Settings;
    // Fields not assigned below stay zero: the sprite, texture, flat and patch paths and the
    // PwadList slots thus start out empty.
    std::memset(&r, 0, sizeof r);
    // LoadSettingsFrom compares a file's first four bytes with these two fields, so they must be
    // right before the first load.
    r.magic = kSettingsMagic;
    r.length = kSettingsLength;
    r.Episode = 1;
    r.Mission = 1;
    r.GridStep = 8;
    r.lineThickness = 1;
    r.selectRange = 4;
    r.selectDashed = 1;
    r.gridDashed = 1;
    r.GridVisible = 0;
    r.GridSnap = 1;
    // At 0.125 pixels per map unit, 8 units make one pixel and a 1024-unit wall is 128 pixels
    // long.
    r.ViewScale = 0.125f;
    r.ScrollDelay = 0;
    std::memcpy(r.preferences, kInitialPreferences, sizeof r.preferences);
    r.defaultFloorHeight = 0;
    r.defaultCeilingHeight = 128;
    for (int i = 0; i < kDefaultTextureCount; i++)
        CopyField(r.defaultTextures[i], 9, kInitialTextures[i]);
    CopyField(r.testOptions, sizeof r.testOptions, "-skill 4 -nomonsters");
    CopyField(r.main, kPathField, "c:\\heretic\\HERETIC.Wad");
    CopyField(r.help, kPathField, "Mavo.HLP");
    CopyField(r.config, kPathField, "Rilk.Ini");
    r.unused1[0] = r.unused1[1] = 0x65;
    r.unused2[0] = r.unused2[1] = 0x66;
}

// The built-in record is in place before anything runs.
static const bool kSettingsReady = (ResetSettings(), true);

int LoadSettingsFrom(const char *path) {
    std::FILE *f = OpenFile(path, "rb");
    if (!f)
        return 0;
    unsigned char head[4];
    // Read into a local record, so that a short read or a foreign file leaves Settings as it was.
    SettingsRecord record;
    int ok = 0;
    // Only a whole record of this build is taken: magic, length, and exactly
    // 2081 bytes in the file.
    if (ReadFile(f, head, 4) == 4 && std::memcmp(head, &Settings, 4) == 0 &&
        FileLength(f) == kSettingsLength && SeekFile(f, 0) &&
        ReadFile(f, &record, sizeof record) == sizeof record) {
        // Terminating and checking come before the assignment, so the global record never holds
        // the raw values from the file.
        TerminateFields(&record);
        SettingsReset = CheckSettings(&record);
        Settings = record;
        ok = 1;
    }
    CloseFile(f);
    return ok;
}

// No range check is made on the way out; a value out of range is written as it is and put back by
// CheckSettings at the next load.
int SaveSettingsTo(const char *path) {
    return WriteFileSafely(path, &Settings, sizeof Settings) ? 1 : 0;
}

int LoadSettings() { return LoadSettingsFrom(kSettingsFileName); }
int SaveSettings() { return SaveSettingsTo(kSettingsFileName); }

// Counts up to the terminating null on each call; a null FileList counts as 0.
int FileListCount() {
    int n = 0;
    while (FileList && FileList[n])
        n++;
    return n;
}

void AppendFileList(const char *name) {
    int n = FileListCount();
    // Room for the n old pointers, the new one and the terminating null: with two names in the
    // list, four pointers are asked for.
    int32_t bytes = static_cast<int32_t>((n + 2) * sizeof(char *));
    FileList = static_cast<char **>(FileList ? ResizeFar(FileList, bytes) : AllocFar(bytes));
    size_t length = std::strlen(name);
    // The list owns this copy, NUL included, so the caller may reuse or release its own buffer
    // afterwards.
    char *copy = static_cast<char *>(AllocFar(static_cast<int32_t>(length + 1)));
    std::memcpy(copy, name, length + 1);
    FileList[n] = copy;
    FileList[n + 1] = nullptr;
}

// The strings go before the array, since their addresses are stored only in it. The null at the
// end makes the next AppendFileList start a new array.
void FreeFileList() {
    for (int i = 0; FileList && FileList[i]; i++)
        FreeFar(FileList[i]);
    FreeFar(FileList);
    FileList = nullptr;
}

std::string LongHelpPath, LongConfigPath;

// The result points into Settings or into the long path's own buffer, so it should not be kept
// across a change of either or a call of ResetOptions.
const char *HelpFileName() { return LongHelpPath.empty() ? Settings.help : LongHelpPath.c_str(); }
const char *ConfigFileName() {
    return LongConfigPath.empty() ? Settings.config : LongConfigPath.c_str();
}

// Settings itself is not touched; the help and config names fall back to its fields because the
// long paths are emptied.
void ResetOptions() {
    LongHelpPath.clear();
    LongConfigPath.clear();
    NoLoad = 0;
    VideoMode = 2;
    std::strcpy(BgiDriver, "VESA");
    FakeCursor = 0;
    FakeMouse = 0;
    AutosaveMinutes = kDefaultAutosaveMinutes;
    FreeFileList();
}
