#include "app/settings.h"

#include "level/recovery.h"

#include <cstring>

#include "memory/farmemory.h"
#include "platform/files.h"

SettingsRecord Settings;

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

const int16_t kInitialPreferences[kPreferenceCount] = {
    10, 0,                                                              // scroll speed, mouse
    3, 4, 14, 14, 14, 14, 14, 9, 7, 15, 0, 5,                           // colours
    0, 197, 216, 200, 155, 172, 79, 26, 19, 201, 223, 184, 161, 173, 144, 35, // palette map
    1, 1,                                                               // sounds
    1, 1, 1,                                                            // EditMode, AutoPick, CentreOnZoom
    1, 1, 1, 1, 0, 1, 0, 1, 0,                                          // 35 to 43
};

const char *const kInitialTextures[kDefaultTextureCount] = {
    "GRSTNPB", "GRSKULL1", "METL1", "FLOOR25", "FLAT500", "DOORWOOD", "WOODWL",
    "METL2", "FLTWAWA1", "RCKSNMUD", "FLOOR08", "GRSTNPBV", "FLAT500",
};

void CopyField(char *field, size_t size, const char *text) {
    std::memset(field, 0, size);
    std::strncpy(field, text, size - 1);
}

// Text fields of a record read from disk end in a NUL whatever the file says.
void TerminateFields(SettingsRecord *r) {
    for (auto &t : r->defaultTextures)
        t[8] = 0;
    r->testOptions[sizeof r->testOptions - 1] = 0;
    char *paths[] = {r->main, r->sprite, r->texture, r->flat, r->patch, r->help, r->config};
    for (char *p : paths)
        p[kPathField - 1] = 0;
    for (auto &slot : r->PwadList)
        slot[kPathField - 1] = 0;
}

} // namespace

int16_t InitialPreference(int index) {
    return index >= 0 && index < kPreferenceCount ? kInitialPreferences[index] : 0;
}

void ResetSettings() {
    SettingsRecord &r = Settings;
    std::memset(&r, 0, sizeof r);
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
    SettingsRecord record;
    int ok = 0;
    // Only a whole record of this build is taken: magic, length, and exactly
    // 2081 bytes in the file.
    if (ReadFile(f, head, 4) == 4 && std::memcmp(head, &Settings, 4) == 0 &&
        FileLength(f) == kSettingsLength && SeekFile(f, 0) &&
        ReadFile(f, &record, sizeof record) == sizeof record) {
        TerminateFields(&record);
        Settings = record;
        ok = 1;
    }
    CloseFile(f);
    return ok;
}

int SaveSettingsTo(const char *path) {
    return WriteFileSafely(path, &Settings, sizeof Settings) ? 1 : 0;
}

int LoadSettings() { return LoadSettingsFrom(kSettingsFileName); }
int SaveSettings() { return SaveSettingsTo(kSettingsFileName); }

int FileListCount() {
    int n = 0;
    while (FileList && FileList[n])
        n++;
    return n;
}

void AppendFileList(const char *name) {
    int n = FileListCount();
    int32_t bytes = static_cast<int32_t>((n + 2) * sizeof(char *));
    FileList = static_cast<char **>(FileList ? ResizeFar(FileList, bytes) : AllocFar(bytes));
    size_t length = std::strlen(name);
    char *copy = static_cast<char *>(AllocFar(static_cast<int32_t>(length + 1)));
    std::memcpy(copy, name, length + 1);
    FileList[n] = copy;
    FileList[n + 1] = nullptr;
}

void FreeFileList() {
    for (int i = 0; FileList && FileList[i]; i++)
        FreeFar(FileList[i]);
    FreeFar(FileList);
    FileList = nullptr;
}

void ResetOptions() {
    NoLoad = 0;
    VideoMode = 2;
    std::strcpy(BgiDriver, "VESA");
    FakeCursor = 0;
    FakeMouse = 0;
    AutosaveMinutes = kDefaultAutosaveMinutes;
    FreeFileList();
}
