// The node line scan against the plain walk of the rule, on lists the
// recorded levels hardly contain: lines longer than 32767 units, dense
// crossings near the 2-unit snap, and running scores past 16 bits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "nodebuilder/bsp.h"

namespace {

struct PlainChoice {
    int32_t best = -1;
    int32_t right = 0, left = 0; // of the last accepted candidate
    bool accepted = false;
};

// Every candidate walks the list with SegSides, stopping once its running
// score reaches the best; the first seg with a length is the fallback.
PlainChoice PlainChooseNodeline(NodeBuild &build, const SegList &list) {
    PlainChoice choice;
    int32_t n = static_cast<int32_t>(list.size());
    auto seg = [&](int32_t i) -> const WorkSeg & { return build.segPool[list[i]]; };
    auto hasLength = [&](int32_t i) { return seg(i).x1 != seg(i).x2 || seg(i).y1 != seg(i).y2; };
    choice.best = 0;
    while (choice.best < n - 1 && !hasLength(choice.best))
        choice.best++;
    int16_t bestScore = 32767;
    NodeLine line{};
    for (int32_t a = 0; a < n; a++) {
        if (!hasLength(a))
            continue;
        SetNodeLine(line, seg(a).x1, seg(a).y1, seg(a).x2, seg(a).y2);
        int32_t right = 0, left = 0, splits = 0, seen = 0;
        int16_t score = 0;
        bool scored = false;
        for (int32_t b = 0; b < n; b++) {
            seen++;
            if (b == a) {
                right++;
                continue;
            }
            int f = SegSides(line, seg(b));
            if (IsCrossing(f)) {
                splits++;
                right++;
                left++;
            } else if (f == kOnNodeLine) {
                (seg(b).side == seg(a).side ? right : left)++;
            } else if (f & (kStartLeft | kEndLeft)) {
                left++;
            } else {
                right++;
            }
            score = static_cast<int16_t>(std::max(right, left) + 8 * splits - seen);
            scored = true;
            if (score >= bestScore)
                break;
        }
        if (scored && score < bestScore && right > 0 && left > 0) {
            choice = {a, right, left, true};
            bestScore = score;
        }
    }
    return choice;
}

struct Rng {
    uint64_t state;
    int32_t Range(int32_t lo, int32_t hi) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return lo + static_cast<int32_t>((state >> 33) % static_cast<uint64_t>(hi - lo + 1));
    }
};

void AddSeg(NodeBuild &build, SegList &list, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
            int16_t side) {
    WorkSeg s{};
    s.x1 = x1, s.y1 = y1, s.x2 = x2, s.y2 = y2;
    s.side = side;
    list.push_back(static_cast<int32_t>(build.segPool.size()));
    build.segPool.push_back(s);
}

// Random segs with ends in [-extent, extent]; some of length 0.
SegList RandomList(NodeBuild &build, Rng &rng, int32_t count, int32_t extent) {
    SegList list;
    for (int32_t i = 0; i < count; i++) {
        int32_t x1 = rng.Range(-extent, extent), y1 = rng.Range(-extent, extent);
        bool point = rng.Range(0, 30) == 0;
        int32_t x2 = point ? x1 : rng.Range(-extent, extent);
        int32_t y2 = point ? y1 : rng.Range(-extent, extent);
        AddSeg(build, list, std::clamp(x1, -32768, 32767), std::clamp(y1, -32768, 32767),
               std::clamp(x2, -32768, 32767), std::clamp(y2, -32768, 32767),
               static_cast<int16_t>(rng.Range(0, 1)));
    }
    return list;
}

// Random segs inside a box whose four sides come last, one of them doubled
// with the other side field, so that a late candidate has the whole list
// on its right.
SegList BoxedList(NodeBuild &build, Rng &rng, int32_t count, int32_t extent) {
    SegList list = RandomList(build, rng, count, extent);
    int32_t e = extent + 10;
    AddSeg(build, list, -e, -e, -e, e, 0);
    AddSeg(build, list, -e, e, e, e, 0);
    AddSeg(build, list, e, e, e, -e, 0);
    AddSeg(build, list, e, -e, -e, -e, 0);
    AddSeg(build, list, -e, -e, e, -e, 1);
    return list;
}

// A first seg crossed by thousands: its running score rises by 8 a crossing
// and passes 32767, wrapping below the best, unless a seg on one side has
// taken it to 32767 on the way (an odd seed).
SegList CrossedList(NodeBuild &build, Rng &rng, int32_t crossings, bool meets) {
    SegList list;
    AddSeg(build, list, -30000, 0, 30000, 0, 0);
    for (int32_t i = 0; i < crossings; i++) {
        int32_t x = -29000 + i * 12 + rng.Range(0, 4);
        AddSeg(build, list, x, -300, x + rng.Range(-3, 3), 300, 0);
        if (i == 0 && meets)
            AddSeg(build, list, x + 5, 10, x + 9, 400, 1);
    }
    return list;
}

enum ListKind { kRandom, kBoxed, kCrossed };

struct ScanCase {
    const char *what;
    ListKind kind;
    int32_t count, extent;
    int seeds;
};

TEST(ChooseNodeline, SameChoiceAndFlagsAsThePlainWalk) {
    // Lists of 2048 segs and more share their candidates among threads.
    const ScanCase cases[] = {
        {"one seg", kRandom, 1, 1000, 3},
        {"around a block of 32", kRandom, 31, 2000, 20},
        {"a block of 32 and one", kRandom, 33, 2000, 20},
        {"lines longer than 32767 units", kRandom, 70, 40000, 40},
        {"dense crossings near the snap", kRandom, 90, 40, 40},
        {"small coordinates, many on one line", kRandom, 64, 3, 30},
        {"the box's side comes last", kBoxed, 60, 500, 10},
        {"a shared tangle", kRandom, 2100, 3000, 2},
        {"a shared tangle in a box", kBoxed, 2100, 200, 2},
        {"scores past 16 bits", kCrossed, 4800, 0, 8},
    };
    for (const ScanCase &c : cases)
        for (int seed = 1; seed <= c.seeds; seed++) {
            SCOPED_TRACE(std::string(c.what) + ", seed " + std::to_string(seed));
            NodeBuild build;
            Rng rng{static_cast<uint64_t>(seed) * 7919u + static_cast<uint64_t>(c.count)};
            SegList list = c.kind == kRandom  ? RandomList(build, rng, c.count, c.extent)
                           : c.kind == kBoxed ? BoxedList(build, rng, c.count, c.extent)
                                              : CrossedList(build, rng, c.count + seed * 3, seed % 2);
            PlainChoice plain = PlainChooseNodeline(build, list);
            int32_t chosen = ChooseNodeline(build, list);
            ASSERT_EQ(chosen, plain.best);
            if (plain.accepted) {
                ASSERT_EQ(build.scan.chosen, chosen);
                EXPECT_EQ(build.scan.chosenRight, plain.right);
                EXPECT_EQ(build.scan.chosenLeft, plain.left);
            }
            if (build.scan.chosen != chosen)
                continue;
            const WorkSeg &c0 = build.segPool[list[chosen]];
            NodeLine line{};
            SetNodeLine(line, c0.x1, c0.y1, c0.x2, c0.y2);
            for (size_t b = 0; b < list.size(); b++) {
                if (static_cast<int32_t>(b) == chosen)
                    continue;
                ASSERT_EQ(build.scan.chosenFlags[b], SegSides(line, build.segPool[list[b]]))
                    << "seg " << b;
            }
        }
}

} // namespace
