/*
 * Checks the list of rectangles that gathers the changed parts of a picture. One test adds random
 * rectangles and compares the list with them pixel by pixel; the other walks a fixed sequence
 * through separate, merged, cleared and full states.
 */
#include "engine/platform/record/DamageList.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using platform::DamageList;
using platform::PixelRect;

// Right and bottom are exclusive: a rectangle from 10 to 20 covers pixels 10 to 19.
bool Covered(const DamageList& damage, int x, int y) {
    for (const PixelRect& r : damage.Rects())
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
    return false;
}

// The comparisons include equality, so a shared edge or corner counts: 0 to 10 and 10 to 20 touch
// although they have no pixel in common.
bool Touch(const PixelRect& a, const PixelRect& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// Whatever is added, every pixel of it inside the picture stays covered, nothing outside the picture
// is, the list stays short and no two of its rectangles touch (they would have merged).
TEST(DamageList, CoversEveryAddedPixelWithAFewSeparateRectangles) {
    constexpr int kWidth = 120, kHeight = 90;
    // A fixed seed repeats the same rectangles on each run, so a reported round can be replayed.
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        DamageList damage(kWidth, kHeight);
        std::vector<PixelRect> added;
        const int count = std::uniform_int_distribution<int>(1, 30)(random);
        for (int i = 0; i < count; ++i) {
            // Starts from -20 and sizes from 0 to 25 give rectangles partly or wholly outside the
            // picture, and some without area.
            const int left = std::uniform_int_distribution<int>(-20, kWidth)(random);
            const int top = std::uniform_int_distribution<int>(-20, kHeight)(random);
            const PixelRect r{left, top, left + std::uniform_int_distribution<int>(0, 25)(random),
                              top + std::uniform_int_distribution<int>(0, 25)(random)};
            added.push_back(r);
            damage.Add(r);
        }
        ASSERT_LE(damage.Rects().size(), DamageList::kMaxRects);
        for (const PixelRect& r : damage.Rects()) {
            EXPECT_FALSE(r.IsEmpty());
            EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= kWidth && r.bottom <= kHeight);
        }
        for (std::size_t a = 0; a < damage.Rects().size(); ++a)
            for (std::size_t b = a + 1; b < damage.Rects().size(); ++b)
                EXPECT_FALSE(Touch(damage.Rects()[a], damage.Rects()[b])) << "round " << round;
        // Clamping to the picture leaves the loops with nothing to do for a rectangle that lies
        // wholly outside.
        for (const PixelRect& r : added)
            for (int y = std::max(r.top, 0); y < std::min(r.bottom, kHeight); ++y)
                for (int x = std::max(r.left, 0); x < std::min(r.right, kWidth); ++x)
                    ASSERT_TRUE(Covered(damage, x, y)) << "round " << round << " (" << x << ", " << y << ")";
    }
}

TEST(DamageList, SeparateRectanglesStaySeparateAndTheWholePictureIsOneRectangle) {
    DamageList damage(100, 100);
    EXPECT_TRUE(damage.IsEmpty());
    damage.Add({10, 10, 20, 20});
    damage.Add({60, 60, 70, 70});
    damage.Add({30, 30, 30, 50}); // no area
    EXPECT_EQ(damage.Rects().size(), 2u);
    EXPECT_FALSE(damage.CoversAll());
    // Reaches past all four edges, so it must be cut to the picture and swallow the two earlier
    // rectangles.
    damage.Add({-50, -50, 500, 500});
    ASSERT_EQ(damage.Rects().size(), 1u);
    EXPECT_TRUE(damage.CoversAll());
    damage.Clear();
    EXPECT_TRUE(damage.IsEmpty());
    damage.AddAll();
    EXPECT_TRUE(damage.CoversAll());
}

} // namespace
