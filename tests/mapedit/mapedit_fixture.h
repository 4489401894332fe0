// The map editor on a headless VGA screen with a small level built in code:
// two rooms, a tagged LineDef inside the first room, a Sector no LineDef
// touches and two Things. Passes of the editing loop are driven by input
// scripts; the framebuffer can be read back.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/settings.h"
#include "level/levelmodel.h"
#include "mapedit/dispatch.h"
#include "mapedit/editloop.h"
#include "mapedit/editstate.h"
#include "mapedit/mapdraw.h"
#include "mapedit/mapview.h"
#include "operations/selection.h"
#include "platform/console.h"
#include "platform/graph.h"
#include "platform/inputscript.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/timer.h"
#include "screen/drawing.h"
#include "screen/graphics.h"
#include "screen/pointer.h"
#include "support/fresh_start.h"
#include "support/levelbuild.h"

// Object numbers of the fixture level.
struct FixtureLevel {
    int roomA = 0;        // LineDefs 0..3 of Sector 0, (0,0)-(256,256)
    int roomB = 4;        // LineDefs 4..7 of Sector 1 (tag 7), (384,0)-(640,256)
    int taggedLine = 8;   // inside room A, type 1, tag 7
    int lonelySector = 2; // no LineDef has a side in it
    int thingA = 0;       // (128, 64)
    int thingB = 1;       // (512, 128)
};

class MapEditTest : public ::testing::Test {
  protected:
    FixtureLevel level;
    std::string console;

    void SetUp() override {
        StartAfresh(&console);
        DelayHook = SkipDelay;
        std::strcpy(BgiDriver, "VGAONLY");
        BuildLevel();
        // No WAD is open: the info panel shows its texts, not pictures.
        InfoPicture = 0;
        InitGraphic();
    }
    void TearDown() override {
        ClearInputScript();
        FinishEditLoop();
        TermGraphic();
        DiscardLevel();
        SetConsoleCapture(nullptr);
        DelayHook = nullptr;
    }
    static void SkipDelay(int) {}

    static void BuildLevel() {
        BuildEmptyTestLevel();
        int s0 = AddTestSector();
        int s1 = AddTestSector(0, 128, 7);
        AddTestSector();
        AddTestRoom(0, 0, 256, 256, s0);
        AddTestRoom(384, 0, 640, 256, s1);
        int a = AddTestVertex(64, 128), b = AddTestVertex(192, 128);
        int l = AddTestLineDef(a, b, AddTestSideDef(s0));
        LineDefArray[l].type = 1;
        LineDefArray[l].tag = 7;
        AddTestThing(128, 64);
        AddTestThing(512, 128);
        LevelMinX = 0;
        LevelMinY = 0;
        LevelMaxX = 640;
        LevelMaxY = 256;
        std::strcpy(LevelName, "E1M1");
    }

    // Starts the loop (centred on the level) at a scale and paints once.
    void Start(float scale = 0.5f) {
        Settings.ViewScale = scale;
        StartEditLoop();
        HidePointer(); // keep the XOR pointer out of pixel checks
        EXPECT_EQ(EditLoopPass(), kContinueEditing);
    }

    // Runs the script through loop passes until all of it was taken, or
    // until a pass ends the loop; returns that pass's result. A long wait
    // at the end keeps the used-up script from ending the program while the
    // last pass polls. With settle, one more pass serves what the last
    // input left for it (menu travel, wheel steps); the end of the script
    // lets go of held keys and buttons first.
    int Run(const std::string &script, bool settle = true) {
        std::string error;
        EXPECT_TRUE(LoadInputScriptText(script + "wait 600000\n", error)) << error;
        int result = kContinueEditing;
        for (int pass = 0; pass < 5000 && result == kContinueEditing; pass++) {
            if (InputScriptWaitLeft() > 300000)
                break;
            result = EditLoopPass();
        }
        ClearInputScript();
        if (settle && result == kContinueEditing)
            result = EditLoopPass();
        return result;
    }

    // A click the loop sees: held across passes.
    static constexpr const char *kClick = "press left\nwait 30\nrelease left\n";

    // The mouse position (whole screen) of a map point.
    static int MouseX(int x) { return ScreenX(int16_t(x)); }
    static int MouseY(int y) { return ScreenY(int16_t(y)) + 2 * CharHeight; }
    static std::string MoveTo(int x, int y) {
        return "move " + std::to_string(MouseX(x)) + " " + std::to_string(MouseY(y)) + "\n";
    }

    static std::vector<uint8_t> Snapshot() {
        Framebuffer f = CurrentFramebuffer();
        return std::vector<uint8_t>(f.pixels, f.pixels + size_t(f.width) * f.height);
    }
    static int Pixel(int x, int y) {
        Framebuffer f = CurrentFramebuffer();
        if (x < 0 || y < 0 || x >= f.width || y >= f.height)
            return -1;
        return f.pixels[size_t(y) * f.width + x];
    }
    // Pixels of the colour in the whole screen.
    static int CountColour(int colour) {
        Framebuffer f = CurrentFramebuffer();
        int n = 0;
        for (size_t i = 0; i < size_t(f.width) * f.height; i++)
            n += f.pixels[i] == colour;
        return n;
    }
    static std::vector<int> SelectionOf(ObjectSelection list) {
        std::vector<int> v;
        for (SelectionEntry *e = list; e; e = e->next)
            v.push_back(e->objnum);
        return v;
    }
};
