/*
 * Checks how RECT2 stores its edges, which points it contains and what two rectangles have in
 * common. A rectangle includes its left and top edges but not its right and bottom ones, so
 * neighbours that share an edge neither intersect nor both claim a point on it. Reversed and empty
 * rectangles are stored as given, but contain and intersect nothing.
 */
#include <gtest/gtest.h>

#include "engine/types/RECT2.h"

namespace {

TEST(RECT2, DefaultIsAllZeroAndEdgesAreKeptAsGiven) {
    // `constexpr` makes the compiler itself prove that the constructor can run at compile time.
    constexpr RECT2 zero;
    EXPECT_EQ(zero.left, 0.0);
    EXPECT_EQ(zero.top, 0.0);
    EXPECT_EQ(zero.right, 0.0);
    EXPECT_EQ(zero.bottom, 0.0);

    // Edges, not sizes, and not reordered: a rectangle given right-to-left stays so.
    constexpr RECT2 r(30, 40, 10, 25.5);
    EXPECT_EQ(r.left, 30.0);
    EXPECT_EQ(r.top, 40.0);
    EXPECT_EQ(r.right, 10.0);
    EXPECT_EQ(r.bottom, 25.5);
}

struct ContainsCase {
    const char* name;
    RECT2 rect;
    DOUBLE2 point;
    bool inside;
};

TEST(RECT2, ContainsTheLeftAndTopEdgesButNotTheRightAndBottom) {
    // A point is inside when left <= x < right and top <= y < bottom. For the reversed rectangle x
    // = 5 would have to be at least 10 and below 0, which no number is.
    const ContainsCase cases[] = {
        {"centre", {0, 0, 10, 20}, {5, 10}, true},
        {"top-left corner", {0, 0, 10, 20}, {0, 0}, true},
        {"left edge", {0, 0, 10, 20}, {0, 19.99}, true},
        {"right edge", {0, 0, 10, 20}, {10, 5}, false},
        {"bottom edge", {0, 0, 10, 20}, {5, 20}, false},
        {"just inside the bottom right", {0, 0, 10, 20}, {9.999, 19.999}, true},
        {"left of it", {0, 0, 10, 20}, {-0.001, 5}, false},
        {"above it", {0, 0, 10, 20}, {5, -1}, false},
        {"negative coordinates", {-30, -20, -10, -5}, {-15, -6}, true},
        {"reversed rectangle holds nothing", {10, 20, 0, 0}, {5, 10}, false},
        {"empty rectangle holds nothing", {5, 5, 5, 5}, {5, 5}, false},
    };
    for (const ContainsCase& c : cases) EXPECT_EQ(c.rect.Contains(c.point), c.inside) << c.name;
}

struct IntersectCase {
    const char* name;
    RECT2 a;
    RECT2 b;
    bool intersects;
    // Left as {} where nothing is shared: the expected result is then the all-zero rectangle.
    RECT2 common;
};

TEST(RECT2, IntersectsOnlyWhenTheyShareAreaAndGivesTheCommonPart) {
    // The common part takes the larger left and top and the smaller right and bottom: (0, 0, 10,
    // 10) and (5, 5, 15, 15) give (5, 5, 10, 10). The empty one inside has no width, so there is
    // no shared area although it lies within the other.
    const IntersectCase cases[] = {
        {"overlapping", {0, 0, 10, 10}, {5, 5, 15, 15}, true, {5, 5, 10, 10}},
        {"one inside the other", {0, 0, 100, 100}, {10, 20, 30, 40}, true, {10, 20, 30, 40}},
        {"the same", {1, 2, 3, 4}, {1, 2, 3, 4}, true, {1, 2, 3, 4}},
        {"touching on the right edge", {0, 0, 10, 10}, {10, 0, 20, 10}, false, {}},
        {"touching on the bottom edge", {0, 0, 10, 10}, {0, 10, 10, 20}, false, {}},
        {"touching at a corner", {0, 0, 10, 10}, {10, 10, 20, 20}, false, {}},
        {"a sliver of overlap", {0, 0, 10, 10}, {9.5, 0, 20, 10}, true, {9.5, 0, 10, 10}},
        {"apart", {0, 0, 10, 10}, {30, 30, 40, 40}, false, {}},
        {"a cross", {0, 4, 10, 6}, {4, 0, 6, 10}, true, {4, 4, 6, 6}},
        {"an empty one inside", {0, 0, 10, 10}, {5, 5, 5, 8}, false, {}},
        {"a reversed one over it", {0, 0, 10, 10}, {8, 8, 2, 2}, false, {}},
    };
    for (const IntersectCase& c : cases) {
        EXPECT_EQ(c.a.Intersects(c.b), c.intersects) << c.name;
        EXPECT_EQ(c.b.Intersects(c.a), c.intersects) << c.name << " (the other way round)";
        const RECT2 common = c.a.Intersection(c.b);
        // Checking edge by edge names the wrong one on failure. The edges are picked from the
        // inputs and not computed, so exact equality is right.
        EXPECT_EQ(common.left, c.common.left) << c.name;
        EXPECT_EQ(common.top, c.common.top) << c.name;
        EXPECT_EQ(common.right, c.common.right) << c.name;
        EXPECT_EQ(common.bottom, c.common.bottom) << c.name;
    }
}

} // namespace
