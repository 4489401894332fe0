// The graphics of Freedoom's IWADs: every texture composes, every sprite
// and picture between the markers decodes, a sprite is drawn pixel for
// pixel as its posts say, and the texture and flat pickers show their
// previews (screenshots kept in the build directory).
#include <cstdio>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "memory/farmemory.h"
#include "support/wad_builder.h"
#include "textures/pickers.h"
#include "textures/texture_lumps.h"
#include "textures/viewers.h"

namespace {

constexpr const char *kFreedoom1 = "/usr/share/games/doom/freedoom1.wad";
constexpr const char *kFreedoom2 = "/usr/share/games/doom/freedoom2.wad";

// Opens a real IWAD on a graphics screen and keeps its bytes a second time, so that expected
// pixels come from the file itself and not from the code under test.
struct FreedoomGraphics : TextureFixture {
    std::vector<uint8_t> file;
    bool OpenIwad(const char *path) {
        // Only a probe: a missing IWAD gives false before any state changes, and the tests then
        // skip.
        if (std::FILE *f = std::fopen(path, "rb"))
            std::fclose(f);
        else
            return false;
        std::snprintf(Settings.main, sizeof Settings.main, "%s", path);
        LoadMainWad(Settings.main);
        std::snprintf(BgiDriver, sizeof BgiDriver, "%s", "VESA");
        VideoMode = 2;
        InitGraphic();
        HidePointer();
        // The whole screen is the viewport, so that box coordinates are screen coordinates.
        SetViewport(0, 0, GetMaxX(), GetMaxY(), true);
        ClearDevice();
        file = ReadBytes(path);
        return true;
    }
    // The lump's bytes, read from the file here.
    std::vector<uint8_t> Lump(const char *name) {
        // The name must exist in the main WAD, as the entry's offset and size are used at once.
        DirEntry *entry = FindEntry(&MainWadFile, name);
        return std::vector<uint8_t>(file.begin() + entry->offset,
                                    file.begin() + entry->offset + entry->size);
    }
    void Script(const std::string &text) {
        std::string error;
        // A failed ASSERT leaves only Script, not the test that called it.
        ASSERT_TRUE(LoadInputScriptText(text, error)) << error;
    }
    static std::string Shot(const char *name) { return std::string(MAVO_BIN_DIR) + "/" + name; }
};

TEST_F(FreedoomGraphics, EveryTextureComposesFromItsPatches) {
    for (const char *path : {kFreedoom1, kFreedoom2}) {
        if (!OpenIwad(path))
            GTEST_SKIP() << path << " missing";
        BuildTextureList();
        ASSERT_GT(TextureCount, 500) << path;
        // Entry 0 is the "-" that heads the list, not a texture of the WAD.
        for (int i = 1; i < TextureCount; i++) {
            const ComposedTexture *texture = ComposeTexture(TextureList[i]);
            ASSERT_NE(texture, nullptr) << TextureList[i];
            EXPECT_EQ(texture->failure, kPictureOk) << path << " " << TextureList[i];
            EXPECT_FALSE(texture->badColumn) << path << " " << TextureList[i];
        }
        EXPECT_TRUE(out.find("damaged") == std::string::npos) << out;
        // Lists, screen and files are given back here because the second IWAD goes through
        // OpenIwad again in the same test.
        FreeNameLists();
        TermGraphic();
        CloseWads(kCloseAllFiles, 1);
    }
}

// Those within the game screen's 320 x 200 (Freedoom's PUNGB0 is wider).
TEST_F(FreedoomGraphics, EverySpriteDecodes) {
    if (!OpenIwad(kFreedoom1))
        GTEST_SKIP() << "freedoom1.wad missing";
    ViewerList sprites = SpriteNames();
    ASSERT_GT(sprites.count, 500);
    for (int i = 0; i < sprites.count; i++) {
        char name[9];
        LumpNameString(sprites.names[i], name);
        PictureImage image;
        std::vector<uint8_t> lump = Lump(name);
        // Width and height are the first two 16-bit numbers of the lump; a picture of 321 x 100
        // must be refused, not cut.
        bool fits = Read16(lump.data()) <= 320 && Read16(lump.data() + 2) <= 200;
        EXPECT_EQ(DecodePicture(lump.data(), int32_t(lump.size()), &image),
                  fits ? kPictureOk : kPictureNotImage)
            << name;
    }
    // The name list is the caller's to free.
    FreeFar(sprites.names);
}

TEST_F(FreedoomGraphics, ASpriteIsDrawnAsItsPostsSay) {
    if (!OpenIwad(kFreedoom1))
        GTEST_SKIP() << "freedoom1.wad missing";
    // Behind the sprite a colour that it does not use, to see its holes.
    std::vector<uint8_t> lump = Lump("TROOA1");
    // Header bytes and column offsets count as used too. That can only rule out more colours, so
    // the one chosen is surely none of the sprite's.
    std::vector<bool> used(256);
    for (uint8_t b : lump)
        used[b] = true;
    int background = 0;
    while (used[size_t(background)])
        background++;
    ASSERT_LT(background, 256);
    SetFillStyle(kSolidFill, int16_t(background));
    Bar(0, 0, GetMaxX(), GetMaxY());
    const int left = 100, top = 50;
    DrawSprite({left, top, left + 399, top + 399}, "TROOA1", 0, 0, 1);
    int width = Read16(lump.data()), height = Read16(lump.data() + 2);
    std::vector<int> expected(size_t(width * height), background);
    // A column starts at the offset stored at 8 + 4 * c. A post is its top row, its length, a
    // padding byte, the pixels and a second padding byte, so one of 5 pixels takes 9 bytes; a top
    // row of 255 ends the column.
    for (int c = 0; c < width; c++)
        for (size_t p = size_t(Read32(lump.data() + 8 + 4 * size_t(c))); lump[p] != 255;
             p += lump[p + 1] + 4)
            for (int i = 0; i < lump[p + 1]; i++)
                expected[size_t((lump[p] + i) * width + c)] = lump[p + 3 + size_t(i)];
    int painted = 0;
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            ASSERT_EQ(Pixel(left + x, top + y), expected[size_t(y * width + x)]) << x << "," << y;
            painted += expected[size_t(y * width + x)] != background;
        }
    // Guards against an empty expectation: a sprite of nothing but holes would match a blank
    // screen.
    EXPECT_GT(painted, width * height / 3);
}

TEST_F(FreedoomGraphics, TheTexturePickerShowsTheComposedTexture) {
    if (!OpenIwad(kFreedoom1))
        GTEST_SKIP() << "freedoom1.wad missing";
    BuildTextureList();
    char name[9] = "STARTAN3";
    // The keys are queued before the picker opens, since PickTexture returns only after Enter or
    // Esc; the wait lets the preview appear before the screenshot.
    Script("text BIGDOOR1\nwait 50\nscreenshot " + Shot("picker-texture.png") + "\nkey Enter\n");
    ASSERT_TRUE(PickTexture(300, 100, "WallTexture", TextureList, TextureCount, name));
    EXPECT_STREQ(name, "BIGDOOR1");
    // Find the preview's top left corner: the composed texture's first row.
    const ComposedTexture *door = ComposeTexture("BIGDOOR1");
    ASSERT_NE(door, nullptr);
    const PictureImage &image = door->image;
    Framebuffer f = CurrentFramebuffer();
    int found = 0;
    // Every position where the whole image fits is tried, as the preview's place is not known
    // here.
    for (int y = 0; y + image.height <= f.height && !found; y++)
        for (int x = 0; x + image.width <= f.width && !found; x++) {
            bool same = true;
            for (int c = 0; c < image.width && same; c++)
                same = Pixel(x + c, y) == image.pixels[size_t(c)];
            if (!same)
                continue;
            // A match of the first row is taken as the place, and a pixel that differs from there
            // on fails the test rather than moving the search on.
            for (int r = 0; r < image.height; r++)
                for (int c = 0; c < image.width; c++)
                    ASSERT_EQ(Pixel(x + c, y + r), image.pixels[size_t(r * image.width + c)]);
            found = 1;
        }
    EXPECT_TRUE(found) << "BIGDOOR1 whole on the screen";
}

TEST_F(FreedoomGraphics, TheFlatPickerShowsTheFlat) {
    if (!OpenIwad(kFreedoom1))
        GTEST_SKIP() << "freedoom1.wad missing";
    BuildFlatList();
    char name[9] = "";
    Script("text NUKAGE1\nwait 50\nscreenshot " + Shot("picker-flat.png") + "\nkey Enter\n");
    ASSERT_TRUE(PickFlat(300, 100, "Floor/Ceiling Texture", FlatList, FlatCount, name));
    EXPECT_STREQ(name, "NUKAGE1");
    std::vector<uint8_t> flat = Lump("NUKAGE1");
    // The flat's first row, each pixel twice.
    Framebuffer f = CurrentFramebuffer();
    int found = 0;
    for (int y = 0; y + 128 <= f.height && !found; y++)
        for (int x = 0; x + 128 <= f.width && !found; x++) {
            bool same = true;
            // Screen pixels 0 and 1 both show flat pixel 0, and 126 and 127 show pixel 63.
            for (int c = 0; c < 128 && same; c++)
                same = Pixel(x + c, y) == flat[size_t(c / 2)];
            if (!same)
                continue;
            // r / 2 is cut to a whole row before the multiplication: r = 5, c = 7 gives 2 * 64 + 3
            // = byte 131.
            for (int r = 0; r < 128; r++)
                for (int c = 0; c < 128; c++)
                    ASSERT_EQ(Pixel(x + c, y + r), flat[size_t(r / 2 * 64 + c / 2)]);
            found = 1;
        }
    EXPECT_TRUE(found) << "NUKAGE1 at scale 2 on the screen";
}

} // namespace
