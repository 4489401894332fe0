/*
 * Checks the integer geometry helpers against worked values, then the placing of a polygon's
 * Vertices in a level. The expected numbers pin down how each helper gets from a double to an
 * integer, which differs between them. The placing test takes its positions from the helper
 * checked before it, and needs an empty level built first.
 */
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "level/levelmodel.h"
#include "operations/geometryutil.h"
#include "support/levelbuild.h"

namespace {

TEST(GeometryUtil, DistancesTurnsAndPolygonCorners) {
    struct Rotation {
        int16_t x, y;
        double angle, factor;
        int16_t rx, ry;
    };
    const Rotation rotations[] = {
        {100, 0, std::numbers::pi / 2, 2, 0, 200},
        {10, 10, std::numbers::pi, 1, -9, -9}, // + 0.5, then truncation towards zero
        {0, 0, 1.0, 3, 0, 0},
        {-50, 0, 0, 0.5, -24, 0},
    };
    for (const Rotation &r : rotations) {
        // RotateScalePoint changes its arguments in place, so it works on copies and the row stays
        // intact for the messages.
        int16_t x = r.x, y = r.y;
        RotateScalePoint(x, y, r.angle, r.factor);
        EXPECT_EQ(x, r.rx) << r.x << "," << r.y;
        EXPECT_EQ(y, r.ry) << r.x << "," << r.y;
    }
    EXPECT_EQ(RoundedDistance(3, 4), 5);
    EXPECT_EQ(RoundedDistance(1, 1), 1);
    EXPECT_EQ(RoundedDistance(-300, 400), 500);
    EXPECT_EQ(RoundedDistance(0, 0), 0);
    EXPECT_EQ(RoundedDistance(1, 2), 2);

    // The two angle constants: 6.28 across, 6.2832 down.
    struct Corner {
        int16_t i, x, y;
    };
    // Nothing is added before truncation here: with 6.2832 the sine of a quarter turn is just
    // under 1, so 100 times it becomes 99.
    const Corner square[] = {{0, 100, 0}, {1, 0, 99}, {2, -99, 0}, {3, 0, -99}};
    for (const Corner &c : square) {
        int16_t x, y;
        PolygonVertexPosition(0, 0, c.i, 4, 100, &x, &y);
        EXPECT_EQ(x, c.x) << c.i;
        EXPECT_EQ(y, c.y) << c.i;
    }
}

TEST(GeometryUtil, PolygonVerticesAreInserted) {
    BuildEmptyTestLevel();
    int16_t before = VertexCount;
    PlacePolygonVertices(1000, -500, 6, 64);
    ASSERT_EQ(VertexCount, before + 6);
    for (int16_t i = 0; i < 6; i++) {
        int16_t x, y;
        PolygonVertexPosition(1000, -500, i, 6, 64, &x, &y);
        EXPECT_EQ(VertexArray[before + i].x, x);
        EXPECT_EQ(VertexArray[before + i].y, y);
    }
    DiscardLevel();
}

} // namespace
