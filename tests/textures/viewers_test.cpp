/*
 * Checks the name lists of sprites and pictures taken from the WAD directory, and the viewers that
 * show those names. The list tests load a WAD, compare the sorted names and free them through
 * list.names. The viewer tests open a graphics screen and queue their keys before the call, since
 * the viewer takes its input while it runs. Afterwards they find the drawn picture in the
 * framebuffer by the colour of its top left pixel.
 */
#include "textures/viewers.h"

#include <gtest/gtest.h>

#include "memory/farmemory.h"
#include "support/fatal_trap.h"
#include "textures/pickers.h"
#include "textures/picture.h"
#include "textures/texture_lumps.h"

namespace {

// A name of 8 characters fills its field and has no terminator, so the length stops at 8.
std::vector<std::string> Names(const ViewerList &list) {
    std::vector<std::string> names;
    for (int i = 0; i < list.count; i++)
        names.emplace_back(list.names[i], strnlen(list.names[i], 8));
    return names;
}

std::vector<uint8_t> Bytes(std::initializer_list<uint8_t> bytes) { return bytes; }

struct ViewerTest : TextureFixture {
    void Script(const std::string &text) {
        std::string error;
        ASSERT_TRUE(LoadInputScriptText(text, error)) << error;
    }
};

TEST_F(ViewerTest, SpritesAreTheEntriesBetweenTheMarkersSorted) {
    LoadMain({{"BEFORE", SolidPicture(1, 1)},
              {"S_START", {}},
              {"TROOA1", SolidPicture(1, 1)},
              {"BOSSA1", SolidPicture(1, 1)},
              {"S_END", {}},
              {"AFTER", SolidPicture(1, 1)}});
    // Measured after LoadMain, so that the difference is the list alone; one FreeFar of list.names
    // must give all of it back.
    int32_t before = FarFreeBytes();
    ViewerList list = SpriteNames();
    EXPECT_EQ(Names(list), (std::vector<std::string>{"BOSSA1", "TROOA1"}));
    FreeFar(list.names);
    EXPECT_EQ(FarFreeBytes(), before);
}

TEST_F(ViewerTest, MissingSpriteMarkersAreFatal) {
    LoadMain({{"S_START", {}}, {"TROOA1", SolidPicture(1, 1)}});
    EXPECT_FATAL(SpriteNames(), "S_END not found");
    CloseWads(kCloseAllFiles, 1);
    LoadMain({{"TROOA1", SolidPicture(1, 1)}, {"S_END", {}}});
    EXPECT_FATAL(SpriteNames(), "S_START not found");
}

TEST_F(ViewerTest, PicturesFromTEXTURE1ToF_END) {
    // MAX lies exactly on the limits of 320 x 200 and is kept, while WIDE and TALL are one past
    // them. TITLEPIC and AFTER have good sizes but lie outside the range.
    LoadMain({{"TITLEPIC", SolidPicture(4, 4)},
              {"TEXTURE1", BuildTextureLump({})},
              {"WALL", SolidPicture(64, 128)},
              {"MAX", SolidPicture(320, 200)},
              {"WIDE", Bytes({0x41, 0x01, 10, 0, 0, 0, 0, 0})}, // 321 wide
              {"TALL", Bytes({10, 0, 201, 0, 0, 0, 0, 0})},     // 201 high
              {"SOUND", Bytes({3, 0, 0x11, 0x2B, 0, 0, 0, 0})}, // 11025 high
              {"SHORT", Bytes({1, 0, 1})},                      // no height
              {"EMPTY", {}},
              {"A_SMALL", SolidPicture(1, 1)},
              {"F_END", {}},
              {"AFTER", SolidPicture(4, 4)}});
    ViewerList list = PictureNames();
    EXPECT_EQ(Names(list), (std::vector<std::string>{"A_SMALL", "MAX", "WALL"}));
    FreeFar(list.names);
}

TEST_F(ViewerTest, PicturesRunToTheDirectoryEndWithoutF_END) {
    LoadMain({{"TEXTURE1", BuildTextureLump({})}, {"ZLAST", SolidPicture(2, 2)}});
    ViewerList list = PictureNames();
    EXPECT_EQ(Names(list), (std::vector<std::string>{"ZLAST"}));
    FreeFar(list.names);
    CloseWads(kCloseAllFiles, 1);
    LoadMain({{"WALL", SolidPicture(2, 2)}});
    EXPECT_FATAL(PictureNames(), "TEXTURE1 not found");
}

TEST_F(ViewerTest, TheSpriteViewerStartsAtTheNameAndKeepsItsZoom) {
    Open({{"S_START", {}},
          {"AAAA", SolidPicture(2, 2, 50)},
          {"BBBB", SolidPicture(2, 2, 90)},
          {"S_END", {}}});
    // From whatever zoom an earlier run left: down to 1, then up one.
    Script("key - - - - - - - - - +\nwait 50\nkey Esc\n");
    // Nine minus keys reach 1 and the plus gives 2, so PreviewScale still at 1 shows that the
    // viewer did not write to it.
    PreviewScale = 1;
    SpriteViewer("Sprite Viewer", "BBBB");
    EXPECT_EQ(SquareSide(90), 2) << "BBBB first, zoomed in once";
    EXPECT_EQ(SquareSide(50), 0);
    EXPECT_EQ(PreviewScale, 1) << "the viewer's zoom is its own";
    ClearDevice();
    // No zoom keys this time: a side of 2 can come only from the zoom kept from the first call.
    Script("wait 50\nkey Esc\n");
    SpriteViewer("Sprite Viewer", nullptr);
    EXPECT_EQ(SquareSide(50), 2) << "the first name, at the zoom of the last use";
}

TEST_F(ViewerTest, ThePictureViewerDrawsFromTheMainWadWithItsSize) {
    Open({{"TEXTURE1", BuildTextureLump({})}, {"WALL", SolidPicture(3, 2, 60)}, {"F_END", {}}});
    Script("key - - - - - - - - -\nwait 50\nkey Esc\n");
    PictureViewer("Picture Viewer", "WALL");
    EXPECT_EQ(SquareSide(60), 1);
    int x = 0, y = 0;
    ASSERT_TRUE(FindPixel(60, &x, &y));
    // At zoom 1 the pixel (2, 1) lies 2 right and 1 down of the corner, with colour 60 + 2 + 16 =
    // 78.
    EXPECT_EQ(Pixel(x + 2, y + 1), SolidPixel(2, 1, 60));
}

TEST_F(ViewerTest, ATypedNameThatIsNoPictureLeavesNoStaleSize) {
    Open({{"TEXTURE1", BuildTextureLump({})}, {"WALL", SolidPicture(3, 2, 60)}, {"F_END", {}}});
    Script("key - - - - - - - - -\nwait 50\nkey Esc\n");
    PictureViewer("Picture Viewer", "WALL");
    // The size line under the preview, found from the picture's corner.
    int x = 0, y = 0;
    ASSERT_TRUE(FindPixel(60, &x, &y));
    // The corner is also the top of the preview, which is 400 or 120 points high; x and line stay
    // in use after the picture is gone.
    int line = y + (HighResolutionScreen() ? 400 : 120) + 3;
    auto sizeTextPixels = [&] {
        int text = 0;
        for (int py = line; py < line + CharHeight; py++)
            for (int px = x; px < x + 6 * CharWidth; px++)
                text += Pixel(px, py) == MapColor(BLACK);
        return text;
    };
    EXPECT_GT(sizeTextPixels(), 0) << "\"3x2\" under the preview";
    // "B" is no picture: the preview is empty and so is the size line.
    ClearDevice();
    // The viewer starts at WALL again, so there is a size that could be left behind when B matches
    // no name.
    Script("wait 50\nkey B\nwait 50\nkey Esc\n");
    PictureViewer("Picture Viewer", "WALL");
    EXPECT_EQ(SquareSide(60), 0);
    EXPECT_EQ(sizeTextPixels(), 0);
}

} // namespace
