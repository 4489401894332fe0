#include "mapedit/testcommand.h"

#include <cstring>
#include <vector>

#include "app/settings.h"
#include "dialogs/boxes.h"
#include "dialogs/inputs.h"
#include "level/levelmodel.h"
#include "level/leveltest.h"
#include "screen/graphics.h"
#include "wad/wadfiles.h"

void TestLevel() {
    // The game plays levels from files: one that only the main WAD holds
    // would be the original, not the edited one.
    if (CurrentLevelWad.name == nullptr || CurrentLevelWad.name == MainWadFile.name) {
        PressAnyKey(-1, -1, "Save as a File first,", "then you can play it.");
        return;
    }
    if (MapChanged &&
        !ConfirmYes(-1, -1, "Warning, Map Changes require", "Nodes to be built, Continue?"))
        return;

    // Stays on screen behind the next boxes: no button key, no waiting.
    std::vector<TextLine> lines;
    for (const char *line : kTestingBulletinLines)
        lines.push_back({line});
    NoticeBox(0, 0, false, kTestingBulletinButton, 0, nullptr, 0, kTestingBulletinTitle, lines);
    MessageBox(-1, ScreenMaxY - 6 * CharHeight, "File %s Level %s", CurrentLevelWad.name,
               LevelName);

    char options[kTestOptionsMax + 1] = {};
    std::memcpy(options, Settings.testOptions, strnlen(Settings.testOptions, kTestOptionsMax));
    InputText(-1, -1, kTestOptionsTitle, kTestOptionsMax, options);
    if (options[0] == '\0')
        return;
    std::memset(Settings.testOptions, 0, sizeof Settings.testOptions);
    std::memcpy(Settings.testOptions, options, std::strlen(options));
    StartTestRun(CurrentLevelWad.name);
}
