// The changes found between two versions of a small level: each edit gives
// exactly its own change lines, whatever it did to the numbers of the rest.
#include <algorithm>
#include <cstring>
#include <functional>

#include "tools/diff_fixture.h"

namespace {

// Takes names of up to 8 characters. A shorter one is padded with zeros; one of exactly 8 fills
// the field and leaves no zero at its end.
void SetName(char field[8], const char *name) {
    std::memset(field, 0, 8);
    std::memcpy(field, name, std::strlen(name));
}

// Deleting as the editor deletes: later objects move down by one and every
// reference follows.
void EraseSideDef(TestLevel &level, int s) {
    level.sideDefs.erase(level.sideDefs.begin() + s);
    // Only numbers above s move down, so a missing side, -1, stays as it is. A reference to s
    // itself would stay too and then mean the next SideDef, which is why the LineDef that used s
    // must be gone before.
    for (LineDef &ld : level.lineDefs)
        for (int16_t *side : {&ld.sideDef1, &ld.sideDef2})
            if (*side > s)
                (*side)--;
}

void EraseLineDef(TestLevel &level, int n) {
    LineDef ld = level.lineDefs[size_t(n)];
    level.lineDefs.erase(level.lineDefs.begin() + n);
    // The higher number goes first: with sides 3 and 7, erasing 3 first would turn 7 into 6 and
    // the second call would take the wrong SideDef. The LineDef was copied above because its entry
    // no longer exists here. Its Vertices stay.
    for (int16_t side : {std::max(ld.sideDef1, ld.sideDef2), std::min(ld.sideDef1, ld.sideDef2)})
        if (side >= 0)
            EraseSideDef(level, side);
}

// No LineDef may still end at v: such an end would not be moved down and would then name the next
// Vertex.
void EraseVertex(TestLevel &level, int v) {
    level.vertices.erase(level.vertices.begin() + v);
    for (LineDef &ld : level.lineDefs)
        for (int16_t *end : {&ld.startVertex, &ld.endVertex})
            if (*end > v)
                (*end)--;
}

// The SideDefs in Sector s must be gone already, for the same reason.
void EraseSector(TestLevel &level, int s) {
    level.sectors.erase(level.sectors.begin() + s);
    for (SideDef &sd : level.sideDefs)
        if (sd.sector > s)
            sd.sector--;
}

// Room r of ThreeRooms with its LineDefs, SideDefs, Vertices and Sector.
void EraseRoom(TestLevel &level, int r) {
    // What refers goes before what it refers to: LineDefs with their SideDefs, then Vertices, then
    // the Sector. Going from the last of the four to the first keeps the lower numbers valid: for
    // room 1 that is 7, 6, 5, 4.
    for (int i = 3; i >= 0; i--)
        EraseLineDef(level, 4 * r + i);
    for (int i = 3; i >= 0; i--)
        EraseVertex(level, 4 * r + i);
    EraseSector(level, r);
}

// The edit is made on the newer of two equal levels, and expected holds the whole output in its
// order. The name becomes part of the test's name, so it must be unique and made of letters,
// digits or underscores.
struct EditCase {
    const char *name;
    std::function<void(TestLevel &)> edit;
    std::vector<std::string> expected;
};

// Lines give the new number first and the old one in brackets where it differs. Something removed
// has no new number and is given the place it would have had: its old number less those removed
// before it. With 4 to 7 gone, old 7 is reported as 4 (old 7).
const EditCase kEdits[] = {
    {"Nothing", [](TestLevel &) {}, {}},
    {"NumbersOnly", Renumber, {}},
    {"VertexMoved",
     [](TestLevel &l) { l.vertices[1].x = 16; },
     {"Vertex 1 moved (0,256) -> (16,256)"}},
    {"LineDefDeletedFromTheMiddle",
     [](TestLevel &l) { EraseLineDef(l, 5); },
     {"LineDef 5 removed at (512,256)-(768,256)"}},
    {"TwoLineDefsDeleted",
     [](TestLevel &l) {
         // From the higher number to the lower, so that both are the original numbers. In the
         // expected text old 9 becomes 8, since one LineDef before it is gone.
         EraseLineDef(l, 9);
         EraseLineDef(l, 1);
     },
     {"LineDef 1 removed at (0,256)-(256,256)",
      "LineDef 8 (old 9) removed at (1024,256)-(1280,256)"}},
    {"FlippedAsTheEditorFlips",
     [](TestLevel &l) {
         // With ends and sides both swapped, each SideDef still faces the same room, so a single
         // word covers it. Swapping the sides alone, as in the next case, turns the wall's only
         // side to the other room and is told as a side removed and a side added.
         LineDef &ld = l.lineDefs[2];
         std::swap(ld.startVertex, ld.endVertex);
         std::swap(ld.sideDef1, ld.sideDef2);
     },
     {"LineDef 2 (256,0)-(256,256): flipped"}},
    {"SidesSwappedOnly",
     [](TestLevel &l) { std::swap(l.lineDefs[2].sideDef1, l.lineDefs[2].sideDef2); },
     {"LineDef 2 (256,256)-(256,0): front side removed",
      "LineDef 2 (256,256)-(256,0): back side added (sector 0)"}},
    {"BackSideAdded",
     [](TestLevel &l) {
         l.lineDefs[6].flags = 4;
         l.lineDefs[6].sideDef2 = int16_t(AddSideDef(l, 2));
     },
     {"LineDef 6 (768,256)-(768,0): flags 1 -> 4",
      "LineDef 6 (768,256)-(768,0): back side added (sector 2)"}},
    {"TextureChanged",
     [](TestLevel &l) { SetName(l.sideDefs[0].normalTexture, "BRICK1"); },
     {"LineDef 0 (0,0)-(0,256): front middle texture STARTAN3 -> BRICK1"}},
    {"SideMovedToAnotherSector",
     [](TestLevel &l) { l.sideDefs[4].sector = 0; },
     {"LineDef 4 (512,0)-(512,256): front sector 1 -> 0"}},
    {"SectorRaised",
     [](TestLevel &l) { l.sectors[1].floorHeight = 24; },
     {"Sector 1: floor height 0 -> 24"}},
    {"SectorRetextured",
     [](TestLevel &l) {
         // Two fields of one Sector share one line, with a comma between them.
         SetName(l.sectors[2].ceilingTexture, "F_SKY1");
         l.sectors[2].lightLevel = 255;
     },
     {"Sector 2: ceiling texture CEIL3_5 -> F_SKY1, light level 160 -> 255"}},
    {"ThingAdded",
     [](TestLevel &l) {
         l.things.push_back({96, -480, 0, 3004, 7});
     },
     {"Thing 2 (type 3004) added at (96,-480)"}},
    {"ThingRemoved",
     [](TestLevel &l) { l.things.erase(l.things.begin()); },
     {"Thing 0 (type 1) removed at (64,64)"}},
    {"ThingMoved",
     [](TestLevel &l) { l.things[1].x = 632; },
     {"Thing 1 (type 3001) moved (600,100) -> (632,100)"}},
    {"ThingTurnedAndRetypedInPlace",
     [](TestLevel &l) {
         // The Thing stays on its spot, so it is told as changed and not as one removed and one
         // added; the type in brackets is the new one.
         l.things[1].type = 3002;
         l.things[1].angle = 180;
     },
     {"Thing 1 (type 3002) at (600,100): type 3001 -> 3002, angle 90 -> 180"}},
    {"RoomMovedAsAWhole",
     [](TestLevel &l) {
         // Vertices 4 to 7 are all the corners of room 1. Its LineDefs and its Sector give no
         // lines of their own, though their positions changed with the corners.
         for (int v = 4; v < 8; v++)
             l.vertices[size_t(v)].y = int16_t(l.vertices[size_t(v)].y + 512);
     },
     {"Vertex 4 moved (512,0) -> (512,512)", "Vertex 5 moved (512,256) -> (512,768)",
      "Vertex 6 moved (768,256) -> (768,768)", "Vertex 7 moved (768,0) -> (768,512)"}},
    {"RoomMovedAndRenumbered",
     [](TestLevel &l) {
         // The move is made by the old numbers, before Renumber turns them round: 8 to 11 become 3
         // to 0, and the lines follow the new order.
         for (int v = 8; v < 12; v++)
             l.vertices[size_t(v)].x = int16_t(l.vertices[size_t(v)].x + 1000);
         Renumber(l);
     },
     {"Vertex 0 (old 11) moved (1280,0) -> (2280,0)",
      "Vertex 1 (old 10) moved (1280,256) -> (2280,256)",
      "Vertex 2 (old 9) moved (1024,256) -> (2024,256)",
      "Vertex 3 (old 8) moved (1024,0) -> (2024,0)"}},
    {"RoomDeletedFromTheMiddle",
     [](TestLevel &l) { EraseRoom(l, 1); },
     {"Vertex 4 removed at (512,0)", "Vertex 4 (old 5) removed at (512,256)",
      "Vertex 4 (old 6) removed at (768,256)", "Vertex 4 (old 7) removed at (768,0)",
      "LineDef 4 removed at (512,0)-(512,256)", "LineDef 4 (old 5) removed at (512,256)-(768,256)",
      "LineDef 4 (old 6) removed at (768,256)-(768,0)",
      "LineDef 4 (old 7) removed at (768,0)-(512,0)", "Sector 1 removed"}},
    {"RoomAdded",
     [](TestLevel &l) {
         // Each kind had 12 Vertices, 12 LineDefs or 3 Sectors, so the new ones begin at 12, 12
         // and 3. The new SideDefs get no lines, as they come with their LineDefs.
         AddRoom(l, {{0, 1024}, {0, 1088}, {64, 1088}, {64, 1024}});
     },
     {"Vertex 12 added at (0,1024)", "Vertex 13 added at (0,1088)", "Vertex 14 added at (64,1088)",
      "Vertex 15 added at (64,1024)", "LineDef 12 added at (0,1024)-(0,1088)",
      "LineDef 13 added at (0,1088)-(64,1088)", "LineDef 14 added at (64,1088)-(64,1024)",
      "LineDef 15 added at (64,1024)-(0,1024)",
      "Sector 3 added (floor height 0, ceiling height 128)"}},
    // Split as the editor halves a LineDef: the old LineDef ends where it
    // did no more, so it goes and its two halves come.
    {"LineDefHalved",
     [](TestLevel &l) {
         int middle = AddVertex(l, 0, 128);
         // Copied while LineDef 0 still ends at (0,256): the copy keeps that end and only its
         // start moves to the middle. Shortening LineDef 0 first would leave a second half without
         // length.
         LineDef second = l.lineDefs[0];
         second.startVertex = int16_t(middle);
         second.sideDef1 = int16_t(AddSideDef(l, 0));
         l.lineDefs[0].endVertex = int16_t(middle);
         l.lineDefs.push_back(second);
     },
     {"Vertex 12 added at (0,128)", "LineDef 0 removed at (0,0)-(0,256)",
      "LineDef 0 added at (0,0)-(0,128)", "LineDef 12 added at (0,128)-(0,256)"}},
    {"SplitPointsAppended",
     [](TestLevel &l) {
         // No LineDef uses these two Vertices, so they give no line; the Vertex added in the case
         // before is an end of two LineDefs and does.
         l.vertices.push_back({128, 0});
         l.vertices.push_back({640, 256});
     },
     {}},
};

class LevelEdit : public ::testing::TestWithParam<EditCase> {};

// Comparing the joined text makes the order of the lines count as well as their words.
TEST_P(LevelEdit, GivesExactlyItsOwnChanges) {
    TestLevel before = ThreeRooms(), after = ThreeRooms();
    GetParam().edit(after);
    EXPECT_EQ(Joined(ChangeLines(before, after)), Joined(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Edits, LevelEdit, ::testing::ValuesIn(kEdits),
                         [](const ::testing::TestParamInfo<EditCase> &info) {
                             return std::string(info.param.name);
                         });

// A Vertex dragged away from a corner: the LineDefs that still join it to
// the Vertices that stayed find it, even with a new Vertex on its old spot
// numbered elsewhere.
TEST(LevelMatch, AMovedVertexIsFoundThroughItsLineDefs) {
    TestLevel before = ThreeRooms(), after = ThreeRooms();
    // Vertex 2 leaves (256,256), and the next line puts Vertex 12 there. Matching by position
    // alone would pair old 2 with new 12; LineDefs 1 and 2, which still lead to Vertices 1 and 3,
    // have to decide.
    after.vertices[2] = {300, 300};
    AddVertex(after, 256, 256); // stands alone: no LineDef uses it
    LevelData o = FirstLevel(ImageOf(MakeLevelWad(before))),
              n = FirstLevel(ImageOf(MakeLevelWad(after)));
    LevelMatch m = MatchLevels(o, n);
    EXPECT_EQ(m.vertices.newOf[2], 2);
    for (int i = 0; i < 12; i++)
        EXPECT_EQ(m.lineDefs.newOf[size_t(i)], i) << "LineDef " << i;
    // -1 means no counterpart: the new Vertex counts as added, even on the old spot.
    EXPECT_EQ(m.vertices.oldOf[12], -1);
}

// Sectors follow their SideDefs when their numbers change, and a Sector
// split in two keeps its number for the larger part.
TEST(LevelMatch, SectorsFollowTheirSides) {
    TestLevel before = ThreeRooms(), after = ThreeRooms();
    std::swap(after.sectors[0], after.sectors[2]);
    // Both numbers are exchanged in one step; in two passes, those turned from 0 into 2 would be
    // turned back.
    for (SideDef &sd : after.sideDefs)
        sd.sector = int16_t(sd.sector == 0 ? 2 : sd.sector == 2 ? 0 : sd.sector);
    int extra = AddSector(after);
    // One side of the middle room goes to the new Sector while its others stay in 1, so 1 remains
    // the match and the new Sector has no old number.
    after.sideDefs[7].sector = int16_t(extra);
    LevelData o = FirstLevel(ImageOf(MakeLevelWad(before))),
              n = FirstLevel(ImageOf(MakeLevelWad(after)));
    LevelMatch m = MatchLevels(o, n);
    EXPECT_EQ(m.sectors.newOf, (std::vector<int32_t>{2, 1, 0}));
    EXPECT_EQ(m.sectors.oldOf[size_t(extra)], -1);
}

} // namespace
