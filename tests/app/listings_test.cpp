#include "app/listings.h"

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

namespace {

std::string Format32(const char *format, int32_t value, int width, int *length = nullptr) {
    char out[64];
    int n = FormatNumber(format, &value, out, width);
    if (length)
        *length = n;
    return out;
}

struct FormatCase {
    const char *format;
    int32_t value;
    int width;
    const char *expected;
    int length;
};

TEST(FormatNumber, FourByteValues) {
    const FormatCase cases[] = {
        {"4,", 1234567, 10, " 1,234,567", 9},
        {"4,", 999, 7, "    999", 3},
        {"4,", 1000, 7, "  1,000", 5},
        {"4,", 0, 7, "      0", 1},
        {"4,", 100000, 7, "100,000", 7},
        {"4,", 1234567, 7, "1,234,5", 9}, // cut on the right
        {"4,", -1234, 7, " -1,234", 6},
        {"4,", -123, 7, "   -123", 4},
        {"4,", INT32_MIN, 14, "-2,147,483,648", 14},
        {"4,", INT32_MAX, 13, "2,147,483,647", 13},
        {"4 ", 1234567, 10, "   1234567", 7},
        {"4", 1234567, 10, "   1234567", 7},
        {"4z", 42, 6, "000042", 2},
        {"4z", -42, 6, "-00042", 3},
        {"4z", 123456, 3, "123", 6},
        {"4,", 5, 0, "", 1},
    };
    for (const FormatCase &c : cases) {
        int length = -1;
        EXPECT_EQ(Format32(c.format, c.value, c.width, &length), c.expected)
            << c.format << " " << c.value << " width " << c.width;
        EXPECT_EQ(length, c.length) << c.format << " " << c.value;
    }
}

TEST(FormatNumber, ReadsOnlyTheGivenSize) {
    char out[16];
    int16_t w = 42;
    EXPECT_EQ(FormatNumber("2z", &w, out, 5), 2);
    EXPECT_STREQ(out, "00042");

    // The bytes after a 2-byte value must not be read into it.
    int16_t pair[2] = {-5, 0x7777};
    FormatNumber("2", pair, out, 4);
    EXPECT_STREQ(out, "  -5");

    int8_t b[4] = {-128, 1, 1, 1};
    FormatNumber("1,", b, out, 5);
    EXPECT_STREQ(out, " -128");

    int16_t big = -32768;
    FormatNumber("2,", &big, out, 8);
    EXPECT_STREQ(out, " -32,768");
}

TEST(NameMatchesMask, Masks) {
    struct Case {
        const char *name;
        const char *mask;
        bool match;
    } const cases[] = {
        {"E1M1", "E1M*", true},   {"E1M9", "E1M*", true},   {"THINGS", "E1M*", false},
        {"E1M", "E1M*", true},    {"E1", "E1M*", false},    {"THINGS", "THING?", true},
        {"THING", "THING?", false}, {"THINGSX", "THING?", false}, {"E1M1", "?1M1", true},
        {"E2M1", "?1M1", false},  {"E1M1", "e1m1", true},   {"e1m1", "E1M1", true},
        {"E1M1", "E1M1", true},   {"E1M10", "E1M1", false}, {"E1M1", "E1M10", false},
        {"PLAYPAL", "*", true},   {"", "*", true},          {"", "", true},
        {"A", "", false},         {"", "?", false},         {"ABCDEFGH", "ABCDEFGH", true},
        {"ABCDEFGH", "ABCDEFGHI", false}, {"ABCDEFGH", "????????", true},
        {"ABCDEFGH", "???????", false},   {"ABCDEFGH", "ABCDEFGH*", true},
        {"D_E1M1", "D_*", true},  {"DS", "D_*", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(NameMatchesMask(c.name, c.mask), c.match) << c.name << " / " << c.mask;
}

TEST(NameMatchesMask, ReadsAtMostEightNameCharacters) {
    // A directory name of 8 characters has no terminator.
    const char name[12] = {'S', 'W', '1', 'B', 'R', 'N', '2', 'X', 'Z', 'Z', 'Z', 0};
    EXPECT_TRUE(NameMatchesMask(name, "SW1BRN2X"));
    EXPECT_FALSE(NameMatchesMask(name, "SW1BRN2XZ"));
    EXPECT_TRUE(NameMatchesMask(name, "SW1*"));
}

} // namespace
