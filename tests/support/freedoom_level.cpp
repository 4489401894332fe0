/*
 * Brings a Freedoom level into the shared level model, releases it, and runs the node builder
 * in-process on whatever the model holds at that moment. The build reads the model and LevelName
 * through LevelModelAsWad, so it has to come before the level is unloaded.
 */
#include "support/freedoom_level.h"

#include <cstdio>
#include <vector>

#include "level/levelmodel.h"
#include "nodebuilder/bspcheck.h"
#include "nodebuilder/buildrun.h"
#include "nodebuilder/testlevel.h"
#include "support/temp_dir.h"
#include "platform/console.h"
#include "support/levelbuild.h"
#include "wad/wadfiles.h"

namespace {
char iwad[128];
}

bool LoadFreedoomLevel(const char *level) {
    // Only the first letter decides: "MAP07" picks freedoom2.wad, while "E1M1" or anything else
    // picks freedoom1.wad.
    std::snprintf(iwad, sizeof iwad, "/usr/share/games/doom/%s",
                  level[0] == 'M' ? "freedoom2.wad" : "freedoom1.wad");
    if (!std::filesystem::exists(iwad))
        return false;
    LoadMainWad(iwad);
    std::snprintf(LevelName, sizeof LevelName, "%s", level);
    LoadLevel(false);
    return true;
}

void UnloadFreedoomLevel() {
    DiscardLevel();
    CloseWads(kCloseAllFiles, 1);
}

std::string BuildLevelModelWithMavobsp(const std::filesystem::path &dir) {
    std::string input = (dir / "edited.wad").string(), output = (dir / "built.wad").string();
    WriteBytes(input, LevelModelAsWad());
    std::vector<std::string> args = {"mavobsp", input, output};
    std::vector<char *> argv;
    for (std::string &a : args)
        argv.push_back(a.data());
    // Ends the array as main's argv ends; the null is not counted, so argc is 3 for four entries.
    argv.push_back(nullptr);
    std::string console;
    SetConsoleCapture(&console);
    // The node builder works in the current directory.
    std::filesystem::path here = std::filesystem::current_path();
    // The paths were joined from dir beforehand, so a relative dir would no longer lead to them
    // from here.
    std::filesystem::current_path(dir);
    int code = RunMavobsp(int(args.size()), argv.data());
    // Directory and capture are put back before the result is examined, so the early returns leave
    // neither changed.
    std::filesystem::current_path(here);
    SetConsoleCapture(nullptr);
    if (code != 0)
        return "mavobsp ended with " + std::to_string(code) + ":\n" + console;
    std::vector<uint8_t> built = ReadWholeFile(output);
    if (built.empty())
        return "mavobsp wrote nothing";
    std::string text;
    for (const std::string &p : CheckBspWad(built))
        text += "  " + p + "\n";
    return text;
}
