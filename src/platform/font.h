// Bitmap fonts for the graphics library: console fonts in the PSF format
// (version 1 or 2, plain or gzip-compressed), laid out by code page 437 so
// that the editor's character codes show the glyphs they show on a PC.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// 256 glyphs in code-page-437 order, one byte per row (bit 7 leftmost),
// at most 8 pixels wide.
struct BitmapFont {
    int16_t width = 0;
    int16_t height = 0;
    std::vector<uint8_t> rows; // 256 * height bytes
};

// The console font that stands in for the library's built-in 8 x 8 font.
inline constexpr const char *kDefaultFontPath = "/usr/share/consolefonts/Uni2-VGA8.psf.gz";

// The Unicode character that code page 437 shows for a code (0 for code 0).
uint16_t Cp437ToUnicode(uint8_t code);

// Lays out a PSF font image (already uncompressed) through its Unicode
// table. Refuses images that are damaged or have no Unicode table, with the
// reason in error. Codes whose character the font lacks get an empty glyph.
bool ParsePsfFont(const std::vector<uint8_t> &image, BitmapFont &font, std::string &error);

// Reads and lays out a font file (gzip or plain).
bool LoadPsfFont(const char *path, BitmapFont &font, std::string &error);

// The glyph row of a code; rows outside the glyph read as empty.
inline uint8_t GlyphRow(const BitmapFont &font, uint8_t code, int row) {
    if (row < 0 || row >= font.height)
        return 0;
    return font.rows[size_t(code) * size_t(font.height) + size_t(row)];
}
