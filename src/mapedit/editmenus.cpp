/*
 * Menu choices are turned into the same key codes the keyboard gives, and the commands for
 * printing and for leaving the level are carried out here. RunAltMenu picks the item table for an
 * Alt key, builds the EDIT and MODE menus afresh so that they show the current state, and returns
 * what PullDownMenu gave. Printing runs from PrintMapMenu to a file or the spooler, and both ways
 * take their pixels through WithMapImage, which paints the map first. Screen repairs are mostly
 * requested through the redraw flags, which the next EditLoopPass serves. OtherLevelCommand loads
 * nothing itself: its nonzero result ends EditLoop.
 */
#include "mapedit/editmenus.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/messages.h"
#include "app/prompt.h"
#include "app/settings.h"
#include "dialogs/boxes.h"
#include "dialogs/inputs.h"
#include "dialogs/menus.h"
#include "level/levelmodel.h"
#include "mapedit/dispatch.h"
#include "mapedit/editloop.h"
#include "mapedit/editstate.h"
#include "mapedit/mapdraw.h"
#include "mapedit/runeditor.h"
#include "mapedit/undo.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/graph.h"
#include "platform/process.h"
#include "screen/graphics.h"
#include "screen/keys.h"
#include "screen/pointer.h"
#include "screen/repaint.h"
#include "wad/wadbuild.h"
#include "wad/wadfiles.h"

namespace {

// The last number is the place of the hot key's letter in the text, counted from 1: 'A' with 6 is
// the A of "Save As". Rewording an item means counting again.
const std::vector<MenuItem> kFileMenu = {
    {"Read PWAD  shiftF5", kKeyShiftF5, 'R', 1}, {"Save            F2", kKeyF2, 'S', 1},
    {"Save As ExMx    F3", kKeyF3, 'A', 6},      {"BuildNode    altF2", kKeyAltF2, 'B', 1},
    {"BuilDnodeAs  altF3", kKeyAltF3, 'D', 5},   {"Test Level shiftF1", kKeyShiftF1, 'T', 1},
    {"Edit Level shiftF2", kKeyShiftF2, 'E', 1}, {"New  Level shiftF3", kKeyShiftF3, 'N', 1},
    {"ResetLevel shiftF4", kKeyShiftF4, 'L', 6}, {"Print           F6", kKeyF6, 'P', 1},
    {"eXit         altF4", kKeyAltF4, 'X', 2},
};

const std::vector<MenuItem> kEditMenu = {
    {"Copy object(s)       O", 'O', 'C', 1},        {"Add object         Ins", kKeyInsert, 'A', 1},
    {"Delete object(s)   Del", kKeyDelete, 'D', 1}, {"CLear Selection      C", 'C', 'L', 2},
    {"Texture Defaults    F5", kKeyF5, 'T', 1},     {"Options          altF5", kKeyAltF5, 'O', 1},
    {"Mouse/LineColors altF6", kKeyAltF6, 'M', 1},  {"Palette Colors   altF7", kKeyAltF7, 'P', 1},
};

// The Edit menu with the undo and redo items on top, naming their steps;
// without a step the item is grey.
std::vector<MenuItem> EditMenu() {
    // Static because the items get c_str() pointers and the list is returned: local strings would
    // be gone before the menu is shown. The next call overwrites both texts.
    static std::string undo, redo;
    auto item = [](const char *verb, const std::string &name, const char *key) {
        std::string text = std::string(verb) + (name.empty() ? "" : " " + name);
        // A 40-character step name gives 45 characters with "Undo ", cut to 29 plus "~". The
        // padding then makes 32, so at least two spaces stand before the key; a bare "Undo" is
        // padded to 16.
        if (text.size() > 30)
            text = text.substr(0, 29) + "~";
        text.resize(std::max<size_t>(text.size() + 2, 16), ' ');
        return text + key;
    };
    undo = item("Undo", UndoStepName(), "ctl+Z");
    redo = item("Redo", RedoStepName(), "ctl+Y");
    std::vector<MenuItem> items = {
        {undo.c_str(), kKeyCtrlZ, 'U', UndoStepCount() > 0 ? 1 : -1},
        {redo.c_str(), kKeyCtrlY, 'R', RedoStepCount() > 0 ? 1 : -1},
    };
    items.insert(items.end(), kEditMenu.begin(), kEditMenu.end());
    return items;
}

const std::vector<MenuItem> kSearchMenu = {
    {"Find/Change      F4", kKeyF4, 'F', 1}, {"Repeat last find F", 'F', 'F', 1},
    {"Next object      N", 'N', 'N', 1},     {"Prev object      P", 'P', 'P', 1},
    {"Jump to object.. J", 'J', 'J', 1},     {"Search Help ctl+F2", kKeyCtrlF2, 'S', 1},
};

const char *const kModeTexts[6] = {
    "  Things              T", "  Linedefs+Sidedefs   L", "  Vertexes            V",
    "  Sectors             S", "  Next mode         Tab", "  Last mode   Shift+Tab",
};
const int kModeKeys[6] = {'T', 'L', 'V', 'S', kKeyTab, kKeyShiftTab};
const int kModeHotKeys[6] = {'T', 'L', 'V', 'S', 'N', 'L'};
// In the order of the first four MODE items. The last two items move between modes and have no
// entry, so this must not be indexed beyond 3.
const int16_t kModeOfItem[4] = {kThingsMode, kLineDefsMode, kVerticesMode, kSectorsMode};

const std::vector<MenuItem> kHelpMenu = {
    {"  Help (basics)     F1", kKeyF1, 'H', 3},
    {"  All Help      ctl+F1", kKeyCtrlF1, 'A', 3},
};

// F1 in a menu shows the help topic of the menu's name.
int MenuAt(int item, const char *title, const char *topic, const std::vector<MenuItem> &items) {
    return PullDownMenu(MenuTitleX(item), 0, false, 1, topic, title, items);
}

void RepaintAll() {
    RedrawMap = true;
    RedrawMenuBar = true;
    RedrawStatusLine = true;
}

void PrintToPrinter() {
    std::string lp = FindOnSearchPath("lp");
    if (lp.empty()) {
        PressAnyKey(-1, -1, "Print to Printer", "No print spooler (lp) on this system.");
        return;
    }
    // Unique names made exclusively: a name fixed in a shared directory
    // could be a link someone planted there, and the image would go through
    // it into their choice of file.
    std::string image, log;
    // The image stream stays open for WriteMapImageTo, while the log is closed at once because the
    // child gets it by name. If the image file cannot be made, the log is not tried and its name
    // stays empty.
    std::FILE *imageFile = CreateUniqueTempFile("mavo-print-", ".png", &image);
    std::FILE *logFile = imageFile ? CreateUniqueTempFile("mavo-print-", ".log", &log) : nullptr;
    if (logFile)
        std::fclose(logFile);
    bool written = imageFile && logFile && WriteMapImageTo(imageFile);
    // Buffered data may reach the disk only at the close, so a failing close counts as a failed
    // write and nothing is sent to lp.
    if (imageFile && std::fclose(imageFile) != 0)
        written = false;
    ChildResult r;
    if (written)
        r = RunProgram(lp, {image}, ChildStreams{"", log});
    // Reached whether or not the write or the print worked, so that no temporary file is left; it
    // comes after RunProgram because lp reads the image by its name.
    if (!image.empty())
        DeleteFile(image.c_str());
    if (!log.empty())
        DeleteFile(log.c_str());
    RepaintAll();
    if (!written)
        PressAnyKey(-1, -1, "Print to Printer", "The map image could not be written.");
    else if (!r.started || !r.exited || r.exitCode != 0)
        PressAnyKey(-1, -1, "Print to Printer", "The print spooler refused the map.");
}

void PrintToFile() {
    char name[kPathField] = "MAP.PNG";
    InputText(-1, -1, "Print to File", kPathField - 1, name);
    if (!name[0])
        return;
    std::string path = name;
    // Only the last path component counts: "E1M1" becomes "E1M1.PNG" and "maps.d/E1M1" also gets
    // the ending, while "map.img" stays as typed. The check for open WADs follows, since it needs
    // the final name.
    if (std::filesystem::path(NativePath(name)).extension().empty())
        path += ".PNG";
    char line[kMessageBufferSize];
    // A typo must not turn a WAD being edited into a picture.
    if (PathIsOpenWad(path.c_str())) {
        std::snprintf(line, sizeof line, "File %s is in use here and cannot be overwritten.",
                      path.c_str());
        PressAnyKey(-1, -1, "Print to File", line);
        return;
    }
    // Still 0 after a failure means that no system error number was reported, and the general
    // message is used.
    int error = 0;
    if (!WriteMapImage(path.c_str(), &error)) {
        if (error)
            std::snprintf(line, sizeof line, "%s", WriteFailureText(error, path.c_str()).c_str());
        else
            std::snprintf(line, sizeof line, "%s could not be written.", path.c_str());
        PressAnyKey(-1, -1, "Print to File", line);
        return;
    }
    // Where it went, as the file is named on disk.
    std::string written = ResolvePath(path.c_str());
    // A relative result gets the current directory in front, so that the message shows a full
    // path.
    if (written.empty() || written[0] != '/')
        written = WithTrailingSeparator(CurrentDirectory()) + written;
    std::snprintf(line, sizeof line, "The map was written to %s", written.c_str());
    PressAnyKey(-1, -1, "Print to File", line);
}

} // namespace

const char *ModeMenuText(int item, char *buffer, int size) {
    std::snprintf(buffer, size_t(size), "%s", kModeTexts[item]);
    // The mark replaces the first of the two leading spaces, so the text keeps its length and the
    // hot key its place 3. Testing item < 4 first also keeps the mode table in range.
    if (item < 4 && kModeOfItem[item] == EditMode)
        buffer[0] = char(0xFB);
    return buffer;
}

int RunAltMenu(uint16_t key, int *item) {
    // Only the high byte is compared. An unknown key leaves *item unset, so the caller must check
    // for kNoAltMenu before using it.
    switch (key & 0xFF00) {
    case kKeyAltF: *item = kMenuFile; return MenuAt(kMenuFile, "FILE", "FILE", kFileMenu);
    case kKeyAltE: *item = kMenuEdit; return MenuAt(kMenuEdit, "EDIT", "EDIT", EditMenu());
    case kKeyAltS: *item = kMenuSearch; return MenuAt(kMenuSearch, "SEARCH", "SEARCH", kSearchMenu);
    case kKeyAltM: {
        *item = kMenuModes;
        // Local buffers are enough here, unlike in EditMenu, because the menu runs and returns
        // before they go out of scope.
        char texts[6][32];
        std::vector<MenuItem> items;
        for (int i = 0; i < 6; i++)
            items.push_back(
                {ModeMenuText(i, texts[i], sizeof texts[i]), kModeKeys[i], kModeHotKeys[i], 3});
        return MenuAt(kMenuModes, "MODE", "MODE", items);
    }
    // The help file has no topic of its own for HELP: F1 there shows the
    // basics, as the menu's first item does.
    case kKeyAltH: *item = kMenuHelp; return MenuAt(kMenuHelp, "HELP", "F1EDIT", kHelpMenu);
    case kKeyAltI: *item = kMenuMisc; return kAltActsAsKey;
    case kKeyAltO: *item = kMenuObject; return kAltActsAsKey;
    case kKeyAltC: *item = kMenuCheck; return kAltCheckMenu;
    default: return kNoAltMenu;
    }
}

namespace {

// The map freshly painted, the pointer hidden, while write puts it out.
template <typename Write> bool WithMapImage(Write write) {
    PaintMap(false);
    MarkSelection(ModeKind(EditMode), Selection);
    HidePointer();
    // The image starts below the menu bar and ends above the status line. With a screen 480 high,
    // CharHeight 8 and StatusHeight 12, top is 17 and height 450, so rows 17 to 466 are written.
    int16_t top = int16_t(2 * CharHeight + 1);
    Framebuffer fb = CurrentFramebuffer();
    int16_t height = int16_t(fb.height - StatusHeight - 1 - top);
    bool ok = write(top, fb.width, height);
    ShowPointer();
    // Painting removed the current object's highlight, which the loop still counts as drawn. A
    // full repaint makes ServeHighlight draw it anew instead of first "erasing" a mark that is no
    // longer there.
    RedrawMap = true;
    return ok;
}

} // namespace

bool WriteMapImage(const char *path, int *error) {
    return WithMapImage([&](int16_t top, int16_t width, int16_t height) {
        return SaveScreenshotRegion(path, 0, top, width, height, error);
    });
}

// The stream is not closed here; PrintToPrinter does that and checks the result.
bool WriteMapImageTo(std::FILE *stream) {
    return WithMapImage([&](int16_t top, int16_t width, int16_t height) {
        return WriteScreenshotRegion(stream, 0, top, width, height);
    });
}

void PrintMapMenu() {
    int x = MenuTitleX(kMenuFile) + CharWidth, y = 5 * CharHeight;
    int device = SimpleMenu(x, y, true, 1, nullptr, "Select Print Device",
                            {"Print to Printer", "Print to File"});
    // Requested before the choice is looked at, so the box is also cleared away when the menu is
    // cancelled.
    RepaintAll();
    if (device == 1)
        PrintToPrinter();
    else if (device == 2)
        PrintToFile();
}

int OtherLevelCommand(uint16_t key) {
    // The question is asked only when there are changes; a refusal leaves everything as it was.
    if (LevelChanged && !ConfirmYes(-1, -1, "You have unsaved changes.", "Continue ?"))
        return kContinueEditing;
    if (key == kKeyShiftF5) {
        char name[kPathField] = "";
        InputText(-1, -1, "Read PWAD Name", kPathField - 1, name);
        if (!name[0])
            return kContinueEditing;
        // The prompt's READ takes the name from the command line.
        std::snprintf(CommandLine, sizeof CommandLine, "%s", name);
        return kReadPwadFirst;
    }
    // ChooseLevel can change these globals even when no level comes out of it, so both are kept
    // for restoring. Episode and mission go through local copies, and Settings changes only on
    // success.
    WadFile kept = CurrentLevelWad;
    char keptName[sizeof LevelName];
    std::memcpy(keptName, LevelName, sizeof keptName);
    int16_t episode = Settings.Episode, mission = Settings.Mission;
    ChooseLevel(&episode, &mission, false);
    if (episode > 0 && mission > 0) {
        Settings.Episode = episode;
        Settings.Mission = mission;
        // Any key other than Shift-F2 and Shift-F3 ends up as a reset, so callers must pass only
        // the four keys this command serves.
        return key == kKeyShiftF2   ? kEditAnotherLevel
               : key == kKeyShiftF3 ? kStartNewLevel
                                    : kResetLevels;
    }
    // A name that is not available was copied into LevelName: the level
    // being edited keeps its own.
    CurrentLevelWad = kept;
    std::memcpy(LevelName, keptName, sizeof keptName);
    return kContinueEditing;
}
