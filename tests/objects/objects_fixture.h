// The objects tests' fixture: a WAD built in code (two wall textures, a
// sprite, three flats) on a 256-colour screen, an empty test level, the
// info panel afresh, and the name lists for the pickers.
#pragma once

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "level/levelmodel.h"
#include "mapedit/editstate.h"
#include "objects/infopanel.h"
#include "platform/keyboard.h"
#include "support/levelbuild.h"
#include "textures/texture_lumps.h"

inline void SetName(char field[8], const char *name) {
    std::memset(field, 0, 8);
    std::memcpy(field, name, strnlen(name, 8));
}

inline std::vector<TestLump> PanelLumps() {
    return {
        {"TEXTURE1",
         BuildTextureLump({{"STARTAN3", 16, 16, {{0, 0, 0}}}, {"DOOR3", 16, 16, {{0, 0, 1}}}})},
        {"PNAMES", BuildPatchNames({"P1", "P2"})},
        {"P1", SolidPicture(16, 16, 1)},
        {"P2", SolidPicture(16, 16, 60)},
        {"S_START", {}},
        {"PLAYA1", SolidPicture(20, 30, 120)},
        {"S_END", {}},
        {"F1_START", {}},
        {"FLOOR4_8", BuildFlat(10)},
        {"CEIL3_5", BuildFlat(90)},
        {"F_SKY1", BuildFlat(200)},
        {"F1_END", {}},
    };
}

struct ObjectsTest : TextureFixture {
    int16_t savedMode = 0;
    void SetUp() override {
        TextureFixture::SetUp();
        savedMode = EditMode;
        ResetInfoPanel();
        InfoObjects = 1;
        InfoPicture = 1;
        BuildEmptyTestLevel();
    }
    void TearDown() override {
        DiscardLevel();
        ResetInfoPanel();
        EditMode = savedMode;
        TextureFixture::TearDown();
    }
    // Two rooms side by side sharing the LineDef between them: Sector 0 on
    // the left, Sector 1 on the right.
    int TwoRooms() {
        int s0 = AddTestSector(0, 128), s1 = AddTestSector(16, 96);
        int a = AddTestVertex(0, 0), b = AddTestVertex(0, 64);
        int side1 = AddTestSideDef(s0), side2 = AddTestSideDef(s1);
        return AddTestLineDef(a, b, side1, side2);
    }
    static int Colour(int logical) { return MapColor(int16_t(logical)); }
    static int Count(int x1, int y1, int x2, int y2, int colour) {
        int n = 0;
        for (int y = y1; y <= y2; y++)
            for (int x = x1; x <= x2; x++)
                n += Pixel(x, y) == colour;
        return n;
    }
    // Anything in the picture area of the mode (right of the text boxes;
    // for LineDefs above the SideDef boxes).
    static bool PictureDrawn(int16_t mode) {
        int ymax = GetMaxY();
        if (mode == kLineDefsMode)
            return Painted(27 * CharWidth + 4, ymax - 140, GetMaxX(), ymax - 62) > 0;
        return Painted(33 * CharWidth + 2, ymax - 140, GetMaxX(), ymax - 10) > 0;
    }
    // The text boxes of the mode, by their LIGHTGRAY.
    static bool TextDrawn() {
        int ymax = GetMaxY();
        return Count(0, ymax - 140, 26 * CharWidth, ymax - 10, Colour(LIGHTGRAY)) > 100;
    }
    // The WAD on the screen with the pickers' name lists.
    void OpenWithNameLists() {
        Open(PanelLumps());
        BuildTextureList();
        BuildFlatList();
    }
    // Keys and clicks for the dialogs to come. A long wait at the end lets
    // the last dialog finish before the used-up script would end the run;
    // once it runs, every key before it was taken.
    static void Keys(const std::string &script) {
        std::string error;
        ASSERT_TRUE(LoadInputScriptText(script + "\nwait 60000\n", error)) << error;
    }
    static bool AllKeysTaken() {
        KeyReady(); // the script moves on to its wait
        return InputScriptWaitLeft() > 0;
    }
    static void Paint(int x1, int y1, int x2, int y2, int colour) {
        SetFillStyle(kSolidFill, int16_t(colour));
        Bar(x1, y1, x2, y2);
    }
};
