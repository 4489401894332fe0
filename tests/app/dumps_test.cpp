#include "app/dumps.h"

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

namespace {

TEST(DumpLine, FullLine) {
    uint8_t bytes[16];
    for (int i = 0; i < 16; i++)
        bytes[i] = static_cast<uint8_t>('A' + i);
    bytes[3] = 0;
    bytes[4] = 31;
    bytes[5] = 32;
    std::string line;
    AppendDumpLine(line, 0x30, bytes, 16);
    EXPECT_EQ(line,
              "0030:  41 42 43 00 1F 20 47 48 49 4A 4B 4C 4D 4E 4F 50 \u2502 ABC.. GHIJKLMNOP \u2502\n");
}

TEST(DumpLine, ShortLastLineIsPadded) {
    const uint8_t bytes[4] = {'W', 'A', 'D', '!'};
    std::string line;
    AppendDumpLine(line, 16, bytes, 4);
    EXPECT_EQ(line, "0010:  57 41 44 21" + std::string(12 * 3, ' ') + " \u2502 WAD!" +
                        std::string(12, ' ') + " \u2502\n");
}

TEST(DumpLine, HighCharactersAreThePcCharacterSet) {
    const uint8_t bytes[5] = {0xB3, 0xC4, 0xDB, 0x7F, 0xFE};
    std::string line;
    AppendDumpLine(line, 0x12345, bytes, 5);
    EXPECT_EQ(line.substr(0, 22), "12345:  B3 C4 DB 7F FE");
    EXPECT_NE(line.find("\u2502 \u2502\u2500\u2588\u2302\u25A0"), std::string::npos) << line;
}

TEST(PcChars, AsciiIsItself) {
    EXPECT_STREQ(PcCharUtf8('A'), "A");
    EXPECT_STREQ(PcCharUtf8(' '), " ");
    EXPECT_STREQ(PcCharUtf8(0x80), "\u00C7");
    EXPECT_STREQ(PcCharUtf8(0xFF), "\u00A0");
}

} // namespace
