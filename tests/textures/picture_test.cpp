/*
 * Tests pictures at two levels. DecodePicture, which turns a lump of column posts into pixels with
 * an opacity flag for each, is checked on lumps built in memory. The drawing functions are checked
 * by reading the screen back after they draw lumps of a loaded WAD. Most test pictures have
 * colours that depend on column and row, which makes shifts and clipping visible.
 */
#include "textures/picture.h"

#include <gtest/gtest.h>

#include "memory/farmemory.h"
#include "platform/keyboard.h"
#include "screen/graphics.h"
#include "textures/texture_lumps.h"

namespace {

TEST(DecodePicture, PostsBecomePixelsAndTheRestStaysTransparent) {
    // Column 0 has posts at rows 0 to 1 and at row 4, column 1 has none, and column 2 has one at
    // rows 1 to 5.
    std::vector<uint8_t> lump =
        BuildPicture(3, 6, {{{0, {10, 11}}, {4, {12}}}, {}, {{1, {20, 21, 22, 23, 24}}}}, -5, 7);
    PictureImage image;
    ASSERT_EQ(DecodePicture(lump.data(), int32_t(lump.size()), &image), kPictureOk);
    EXPECT_EQ(image.width, 3);
    EXPECT_EQ(image.height, 6);
    EXPECT_EQ(image.leftOffset, -5);
    EXPECT_EQ(image.topOffset, 7);
    EXPECT_EQ(image.goodColumns, 3);
    auto at = [&](int c, int r) { return size_t(r * 3 + c); };
    EXPECT_EQ(image.pixels[at(0, 0)], 10);
    EXPECT_EQ(image.pixels[at(0, 1)], 11);
    EXPECT_FALSE(image.opaque[at(0, 2)]);
    EXPECT_EQ(image.pixels[at(0, 4)], 12);
    for (int r = 0; r < 6; r++)
        EXPECT_FALSE(image.opaque[at(1, r)]) << "the empty column, row " << r;
    EXPECT_FALSE(image.opaque[at(2, 0)]);
    EXPECT_EQ(image.pixels[at(2, 5)], 24);
}

TEST(DecodePicture, RowsPastTheHeightAreDropped) {
    // The post starts at row 1 of 2, so 5 is kept and 6, 7 and 8 fall below the picture.
    std::vector<uint8_t> lump = BuildPicture(1, 2, {{{1, {5, 6, 7, 8}}}});
    PictureImage image;
    ASSERT_EQ(DecodePicture(lump.data(), int32_t(lump.size()), &image), kPictureOk);
    EXPECT_EQ(image.pixels.size(), 2u);
    EXPECT_EQ(image.pixels[1], 5);
}

// Lumps that do not fit: the failure and how many columns are usable.
struct BadLump {
    const char *what;
    std::vector<uint8_t> lump;
    PictureStatus status;
    int goodColumns;
};

// The lump is taken by value, so each case alters its own copy of the good one.
std::vector<uint8_t> WithInt32(std::vector<uint8_t> lump, size_t at, int32_t value) {
    PutInt32(lump, at, value);
    return lump;
}
std::vector<uint8_t> WithInt16(std::vector<uint8_t> lump, size_t at, int value) {
    Put16(lump, at, value);
    return lump;
}
std::vector<uint8_t> Cut(std::vector<uint8_t> lump, size_t size) {
    lump.resize(size);
    return lump;
}
// A column of posts longer than 512 bytes before its end mark.
std::vector<uint8_t> LongColumn() {
    // A post of one pixel takes 5 bytes, so 110 of them take 550. The column before it is short
    // and stays usable.
    std::vector<TestPost> posts;
    for (int i = 0; i < 110; i++)
        posts.push_back({i, {uint8_t(i)}});
    return BuildPicture(2, 200, {TestColumn{{0, {1}}}, posts});
}

TEST(DecodePicture, LumpsThatDoNotFitAreRefused) {
    std::vector<uint8_t> good = SolidPicture(4, 4);
    // In the 4 x 4 picture the header takes 8 bytes and the column offsets 16, so a lump of 20
    // bytes lacks the last offset. The offset of column c is at 8 + 4 * c, and spoiling column 2
    // leaves columns 0 and 1 usable. The sizes 321 and 201 are the first past the limits of 320
    // and 200.
    std::vector<BadLump> cases = {
        {"shorter than a header", Cut(good, 7), kPictureNotImage, 0},
        {"width 0", WithInt16(good, 0, 0), kPictureNotImage, 0},
        {"width 321", WithInt16(good, 0, 321), kPictureNotImage, 0},
        {"negative width", WithInt16(good, 0, -4), kPictureNotImage, 0},
        {"height 0", WithInt16(good, 2, 0), kPictureNotImage, 0},
        {"height 201", WithInt16(good, 2, 201), kPictureNotImage, 0},
        {"column table past the lump", Cut(good, 8 + 4 * 3), kPictureNotImage, 0},
        {"column offset past the lump", WithInt32(good, 8 + 4 * 2, 1 << 20), kPictureBadColumn, 2},
        {"negative column offset", WithInt32(good, 8 + 4 * 1, -20), kPictureBadColumn, 1},
        {"post runs past the lump", Cut(good, good.size() - 3), kPictureBadColumn, 3},
        {"no end mark within 512 bytes", LongColumn(), kPictureBadColumn, 1},
    };
    for (const BadLump &c : cases) {
        PictureImage image;
        EXPECT_EQ(DecodePicture(c.lump.data(), int32_t(c.lump.size()), &image), c.status) << c.what;
        EXPECT_EQ(image.goodColumns, c.goodColumns) << c.what;
    }
}

TEST(PictureBufferSize, TheLargeReadAndTheMemoryRule) {
    // Beside the buffer, 492 bytes and 4 per column must stay free. For width 10 that is 532, so a
    // lump of 1000 needs 1532 and fails with 1531. When exactly the large buffer's size is left
    // over, the lump's own size is used instead.
    struct Case {
        int32_t lump, width, free, buffer;
    } cases[] = {
        {1000, 64, 1 << 20, kPictureBufferBytes},          // small lump, memory to spare
        {60000, 64, 1 << 20, 60000},                       // a large lump is read whole
        {1000, 64, kPictureBufferBytes + 492 + 256, 1000}, // budget just 49152: the lump's size
        {1000, 10, 1000 + 492 + 40, 1000},                 // just fits
        {1000, 10, 1000 + 492 + 39, -1},                   // one byte short: "no memory"
    };
    for (const Case &c : cases)
        EXPECT_EQ(PictureBufferSize(c.lump, c.width, c.free), c.buffer)
            << c.lump << " " << c.width << " " << c.free;
}

struct DrawPictureTest : TextureFixture {
    void SetUp() override {
        TextureFixture::SetUp();
        std::vector<uint8_t> wide = SolidPicture(2, 2);
        Put16(wide, 0, 321);
        Open({{"PLAYPAL", std::vector<uint8_t>(768 * 14, 40)},
              {"TALL", SolidPicture(30, 40)},
              {"HOLES", BuildPicture(2, 4, {{{1, {77}}}, {{3, {88}}}})},
              {"WIDE", wide},
              {"DAMAGED", WithInt32(SolidPicture(4, 4), 8 + 4 * 2, 1 << 20)},
              {"F1_START", {}},
              {"FLOOR", BuildFlat(3)},
              {"SHORT", std::vector<uint8_t>(4095, 9)},
              {"F1_END", {}}});
    }
};

TEST_F(DrawPictureTest, PixelsAreDrawnAsPaletteIndicesAtTheOffset) {
    DrawPicture({100, 100, 300, 300}, "HOLES", &MainWadFile, 3, 2, 1);
    // The post of column 0 starts at row 1: 100 + 3 across, 100 + 2 + 1 down.
    EXPECT_EQ(Pixel(103, 103), 77);
    EXPECT_EQ(Pixel(104, 105), 88);
    EXPECT_EQ(Painted(100, 100, 300, 300), 2) << "only the posts' pixels";
}

TEST_F(DrawPictureTest, NegativeOffsetsDrawAtTheCorner) {
    // One negative offset is enough: the 5 is dropped as well.
    DrawPicture({100, 100, 300, 300}, "HOLES", &MainWadFile, 5, -1, 1);
    EXPECT_EQ(Pixel(100, 101), 77);
    EXPECT_EQ(Pixel(101, 103), 88);
}

TEST_F(DrawPictureTest, PostsAreClippedToTheBoxAtEveryScale) {
    for (int scale = 1; scale <= 3; scale++) {
        ClearDevice();
        PictureBox box{50, 60, 50 + 10, 60 + 20};
        DrawPicture(box, "TALL", &MainWadFile, 0, 0, scale);
        // The limits leave room for whole squares. At scale 3 they are 56 and 76: columns start at
        // 50, 53 and 56, the limit included, and rows from 60 to 75, the limit excluded.
        int limitX = box.right - 2 * scale + 2, limitY = box.bottom - 2 * scale + 2;
        // The last column and row drawn, and nothing beyond.
        int lastX = box.left + scale * ((limitX - box.left) / scale);
        int lastY = box.top + scale * ((limitY - 1 - box.top) / scale);
        EXPECT_EQ(Pixel(lastX, lastY),
                  SolidPixel((lastX - box.left) / scale, (lastY - box.top) / scale))
            << "scale " << scale;
        EXPECT_EQ(Painted(box.left, box.top, GetMaxX(), GetMaxY()),
                  Painted(box.left, box.top, lastX + scale - 1, lastY + scale - 1))
            << "scale " << scale;
        EXPECT_LE(lastX + scale - 1, box.right) << "squares stay inside, scale " << scale;
        EXPECT_LE(lastY + scale - 1, box.bottom) << "scale " << scale;
        EXPECT_EQ(Pixel(box.left + 1, box.top), scale == 1 ? SolidPixel(1, 0) : SolidPixel(0, 0))
            << "each pixel a square, scale " << scale;
    }
}

TEST_F(DrawPictureTest, APictureOfAll256ColoursKeepsItsHoles) {
    // Column c is colour c; column 256 has no post.
    std::vector<TestColumn> columns;
    for (int c = 0; c < 256; c++)
        columns.push_back({{0, {uint8_t(c)}}});
    columns.push_back({});
    std::vector<uint8_t> lump = BuildPicture(257, 1, columns);
    PictureImage image;
    ASSERT_EQ(DecodePicture(lump.data(), int32_t(lump.size()), &image), kPictureOk);
    // No index is left over to stand for transparent, so the hole can be told only by the opaque
    // flags.
    EXPECT_EQ(image.transparentKey, -1);
    for (int scale : {1, 2}) {
        SetFillStyle(kSolidFill, 77);
        Bar(0, 0, GetMaxX(), GetMaxY());
        DrawPictureImage({0, 10, GetMaxX(), 100}, image, 0, 0, scale);
        EXPECT_EQ(Pixel(5 * scale, 10), 5) << scale;
        EXPECT_EQ(Pixel(255 * scale, 10), 255) << scale;
        EXPECT_EQ(Pixel(256 * scale, 10), 77) << "the hole, scale " << scale;
        EXPECT_EQ(Pixel(5 * scale, 10 + scale), 77) << "below the picture, scale " << scale;
    }
}

TEST_F(DrawPictureTest, APicture321WideShowsNotImage) {
    PictureBox box{100, 100, 300, 250};
    DrawPicture(box, "WIDE", &MainWadFile, 0, 0, 1);
    EXPECT_EQ(Pixel(108, 108), MapColor(RED)) << "the diagonal from the top left";
    EXPECT_EQ(Pixel(292, 108), MapColor(RED)) << "the diagonal from the top right";
    EXPECT_GT(
        Painted(100 + CharWidth, 100 + CharHeight, 100 + 12 * CharWidth, 100 + 2 * CharHeight), 20)
        << "the text";
    EXPECT_EQ(PictureFailureText(kPictureNotImage), std::string(" not image "));
}

TEST_F(DrawPictureTest, ADamagedColumnEndsTheDrawingWithNotImage) {
    // The offset of 20 puts the four picture rows at 120 to 123, away from the text that starts at
    // 104.
    DrawPicture({100, 100, 300, 250}, "DAMAGED", &MainWadFile, 0, 20, 1);
    EXPECT_EQ(Pixel(101, 120), SolidPixel(1, 0)) << "the columns before it are drawn";
    EXPECT_EQ(Pixel(102, 120), 0) << "the damaged one is not";
    EXPECT_GT(Painted(104, 104, 104 + 8 * CharWidth, 104 + CharHeight - 1), 10) << "NotIMAGE";
}

TEST_F(DrawPictureTest, NoMemoryForTheReadShowsTheFailure) {
    int32_t saved = FarBudget();
    // Budget less free bytes is what is in use, so this leaves exactly 400 free, less than the 492
    // + 4 * 30 = 612 that a picture 30 wide needs beside its buffer.
    SetFarBudget(FarBudget() - FarFreeBytes() + 400);
    DrawPicture({100, 100, 300, 250}, "TALL", &MainWadFile, 0, 0, 1);
    SetFarBudget(saved);
    EXPECT_EQ(Pixel(108, 108), MapColor(RED));
    EXPECT_EQ(Pixel(103, 103), 0) << "no picture pixel";
}

TEST_F(DrawPictureTest, TheSizeRequestShowsTheSizeUnderTheBox) {
    PictureBox box{100, 100, 300, 250};
    // kSizeRequest takes the place of the x offset, which then counts as 0.
    DrawPicture(box, "TALL", &MainWadFile, kSizeRequest, 0, 1);
    EXPECT_EQ(Pixel(100, 100), SolidPixel(0, 0)) << "drawn at offset 0";
    EXPECT_GT(Painted(100, 251, 300, 251 + CharHeight + 4), 0) << "the text under the box";
}

TEST_F(DrawPictureTest, AMissingLumpOrAWaitingKeyDrawsNothing) {
    DrawPicture({100, 100, 300, 250}, "NOSUCH", &MainWadFile, 0, 0, 1);
    DrawSprite({100, 100, 300, 250}, "NOSUCH", 0, 0, 1);
    EXPECT_EQ(Painted(0, 0, GetMaxX(), GetMaxY()), 0);
    std::string error;
    ASSERT_TRUE(LoadInputScriptText("key x\n", error)) << error;
    // The key may need several polls to arrive; with a limit of ten, a lost key fails the test
    // instead of hanging it.
    for (int i = 0; i < 10 && !KeyReady(); i++) {
    }
    ASSERT_TRUE(KeyReady());
    DrawPicture({100, 100, 300, 250}, "TALL", &MainWadFile, 0, 0, 1);
    DrawFlat({100, 100, 300, 250}, "FLOOR", 1);
    EXPECT_EQ(Painted(0, 0, GetMaxX(), GetMaxY()), 0);
    // Takes the key out again, so that it cannot stop later drawing.
    ReadKeyWord();
}

TEST_F(DrawPictureTest, FlatSquaresAreClippedToTheBox) {
    PictureBox box{10, 20, 10 + 100, 20 + 90};
    DrawFlat(box, "FLOOR", 2);
    EXPECT_EQ(Pixel(10, 20), 3);
    EXPECT_EQ(Pixel(11, 21), 3) << "a 2 x 2 square";
    EXPECT_EQ(Pixel(12, 20), 4);
    // 100 across and 90 down from the corner are flat column 50 and row 45; the second half of
    // that square lies outside the box.
    EXPECT_EQ(Pixel(110, 110), uint8_t(3 + 50 + 45)) << "the half square at the corner";
    // Both edges belong to the box, so it is 101 x 91 pixels. The flat's values in it run from 3
    // to 98, so none is mistaken for the cleared screen.
    EXPECT_EQ(Painted(box.left, box.top, GetMaxX(), GetMaxY()), 101 * 91);
}

TEST_F(DrawPictureTest, AMissingOrShortFlatShowsGrayDiagonals) {
    // SHORT has 4095 bytes, one less than the 64 x 64 of a flat. They are all 9, so the 0 between
    // the diagonals shows that it was not drawn there.
    for (const char *name : {"NOSUCH", "SHORT"}) {
        ClearDevice();
        DrawFlat({10, 20, 137, 147}, name, 1);
        EXPECT_EQ(Pixel(12, 22), MapColor(DARKGRAY)) << name;
        EXPECT_EQ(Pixel(135, 22), MapColor(DARKGRAY)) << name;
        EXPECT_EQ(Pixel(40, 22), 0) << name;
    }
}

} // namespace
