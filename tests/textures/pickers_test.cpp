/*
 * Runs the pickers on scripted keys, then checks the returned name and the preview left on the
 * screen. SetUp loads the WAD before it builds the lists from it, and each test queues its keys
 * before it calls the picker.
 */
#include "textures/pickers.h"

#include <gtest/gtest.h>

#include "textures/picture.h"
#include "textures/texture_lumps.h"

namespace {

struct PickerTest : TextureFixture {
    void SetUp() override {
        TextureFixture::SetUp();
        Open(PickerWadLumps());
        BuildTextureList();
        BuildFlatList();
    }
    void Script(const std::string &text) {
        std::string error;
        ASSERT_TRUE(LoadInputScriptText(text, error)) << error;
    }
};

TEST_F(PickerTest, TheTexturePickerPreviewsAndReturnsTheChoice) {
    char name[9] = "BRICK";
    Script("text METAL\nwait 50\nkey Enter\n");
    // A value other than the 1 used inside the picker, to see that it is put back.
    PreviewScale = 4;
    EXPECT_TRUE(PickTexture(10, 10, "WallTexture", TextureList, TextureCount, name));
    EXPECT_STREQ(name, "METAL");
    EXPECT_EQ(SquareSide(SolidPixel(0, 0, 140)), 1) << "METAL's preview at scale 1";
    EXPECT_EQ(PreviewScale, 4) << "the scale outside the picker stays";
    // PreviewScale is global, so it is reset for the tests that follow.
    PreviewScale = 1;
}

TEST_F(PickerTest, ACancelledPickerLeavesTheNameAlone) {
    char name[9] = "BRICK";
    Script("key Down\nwait 50\nkey Esc\n");
    EXPECT_FALSE(PickTexture(10, 10, "WallTexture", TextureList, TextureCount, name));
    EXPECT_STREQ(name, "BRICK");
    EXPECT_EQ(SquareSide(SolidPixel(0, 0, 140)), 1) << "Down showed METAL";
}

TEST_F(PickerTest, TheFlatPickerPreviewsAtScaleTwo) {
    char name[9] = "";
    Script("text FLOOR\nwait 50\nkey Enter\n");
    EXPECT_TRUE(PickFlat(10, 10, "Floor/Ceiling Texture", FlatList, FlatCount, name));
    EXPECT_STREQ(name, "FLOOR");
    EXPECT_EQ(SquareSide(30), 2);
    int x = 0, y = 0;
    // The flat's pixel at column c, row r is 30 + c + r, so 30 occurs only in its top left corner.
    ASSERT_TRUE(FindPixel(30, &x, &y));
    EXPECT_EQ(Pixel(x + 2, y), 31) << "the next flat pixel";
    EXPECT_EQ(Pixel(x + 2 * 63, y + 2 * 63), uint8_t(30 + 126)) << "the whole flat fits 128 x 128";
}

} // namespace
