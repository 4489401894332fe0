#include "app/startup.h"

#include <cctype>
#include <cstring>

#include "app/messages.h"
#include "app/options.h"
#include "app/prompt.h"
#include "app/recoverycommands.h"
#include "app/settings.h"
#include "dialogs/boxes.h"
#include "level/levelmodel.h"
#include "memory/farmemory.h"
#include "platform/console.h"
#include "platform/datafiles.h"
#include "platform/files.h"
#include "platform/signals.h"
#include "platform/text.h"
#include "screen/graphics.h"
#include "textures/namelists.h"
#include "wad/wadfiles.h"

void ShowTitleScreen() {
    SetTextColors(kWhite, kBlack);
    ClearTextScreen();
    GotoXY(30, 6);
    ConsoleWrite("Mavo - HERETIC level editor");
    GotoXY(1, 9);
    ConsolePrintf("Main WAD: %s", Settings.main);
    FlushConsole();
}

namespace {

void OpenResource(char *path, WadFile *record, WadFile **pointer, char kind) {
    *pointer = OpenResourceWad(path, record, kind) ? record : &MainWadFile;
}

} // namespace

void RegisterExitHandlers() {
    // Run the other way round: graphics first, the files last.
    AtExit(CloseAllWads);
    AtExit(FreeNameLists);
    AtExit(DiscardLevel);
    AtExit(LeaveGraphicsAtExit);
    // First of all on a fatal error: the level being edited to a recovery file.
    AtExit(SaveWorkOnFatalError);
}

int MavoMain(int argc, char **argv) {
    RegisterExitHandlers();
    CatchTerminationSignals();
    SetTerminationHandler(EndOnSignal);
    RouteMessagesToBoxes();
    // The free memory at the start and the start-up directory.
    int32_t initialFree = FarFreeBytes();
    StartupDirectory = WithTrailingSeparator(CurrentDirectory());
    // The settings: "Rilk.cfg", then the INI file, then the command line.
    LoadSettings();
    if (!SettingsReset.empty()) {
        std::string names;
        for (const std::string &name : SettingsReset)
            names += (names.empty() ? "" : ", ") + name;
        ConsolePrintf("%s: values out of range, initial values taken: %s\n", kSettingsFileName,
                      names.c_str());
        SettingsReset.clear();
    }
    FindConfigArgument(argc, argv);
    std::string ini = FindDataFile(ConfigFileName());
    if (ini.empty())
        FatalError("Rilk.INI File %s not found (looked in %s)", ConfigFileName(),
                   DataFileSearchText().c_str());
    ParseIniFile(ini.c_str());
    ParseOptions(argc - 1, argv + 1);
    // The patch directory ends in a separator.
    size_t patchLength = std::strlen(Settings.patch);
    if (patchLength > 0 && Settings.patch[patchLength - 1] != '/' &&
        Settings.patch[patchLength - 1] != '\\') {
        if (patchLength + 1 >= static_cast<size_t>(kPathField))
            FatalError("patch directory longer than %d characters: %s", kPathField - 2,
                       Settings.patch);
        Settings.patch[patchLength] = '/';
        Settings.patch[patchLength + 1] = 0;
    }
    // The title screen, the swap file and the help file.
    ShowTitleScreen();
    if (!OpenSwapFile(kSwapFileName))
        FatalError("creating file %s", kSwapFileName);
    std::string help = FindDataFile(HelpFileName());
    HelpFile = help.empty() ? nullptr : OpenFile(help.c_str(), "rt");
    if (!HelpFile)
        FatalError("Help File %s Missing (looked in %s)", HelpFileName(),
                   DataFileSearchText().c_str());
    // Auto Start and Auto Load, both off with "noload"; the PwadList is
    // forgotten without Auto Load or when the command line names files. An
    // auto-start keeps it: its level is the one of the last run, which after
    // a node build or a test run lives in a PWAD of the list.
    AutoStartRequest = AutoStart;
    if (NoLoad) {
        AutoStartRequest = 0;
        AutoLoad = 0;
        Settings.sprite[0] = Settings.texture[0] = Settings.flat[0] = 0;
    }
    if ((AutoLoad == 0 && !AutoStartRequest) || FileListCount() > 0)
        for (auto &slot : Settings.PwadList)
            slot[0] = 0;
    // The main WAD and the resource WADs.
    LoadMainWad(Settings.main);
    OpenResource(Settings.sprite, &SpriteWadRecord, &SpriteWad, 'S');
    OpenResource(Settings.texture, &TextureWadRecord, &TextureWad, 'P');
    OpenResource(Settings.flat, &FlatWadRecord, &FlatWad, 'F');
    // The `file` list into the PwadList.
    for (int i = 0; FileList && FileList[i] && i < kPwadSlots - 1; i++) {
        char *slot = Settings.PwadList[i];
        if (std::strlen(FileList[i]) >= static_cast<size_t>(kPathField)) {
            ShowMessage(1, 25, 1, "PWAD name longer than %d characters: %.60s, press a key",
                        kPathField - 1, FileList[i]);
            AwaitKey();
            continue;
        }
        std::strcpy(slot, FileList[i]);
        NormalizeWadPath(slot);
    }
    FreeFileList();
    // The PWADs of the PwadList.
    for (int i = 0; i < kPwadSlots - 1; i++) {
        char *slot = Settings.PwadList[i];
        if (!slot[0])
            continue;
        int wad = LoadPwad(slot);
        // A failed load, and a second slot naming a file already loaded,
        // leave the slot empty.
        if (wad <= 0 || WadTable[wad].name != slot)
            slot[0] = 0;
    }
    // The memory figures, then the command prompt.
    ShowMessage(5, 2, 0, "Init %ld", static_cast<long>(initialFree));
    ShowMessage(66, 2, 0, "Free %ld", static_cast<long>(FarFreeBytes()));
    AnnounceRecoveryFiles();
    SessionStarted = true;
    SetConsoleHistoryFile((StartupDirectory + kHistoryFileName).c_str());
    CommandPrompt();
    // Leaving: "Rilk.cfg" written, every file closed, the title screen.
    SaveSettings();
    CloseWads(kCloseAllFiles, 1);
    ShowTitleScreen();
    GotoXY(1, 24);
    ConsoleWrite("\n");
    SetTextColors(kLightGray, kBlack);
    FlushConsole();
    return 0;
}
