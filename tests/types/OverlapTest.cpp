/*
 * Checks the two overlap tests, circle with circle and circle with rectangle, from tables of named
 * cases. Both are strict: shapes that only touch do not overlap. The 3-4-5 triangles put a
 * touching distance at exactly 5, so rounding cannot blur that limit.
 */
#include <gtest/gtest.h>

#include "engine/types/Overlap.h"

namespace {

struct CirclesCase {
    const char* name;
    DOUBLE2 centerA;
    double radiusA;
    DOUBLE2 centerB;
    double radiusB;
    bool overlap;
};

TEST(Overlap, CirclesOverlapWhenCloserThanTheirRadiiNotWhenTouching) {
    // For the diagonal cases the centres are 5 apart: radii 2 + 3 only touch, while 2.01 + 3
    // overlap. The negative radius must be refused by itself, since the sum -1 + 5 = 4 would
    // exceed the distance 0.
    const CirclesCase cases[] = {
        {"same centre", {0, 0}, 5, {0, 0}, 1, true},
        {"apart", {0, 0}, 5, {20, 0}, 5, false},
        {"touching", {0, 0}, 5, {10, 0}, 5, false},
        {"just overlapping", {0, 0}, 5, {9.999, 0}, 5, true},
        {"touching diagonally (3-4-5)", {0, 0}, 2, {3, 4}, 3, false},
        {"overlapping diagonally", {0, 0}, 2.01, {3, 4}, 3, true},
        {"a point inside a circle", {1, 1}, 0, {0, 0}, 5, true},
        {"a point on the rim", {5, 0}, 0, {0, 0}, 5, false},
        {"negative radius", {0, 0}, -1, {0, 0}, 5, false},
    };
    for (const CirclesCase& c : cases) {
        EXPECT_EQ(CirclesOverlap(c.centerA, c.radiusA, c.centerB, c.radiusB), c.overlap) << c.name;
        // The answer must not depend on which circle comes first.
        EXPECT_EQ(CirclesOverlap(c.centerB, c.radiusB, c.centerA, c.radiusA), c.overlap) << c.name << " (swapped)";
    }
}

struct CircleRectCase {
    const char* name;
    DOUBLE2 center;
    double radius;
    RECT2 rect;
    bool overlap;
};

TEST(Overlap, CircleOverlapsRectWhenItsNearestPointIsCloserThanTheRadius) {
    const RECT2 brick(100, 50, 140, 60);
    // Near the corner (100, 50), the centre (96, 46) is about 5.66 away, (97, 47) about 4.24 and
    // (97, 46) exactly 5. Empty and reversed rectangles overlap nothing, even with the circle's
    // centre on them. Radius 0 fails too, as distance 0 is not less than 0.
    const CircleRectCase cases[] = {
        {"centre inside", {120, 55}, 1, brick, true},
        {"touching the top edge", {120, 45}, 5, brick, false},
        {"crossing the top edge", {120, 45.5}, 5, brick, true},
        {"touching the left edge", {95, 55}, 5, brick, false},
        {"crossing the right edge", {144, 55}, 5, brick, true},
        {"touching the bottom edge", {120, 65}, 5, brick, false},
        // Near a corner the distance to the corner counts, not to the edges' lines.
        {"beside the corner diagonally, out of reach", {96, 46}, 5, brick, false},
        {"at the corner diagonally, within reach", {97, 47}, 5, brick, true},
        {"touching the corner (3-4-5)", {97, 46}, 5, brick, false},
        {"far away", {0, 0}, 10, brick, false},
        {"a circle around the whole rectangle", {120, 55}, 100, brick, true},
        {"an empty rectangle", {5, 5}, 10, {5, 5, 5, 9}, false},
        {"a reversed rectangle", {5, 5}, 10, {10, 10, 0, 0}, false},
        {"no radius at the centre of the rectangle", {120, 55}, 0, brick, false},
    };
    for (const CircleRectCase& c : cases)
        EXPECT_EQ(CircleOverlapsRect(c.center, c.radius, c.rect), c.overlap) << c.name;
}

} // namespace
