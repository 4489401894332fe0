// A clean WAD state in a temporary directory: the start-up directory is the
// temporary one, console output is captured, and everything is closed and
// emptied again at the end (the warp text of a picked level put back).
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "app/settings.h"
#include "level/leveltest.h"
#include "platform/console.h"
#include "support/temp_dir.h"
#include "support/wad_builder.h"
#include "wad/wadfiles.h"

struct WadFixture : ::testing::Test {
    TempDir dir = MakeTempDir();
    std::string out;
    std::string warp = WarpArgument; // the level picker sets it

    void SetUp() override {
        ResetSettings();
        ResetOptions();
        StartupDirectory = dir.path.string() + "/";
        SetConsoleCapture(&out);
        SetConsoleInputText("");
        ResetLevelNameConversion();
        LevelNaming = 1;
    }
    void TearDown() override {
        CloseWads(kCloseAllFiles, 1);
        LevelTable.clear();
        CurrentLevelWad = WadFile{};
        SetConsoleCapture(nullptr);
        StartupDirectory.clear();
        ResetSettings();
        WarpArgument = warp;
        RemoveTempDir(dir);
    }
    // Writes a WAD into the directory and returns its path.
    std::string Put(const std::string &name, const std::vector<uint8_t> &bytes) {
        WriteBytes(dir.path / name, bytes);
        return (dir.path / name).string();
    }
    // Opens a main WAD built from lumps as the main WAD.
    void LoadMain(const std::vector<TestLump> &lumps) {
        std::string path = Put("main.wad", BuildWad("IWAD", lumps));
        std::snprintf(Settings.main, sizeof Settings.main, "%s", path.c_str());
        LoadMainWad(Settings.main);
    }
    // Puts a path into a PwadList slot and loads it; the slot stays its name.
    int LoadInto(int listSlot, const std::string &path) {
        std::snprintf(Settings.PwadList[listSlot], kPathField, "%s", path.c_str());
        return LoadPwad(Settings.PwadList[listSlot]);
    }
    int SlotOf(const char *level) {
        for (const LevelEntry &e : LevelTable)
            if (std::string(e.name) == level)
                return e.slot;
        return -1;
    }
    std::vector<std::string> LevelNames() {
        std::vector<std::string> names;
        for (const LevelEntry &e : LevelTable)
            names.push_back(e.name);
        return names;
    }
};
