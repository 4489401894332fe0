/*
 * Builds the sorted name lists from small WADs and compares them as strings. LoadMain must come
 * first, as the lists are read from the main WAD. TextureList and FlatList are global and take far
 * memory until FreeNameLists, so a test that loads several WADs frees them in between.
 */
#include "textures/namelists.h"

#include <gtest/gtest.h>

#include "memory/farmemory.h"
#include "support/fatal_trap.h"
#include "textures/texture_lumps.h"

namespace {

std::vector<std::string> Names(char **list, int count) {
    std::vector<std::string> names;
    // An 8-character name has no terminator, so the length is limited to 8.
    for (int i = 0; i < count; i++)
        names.emplace_back(list[i], strnlen(list[i], 8));
    return names;
}

using NameLists = TextureFixture;

TEST_F(NameLists, AnEpisodicWadListsBothTextureLumpsSortedAfterTheDash) {
    // The names of both lumps end up in one order: METAL from TEXTURE2 stands between BRICK and
    // STARTAN3 from TEXTURE1.
    LoadMain({{"E1M1", {}},
              {"TEXTURE1", BuildTextureLump(
                               {{"STARTAN3", 8, 8, {}}, {"BRICK", 8, 8, {}}, {"ZZTOP", 8, 8, {}}})},
              {"TEXTURE2", BuildTextureLump({{"METAL", 8, 8, {}}, {"AAAAAAAA", 8, 8, {}}})}});
    BuildTextureList();
    EXPECT_EQ(Names(TextureList, TextureCount),
              (std::vector<std::string>{"-", "AAAAAAAA", "BRICK", "METAL", "STARTAN3", "ZZTOP"}));
}

TEST_F(NameLists, MapNamingLeavesTEXTURE2Out) {
    LoadMain({{"MAP01", {}},
              {"TEXTURE1", BuildTextureLump({{"STARTAN3", 8, 8, {}}})},
              {"TEXTURE2", BuildTextureLump({{"METAL", 8, 8, {}}})}});
    BuildTextureList();
    EXPECT_EQ(Names(TextureList, TextureCount), (std::vector<std::string>{"-", "STARTAN3"}));
}

TEST_F(NameLists, ADamagedTEXTURE2IsReportedAndLeftOut) {
    std::vector<uint8_t> damaged = BuildTextureLump({{"METAL", 8, 8, {}}});
    // The number at byte 4 is the offset of the first texture; 900 lies past the end of this small
    // lump.
    PutInt32(damaged, 4, 900);
    LoadMain({{"TEXTURE1", BuildTextureLump({{"STARTAN3", 8, 8, {}}})}, {"TEXTURE2", damaged}});
    SetConsoleInputText("\n");
    BuildTextureList();
    EXPECT_EQ(Names(TextureList, TextureCount), (std::vector<std::string>{"-", "STARTAN3"}));
    EXPECT_NE(out.find("TEXTURE2 has a texture outside its lump"), std::string::npos) << out;
}

TEST_F(NameLists, TheListsAreFarMemoryAndFreedAgain) {
    LoadMain({{"TEXTURE1", BuildTextureLump({{"STARTAN3", 8, 8, {}}})},
              {"F1_START", {}},
              {"FLAT1", BuildFlat(0)},
              {"F1_END", {}}});
    // Measured after LoadMain, so that only the lists count in the difference.
    int32_t before = FarFreeBytes();
    BuildTextureList();
    BuildFlatList();
    EXPECT_LT(FarFreeBytes(), before);
    BuildTextureList(); // again: the old list goes first
    FreeNameLists();
    // Exactly the old value: a first texture list left behind by the second build would show here.
    EXPECT_EQ(FarFreeBytes(), before);
    EXPECT_EQ(TextureList, nullptr);
    EXPECT_EQ(FlatCount, 0);
    // A second call, with both lists already gone, must be harmless.
    FreeNameLists();
}

TEST_F(NameLists, FlatRangesAndMissingEndMarkers) {
    // The lumps are empty because only their names matter. Markers and the lumps between complete
    // ranges must not be listed.
    struct Case {
        const char *what;
        std::vector<TestLump> lumps;
        std::vector<std::string> flats;
    } cases[] = {
        {"three ranges",
         {{"F1_START", {}},
          {"NUKAGE", {}},
          {"FLOOR4", {}},
          {"F1_END", {}},
          {"OTHER", {}},
          {"F2_START", {}},
          {"CEIL1", {}},
          {"F2_END", {}},
          {"F3_START", {}},
          {"ZFLAT", {}},
          {"F3_END", {}},
          {"AFTER", {}}},
         {"CEIL1", "FLOOR4", "NUKAGE", "ZFLAT"}},
        {"F2_START without F2_END counts to the end",
         {{"F1_START", {}},
          {"NUKAGE", {}},
          {"F1_END", {}},
          {"OTHER", {}},
          {"F2_START", {}},
          {"CEIL1", {}},
          {"LAST", {}}},
         {"CEIL1", "LAST", "NUKAGE"}},
        {"F1_START alone", {{"OTHER", {}}, {"F1_START", {}}, {"B", {}}, {"A", {}}}, {"A", "B"}},
        {"empty range", {{"F1_START", {}}, {"F1_END", {}}}, {}},
    };
    // Each case frees its list and closes the WAD, since the next LoadMain writes main.wad again.
    for (const Case &c : cases) {
        LoadMain(c.lumps);
        BuildFlatList();
        EXPECT_EQ(Names(FlatList, FlatCount), c.flats) << c.what;
        FreeNameLists();
        CloseWads(kCloseAllFiles, 1);
    }
}

TEST_F(NameLists, MissingMarkersAreFatal) {
    LoadMain({{"FLAT1", {}}});
    EXPECT_FATAL(BuildFlatList(), "F1_START not found");
    EXPECT_FATAL(BuildTextureList(), "TEXTURE1 not found");
}

TEST(SortNameList, EightCharacterByteOrder) {
    // Slots are 8 bytes, padded with zeros. The two full ones differ only in the last byte, so the
    // comparison must reach it and stop there.
    char slots[5][8] = {{'B'},
                        {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'I'},
                        {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'},
                        {'-'},
                        {'a'}};
    char *list[5] = {slots[0], slots[1], slots[2], slots[3], slots[4]};
    SortNameList(list, 5);
    // The sort moves the pointers and leaves the slots in place, hence the comparison of
    // addresses.
    EXPECT_EQ(list[0], slots[3]);
    EXPECT_EQ(list[1], slots[2]) << "8 characters without a terminator";
    EXPECT_EQ(list[2], slots[1]);
    EXPECT_EQ(list[3], slots[0]);
    EXPECT_EQ(list[4], slots[4]) << "lower case after upper";
}

} // namespace
