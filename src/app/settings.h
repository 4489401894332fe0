// The settings record: the user's state from one run to the next. The file
// "Rilk.cfg" in the current directory is its exact 2081-byte image,
// little-endian, with nothing else in it. Beside it, the run-time options
// that are not saved and the state of the start-up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

inline constexpr int kPathField = 44; // a path of at most 43 characters
inline constexpr int kPwadSlots = 33;
inline constexpr int kPreferenceCount = 44;
inline constexpr int kDefaultTextureCount = 13;
inline constexpr uint16_t kSettingsMagic = 0x6100;
inline constexpr int16_t kSettingsLength = 2081;
inline constexpr const char *kSettingsFileName = "Rilk.cfg";
// The prompt's command history at a terminal, beside "Rilk.cfg".
inline constexpr const char *kHistoryFileName = "Rilk.history";

// The slots of SettingsRecord::preferences; the aliases that read them by
// name follow the record below.
enum PreferenceIndex {
    kPrefMapScrollSpeed = 0,   // "Map Scroll Speed", 2 to 50
    kPrefMouseSensitivity = 1, // "Mouse Sensitity", 0 takes the driver's value
    // The colour settings, logical colours.
    kPrefSelectBoxColor = 2,      // "Select Box"
    kPrefDraggingColor = 3,       // "Dragging"
    kPrefPointerColor = 4,        // "Mouse"
    kPrefPointerOutlineColor = 5, // "MouseEdge"
    kPrefHighlightColor = 6,      // "MenuHilite"
    kPrefInsertVertexColor = 7,   // "InsertVertex"
    kPrefMapHighlightColor = 8,   // "HiLight"
    kPrefGridColor = 9,           // "Grid"
    kPrefTwoSidedColor = 10,      // "2-Sided LineDef"
    kPrefOneSidedColor = 11,      // "1-Sided LineDef"
    kPrefBackgroundColor = 12,    // "BackGround"
    kPrefCrosshairColor = 13,     // "Ruler"
    kPrefPaletteMap = 14,         // 14 to 29: palette index of colours BLACK to WHITE
    kPrefSoundSelection = 30,     // "Sound Selection": tones on
    kPrefSoundErrors = 31,        // "Sound Errors": error beep on
    kPrefEditMode = 32,           // `EditMode`: 1 Things, 2 LineDefs, 4 Vertexes, 8 Sectors
    kPrefAutoPick = 33,           // `AutoPick`
    kPrefCentreOnZoom = 34,       // `CentreOnZoom`
    kPrefInfoObjects = 35,        // "Info Objects"
    kPrefInfoPicture = 36,        // "Info Picture"
    kPrefOverLapCheck = 37,       // "OverLap Check"
    kPrefAutoLoad = 38,           // "Auto Load"
    kPrefAutoStart = 39,          // "Auto Start"
    kPrefSelectObject0 = 40,      // "Select Object0"
    kPrefAdditiveSelect = 41,     // "Additive Select"
    kPrefAutoInsertSector = 42,   // "Auto Insert Sector"
    kPrefResponseFile = 43,       // "Response File"
};

// Indexes into SettingsRecord::defaultTextures.
enum DefaultTextureIndex {
    kTexWall,
    kTexUpper,
    kTexLower,
    kTexFloor,
    kTexCeiling,
    kTexDoor,
    kTexDoorTrack,
    kTexLift,
    kTexPoolBottom,
    kTexPoolSide,
    kTexPedestalTop,
    kTexPedestalSide,
    kTexLight,
};

#pragma pack(push, 1)
struct SettingsRecord {
    uint16_t magic;        // 6100h
    int16_t length;        // 2081
    int16_t Episode;       // of the last level edited (the level model's `Episode`)
    int16_t Mission;       // or MAP number (the level model's `Mission`)
    int16_t GridStep;      // map units, 0 for none
    int16_t lineThickness; // 1 normal, 3 with "Thick Lines"
    int16_t selectRange;   // "Object Select Range", 1 to 50
    int16_t selectDashed;  // "Select Dashed"
    int16_t gridDashed;    // "Grid Dashed"
    int16_t GridVisible;
    int16_t GridSnap;
    float ViewScale;     // screen pixels per map unit
    int16_t ScrollDelay; // milliseconds, 0 to 500
    int16_t preferences[kPreferenceCount];
    int16_t defaultFloorHeight;
    int16_t defaultCeilingHeight;
    char defaultTextures[kDefaultTextureCount][9]; // NUL-terminated
    char testOptions[80];                          // extra game options of a test run
    char main[kPathField];                         // the main WAD, an IWAD
    char sprite[kPathField];                       // WAD of sprites, S_START to S_END
    char texture[kPathField];                      // WAD of TEXTURE1, TEXTURE2, PNAMES and patches
    char flat[kPathField];                         // WAD of flats, F_START to F_END
    char patch[kPathField];                        // default directory of PWAD names
    char help[kPathField];                         // the help file
    char config[kPathField];                       // the INI file
    char unused1[2];                               // not interpreted; written back as read
    char PwadList[kPwadSlots][kPathField];         // PWAD paths, first byte 0 when empty
    char unused2[2];                               // not interpreted; written back as read
};
#pragma pack(pop)

static_assert(sizeof(SettingsRecord) == 2081, "Rilk.cfg is 2081 bytes");
static_assert(offsetof(SettingsRecord, ViewScale) == 22);
static_assert(offsetof(SettingsRecord, preferences) == 28);
static_assert(offsetof(SettingsRecord, defaultTextures) == 120);
static_assert(offsetof(SettingsRecord, testOptions) == 237);
static_assert(offsetof(SettingsRecord, main) == 317);
static_assert(offsetof(SettingsRecord, config) == 581);
static_assert(offsetof(SettingsRecord, PwadList) == 627);
static_assert(offsetof(SettingsRecord, unused2) == 2079);

// The one settings record of the program.
extern SettingsRecord Settings;

// The preference words by name (PreferenceIndex tells what each holds).
inline int16_t &MapScrollSpeed = Settings.preferences[kPrefMapScrollSpeed];
inline int16_t &MouseSensitivity = Settings.preferences[kPrefMouseSensitivity];
inline int16_t &SelectBoxColor = Settings.preferences[kPrefSelectBoxColor];
inline int16_t &DraggingColor = Settings.preferences[kPrefDraggingColor];
inline int16_t &PointerColor = Settings.preferences[kPrefPointerColor];
inline int16_t &PointerOutlineColor = Settings.preferences[kPrefPointerOutlineColor];
inline int16_t &HighlightColor = Settings.preferences[kPrefHighlightColor];
inline int16_t &InsertVertexColor = Settings.preferences[kPrefInsertVertexColor];
inline int16_t &MapHighlightColor = Settings.preferences[kPrefMapHighlightColor];
inline int16_t &GridColor = Settings.preferences[kPrefGridColor];
inline int16_t &TwoSidedColor = Settings.preferences[kPrefTwoSidedColor];
inline int16_t &OneSidedColor = Settings.preferences[kPrefOneSidedColor];
inline int16_t &BackgroundColor = Settings.preferences[kPrefBackgroundColor];
inline int16_t &CrosshairColor = Settings.preferences[kPrefCrosshairColor];
// Palette entries of the 16 logical colours in 256-colour modes.
inline int16_t *const PaletteColorMap = Settings.preferences + kPrefPaletteMap;
inline int16_t &SoundSelection = Settings.preferences[kPrefSoundSelection];
inline int16_t &SoundErrors = Settings.preferences[kPrefSoundErrors];
// Kept in the settings record, so the editor starts in the mode it last
// ended in.
inline int16_t &EditMode = Settings.preferences[kPrefEditMode];
inline int16_t &AutoPick = Settings.preferences[kPrefAutoPick];
inline int16_t &CentreOnZoom = Settings.preferences[kPrefCentreOnZoom];
inline int16_t &InfoObjects = Settings.preferences[kPrefInfoObjects];
inline int16_t &InfoPicture = Settings.preferences[kPrefInfoPicture];
inline int16_t &OverLapCheck = Settings.preferences[kPrefOverLapCheck];
inline int16_t &AutoLoad = Settings.preferences[kPrefAutoLoad];
inline int16_t &AutoStart = Settings.preferences[kPrefAutoStart];
inline int16_t &SelectObject0 = Settings.preferences[kPrefSelectObject0];
inline int16_t &AdditiveSelect = Settings.preferences[kPrefAdditiveSelect];
inline int16_t &AutoInsertSector = Settings.preferences[kPrefAutoInsertSector];
inline int16_t &ResponseFile = Settings.preferences[kPrefResponseFile];

// Puts the built-in record (the initial values) into Settings.
void ResetSettings();
// The built-in value of preference word index (0 to 43).
int16_t InitialPreference(int index);
// Puts every field of a record read from a file that is out of its range
// (a NaN or zero scale, a negative scroll speed, a colour past 15, ...)
// back to its initial value; returns the names of the settings reset.
std::vector<std::string> CheckSettings(SettingsRecord *record);
// The names CheckSettings reset when "Rilk.cfg" was last read.
extern std::vector<std::string> SettingsReset;
// Reads "Rilk.cfg" over Settings when its magic and length match, each
// field checked; 1 when it was read, 0 (Settings untouched) when missing or
// foreign.
int LoadSettings();
// Writes Settings to "Rilk.cfg"; 0 when it cannot be written (nothing is
// damaged then: the file is replaced only when written in full).
int SaveSettings();
// The same on a named file (tests, tools).
int LoadSettingsFrom(const char *path);
int SaveSettingsTo(const char *path);

// Options that are not saved (command line and INI file only).
extern int16_t NoLoad;     // `noload`
extern int16_t VideoMode;  // `video`: graphics mode number for the driver
extern char BgiDriver[9];  // `bgi`: graphics driver name, "VGAONLY" for plain VGA
extern int16_t FakeCursor; // `fakecursor`
extern int16_t FakeMouse;  // `fakemouse`
// A `help` or `config` path given on the command line that is too long for
// its 44-byte field: used for this run, never saved ("" when none).
extern std::string LongHelpPath, LongConfigPath;
// The help file and the INI file to use: the long path when one was given,
// else the setting.
const char *HelpFileName();
const char *ConfigFileName();
// `file`: PWADs to load at start; a null-terminated array of separately
// allocated strings (far memory), or null when empty.
extern char **FileList;
// Appends a copy of name to FileList; frees the list.
void AppendFileList(const char *name);
void FreeFileList();
int FileListCount();
// Puts the unsaved options back to their initial values (and frees the list).
void ResetOptions();

// Run-time state of the start-up.
extern std::string StartupDirectory; // where mavo started, with a trailing "/"
extern int16_t AutoStartRequest;     // set from "Auto Start", consumed by the prompt
extern std::FILE *HelpFile;          // open for the whole run
