/*
 * Runs the node builder inside the test process: writes the current level model to a WAD, calls
 * RunMavobsp with a command line, then reads the output back and checks it. An exit code other
 * than 0, an empty output or a problem found by the check becomes a failure with its text.
 */
#include "support/levelnodebuild.h"

#include <string>
#include <vector>

#include "nodebuilder/bspcheck.h"
#include "nodebuilder/buildrun.h"
#include "nodebuilder/testlevel.h"
#include "platform/console.h"
#include "support/levelbuild.h"
#include "support/temp_dir.h"

::testing::AssertionResult LevelModelBuildsWithMavobsp(const std::filesystem::path &dir) {
    std::string input = (dir / "edited.wad").string();
    std::string output = (dir / "built.wad").string();
    WriteBytes(input, LevelModelAsWad());
    std::vector<std::string> args = {"mavobsp", input, output};
    // argv points into the strings of args, so args must not change until the run is over.
    std::vector<char *> argv;
    for (std::string &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::string console;
    SetConsoleCapture(&console);
    // The node builder keeps its swap file in the current directory.
    std::filesystem::path here = std::filesystem::current_path();
    // dir must be absolute, as both paths are used after this change.
    std::filesystem::current_path(dir);
    int code = RunMavobsp(static_cast<int>(args.size()), argv.data());
    std::filesystem::current_path(here);
    SetConsoleCapture(nullptr);
    if (code != 0)
        return ::testing::AssertionFailure() << "mavobsp ended with " << code << ":\n" << console;
    std::vector<uint8_t> built = ReadWholeFile(output);
    if (built.empty())
        return ::testing::AssertionFailure() << "mavobsp wrote nothing";
    std::vector<std::string> problems = CheckBspWad(built);
    if (problems.empty())
        return ::testing::AssertionSuccess();
    std::string text;
    for (const std::string &p : problems)
        text += "  " + p + "\n";
    return ::testing::AssertionFailure() << text;
}
