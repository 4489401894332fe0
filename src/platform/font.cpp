/*
 * Turns a PC screen font file into a glyph table ordered by code page 437. The file is read
 * through zlib into memory, its first bytes select a version 1 or version 2 parser, and the parser
 * checks the header before it uses the sizes in it. The parser then walks the Unicode table to
 * learn which glyph draws which character, and the layout step copies one glyph for each code it
 * can match. The caller's font is written only after the whole table has been read, so a failed
 * load leaves it as it was.
 */
#include "platform/font.h"

#include <zlib.h>

#include <array>
#include <cstring>
#include <unordered_map>

namespace {

// What a PC shows for each code of code page 437.
constexpr std::array<uint16_t, 256> kCp437 = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642,
    0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC, 0x0020, 0x0021, 0x0022, 0x0023,
    0x0024, 0x0025, 0x0026, 0x0027, 0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B,
    0x003C, 0x003D, 0x003E, 0x003F, 0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F, 0x0050, 0x0051, 0x0052, 0x0053,
    0x0054, 0x0055, 0x0056, 0x0057, 0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067, 0x0068, 0x0069, 0x006A, 0x006B,
    0x006C, 0x006D, 0x006E, 0x006F, 0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302, 0x00C7, 0x00FC, 0x00E9, 0x00E2,
    0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2,
    0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566,
    0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0,
    0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A,
    0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Characters that fonts often carry under a neighbouring code point.
struct Alternate {
    uint16_t wanted;
    uint16_t instead;
};
// Consulted only when the wanted character has no glyph, and each pair works one way unless it is
// also listed reversed. Code 0xF9 wants U+2219 and falls back to U+00B7, while code 0xFA does the
// opposite.
constexpr Alternate kAlternates[] = {
    {0x2219, 0x00B7}, {0x00B7, 0x2219}, {0x00DF, 0x03B2}, {0x03A9, 0x2126}, {0x00B5, 0x03BC},
    {0x03B5, 0x2208}, {0x00A0, 0x0020}, {0x2022, 0x25CF}, {0x25BA, 0x25B6}, {0x25C4, 0x25C0},
};

// Widened before shifting, so a high top byte cannot overflow a signed int; four bytes must exist
// at this offset.
uint32_t ReadLe32(const std::vector<uint8_t> &b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
           uint32_t(b[at + 3]) << 24;
}

// Decodes one UTF-8 character at b[at]; returns its length, 0 when malformed.
size_t DecodeUtf8(const std::vector<uint8_t> &b, size_t at, size_t end, uint32_t &cp) {
    uint8_t c = b[at];
    // The lead byte gives the length; a stray continuation byte, 0x80 to 0xBF, matches no case and
    // yields 0.
    size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || at + len > end)
        return 0;
    cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    for (size_t i = 1; i < len; i++) {
        // Each further byte must look like 10xxxxxx and adds six bits: E2 96 88 goes 0x2, 0x96,
        // 0x2588.
        if ((b[at + i] & 0xC0) != 0x80)
            return 0;
        cp = cp << 6 | (b[at + i] & 0x3F);
    }
    return len;
}

// Fills the code-page-437 layout from the glyphs and the Unicode map.
void LayOutCp437(const std::vector<uint8_t> &image, size_t glyphStart, size_t glyphBytes,
                 size_t rowBytes, const std::unordered_map<uint32_t, uint32_t> &glyphOf,
                 BitmapFont &font) {
    font.rows.assign(256 * size_t(font.height), 0);
    for (int code = 0; code < 256; code++) {
        uint32_t want = kCp437[code];
        auto it = glyphOf.find(want);
        if (it == glyphOf.end()) {
            // When an alternate is absent too, the search leaves the iterator at the end, which
            // the next test reads as no glyph.
            for (const Alternate &a : kAlternates)
                if (a.wanted == want && (it = glyphOf.find(a.instead)) != glyphOf.end())
                    break;
        }
        // Code 0 stays blank even if the font maps U+0000.
        if (code == 0 || it == glyphOf.end())
            continue;
        // Glyph indexes come from the parsers' loops and are below the glyph count, whose bitmaps
        // were checked to fit before the table.
        size_t g = glyphStart + size_t(it->second) * glyphBytes;
        for (int r = 0; r < font.height; r++)
            font.rows[size_t(code) * size_t(font.height) + size_t(r)] =
                image[g + size_t(r) * rowBytes];
    }
}

bool ParsePsf1(const std::vector<uint8_t> &b, BitmapFont &font, std::string &error) {
    uint8_t mode = b[2];
    size_t height = b[3];
    size_t count = (mode & 1) ? 512 : 256;
    if (height == 0 || height > 32) {
        error = "bad glyph height";
        return false;
    }
    // Bitmaps follow the four header bytes, one byte per row, so 256 glyphs of 16 rows put the
    // table at 4100.
    size_t table = 4 + count * height;
    if (!(mode & 2)) {
        error = "font has no Unicode table";
        return false;
    }
    if (table > b.size()) {
        error = "font file is truncated";
        return false;
    }
    std::unordered_map<uint32_t, uint32_t> glyphOf;
    size_t at = table;
    for (uint32_t glyph = 0; glyph < count; glyph++) {
        bool sequence = false;
        for (;;) {
            if (at + 2 > b.size()) {
                error = "Unicode table is truncated";
                return false;
            }
            uint16_t u = uint16_t(b[at] | b[at + 1] << 8);
            at += 2;
            if (u == 0xFFFF)
                break;
            // After 0xFFFE come multi-character sequences, which cannot stand for a single code,
            // so the rest of the list is skipped. For single characters emplace keeps the first
            // glyph that claims them.
            if (u == 0xFFFE)
                sequence = true;
            else if (!sequence)
                glyphOf.emplace(u, glyph);
        }
    }
    font.width = 8;
    font.height = int16_t(height);
    LayOutCp437(b, 4, height, 1, glyphOf, font);
    return true;
}

bool ParsePsf2(const std::vector<uint8_t> &b, BitmapFont &font, std::string &error) {
    if (b.size() < 32) {
        error = "font file is truncated";
        return false;
    }
    uint32_t headerSize = ReadLe32(b, 8), flags = ReadLe32(b, 12), count = ReadLe32(b, 16);
    uint32_t glyphBytes = ReadLe32(b, 20), height = ReadLe32(b, 24), width = ReadLe32(b, 28);
    // One byte per row holds at most eight pixels, hence the glyph bytes must equal the height.
    // With the count limit the bitmaps take at most 65536 * 32 bytes.
    if (width == 0 || width > 8 || height == 0 || height > 32 || glyphBytes != height ||
        count == 0 || count > 65536) {
        error = "unsupported glyph size";
        return false;
    }
    if (!(flags & 1)) {
        error = "font has no Unicode table";
        return false;
    }
    // Added in 64 bits, because a header size near 2^32 would wrap in 32 and pass the length
    // check.
    uint64_t table = uint64_t(headerSize) + uint64_t(count) * glyphBytes;
    // A longer header is accepted, since the glyphs are found from its stated size; a shorter one
    // would overlap the fields just read.
    if (headerSize < 32 || table > b.size()) {
        error = "font file is truncated";
        return false;
    }
    std::unordered_map<uint32_t, uint32_t> glyphOf;
    size_t at = size_t(table);
    for (uint32_t glyph = 0; glyph < count; glyph++) {
        bool sequence = false;
        for (;;) {
            if (at >= b.size()) {
                error = "Unicode table is truncated";
                return false;
            }
            // 0xFF and 0xFE never occur in UTF-8, so they can mark the end of a glyph's list and
            // the start of its sequences.
            if (b[at] == 0xFF) {
                at++;
                break;
            }
            if (b[at] == 0xFE) {
                sequence = true;
                at++;
                continue;
            }
            uint32_t cp = 0;
            size_t len = DecodeUtf8(b, at, b.size(), cp);
            if (len == 0) {
                error = "Unicode table is damaged";
                return false;
            }
            if (!sequence)
                glyphOf.emplace(cp, glyph);
            at += len;
        }
    }
    font.width = int16_t(width);
    font.height = int16_t(height);
    LayOutCp437(b, headerSize, glyphBytes, 1, glyphOf, font);
    return true;
}

} // namespace

uint16_t Cp437ToUnicode(uint8_t code) { return kCp437[code]; }

bool ParsePsfFont(const std::vector<uint8_t> &image, BitmapFont &font, std::string &error) {
    // The four-byte minimum also covers the mode and height that ParsePsf1 reads at once.
    if (image.size() >= 4 && image[0] == 0x36 && image[1] == 0x04)
        return ParsePsf1(image, font, error);
    if (image.size() >= 4 && image[0] == 0x72 && image[1] == 0xB5 && image[2] == 0x4A &&
        image[3] == 0x86)
        return ParsePsf2(image, font, error);
    error = "not a PSF font";
    return false;
}

bool LoadPsfFont(const char *path, BitmapFont &font, std::string &error) {
    // zlib passes files without a gzip header through unchanged, so plain fonts take the same
    // path.
    gzFile f = gzopen(path, "rb");
    if (!f) {
        error = std::string("cannot open ") + path;
        return false;
    }
    std::vector<uint8_t> image;
    uint8_t buffer[16384];
    int n;
    // A console font is a few kilobytes; anything past 1 MB is not one.
    while ((n = gzread(f, buffer, sizeof buffer)) > 0 && image.size() < (1u << 20))
        image.insert(image.end(), buffer, buffer + n);
    // The loop leaves gzread's last result in n: 0 at the end of the data, negative only on an
    // error.
    bool readError = n < 0;
    gzclose(f);
    if (readError) {
        error = std::string("cannot read ") + path;
        return false;
    }
    if (!ParsePsfFont(image, font, error)) {
        error = std::string(path) + ": " + error;
        return false;
    }
    return true;
}
