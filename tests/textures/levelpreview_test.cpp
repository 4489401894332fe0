/*
 * Drives the level preview one call at a time and works out from the call number alone what must
 * be on the screen. Each sprite is one pixel of its own colour, so a single screen pixel tells
 * which sprite was drawn, and the side of its square tells the scale.
 */
#include "textures/levelpreview.h"

#include <string>

#include <gtest/gtest.h>

#include "textures/texture_lumps.h"

namespace {

// Every sprite is one pixel of its own colour.
std::vector<TestLump> AnimationSprites() {
    std::vector<TestLump> lumps = {{"S_START", {}}};
    int colour = 100;
    for (const char *monster : {"IMPX", "MUMM", "KNIG"})
        for (char frame = 'A'; frame <= 'G'; frame++)
            lumps.push_back({std::string(monster) + frame + "1", SolidPicture(1, 1, colour++)});
    for (char frame : {'J', 'I', 'H', 'G'})
        lumps.push_back({std::string("FX02") + frame + "0", SolidPicture(1, 1, colour++)});
    lumps.push_back({"TELEG0", SolidPicture(1, 1, colour++)});
    lumps.push_back({"S_END", {}});
    return lumps;
}
// Seven frames per monster: frame 3 of monster 1 is 100 + 7 + 3 = 110, and the last of the 21 is
// 120.
int MonsterColour(int monster, int frame) { return 100 + 7 * monster + frame; }
int EffectColour(int step) { return 121 + step; }
constexpr int kTeleportColour = 125;

struct LevelPreviewTest : TextureFixture {
    const PictureBox box{100, 100, 227, 227};
    void Step() {
        ClearDevice();
        AnimateLevelPreview(box.left, box.top, box.right, box.bottom, "E1M1");
    }
};

TEST_F(LevelPreviewTest, MonstersStepThroughTheirFramesWithEffectsAndATeleport) {
    Open(AnimationSprites());
    ResetLevelPreview();
    // Three monsters and back to the first.
    for (int call = 0; call < 3 * 49 + 1; call++) {
        Step();
        // A monster lasts 49 calls, seven cycles of seven frames, and its last call shows the
        // teleport instead. Call 57 is monster 1, frame 1, cycle 1.
        int monster = call / 49 % 3, frame = call % 7, cycle = call % 49 / 7;
        bool teleport = call % 49 == 48;
        EXPECT_EQ(Pixel(box.left, box.top),
                  teleport ? kTeleportColour : MonsterColour(monster, frame))
            << "call " << call;
        EXPECT_EQ(SquareSide(Pixel(box.left, box.top)), teleport ? 3 : 2) << "call " << call;
        // The effect frames on the four calls after each cycle.
        int sinceCycle = call % 7;
        // The first seven calls have no effect, as no cycle has ended yet.
        bool effect = (cycle > 0 || call >= 49) && sinceCycle < 4;
        EXPECT_EQ(Pixel(box.left + 16, box.top + 16), effect ? EffectColour(sinceCycle) : 0)
            << "call " << call;
    }
}

TEST_F(LevelPreviewTest, MissingSpritesDrawNothing) {
    Open({{"S_START", {}}, {"S_END", {}}});
    ResetLevelPreview();
    // 60 calls go past the teleport at call 48 and into the second monster.
    for (int call = 0; call < 60; call++) {
        Step();
        ASSERT_EQ(Painted(0, 0, GetMaxX(), GetMaxY()), 0) << "call " << call;
    }
}

} // namespace
