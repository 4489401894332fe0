/*
 * Plays an endless sprite animation, one step per call, from a single static state that
 * ResetLevelPreview puts back to the start. The frame counter drives the cycle counter, and that
 * one the monster.
 */
#include "textures/levelpreview.h"

#include <cstring>

#include "textures/picture.h"

namespace {

constexpr const char *kMonsters[] = {"IMPXA1", "MUMMA1", "KNIGA1"};
constexpr int kMonsterCount = 3;
constexpr int kFrames = 7; // A to G
constexpr int kCyclesPerMonster = 7;
constexpr const char kEffectFrames[] = "JIHG";
constexpr int kEffectCount = 4;

struct Animation {
    int monster = 0;
    int frame = 0;
    int cycle = 0;
    int effect = -1; // the next effect frame to draw, -1 none
};
Animation animation;

} // namespace

void ResetLevelPreview() { animation = Animation{}; }

// DrawSprite gives up when a key waits; the animation steps on regardless.
void AnimateLevelPreview(int x1, int y1, int x2, int y2, const char *) {
    PictureBox box{x1, y1, x2, y2};
    char name[9];
    std::strcpy(name, kMonsters[animation.monster]);
    // The letter at index 4 is the frame: frame 2 turns IMPXA1 into IMPXC1.
    name[4] = char('A' + animation.frame);
    DrawSprite(box, name, 0, 0, 2);
    if (animation.effect >= 0) {
        char effect[9] = "FX02?0";
        effect[4] = kEffectFrames[animation.effect];
        DrawSprite(box, effect, 4, 4, 4);
        if (++animation.effect == kEffectCount)
            animation.effect = -1;
    }
    if (++animation.frame < kFrames)
        return;
    animation.frame = 0;
    // The effect starts on the next call, J over frame A, and ends with G over frame D, well
    // before the next cycle sets it again.
    animation.effect = 0;
    if (++animation.cycle < kCyclesPerMonster)
        return;
    animation.cycle = 0;
    // Reached after 7 x 7 = 49 calls; the remainder leads from the last monster back to the first.
    animation.monster = (animation.monster + 1) % kMonsterCount;
    DrawSprite(box, "TELEG0", 0, 0, 3);
}
