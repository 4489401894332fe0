/*
 * Guards the level records against padding or moved fields, and pins how eight-byte lump names are
 * copied, compared and turned into C strings.
 */
#include <cstddef>

#include <gtest/gtest.h>

#include "level/records.h"
#include "wad/wadformat.h"

// The records are the lump layouts: field offsets must match the file.
TEST(Records, FieldOffsetsMatchTheLumps) {
    EXPECT_EQ(offsetof(LineDef, sideDef2), 12u);
    EXPECT_EQ(offsetof(SideDef, normalTexture), 20u);
    EXPECT_EQ(offsetof(SideDef, sector), 28u);
    EXPECT_EQ(offsetof(Sector, lightLevel), 20u);
    EXPECT_EQ(offsetof(Sector, tag), 24u);
    EXPECT_EQ(offsetof(DirEntry, name), 8u);
}

TEST(LumpNames, CompareIgnoringCaseUpToEightCharacters) {
    // "linedefs" fills all eight bytes and leaves no room for a terminator, so the printable copy
    // needs nine.
    char name[8];
    CopyLumpName(name, "linedefs");
    EXPECT_TRUE(LumpNamesEqual(name, "LINEDEFS"));
    EXPECT_TRUE(LumpNamesEqual("E1M1\0\0\0\0", "e1m1"));
    EXPECT_FALSE(LumpNamesEqual("E1M1", "E1M10"));
    char out[9];
    LumpNameString(name, out);
    EXPECT_STREQ(out, "LINEDEFS");
}
