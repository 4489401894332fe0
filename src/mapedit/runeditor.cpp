/*
 * Runs editing sessions from the command down to the editing loop. EditCommand reads the level
 * numbers and calls RunEditor again for as long as its result asks for another level. Each run
 * enters graphics, lets ChooseLevel settle the level and its WAD, loads it, edits it and gives
 * everything back before returning to text. Episode and mission both 0 mean that no level was
 * chosen.
 */
#include "mapedit/runeditor.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/messages.h"
#include "app/prompt.h"
#include "app/settings.h"
#include "dialogs/boxes.h"
#include "level/levelmodel.h"
#include "level/leveltest.h"
#include "level/savecommand.h"
#include "mapedit/editloop.h"
#include "screen/graphics.h"
#include "screen/keys.h"
#include "textures/levelpreview.h"
#include "textures/namelists.h"
#include "wad/wadfiles.h"

namespace {

constexpr int kPickerRows = 9;
constexpr int kNameLength = 8;
constexpr int kPreviewSize = 128;

// Counts entries that got into graphics; the picture board appears only on the first.
int editorEntries = 0;

void LevelLoadNotice(const char *name) {
    NoticeBox(-1, -1, true, nullptr, 0, nullptr, 0, "Processing Level ", {{name, BLACK}});
}

// Ignores case and compares at most n characters, ending early where both names end, so "map01"
// equals "MAP01" even if bytes after the terminator differ.
bool SameLevelName(const char *a, const char *b, size_t n) {
    for (size_t i = 0; i < n; i++) {
        int ca = std::toupper(static_cast<unsigned char>(a[i])),
            cb = std::toupper(static_cast<unsigned char>(b[i]));
        if (ca != cb)
            return false;
        if (!ca)
            return true;
    }
    return true;
}

} // namespace

void ChooseLevel(int16_t *episode, int16_t *mission, bool skipDialog) {
    CurrentLevelWad = MainWadFile;
    if (LevelTable.empty())
        FatalError("no levels found");
    std::vector<std::array<char, kNameLength + 1>> names(LevelTable.size());
    for (size_t i = 0; i < LevelTable.size(); i++) {
        names[i].fill(0);
        std::memcpy(names[i].data(), LevelTable[i].name, sizeof LevelTable[i].name);
        // Ends the name inside its own field, whatever the table held in the last byte.
        names[i][sizeof LevelTable[i].name - 1] = 0;
    }
    // Only the copies are sorted; LevelTable keeps its order, which decides below which of two
    // equal names is found first.
    std::sort(names.begin(), names.end(), [](const auto &a, const auto &b) {
        return std::strncmp(a.data(), b.data(), kNameLength) < 0;
    });
    MessageBox(-1, ScreenMaxY - 6 * CharHeight, "%d missions available", int(names.size()));

    if (*episode < 1)
        *episode = 1;
    if (*mission < 1)
        *mission = 1;
    char answer[kNameLength + 1];
    FormatLevelName(answer, sizeof answer, *episode, *mission);
    if (!skipDialog) {
        // These pointers lead into names, which must not be resized while the list is in use.
        std::vector<char *> list;
        for (auto &n : names)
            list.push_back(n.data());
        ResetLevelPreview();
        PickFromList(-1, -1, false, "Select Mission", int(list.size()), list.data(), kPickerRows,
                     answer, kNameLength, kPreviewSize, kPreviewSize, AnimateLevelPreview);
        // An empty answer means the choice was abandoned.
        if (!answer[0]) {
            *episode = 0;
            *mission = 0;
            return;
        }
    }
    int e = 0, m = 0;
    // "E2M4" gives episode 2 and mission 4, while "MAP07" gives mission 7 and leaves the episode
    // alone.
    if (LevelNaming == 1 && std::sscanf(answer, "E%dM%d", &e, &m) == 2) {
        *episode = int16_t(e);
        *mission = int16_t(m);
    } else if (LevelNaming != 1 && std::sscanf(answer, "MAP%d", &m) == 1) {
        *mission = int16_t(m);
    }
    SetWarpArgument(LevelNaming, *episode, *mission);

    bool found = false;
    for (const LevelEntry &level : LevelTable)
        if (SameLevelName(level.name, answer, sizeof level.name)) {
            CurrentLevelWad = WadTable[level.slot];
            found = true;
            break;
        }
    if (!found) {
        MessageBox(-1, ScreenMaxY - 16 * CharHeight, "Mission %s not available, press a key",
                   answer);
        AwaitKey();
        *episode = 0;
        *mission = 0;
    }
    std::snprintf(LevelName, sizeof LevelName, "%.6s", answer);
}

int RunEditor(int16_t episode, int16_t mission, bool newLevel, bool levelGiven) {
    if (!InitGraphic())
        return kBackToPrompt;
    EnterPictureMode();
    bool first = editorEntries++ == 0;
    if (first && !levelGiven && Has256Colors()) {
        DrawPictureBoard(editorEntries);
        FlushKeys();
    } else {
        ClearScreen();
    }
    ChooseLevel(&episode, &mission, levelGiven);
    int result = kBackToPrompt;
    if (episode > 0 && mission > 0) {
        BuildTextureList();
        BuildFlatList();
        LevelLoadNotice(LevelName);
        if (!LoadLevel(newLevel)) {
            // A damaged level is the file's fault: back to the prompt with
            // the reason, the PWAD still listed and the session kept.
            FreeNameLists();
            TermGraphic();
            ShowMessage(1, 25, 1, "%s", LevelLoadError.c_str());
            return kBackToPrompt;
        }
        // Stored only after a successful load, so an abandoned choice or a damaged level does not
        // change the settings here.
        Settings.Episode = episode;
        Settings.Mission = mission;
        ShowBuildReport();
        result = EditLoop();
        DiscardLevel();
        FreeNameLists();
    }
    TermGraphic();
    return result;
}

void EditCommand(const char *word) {
    bool newLevel = false, skip = false;
    if (const char *first = NextCommandArg()) {
        skip = true;
        // With episode naming, arguments 2 and 3 mean episode 2, mission 3, and a missing second
        // one keeps the stored mission. Text that is no number becomes 0, which ChooseLevel raises
        // to 1.
        if (LevelNaming == 1) {
            Settings.Episode = int16_t(std::atoi(first));
            if (const char *second = NextCommandArg())
                Settings.Mission = int16_t(std::atoi(second));
        } else {
            Settings.Mission = int16_t(std::atoi(first));
        }
        newLevel = word[0] == 'N';
    }
    int result;
    do {
        result = RunEditor(Settings.Episode, Settings.Mission, newLevel, skip);
        // Later passes go straight to the level in the settings without the dialog, and newLevel
        // holds for one pass unless the result asks for it again.
        skip = true;
        newLevel = false;
        if (result == kStartNewLevel) {
            newLevel = true;
        } else if (result == kResetLevels) {
            ForgetPwads();
        } else if (result == kReadPwadFirst) {
            char line[kCommandLineSize];
            // "R " takes two characters and the terminator one, so cutting the old line to
            // kCommandLineSize - 3 makes the result fit exactly.
            std::snprintf(line, sizeof line, "R %.*s", kCommandLineSize - 3, CommandLine);
            SetCommandArguments(line);
            // Steps past the "R", leaving the file arguments next in line for ReadPwad.
            NextCommandArg();
            ReadPwad();
        }
    } while (result >= kEditAnotherLevel);
}
