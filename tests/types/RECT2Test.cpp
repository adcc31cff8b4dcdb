#include <gtest/gtest.h>

#include "engine/types/RECT2.h"

namespace {

TEST(RECT2, DefaultIsAllZeroAndEdgesAreKeptAsGiven) {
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

} // namespace
