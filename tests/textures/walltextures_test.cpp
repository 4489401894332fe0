/*
 * Checks how wall textures are composed from patches, drawn at a scale, cached, measured, and
 * refused when their lumps are damaged. Most tests open a WAD made by TextureLumps, draw into the
 * same box and read single points back. The patches are solid pictures with different base
 * colours, so a point's colour tells which patch, and which pixel of it, was drawn there. Open
 * must come before drawing because it starts the screen and clears it, and tests that draw more
 * than once clear the screen in between, so that old points do not count.
 */
#include "textures/walltextures.h"

#include <gtest/gtest.h>

#include "support/fatal_trap.h"
#include "textures/texture_lumps.h"

namespace {

// PNAMES: 0 BIG (8 x 8, base 1), 1 small (4 x 4, base 100, lower case in
// PNAMES), 2 GONE (no lump), 3 WIDE (321 wide: not an image).
std::vector<TestLump> TextureLumps(std::vector<uint8_t> texture1, bool withTexture2 = true) {
    // Only the width in the header is changed, to one more than the 320 that the picture list
    // still accepts; the rest stays a 2 x 2 picture.
    std::vector<uint8_t> wide = SolidPicture(2, 2);
    Put16(wide, 0, 321);
    std::vector<TestLump> lumps = {
        {"TEXTURE1", texture1},
        {"PNAMES", BuildPatchNames({"BIG", "small", "GONE", "WIDE"})},
        {"BIG", SolidPicture(8, 8, 1)},
        {"SMALL", SolidPicture(4, 4, 100)},
        {"WIDE", wide},
    };
    // Added at the end, so that PNAMES stays at index 1, where a test replaces its data.
    if (withTexture2)
        lumps.push_back({"TEXTURE2", BuildTextureLump({{"SECOND", 16, 8, {{0, 0, 1}}}})});
    return lumps;
}

// The third number of each patch is its index in PNAMES. GONEPAT names a missing lump before a
// good one, BADINDEX has index 9 where PNAMES holds four names, and NOTIMAGE uses the picture that
// is too wide. The damage tests rely on the order and the number of textures: PLAIN comes first,
// and there are seven in all.
std::vector<uint8_t> StandardTexture1() {
    return BuildTextureLump({
        {"PLAIN", 8, 8, {{0, 0, 0}}},
        {"LAYERED", 16, 8, {{0, 0, 0}, {2, 2, 1}, {12, 0, 1}}},
        {"NEGATIVE", 8, 8, {{-3, -2, 0}}},
        {"CLIPPED", 6, 5, {{0, 0, 0}}},
        {"GONEPAT", 8, 8, {{0, 0, 2}, {0, 0, 1}}},
        {"BADINDEX", 8, 8, {{0, 0, 0}, {0, 0, 9}}},
        {"NOTIMAGE", 8, 8, {{0, 0, 3}}},
    });
}

struct WallTextureTest : TextureFixture {
    // The corners are inclusive, so the box is 256 x 128 points. Textures are drawn from its top
    // left corner, which is why At adds no other offset.
    const PictureBox box{100, 100, 100 + 255, 100 + 127};
    // The texture's pixel at (x, y) on the screen at scale 1.
    int At(int x, int y) { return Pixel(box.left + x, box.top + y); }
};

TEST_F(WallTextureTest, PatchesDrawInOrderAtTheirOrigins) {
    Open(TextureLumps(StandardTexture1()));
    // The lower case name must find LAYERED. BIG covers columns and rows 0 to 7, SMALL covers 2 to
    // 5 over it, and a second SMALL covers columns 12 to 15 in rows 0 to 3. That leaves (9, 0) and
    // (12, 4) without a patch.
    DrawTextureScaled(box, "layered", "caption", 1);
    EXPECT_EQ(At(0, 0), SolidPixel(0, 0, 1));
    EXPECT_EQ(At(1, 1), SolidPixel(1, 1, 1));
    EXPECT_EQ(At(2, 2), SolidPixel(0, 0, 100)) << "the later patch over the earlier";
    EXPECT_EQ(At(5, 5), SolidPixel(3, 3, 100));
    EXPECT_EQ(At(6, 6), SolidPixel(6, 6, 1));
    EXPECT_EQ(At(12, 3), SolidPixel(0, 3, 100));
    EXPECT_EQ(At(9, 0), 0) << "no patch covers it";
    EXPECT_EQ(At(12, 4), 0);
}

TEST_F(WallTextureTest, ANegativeOriginPutsThePatchAtTheTopLeftCorner) {
    // Origin -3, -2: the whole patch from the corner, nothing cut off.
    Open(TextureLumps(StandardTexture1()));
    DrawTextureScaled(box, "NEGATIVE", "", 1);
    // Had the origin cut the patch, its pixel (3, 2) of colour 1 + 3 + 32 = 36 would be here
    // instead of colour 1.
    EXPECT_EQ(At(0, 0), SolidPixel(0, 0, 1));
    EXPECT_EQ(At(7, 7), SolidPixel(7, 7, 1));
    EXPECT_EQ(At(8, 0), 0);
}

TEST_F(WallTextureTest, PatchesAreCutAtTheTexturesSize) {
    Open(TextureLumps(StandardTexture1()));
    DrawTextureScaled(box, "CLIPPED", "", 1);
    // The 8 x 8 patch is larger than the 6 x 5 texture: (5, 4) is the last point inside, and the
    // next two checks are the first column and the first row outside.
    EXPECT_EQ(At(5, 4), SolidPixel(5, 4, 1));
    EXPECT_EQ(At(6, 0), 0);
    EXPECT_EQ(At(0, 5), 0);
}

// Sizes from a stranger's TEXTURE1: nothing of a patch lands in a texture
// with no width or no height, or one that starts past its edge (the
// sanitizer build checks that no pixel outside it is touched).
TEST_F(WallTextureTest, TexturesOfNoSizeOrPatchesPastTheirEdgeComposeEmpty) {
    Open(TextureLumps(BuildTextureLump({
        {"NOWIDTH", 0, 8, {{12, 0, 0}}},
        {"NOHEIGHT", 8, 0, {{0, 0, 0}}},
        {"NEGSIZE", -5, -5, {{0, 0, 0}}},
        {"PASTEDGE", 8, 8, {{9, 0, 0}, {0, 9, 1}}},
    })));
    for (const char *name : {"NOWIDTH", "NOHEIGHT", "NEGSIZE"}) {
        // A texture without a size is still found: the result is not null, but it holds no pixels.
        const ComposedTexture *t = ComposeTexture(name);
        ASSERT_NE(t, nullptr) << name;
        EXPECT_TRUE(t->image.pixels.empty()) << name;
    }
    const ComposedTexture *past = ComposeTexture("PASTEDGE");
    ASSERT_NE(past, nullptr);
    // Both patches start at 9, one past the right edge and one past the bottom of an 8 x 8
    // texture, so no pixel may be marked as covered.
    for (uint8_t opaque : past->image.opaque)
        EXPECT_EQ(opaque, 0);
}

TEST_F(WallTextureTest, TheScaleDrawsSquares) {
    Open(TextureLumps(StandardTexture1()));
    // Each texture pixel becomes 3 x 3 points, so point 2 still belongs to pixel 0 and point 3 to
    // pixel 1. Eight pixels end at point 23, and 24 is outside.
    DrawTextureScaled(box, "PLAIN", "", 3);
    EXPECT_EQ(At(0, 0), SolidPixel(0, 0, 1));
    EXPECT_EQ(At(2, 2), SolidPixel(0, 0, 1));
    EXPECT_EQ(At(3, 0), SolidPixel(1, 0, 1));
    EXPECT_EQ(At(23, 23), SolidPixel(7, 7, 1));
    EXPECT_EQ(At(24, 0), 0);
}

TEST_F(WallTextureTest, MissingPatchesAreSkippedAndBadReferencesShowTheFailure) {
    Open(TextureLumps(StandardTexture1()));
    DrawTextureScaled(box, "GONEPAT", "", 1);
    EXPECT_EQ(At(0, 0), SolidPixel(0, 0, 100)) << "the patch after the missing one";
    // This point is just outside the 8 x 8 texture, so it stays black unless the failure display
    // paints it.
    EXPECT_EQ(Pixel(box.left + 8, box.top + 8), 0) << "no failure display";
    for (const char *name : {"BADINDEX", "NOTIMAGE"}) {
        // Without this the red of the first name would still be there for the second. BADINDEX
        // also has a good patch, so one bad reference is enough for the failure display.
        ClearDevice();
        DrawTextureScaled(box, name, "", 1);
        EXPECT_EQ(Pixel(box.left + 8, box.top + 8), MapColor(RED)) << name;
        EXPECT_EQ(Pixel(box.right - 8, box.top + 8), MapColor(RED)) << name;
    }
}

TEST_F(WallTextureTest, CaptionOrSizeAndFirstPatch) {
    Open(TextureLumps(StandardTexture1()));
    // A caption goes inside the box at the bottom, and the strip under the box stays empty. A null
    // caption, unlike an empty one, asks for the size text under the box.
    DrawTextureScaled(box, "PLAIN", "PLAIN", 1);
    EXPECT_GT(Painted(box.left + 10, box.bottom - CharHeight, box.right, box.bottom), 0)
        << "the caption at the bottom left";
    EXPECT_EQ(Painted(box.left, box.bottom + 1, box.right, box.bottom + 4 + CharHeight), 0);
    ClearDevice();
    DrawTextureScaled(box, "PLAIN", nullptr, 1);
    EXPECT_GT(
        Painted(box.left, box.bottom + 4, box.left + 7 * CharWidth, box.bottom + 4 + CharHeight), 0)
        << "the size under the box";
}

TEST_F(WallTextureTest, PatchesOfEveryColourStillLeaveHoles) {
    // A patch of all 256 colours, of which the texture shows 8 in row 0.
    std::vector<TestColumn> columns;
    for (int c = 0; c < 256; c++)
        columns.push_back({{0, {uint8_t(c)}}});
    Open({{"TEXTURE1", BuildTextureLump({{"RAINBOW", 8, 2, {{0, 0, 0}}}})},
          {"PNAMES", BuildPatchNames({"COLOURS"})},
          {"COLOURS", BuildPicture(256, 1, columns)}});
    // With a background of 77 a hole differs from a painted pixel of colour 0. As the patch uses
    // all 256 values, no colour can stand for "not covered"; that has to be kept apart from the
    // pixels.
    SetFillStyle(kSolidFill, 77);
    Bar(0, 0, GetMaxX(), GetMaxY());
    DrawTextureScaled(box, "RAINBOW", "", 1);
    for (int x = 0; x < 8; x++)
        EXPECT_EQ(At(x, 0), x);
    EXPECT_EQ(At(0, 1), 77) << "the row no patch covers";
    EXPECT_EQ(At(8, 0), 77) << "the patch is cut at the texture's width";
}

TEST_F(WallTextureTest, TheInfoPanelBoxFramesTheTextureOrOnlyItsCaption) {
    Open(TextureLumps(StandardTexture1()));
    // The texture begins 2 points inside the given corner, at (52, 62), so (54, 64) is its pixel
    // (2, 2), where the second patch starts.
    DrawTextureBox(50, 60, 65, 65, "LAYERED", "Upper");
    EXPECT_EQ(Pixel(52, 62), SolidPixel(0, 0, 1)) << "the texture inside the frame";
    EXPECT_EQ(Pixel(54, 64), SolidPixel(0, 0, 100));
    EXPECT_NE(Pixel(50, 60), 0) << "the frame";
    EXPECT_NE(Pixel(50 + 65 + 3, 60 + 65 + 3), 0);
    EXPECT_GT(Painted(52, 60 + 65 + 1 - CharHeight, 52 + 5 * CharWidth, 60 + 65 + 1), 0)
        << "the caption";
    // A name as SideDefs hold it: 8 characters, no terminator.
    struct {
        // The X follows the eighth character directly; a lookup that read on to a terminator would
        // search for a longer name and not find NEGATIVE.
        char field[8] = {'N', 'E', 'G', 'A', 'T', 'I', 'V', 'E'};
        char after = 'X';
    } side;
    DrawTextureBox(200, 60, 65, 65, side.field, nullptr);
    EXPECT_EQ(Pixel(202, 62), SolidPixel(0, 0, 1)) << "an 8-byte field";
    for (const char *name : {"-", "", static_cast<const char *>(nullptr)}) {
        ClearDevice();
        DrawTextureBox(50, 60, 65, 65, name, "Lower");
        // These rows end well above the caption, so a point here could come only from a texture or
        // a failure display.
        EXPECT_EQ(Painted(52, 62, 52 + 63, 62 + 40), 0)
            << "no texture for " << (name ? name : "null");
        EXPECT_GT(Painted(52, 60 + 65 + 1 - CharHeight, 52 + 5 * CharWidth, 60 + 65 + 1), 0)
            << "the caption alone";
    }
}

TEST_F(WallTextureTest, TheCacheGivesTheSamePixels) {
    Open(TextureLumps(StandardTexture1()));
    DrawTextureScaled(box, "LAYERED", "", 2);
    std::vector<uint8_t> first = Snapshot();
    EXPECT_GT(TextureCacheBytes(), 0);
    ClearDevice();
    DrawTextureScaled(box, "LAYERED", "", 2);
    EXPECT_EQ(Snapshot(), first) << "from the cache";
    // Dropping the cache forces the next draw to compose again, which must give the same screen as
    // the cached one.
    FreeTextureCache();
    EXPECT_EQ(TextureCacheBytes(), 0);
    ClearDevice();
    DrawTextureScaled(box, "LAYERED", "", 2);
    EXPECT_EQ(Snapshot(), first) << "composed afresh";
}

TEST_F(WallTextureTest, TextureSizes) {
    Open(TextureLumps(StandardTexture1()));
    struct Case {
        const char *name;
        int width, height;
    } cases[] = {{"PLAIN", 8, 8}, {"layered", 16, 8}, {"CLIPPED", 6, 5}, {"SECOND", 16, 8},
                 {"-", -1, -1},   {"NOSUCH", -1, -1}, {"", -1, -1}};
    for (const Case &c : cases) {
        // Starting at 0 shows that a name that is not found really has -1 written to both sizes.
        int16_t width = 0, height = 0;
        GetTextureSize(c.name, &width, &height);
        EXPECT_EQ(width, c.width) << c.name;
        EXPECT_EQ(height, c.height) << c.name;
    }
}

TEST_F(WallTextureTest, TEXTURE2OnlyWithEpisodicNames) {
    // MAP01 makes the load set LevelNaming to 2, under which TEXTURE2 is not searched. SECOND is
    // then an unknown texture, and drawing it paints nothing, not even a failure display.
    Open(Concat(TextureLumps(StandardTexture1()), {{"MAP01", {}}}));
    ASSERT_EQ(LevelNaming, 2);
    int16_t width = 0, height = 0;
    GetTextureSize("SECOND", &width, &height);
    EXPECT_EQ(width, -1);
    DrawTextureScaled(box, "SECOND", "", 1);
    EXPECT_EQ(Painted(0, 0, GetMaxX(), GetMaxY()), 0);
}

TEST_F(WallTextureTest, TheCacheFollowsLevelNaming) {
    Open(TextureLumps(StandardTexture1()));
    int16_t width = 0, height = 0;
    GetTextureSize("SECOND", &width, &height);
    EXPECT_EQ(width, 16);
    // Changed without freeing the cache: the lookup has to notice the new value itself and stop
    // finding SECOND.
    LevelNaming = 2;
    GetTextureSize("SECOND", &width, &height);
    EXPECT_EQ(width, -1);
    // LevelNaming is a global that outlives this test, so 2 must not be left in it.
    LevelNaming = 1;
}

// TEXTURE1 lumps whose counts or offsets do not fit.
TEST_F(WallTextureTest, ADamagedTextureLumpIsRefused) {
    std::vector<uint8_t> good = StandardTexture1();
    std::vector<uint8_t> manyOffsets = good;
    // The lump is 296 bytes long, while 90 offsets need 4 + 4 * 90 = 364. The count stays below
    // the limit of 100, so it is the offsets that are refused.
    PutInt32(manyOffsets, 0, 90);
    std::vector<uint8_t> negative = good;
    PutInt32(negative, 0, -1);
    std::vector<uint8_t> farRecord = good;
    // Byte 8 holds the second texture's offset. It now points 10 bytes before the end, too near
    // for the 22 bytes that precede a record's patches.
    PutInt32(farRecord, 8, int32_t(good.size()) - 10);
    std::vector<uint8_t> manyPatches = good;
    // The first offset, 4 + 4 * 7 = 32, is read from bytes 4 and 5. The patch count is 20 bytes
    // into that record, at byte 52, and 30000 patches of 10 bytes run far past the lump.
    Put16(manyPatches, size_t(good[4] | good[5] << 8) + 20, 30000);
    struct Case {
        const char *what;
        std::vector<uint8_t> lump;
        const char *fault;
    } cases[] = {
        {"no count", {1, 0}, "has no texture count"},
        {"negative count", negative, "has a negative texture count"},
        {"count past the offsets", manyOffsets, "has more offsets than fit its lump"},
        {"record past the lump", farRecord, "has a texture outside its lump"},
        {"patches past the lump", manyPatches, "has patches outside its lump"},
    };
    // The last argument is the largest number of textures allowed: seven pass with 100 and fail
    // with 6. Null means no fault.
    EXPECT_EQ(TextureLumpFault(good.data(), int32_t(good.size()), 100), nullptr);
    EXPECT_STREQ(TextureLumpFault(good.data(), int32_t(good.size()), 6), "holds too many textures");
    for (const Case &c : cases) {
        EXPECT_STREQ(TextureLumpFault(c.lump.data(), int32_t(c.lump.size()), 100), c.fault)
            << c.what;
    }
    // On the text screen: the message, then a key.
    LoadMain(TextureLumps(manyOffsets));
    // The key must be waiting before the first lookup, because that call shows the message.
    SetConsoleInputText("\n");
    int16_t width = 0, height = 0;
    GetTextureSize("PLAIN", &width, &height);
    EXPECT_EQ(width, -1) << "no texture of the damaged lump";
    GetTextureSize("SECOND", &width, &height);
    EXPECT_EQ(width, 16) << "TEXTURE2 still serves";
    EXPECT_NE(out.find("TEXTURE1 has more offsets than fit its lump"), std::string::npos) << out;
}

TEST_F(WallTextureTest, ADamagedPatchNamesLumpDrawsNoPatch) {
    std::vector<uint8_t> names = BuildPatchNames({"BIG"});
    // Five names need 4 + 8 * 5 = 44 bytes, but the lump has 12.
    PutInt32(names, 0, 5);
    std::vector<TestLump> lumps = TextureLumps(StandardTexture1());
    lumps[1].data = names;
    Open(lumps);
    EXPECT_STREQ(PatchNamesFault(names.data(), int32_t(names.size())),
                 "has more names than fit its lump");
    // The message waits for a key; a waiting key would stop the drawing, so
    // the texture is composed first.
    QueueKeys("Enter");
    ASSERT_NE(ComposeTexture("PLAIN"), nullptr);
    EXPECT_NE(out.find("PNAMES has more names than fit its lump"), std::string::npos) << out;
    DrawTextureScaled(box, "PLAIN", "", 1);
    // The whole list is refused, so even index 0, whose name does fit the lump, finds nothing.
    EXPECT_EQ(At(0, 0), 0);
    EXPECT_EQ(Pixel(box.left + 8, box.top + 8), MapColor(RED)) << "the reference finds no name";
}

TEST_F(WallTextureTest, TEXTURE1AndPNAMESMustExist) {
    Open({{"BIG", SolidPicture(8, 8)}});
    int16_t width = 0, height = 0;
    EXPECT_FATAL(GetTextureSize("PLAIN", &width, &height), "TEXTURE1 not found");
    // Nothing kept from the first WAD may answer for the second, so the cache goes before the WAD
    // is closed.
    FreeTextureCache();
    CloseWads(kCloseAllFiles, 1);
    Open({{"TEXTURE1", StandardTexture1()}, {"BIG", SolidPicture(8, 8)}});
    GetTextureSize("PLAIN", &width, &height);
    EXPECT_EQ(width, 8) << "sizes need no PNAMES";
    EXPECT_FATAL(DrawTextureScaled(box, "PLAIN", "", 1), "PNAMES not found");
}

} // namespace
