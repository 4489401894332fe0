#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/font.h"

namespace {

// A PSF1 image of 256 glyphs, 8 rows each, glyph g filled with byte g, and
// a Unicode table given per glyph.
std::vector<uint8_t> Psf1(const std::vector<std::vector<uint16_t>> &table) {
    std::vector<uint8_t> b = {0x36, 0x04, 0x02, 8};
    for (int g = 0; g < 256; g++)
        for (int r = 0; r < 8; r++)
            b.push_back(uint8_t(g));
    for (size_t g = 0; g < 256; g++) {
        if (g < table.size())
            for (uint16_t u : table[g]) {
                b.push_back(uint8_t(u));
                b.push_back(uint8_t(u >> 8));
            }
        b.push_back(0xFF);
        b.push_back(0xFF);
    }
    return b;
}

} // namespace

TEST(ConsoleFont, TheDebianFontShowsTheCodePage437Glyphs) {
    BitmapFont font;
    std::string error;
    ASSERT_TRUE(LoadPsfFont(kDefaultFontPath, font, error)) << error;
    EXPECT_EQ(font.width, 8);
    EXPECT_EQ(font.height, 8);
    // The box-drawing vertical bar is the same column on every row.
    for (int r = 0; r < 8; r++)
        EXPECT_EQ(GlyphRow(font, 0xB3, r), 0x18) << "row " << r;
    // The full block is solid, the blank and code 0 are empty.
    for (int r = 0; r < 8; r++) {
        EXPECT_EQ(GlyphRow(font, 0xDB, r), 0xFF);
        EXPECT_EQ(GlyphRow(font, ' ', r), 0);
        EXPECT_EQ(GlyphRow(font, 0, r), 0);
    }
    // The codes the editor uses all have a glyph.
    for (int code : {1, 4, 10, 15, 0xB3, 0xF8, 0xFB, int('A'), int('z'), int('%')}) {
        int bits = 0;
        for (int r = 0; r < 8; r++)
            bits |= GlyphRow(font, uint8_t(code), r);
        EXPECT_NE(bits, 0) << "code " << code;
    }
    // Every code of the page but the blanks has a glyph, except five
    // signs this font does not carry (peseta, reversed not, infinity,
    // intersection, identical to).
    std::vector<int> empty;
    for (int code = 1; code < 256; code++) {
        int bits = 0;
        for (int r = 0; r < 8; r++)
            bits |= GlyphRow(font, uint8_t(code), r);
        if (!bits && code != ' ' && code != 0xFF)
            empty.push_back(code);
    }
    EXPECT_EQ(empty, (std::vector<int>{0x9E, 0xA9, 0xEC, 0xEF, 0xF0}));
}

TEST(ConsoleFont, GlyphsAreFoundThroughTheUnicodeTable) {
    // Glyph 5 carries the smiley (code 1) after a sequence that must not
    // count; glyph 7 carries "A"; glyph 9 the degree sign (code 0xF8).
    std::vector<std::vector<uint16_t>> table(10);
    table[5] = {0xFFFE, 0x0041, 0x0301, 0x263A};
    table[7] = {0x0041};
    table[9] = {0x00B0};
    std::vector<uint8_t> image = Psf1(table);
    BitmapFont font;
    std::string error;
    ASSERT_TRUE(ParsePsfFont(image, font, error)) << error;
    EXPECT_EQ(GlyphRow(font, 'A', 0), 7);
    EXPECT_EQ(GlyphRow(font, 0xF8, 3), 9);
    // The smiley after 0xFFFE is part of the sequence, not the glyph's own.
    EXPECT_EQ(GlyphRow(font, 1, 0), 0);
    EXPECT_EQ(GlyphRow(font, 'B', 0), 0);
}

TEST(ConsoleFont, PsfTwoWithUtf8Table) {
    std::vector<uint8_t> b = {0x72, 0xB5, 0x4A, 0x86, 0, 0, 0, 0, 32, 0, 0, 0, 1, 0, 0, 0,
                              2,    0,    0,    0,    6, 0, 0, 0, 6,  0, 0, 0, 5, 0, 0, 0};
    for (int g = 0; g < 2; g++)
        for (int r = 0; r < 6; r++)
            b.push_back(uint8_t(0x10 + g));
    // Glyph 0: "x"; glyph 1: the light vertical box line U+2502 in UTF-8.
    for (uint8_t c :
         {uint8_t('x'), uint8_t(0xFF), uint8_t(0xE2), uint8_t(0x94), uint8_t(0x82), uint8_t(0xFF)})
        b.push_back(c);
    BitmapFont font;
    std::string error;
    ASSERT_TRUE(ParsePsfFont(b, font, error)) << error;
    EXPECT_EQ(font.width, 5);
    EXPECT_EQ(font.height, 6);
    EXPECT_EQ(GlyphRow(font, 'x', 5), 0x10);
    EXPECT_EQ(GlyphRow(font, 0xB3, 0), 0x11);
}

TEST(ConsoleFont, DamagedImagesAreRefused) {
    std::vector<uint8_t> good = Psf1({{0x41}});
    struct Case {
        const char *what;
        std::vector<uint8_t> image;
    };
    std::vector<Case> cases = {
        {"empty", {}},
        {"not a font", {'P', 'K', 3, 4, 0, 0}},
        {"glyphs cut short", std::vector<uint8_t>(good.begin(), good.begin() + 100)},
        {"table cut short", std::vector<uint8_t>(good.begin(), good.end() - 3)},
        {"no Unicode table",
         [] {
             std::vector<uint8_t> b = {0x36, 0x04, 0x00, 8};
             b.resize(4 + 256 * 8);
             return b;
         }()},
        {"zero height", {0x36, 0x04, 0x02, 0}},
        {"PSF2 header cut", {0x72, 0xB5, 0x4A, 0x86, 0, 0}},
    };
    for (const Case &c : cases) {
        BitmapFont font;
        std::string error;
        EXPECT_FALSE(ParsePsfFont(c.image, font, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    BitmapFont font;
    std::string error;
    EXPECT_FALSE(LoadPsfFont("/nonexistent/font.psf.gz", font, error));
    EXPECT_NE(error.find("/nonexistent/font.psf.gz"), std::string::npos);
}

TEST(ConsoleFont, CodePage437Table) {
    EXPECT_EQ(Cp437ToUnicode('A'), 0x41);
    EXPECT_EQ(Cp437ToUnicode(1), 0x263A);
    EXPECT_EQ(Cp437ToUnicode(0xB3), 0x2502);
    EXPECT_EQ(Cp437ToUnicode(0xF8), 0x00B0);
    EXPECT_EQ(Cp437ToUnicode(0xFB), 0x221A);
}
