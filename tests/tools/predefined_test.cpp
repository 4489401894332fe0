// The predefined pieces built into small levels: what each one adds, which
// way its LineDefs run and its SideDefs face, its heights and textures,
// and the refusals at the map's edge.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "level/levelmodel.h"
#include "mapedit/editstate.h"
#include "operations/geometryutil.h"
#include "operations/scripted_dialogs.h"
#include "tools/predefined.h"
#include "tools/predefinedshapes.h"

namespace {

using Predefined = OperationsTest;

// A snapshot of the four object counts. Taken before and after a build, it shows exactly what a
// piece added, or that a refused one left nothing behind.
struct Counts {
    int vertices, lineDefs, sideDefs, sectors;
    bool operator==(const Counts &) const = default;
};
Counts Now() { return Counts{VertexCount, LineDefCount, SideDefCount, SectorCount}; }
Counts Added(const Counts &before) {
    Counts n = Now();
    return Counts{n.vertices - before.vertices, n.lineDefs - before.lineDefs,
                  n.sideDefs - before.sideDefs, n.sectors - before.sectors};
}

// Twice the signed area of (a, b, p): above 0 when p lies left of a to b.
int64_t Turn(const Vertex &a, const Vertex &b, int32_t px, int32_t py) {
    // The products are formed in 64 bits because two map-sized differences can overflow 32. With a
    // = (0, 0), b = (10, 0) and p = (5, 5) the result is 10 * 5 - 0 * 5 = 50, so p is on the left.
    return int64_t(b.x - a.x) * (py - a.y) - int64_t(b.y - a.y) * (px - a.x);
}
// A point exactly on the line gives 0 and counts as not left, so callers must pass points clearly
// to one side.
bool LeftOf(int l, int32_t px, int32_t py) {
    const LineDef &ld = LineDefArray[l];
    return Turn(VertexArray[ld.startVertex], VertexArray[ld.endVertex], px, py) > 0;
}
int FrontSector(int l) { return SectorOfSide(LineDefArray[l].sideDef1); }
int BackSector(int l) { return SectorOfSide(LineDefArray[l].sideDef2); }

// A Sector around (-4096, -4096)-(4096, 4096) to build objects in.
int SurroundingRoom() {
    // The floor at 0 and ceiling at 128 are what the expected heights in the tests are worked out
    // from. The room adds objects of its own, so a Counts snapshot for a piece has to be taken
    // after this call.
    int s = AddTestSector(0, 128);
    AddTestRoom(-4096, -4096, 4096, 4096, s);
    return s;
}

TEST_F(Predefined, EachPieceAddsItsObjectsAndFacesTheRightWay) {
    struct Case {
        const char *name;
        std::function<bool(const PredefinedPlace &)> build;
        // One SideDef per LineDef means solid walls, two mean an opening between Sectors. A pillar
        // therefore adds 4 SideDefs and no Sector, while a pool adds 8 and one Sector.
        Counts added;
        bool room;                // the first SideDefs face a new Sector, inwards
        int32_t insideX, insideY; // a point inside the piece
    };
    const Case cases[] = {
        {"rectangle room",
         [](auto &p) { return BuildRectangle(p, 256, 128, true, kPillar, 24); },
         {4, 4, 4, 1},
         true,
         128,
         64},
        {"pillar",
         [](auto &p) { return BuildRectangle(p, 256, 128, false, kPillar, 24); },
         {4, 4, 4, 0},
         false,
         128,
         64},
        {"rectangle pool",
         [](auto &p) { return BuildRectangle(p, 64, 64, false, kSunkenPool, 24); },
         {4, 4, 8, 1},
         false,
         32,
         32},
        {"octagon room",
         [](auto &p) { return BuildPolygon(p, 8, 128, true, kPillar, 24); },
         {8, 8, 8, 1},
         true,
         0,
         0},
        {"pedestal",
         [](auto &p) { return BuildPolygon(p, 5, 100, false, kPedestal, 24); },
         {5, 5, 10, 1},
         false,
         0,
         0},
        {"light box",
         [](auto &p) { return BuildPolygon(p, 3, 64, false, kLightBoxes, 16); },
         {3, 3, 6, 1},
         false,
         0,
         0},
    };
    for (const Case &c : cases) {
        BuildEmptyTestLevel();
        // Rooms are built in the void and create their own Sector; the other pieces need an
        // existing one around them.
        int around = c.room ? -1 : SurroundingRoom();
        Counts before = Now();
        ASSERT_TRUE(c.build(PredefinedPlace{0, 0, around})) << c.name;
        EXPECT_EQ(Added(before), c.added) << c.name;
        // The first sides face the newly made Sector for a room, and the surrounding one for
        // anything placed inside it.
        int target = c.room ? SectorCount - 1 : around;
        for (int l = before.lineDefs; l < LineDefCount; l++) {
            EXPECT_EQ(FrontSector(l), target) << c.name << " LineDef " << l;
            // Right of a LineDef is its first side.
            EXPECT_EQ(LeftOf(l, c.insideX, c.insideY), !c.room) << c.name << " LineDef " << l;
        }
        EXPECT_TRUE(LevelIsConsistent()) << c.name;
    }
    EXPECT_TRUE(Script.messages.empty()) << Script.messages[0];
}

TEST_F(Predefined, RectangleRoomAndSquarePillarCorners) {
    // The corners are read below as Vertices 0 to 3, which holds only while this is the first
    // thing built in the level.
    ASSERT_TRUE(BuildRectangle(PredefinedPlace{0, 0, -1}, 256, 128, true, kPillar, 24));
    const int16_t room[4][2] = {{0, 0}, {256, 0}, {256, 128}, {0, 128}};
    for (int v = 0; v < 4; v++) {
        EXPECT_EQ(VertexArray[v].x, room[v][0]);
        EXPECT_EQ(VertexArray[v].y, room[v][1]);
    }
    // D to C, C to B, B to A, A to D.
    const int16_t loop[4][2] = {{3, 2}, {2, 1}, {1, 0}, {0, 3}};
    // Clockwise order puts the interior on the right: D to C runs east along the top edge, with
    // the room to its south.
    for (int l = 0; l < 4; l++) {
        EXPECT_EQ(LineDefArray[l].startVertex, loop[l][0]);
        EXPECT_EQ(LineDefArray[l].endVertex, loop[l][1]);
        EXPECT_EQ(LineDefArray[l].sideDef2, -1);
    }

    int around = SurroundingRoom();
    int first = VertexCount;
    // The first corner is exact, at 1000 + 100. The opposite one comes out as -99.99..., is cut to
    // -99 and lands on 901 rather than 900.
    ASSERT_TRUE(BuildPolygon(PredefinedPlace{1000, 1000, around}, 4, 100, false, kPillar, 24));
    // The products are truncated toward zero: 99.99... gives 99.
    const int16_t corners[4][2] = {{1100, 1000}, {1000, 1099}, {901, 1000}, {1000, 901}};
    for (int k = 0; k < 4; k++) {
        EXPECT_EQ(VertexArray[first + k].x, corners[k][0]) << k;
        EXPECT_EQ(VertexArray[first + k].y, corners[k][1]) << k;
    }
}

TEST_F(Predefined, PoolPedestalAndLightBoxHeightsAndTextures) {
    struct Case {
        int kind, depth;
        int floor, ceiling;
        const char *floorTexture, *ceilingTexture;
        int warnings = 0;
    };
    // A light box raises the floor and lowers the ceiling by the same depth. Depth 16 gives 16 and
    // 128 - 16 = 112; depth 80 gives 80 and 48, so the two cross, which draws warnings but still
    // builds the piece.
    const Case cases[] = {
        {kSunkenPool, 24, -24, 128, "FLTWAWA1", "CEIL"},
        {kPedestal, 32, 32, 128, "FLOOR08", "CEIL"},
        {kLightBoxes, 80, 80, 48, "FLAT500", "FLAT500", 4},
        {kLightBoxes, 16, 16, 112, "FLAT500", "FLAT500", 0},
    };
    for (const Case &c : cases) {
        BuildEmptyTestLevel();
        // Messages left by the crossed light box would otherwise be counted against the next case.
        Script.messages.clear();
        int around = SurroundingRoom();
        // A ceiling name and light level set only here show what the new Sector takes over from
        // its surroundings. The light box replaces the ceiling texture but keeps the light.
        SetTexture(SectorArray[around].ceilingTexture, "CEIL");
        SectorArray[around].lightLevel = 144;
        int first = LineDefCount;
        ASSERT_TRUE(BuildRectangle(PredefinedPlace{0, 0, around}, 64, 64, false, c.kind, c.depth));
        int inner = SectorCount - 1;
        const Sector &n = SectorArray[inner];
        EXPECT_EQ(n.floorHeight, c.floor) << c.kind;
        EXPECT_EQ(n.ceilingHeight, c.ceiling) << c.kind;
        EXPECT_EQ(Name8(n.floorTexture), c.floorTexture) << c.kind;
        EXPECT_EQ(Name8(n.ceilingTexture), c.ceilingTexture) << c.kind;
        EXPECT_EQ(n.lightLevel, 144);
        EXPECT_EQ(int(Script.messages.size()), c.warnings) << c.kind;
        if (c.warnings) {
            EXPECT_EQ(Script.messages[0], "The floor is GT ceiling, please fix!");
        }
        for (int l = first; l < LineDefCount; l++) {
            const LineDef &ld = LineDefArray[l];
            EXPECT_EQ(ld.flags, 4);
            EXPECT_EQ(BackSector(l), inner);
            const SideDef &outer = SideDefArray[ld.sideDef1];
            const SideDef &in = SideDefArray[ld.sideDef2];
            EXPECT_EQ(Name8(outer.normalTexture), "-");
            EXPECT_EQ(Name8(in.normalTexture), "-");
            // The step's wall is on the side that sees it.
            if (c.kind == kSunkenPool) {
                EXPECT_EQ(Name8(in.lowerTexture), "RCKSNMUD");
            } else {
                // A raised floor shows its step to someone standing outside, so the outer side
                // carries the texture; the sunken floor above is the reverse.
                EXPECT_EQ(Name8(outer.lowerTexture), "GRSTNPBV");
            }
            if (c.kind == kLightBoxes) {
                // The light box's ceiling also hangs below the room's, which exposes an upper step
                // to the outside.
                EXPECT_EQ(Name8(outer.upperTexture), "GRSTNPBV");
            }
        }
    }
}

TEST_F(Predefined, StairsRiseNorthWithTheirTopEdgeOpen) {
    for (bool room : {true, false}) {
        BuildEmptyTestLevel();
        int around = SurroundingRoom();
        // Six steps of 16 reach 96, exactly the given ceiling, which is the highest that
        // StairsProblem still accepts.
        StairsValues v{0, 96, 6, 16, 128, 32, 0};
        ASSERT_EQ(StairsProblem(v), nullptr);
        Counts before = Now();
        ASSERT_TRUE(BuildStairs(PredefinedPlace{0, 0, around}, v, room));
        // Six steps have seven rows of two corners, 14 Vertices, and three LineDefs each, 18. As a
        // room each step has two one-sided walls and a two-sided bottom edge, 6 * 4 = 24 SideDefs;
        // inside a Sector all three are two-sided, 6 * 6 = 36.
        EXPECT_EQ(Added(before), (Counts{14, 18, room ? 24 : 36, 6})) << room;
        for (int k = 1; k <= 6; k++) {
            const Sector &s = SectorArray[before.sectors + k - 1];
            EXPECT_EQ(s.floorHeight, 16 * k);
            EXPECT_EQ(s.ceilingHeight, 96);
        }
        for (int k = 1; k <= 6; k++) {
            int step = before.sectors + k - 1;
            // Each step owns three consecutive LineDefs in the order left, bottom, right. Step 2
            // therefore has offsets 3, 4 and 5 from the first new one.
            int left = before.lineDefs + 3 * (k - 1), bottom = left + 1, right = left + 2;
            // Steps are 32 deep, so step 3 spans y = 64 to 96 and its middle is 96 - 16 = 80.
            int32_t midY = 32 * k - 16; // inside step k
            // The front of a bottom edge is the step below it, except for the first step, which is
            // entered from the surrounding Sector.
            EXPECT_EQ(FrontSector(bottom), k == 1 ? around : step - 1) << room << k;
            EXPECT_EQ(BackSector(bottom), step);
            EXPECT_EQ(LineDefArray[bottom].flags, 4);
            EXPECT_EQ(Name8(SideDefArray[LineDefArray[bottom].sideDef1].upperTexture), "GRSKULL1");
            EXPECT_EQ(Name8(SideDefArray[LineDefArray[bottom].sideDef1].lowerTexture), "METL1");
            EXPECT_TRUE(LeftOf(bottom, 64, midY)) << "the step lies behind its bottom edge";
            for (int side : {left, right}) {
                if (room) {
                    EXPECT_EQ(FrontSector(side), step);
                    EXPECT_EQ(LineDefArray[side].sideDef2, -1);
                    EXPECT_FALSE(LeftOf(side, 64, midY)) << "walls face into the step";
                } else {
                    EXPECT_EQ(FrontSector(side), around);
                    EXPECT_EQ(BackSector(side), step);
                    EXPECT_TRUE(LeftOf(side, 64, midY)) << "walls face out of the stairs";
                }
            }
        }
        // Nothing joins the two top corners: the last step is open.
        int topLeft = VertexCount - 2, topRight = VertexCount - 1;
        // The last two Vertices are the top corners, at 6 * 32 = 192.
        EXPECT_EQ(VertexArray[topLeft].y, 192);
        for (int l = 0; l < LineDefCount; l++) {
            const LineDef &ld = LineDefArray[l];
            EXPECT_FALSE((ld.startVertex == topLeft && ld.endVertex == topRight) ||
                         (ld.startVertex == topRight && ld.endVertex == topLeft));
        }
    }
}

TEST_F(Predefined, StairsValuesThatDoNotFitTheSector) {
    struct Case {
        int floor, ceiling, steps, height;
        const char *problem;
    };
    // The first pair brackets the height rule: 6 * 16 = 96 is over a ceiling of 72 but fits 96.
    // For the range rule a difference of 1023 passes and 2047 does not; the last case differs by
    // 65,535, which would be -1 in 16 bits.
    const Case cases[] = {
        {0, 72, 6, 16, "The stairs are too high for sector"},
        {0, 96, 6, 16, nullptr},
        {-1024, 1023, 2, 24, "The maximum difference (ceiling - floor)= 1023"},
        {0, 1023, 64, 0, nullptr},
        // The difference in 32 bits: 16 bits would make it negative.
        {-32768, 32767, 2, 24, "The maximum difference (ceiling - floor)= 1023"},
    };
    for (const Case &c : cases) {
        StairsValues v{
            int16_t(c.floor), int16_t(c.ceiling), int16_t(c.steps), int16_t(c.height), 128, 32, 0};
        const char *problem = StairsProblem(v);
        // A null result means the values fit. It is turned into an empty string because a
        // std::string cannot be made from null, and so that texts are compared rather than
        // pointers.
        EXPECT_EQ(problem ? std::string(problem) : "", c.problem ? c.problem : "")
            << c.floor << ".." << c.ceiling;
    }
}

TEST_F(Predefined, TurnedStairsAndDoor) {
    int around = SurroundingRoom();
    int first = VertexCount;
    ASSERT_TRUE(
        BuildStairs(PredefinedPlace{0, 0, around}, StairsValues{0, 128, 4, 16, 64, 32, 90}, false));
    // Built pointing north, turned a quarter to the west about the centre
    // (32, 64): the foot now runs along x = 96 from y = 32 to 96, the top
    // along x = -32 (within the rounding of the turn).
    const int foot[2][2] = {{96, 32}, {96, 96}};
    // The turn maps an offset (dx, dy) from the centre to (-dy, dx). The corner (0, 0) is at (-32,
    // -64) from (32, 64), becomes (64, -32) and ends at (96, 32).
    for (int i = 0; i < 2; i++) {
        EXPECT_NEAR(VertexArray[first + i].x, foot[i][0], 1) << i;
        EXPECT_NEAR(VertexArray[first + i].y, foot[i][1], 1) << i;
    }
    EXPECT_NEAR(VertexArray[VertexCount - 1].x, -32, 1);
    EXPECT_NEAR(VertexArray[VertexCount - 1].y, 96, 1);

    for (int angle : {0, 90}) {
        // Taken anew for each angle, so the loop below looks only at the LineDefs of the door just
        // built.
        Counts before = Now();
        ASSERT_TRUE(BuildPredefinedDoor(PredefinedPlace{512, 512, around}, 16, 128, angle));
        // The box and what the door maker adds: the door Sector and the
        // back sides of the faces.
        EXPECT_EQ(Added(before), (Counts{4, 4, 6, 1})) << angle;
        int door = SectorCount - 1;
        // A closed door has its ceiling down on its floor.
        EXPECT_EQ(SectorArray[door].ceilingHeight, SectorArray[door].floorHeight) << "closed";
        int faces = 0;
        for (int l = before.lineDefs; l < LineDefCount; l++) {
            // The two faces are told from the two tracks by their type. Faces have a side towards
            // the room and one towards the door, tracks only one, which gives 2 * 2 + 2 = 6
            // SideDefs.
            if (LineDefArray[l].type == 1) {
                faces++;
                EXPECT_EQ(FrontSector(l), around) << angle;
                EXPECT_EQ(BackSector(l), door) << angle;
            } else {
                EXPECT_EQ(FrontSector(l), door) << angle << ": a track";
            }
        }
        EXPECT_EQ(faces, 2) << angle;
    }
    // Turned a quarter, the faces run along x.
    const LineDef &face = LineDefArray[LineDefArray[LineDefCount - 1].type == 1 ? LineDefCount - 1
                                                                                : LineDefCount - 2];
    // Equal y at both ends means the face runs along x. This relies on 90 being the last angle of
    // the loop, so that the last LineDefs belong to the turned door.
    EXPECT_EQ(VertexArray[face.startVertex].y, VertexArray[face.endVertex].y);
    EXPECT_TRUE(Script.messages.empty());
}

TEST_F(Predefined, PiecesPastTheMapRangeAreRefusedAndNothingChanges) {
    // One room serves all the cases, which works because a refused piece must leave the level as
    // it was.
    int around = SurroundingRoom();
    struct Case {
        const char *name;
        std::function<bool()> build;
    };
    const Case cases[] = {
        // 64 steps of 1024 span 65,536 units: in 16 bits the top wraps.
        {"long stairs",
         [&] {
             return BuildStairs(PredefinedPlace{0, 0, around},
                                StairsValues{0, 1023, 64, 0, 128, 1024, 0}, true);
         }},
        {"wide stairs",
         [&] {
             // The width is what goes over here: 32000 + 1024 = 33024, past 32767.
             return BuildStairs(PredefinedPlace{32000, 0, around},
                                StairsValues{0, 96, 2, 16, 1024, 32, 0}, false);
         }},
        {"room at the east edge",
         [] {
             return BuildRectangle(PredefinedPlace{32000, 0, -1}, 2000, 128, true, 0, 0);
         }},
        {"room at the north edge",
         [] {
             // 32760 + 8 = 32768, a single unit past the largest 16-bit coordinate.
             return BuildRectangle(PredefinedPlace{0, 32760, -1}, 256, 8, true, 0, 0);
         }},
        {"polygon at the west edge",
         [] {
             return BuildPolygon(PredefinedPlace{-32000, 0, -1}, 8, 2000, true, 0, 0);
         }},
        {"door at the north edge",
         [&] {
             return BuildPredefinedDoor(PredefinedPlace{0, 32700, around}, 16, 128, 0);
         }},
        // Fits as built; its turn would not.
        {"turned door",
         [&] {
             // Unturned, the door ends at x = 32740 + 16 = 32756. A quarter turn about its centre
             // at 32748 puts the 128 length along x, reaching 32748 + 64 = 32812.
             return BuildPredefinedDoor(PredefinedPlace{32740, 0, around}, 16, 128, 90);
         }},
        {"turned stairs",
         [&] {
             // The stairs are 128 wide and 2 * 512 = 1024 long. Turned about x = 32664 they would
             // reach 32664 + 512 = 33176.
             return BuildStairs(PredefinedPlace{32600, 0, around},
                                StairsValues{0, 96, 2, 16, 128, 512, 270}, false);
         }},
        {"pedestal too high",
         [&] {
             // The range applies to heights too: 32700 + 512 = 33212. The shared room gets its old
             // heights back before the result is returned.
             SectorArray[around].floorHeight = 32700;
             SectorArray[around].ceilingHeight = 32760;
             bool built =
                 BuildRectangle(PredefinedPlace{0, 0, around}, 64, 64, false, kPedestal, 512);
             SectorArray[around].floorHeight = 0;
             SectorArray[around].ceilingHeight = 128;
             return built;
         }},
    };
    for (const Case &c : cases) {
        // Messages and both change flags are reset per case, so what is checked afterwards comes
        // from this build alone.
        Script.messages.clear();
        LevelChanged = false;
        MapChanged = false;
        Counts before = Now();
        EXPECT_FALSE(c.build()) << c.name;
        EXPECT_EQ(Now(), before) << c.name;
        EXPECT_FALSE(LevelChanged) << c.name;
        EXPECT_FALSE(MapChanged) << c.name;
        ASSERT_FALSE(Script.messages.empty()) << c.name;
        // The refusal has to state the allowed range; its lower bound is looked for in the last
        // message shown.
        EXPECT_NE(Script.messages.back().find("-32768"), std::string::npos)
            << c.name << ": " << Script.messages.back();
    }
}

TEST_F(Predefined, APieceThatWouldPassTheObjectLimitIsRefused) {
    // Leaves room for exactly four more Vertices. The fillers are spread over rows of 1000, so
    // number 2345 lands at (345, 2) and no two share a place.
    while (VertexCount < kMaxObjectCount - 4)
        AddTestVertex(VertexCount % 1000, VertexCount / 1000);
    Counts before = Now();
    EXPECT_FALSE(BuildPolygon(PredefinedPlace{5000, 5000, -1}, 8, 128, true, 0, 0));
    EXPECT_EQ(Now(), before);
    ASSERT_EQ(Script.messages.size(), 1u);
    EXPECT_NE(Script.messages[0].find("32767"), std::string::npos) << Script.messages[0];
    // The octagon needed eight Vertices and was refused whole, whereas a rectangle needs just the
    // four that remain, so the limit itself can still be reached.
    EXPECT_TRUE(BuildRectangle(PredefinedPlace{5000, 5000, -1}, 64, 64, true, 0, 0));
}

// The editor's step after the pieces: the new LineDefs selected, checked
// for overlaps, the last one current; what the check removed is no longer
// named.
TEST_F(Predefined, NewLineDefsAreSelectedAndStayWithinTheCountsAfterTheOverlapCheck) {
    struct Case {
        const char *name;
        bool onTopOfTheRoom; // the new LineDefs lie on the old room's
        std::vector<int> selected;
        int current;
    };
    // The old room has LineDefs 0 to 3 and the new one 4 to 7, selected with the newest first.
    // Once the superimposed four are removed, 3 is the highest number left and becomes the current
    // object.
    const Case cases[] = {
        {"apart", false, {7, 6, 5, 4}, 7},
        // Their Vertices merge into the room's and the superimposed
        // LineDefs go: none of the new numbers is left.
        {"superimposed", true, {}, 3},
    };
    for (const Case &c : cases) {
        BuildEmptyTestLevel();
        // Yes to the merge of the Vertices and to each superimposed pair.
        Script.answers = {true, true, true, true, true};
        OverLapCheck = 1;
        int s = AddTestSector();
        AddTestRoom(0, 0, 256, 256, s);
        int offset = c.onTopOfTheRoom ? 0 : 1024;
        AddTestRoom(offset, 0, offset + 256, 256, AddTestSector());
        // Starting in another mode with an object selected shows that the old selection is
        // dropped: its number 0 would mean a LineDef after the change of mode.
        EditMode = kThingsMode;
        SelectObject(&Selection, 0);
        SelectNewLineDefs(4);
        EXPECT_EQ(EditMode, kLineDefsMode) << c.name;
        EXPECT_EQ(Numbers(Selection), c.selected) << c.name;
        EXPECT_EQ(CurrentObject, c.current) << c.name;
        // A number at or past LineDefCount would name a removed LineDef, and later edits through
        // the selection would reach beyond the valid entries.
        for (int l : Numbers(Selection))
            EXPECT_LT(l, LineDefCount) << c.name;
        EXPECT_LT(CurrentObject, LineDefCount) << c.name;
        // The selection and the scripted answers outlive a pass of the loop, so they are emptied
        // before the next level is built.
        ClearSelection(&Selection);
        Script.answers.clear();
        Script.questions.clear();
    }
}

} // namespace
