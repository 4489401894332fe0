/*
 * Checks the thousands grouping of signed 64-bit numbers, and upper-casing both as a returned
 * string and in place.
 */
#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "platform/text.h"

namespace {

TEST(Text, ThousandsCommasGroupFromTheRight) {
    struct Case {
        int64_t value;
        const char *text;
    };
    // The smallest int64_t has no positive counterpart in its type, so a grouping that simply
    // negates the value fails on the last row.
    const Case cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {-1000, "-1,000"},
        {32767, "32,767"},
        {-999999, "-999,999"},
        {1234567, "1,234,567"},
        {std::numeric_limits<int64_t>::min(), "-9,223,372,036,854,775,808"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(WithThousandsCommas(c.value), c.text) << c.value;
}

TEST(Text, UpperCaseTouchesOnlyAsciiLetters) {
    EXPECT_EQ(UpperCase("e1m1.wad"), "E1M1.WAD");
    EXPECT_EQ(UpperCase(std::string("a\xe9z-_")), std::string("A\xe9Z-_"));
    char text[] = "map01 x";
    UpperCaseInPlace(text);
    EXPECT_STREQ(text, "MAP01 X");
}

} // namespace
