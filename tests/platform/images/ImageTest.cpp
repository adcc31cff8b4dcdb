#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "engine/platform/images/Image.h"

namespace {

TEST(Image, NewImageIsTransparentWithCairoStride) {
    const platform::Image image(3, 2);
    EXPECT_EQ(image.Width(), 3);
    EXPECT_EQ(image.Height(), 2);
    EXPECT_EQ(image.Stride(), 12);
    ASSERT_NE(image.Pixels(), nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(image.Pixels()) % 4, 0u);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(image.PixelAt(x, y), 0u);
}

TEST(Image, PixelAtReadsRowsStrideApartAndZeroOutside) {
    platform::Image image(3, 2);
    const std::uint32_t value = 0x80112233u;
    std::memcpy(image.Pixels() + 1 * image.Stride() + 2 * 4, &value, 4);
    EXPECT_EQ(image.PixelAt(2, 1), value);
    EXPECT_EQ(image.PixelAt(1, 1), 0u);
    for (const auto& [x, y] : {std::pair{-1, 0}, std::pair{0, -1}, std::pair{3, 0}, std::pair{0, 2}}) {
        EXPECT_EQ(image.PixelAt(x, y), 0u) << x << "," << y;
    }
}

TEST(Image, SidesOutOfRangeGiveAnEmptyImage) {
    const std::pair<int, int> cases[] = {
        {0, 5}, {5, 0}, {-1, 5}, {5, -3}, {platform::Image::kMaxSide + 1, 1}, {1, platform::Image::kMaxSide + 1}};
    for (const auto& [width, height] : cases) {
        const platform::Image image(width, height);
        EXPECT_TRUE(image.IsEmpty()) << width << "x" << height;
        EXPECT_EQ(image.Width(), 0);
        EXPECT_EQ(image.Height(), 0);
        EXPECT_EQ(image.Pixels(), nullptr);
        EXPECT_EQ(image.PixelAt(0, 0), 0u);
    }
    EXPECT_FALSE(platform::Image(platform::Image::kMaxSide, 1).IsEmpty());
}

} // namespace
