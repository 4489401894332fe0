// A test run as a user makes one, with the real programs: the headless
// editor, driven by an input script, tests its level with Shift-F1 and
// hands over to rilkroot, which runs a fake game in the main WAD's
// directory and then the editor again, which comes back into the level by
// "Auto Load" and "Auto Start". The fake game records what it got and puts
// the next part of the input script in place for the restarted editor.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "app/settings.h"
#include "dialogs/dialog_fixture.h"
#include "dialogs/boxes.h"
#include "nodebuilder/testlevel.h"
#include "platform/process.h"
#include "relaunch/scratch.h"
#include "support/png_read.h"

namespace {

using scratch::Lines;
using scratch::ReadFile;
using Strings = std::vector<std::string>;

const std::string kIwadDir = "/usr/share/games/doom/";

void WriteBytes(const std::string &path, const std::vector<uint8_t> &bytes) {
    scratch::WriteFile(path, std::string(bytes.begin(), bytes.end()));
}

// Headless graphics in the test itself too, for the reference pictures.
struct TestRunFixture : DialogTest {
    // Paths in the settings hold 43 characters: the editor reaches the
    // game directory as "../game".
    scratch::Dir top{"testrun"};
    std::string game = top / "game", edit = top / "edit", rec = top / "rec";
    std::string script = rec + "/input";

    void SetUp() override {
        DialogTest::SetUp();
        for (const auto &d : {game, edit, rec})
            std::filesystem::create_directory(d);
    }
    std::string output;

    // The game directory holds the IWAD and the fake HERETIC. Run n records
    // "game<n>.cwd", ".args" and ".rsp" (the response file), then replaces
    // the input script by "input.<n+1>", or by an empty one so that a
    // restarted editor never replays old input.
    void MakeGame(const std::string &iwad) {
        std::filesystem::create_symlink(kIwadDir + iwad, game + "/" + iwad);
        std::string r = rec + "/";
        scratch::WriteScript(game + "/HERETIC",
                             "n=$(( $(cat '" + r +
                                 "count' 2>/dev/null || echo 0) + 1 ))\n"
                                 "echo $n > '" +
                                 r +
                                 "count'\n"
                                 "pwd -P > '" +
                                 r +
                                 "game'$n.cwd\n"
                                 "printf '%s\\n' \"$#\" > '" +
                                 r +
                                 "game'$n.args\n"
                                 "for a in \"$@\"; do printf '%s\\n' \"$a\" >> '" +
                                 r +
                                 "game'$n.args; done\n"
                                 "case \"$1\" in @*) cp \"${1#@}\" '" +
                                 r +
                                 "game'$n.rsp;; esac\n"
                                 "next='" +
                                 script +
                                 ".'$((n + 1))\n"
                                 "if [ -f \"$next\" ] && [ $n -lt 5 ]; then cp \"$next\" '" +
                                 script +
                                 "'; "
                                 "else : > '" +
                                 script + "'; fi\n");
    }

    // The editor's directory: help file, an INI file naming the main WAD in
    // the game directory and the 16-colour screen, a PWAD holding a room as
    // `level`, and the settings of an earlier run with "Auto Start" on.
    void MakeEditorDirectory(const std::string &iwad, const std::string &pwad, const char *level,
                             int episode, int mission, bool pwadInList) {
        std::filesystem::copy_file(std::string(MAVO_BIN_DIR) + "/Mavo.HLP", edit + "/Mavo.HLP");
        scratch::WriteFile(edit + "/Rilk.Ini",
                           "main = ../game/" + iwad + "\nhelp = Mavo.HLP\nbgi = VGAONLY\n");
        TestLevel room;
        AddRoom(room, {{0, 0}, {0, 256}, {256, 256}, {256, 0}});
        WriteBytes(edit + "/" + pwad, MakeWad(LevelLumps(room, level)));

        SettingsRecord saved = Settings;
        ResetSettings();
        std::snprintf(Settings.main, sizeof Settings.main, "../game/%s", iwad.c_str());
        AutoLoad = 1;
        AutoStart = 1;
        Settings.Episode = static_cast<int16_t>(episode);
        Settings.Mission = static_cast<int16_t>(mission);
        if (pwadInList)
            std::snprintf(Settings.PwadList[0], sizeof Settings.PwadList[0], "%s", pwad.c_str());
        bool ok = SaveSettingsTo((edit + "/Rilk.cfg").c_str()) == 1;
        Settings = saved;
        ASSERT_TRUE(ok);
    }

    // Input script parts: the first for the editor as started, part n for
    // the editor restarted after game run n-1.
    void ScriptPart(int part, const std::string &text) {
        scratch::WriteFile(part == 1 ? script : script + "." + std::to_string(part), text);
    }

    // Starts the editor in its directory without arguments, with `typed` as
    // the prompt's input; the exit code of the last program of the chain.
    int RunEditor(const std::string &typed) {
        scratch::WriteFile(rec + "/typed", typed);
        std::filesystem::path here = std::filesystem::current_path();
        std::filesystem::current_path(edit);
        setenv("MAVO_INPUT_SCRIPT", script.c_str(), 1);
        ChildResult r =
            RunProgram(std::string(MAVO_BIN_DIR) + "/mavo", {}, {rec + "/typed", rec + "/out"});
        unsetenv("MAVO_INPUT_SCRIPT");
        std::filesystem::current_path(here);
        output = ReadFile(rec + "/out");
        return r.started && r.exited ? r.exitCode : -1;
    }

    int GameRuns() const { return std::atoi(ReadFile(rec + "/count").c_str()); }
    std::string Cwd(int run) const {
        std::string s = ReadFile(rec + "/game" + std::to_string(run) + ".cwd");
        return s.empty() ? s : s.substr(0, s.size() - 1);
    }
    // A screenshot's pixel indices (the 16-colour screen: logical colours).
    static std::vector<uint8_t> Pixels(const std::string &png, int &w, int &h) {
        int n = 0;
        std::vector<uint8_t> pixels;
        std::vector<png_color> palette;
        if (!ReadPng(png.c_str(), w, h, n, pixels, palette))
            ADD_FAILURE() << "cannot read " << png;
        return pixels;
    }

    Strings Args(int run) const {
        return Lines(ReadFile(rec + "/game" + std::to_string(run) + ".args"));
    }
    std::string Response(int run) const {
        return ReadFile(rec + "/game" + std::to_string(run) + ".rsp");
    }
};

// E1M1 comes from the main WAD and is refused; after READ of the PWAD and
// EDIT of E2M4 the test runs. The restarted editor is back in E2M4 from the
// PWAD: a second Shift-F1 there hands over the same level again.
TEST_F(TestRunFixture, E2M4FromAPwadIsPlayedAndTheEditorComesBackIntoIt) {
    if (!scratch::Exists(kIwadDir + "freedoom1.wad"))
        GTEST_SKIP() << "freedoom1.wad missing";
    MakeGame("freedoom1.wad");
    MakeEditorDirectory("freedoom1.wad", "e2m4.wad", "E2M4", 1, 1, false);
    // The pointer moves out of the way of the refusal's box.
    ScriptPart(1, "key Shift+F1\nmove 600 100\nscreenshot " + (rec + "/refused.png") +
                      "\nkey Enter\nkey Esc\n"
                      "key Shift+F1\nscreenshot " +
                      (rec + "/options.png") + "\nkey Enter\n");
    ScriptPart(2, "screenshot " + (rec + "/back.png") + "\nkey Shift+F1\nkey Enter\n");
    ScriptPart(3, "key Esc\n");

    EXPECT_EQ(RunEditor("R E2M4.WAD\nE 2 4\n"), 0) << output;
    EXPECT_NE(output.find("Rilk Ended"), std::string::npos) << output;
    EXPECT_EQ(output.find("rilkroot:"), std::string::npos) << output;
    ASSERT_EQ(GameRuns(), 2) << output;

    std::string rsp = "@" + (edit + "/Rilk.RSP");
    std::string lines =
        "-devparm -warp 2 4\n-file " + (edit + "/e2m4.wad") + " -skill 4 -nomonsters\n";
    for (int run : {1, 2}) {
        EXPECT_EQ(Cwd(run), game) << run;
        EXPECT_EQ(Args(run), (Strings{"1", rsp})) << run;
        EXPECT_EQ(Response(run), lines) << run;
    }

    // The refusal's box as the editor showed it: the box that PressAnyKey
    // draws on a black screen, found near the same place (the editor centres
    // boxes between its menu bar and status line).
    Script("move 600 100\nscreenshot " + rec + "/reference.png\nkey Enter\n");
    ClearScreen();
    PressAnyKey(-1, -1, "Save as a File first,", "then you can play it.");
    int w = 0, h = 0, rw = 0, rh = 0;
    std::vector<uint8_t> shot = Pixels(rec + "/refused.png", w, h);
    std::vector<uint8_t> reference = Pixels(rec + "/reference.png", rw, rh);
    ASSERT_EQ(w, rw);
    ASSERT_EQ(h, rh);
    // The box's rectangle: what is not black on the reference, text and all,
    // but for the pointer at (600, 100).
    int x1 = w, y1 = h, x2 = -1, y2 = -1;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            if (reference[size_t(y) * w + x] != 0 &&
                (std::abs(x - 600) > 12 || std::abs(y - 100) > 12)) {
                x1 = std::min(x1, x), y1 = std::min(y1, y);
                x2 = std::max(x2, x), y2 = std::max(y2, y);
            }
    ASSERT_GT(x2 - x1, 100);
    ASSERT_GT(y2 - y1, 20);
    // The same picture up to its colours: the editor maps logical colours
    // onto the game's palette, so each reference colour must stand for one
    // colour of the shot throughout, and different ones for different ones.
    auto matchesAt = [&](int dx, int dy) {
        if (x1 + dx < 0 || x2 + dx >= w || y1 + dy < 0 || y2 + dy >= h)
            return false;
        int to[256], from[256];
        std::fill(to, to + 256, -1);
        std::fill(from, from + 256, -1);
        for (int y = y1; y <= y2; y++)
            for (int x = x1; x <= x2; x++) {
                int r = reference[size_t(y) * w + x], s = shot[size_t(y + dy) * w + x + dx];
                if (to[r] < 0 && from[s] < 0)
                    to[r] = s, from[s] = r;
                if (to[r] != s || from[s] != r)
                    return false;
            }
        return true;
    };
    bool found = false;
    for (int dy = -40; dy <= 40 && !found; dy++)
        for (int dx = -40; dx <= 40 && !found; dx++)
            found = matchesAt(dx, dy);
    EXPECT_TRUE(found) << "no \"Save as a File first,\" box on the editor's screen";
    if (std::getenv("MAVO_DIALOG_SHOTS"))
        for (const char *shotName : {"refused.png", "reference.png", "options.png", "back.png"})
            std::filesystem::copy_file(rec + "/" + shotName,
                                       std::string(MAVO_BIN_DIR) + "/testrun-" + shotName,
                                       std::filesystem::copy_options::overwrite_existing);
}

// MAP07 of a MAP-named main WAD: the first Shift-F1 has its options field
// emptied, which cancels and keeps the options; the second runs the game.
TEST_F(TestRunFixture, MapNamedLevelAfterACancelledTest) {
    if (!scratch::Exists(kIwadDir + "freedoom2.wad"))
        GTEST_SKIP() << "freedoom2.wad missing";
    MakeGame("freedoom2.wad");
    MakeEditorDirectory("freedoom2.wad", "map07.wad", "MAP07", 0, 7, true);
    std::string empty;
    for (int i = 0; i < 30; i++)
        empty += "key Backspace\n";
    ScriptPart(1, "key Shift+F1\n" + empty + "key Enter\nkey Shift+F1\nkey Enter\n");
    ScriptPart(2, "key Esc\n");

    EXPECT_EQ(RunEditor(""), 0) << output;
    ASSERT_EQ(GameRuns(), 1) << output;
    EXPECT_EQ(Cwd(1), game);
    EXPECT_EQ(Args(1), (Strings{"1", "@" + (edit + "/Rilk.RSP")}));
    EXPECT_EQ(Response(1),
              "-devparm -warp 7\n-file " + (edit + "/map07.wad") + " -skill 4 -nomonsters\n");
}

} // namespace
