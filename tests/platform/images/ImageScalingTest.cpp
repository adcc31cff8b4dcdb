/*
 * Checks the arithmetic that picks a target size and the resampling that produces the pixels. Fill
 * paints a source from a function of its coordinates, ScaleImage returns an optional that is empty
 * on refusal, and results are compared within a tolerance because blending rounds.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>

#include "engine/platform/images/ImageScaling.h"
#include "tests/support/TestImages.h"

namespace {

// The callback is a plain function pointer, so lambdas passed here cannot capture.
void Fill(platform::Image& image, std::uint32_t (*pixel)(int x, int y)) {
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x) {
            const std::uint32_t value = pixel(x, y);
            // Rows are found by the stride in bytes, which need not equal four times the width.
            std::memcpy(image.GetBytes() + y * image.GetStride() + x * 4, &value, 4);
        }
    }
}

TEST(ImageScaling, ZeroSideFollowsTheOtherInProportion) {
    struct Case {
        int sourceWidth, sourceHeight, targetWidth, targetHeight, width, height;
    };
    // A zero target side is the one to work out: 40 x 20 to height 30 gives 30 * 40 / 20 = 60.
    // When both are given they are used as they stand, even if that distorts, as with 9 x 13.
    const Case cases[] = {
        {40, 20, 20, 0, 20, 10},
        {40, 20, 0, 30, 60, 30},
        {40, 20, 9, 13, 9, 13},
        {3, 7, 0, 10, 4, 10}, // 10 / 7 * 3 = 4.28 truncates
        {7, 3, 10, 0, 10, 4},
        {100, 3, 1, 0, 1, 0}, // a side may truncate to zero
        {1, 1, 0, INT_MAX, INT_MAX, INT_MAX},
        {1, 2, INT_MAX, 0, INT_MAX, INT_MAX}, // too large for an int saturates
    };
    for (const Case& c : cases) {
        const platform::ImageSize size =
            platform::ScaledImageSize(c.sourceWidth, c.sourceHeight, c.targetWidth, c.targetHeight);
        EXPECT_EQ(size.width, c.width) << c.sourceWidth << "x" << c.sourceHeight << " to " << c.targetWidth;
        EXPECT_EQ(size.height, c.height) << c.sourceWidth << "x" << c.sourceHeight << " to " << c.targetHeight;
    }
}

TEST(ImageScaling, UniformPictureStaysUniformWithoutDarkEdges) {
    platform::Image source(5, 3);
    // Each colour channel is at most the alpha of 0x80, as premultiplied pixels require. A filter
    // that counted transparent black from outside the picture would lower the values along the
    // edges.
    Fill(source, [](int, int) { return 0x80402010u; }); // half-transparent, premultiplied
    // The sizes cover enlarging, shrinking, no change and a single pixel.
    for (const auto& [width, height] : {std::pair{20, 12}, std::pair{2, 1}, std::pair{5, 3}, std::pair{1, 1}}) {
        const auto scaled = platform::ScaleImage(source, width, height);
        ASSERT_TRUE(scaled.has_value());
        ASSERT_EQ(scaled->GetWidth(), width);
        ASSERT_EQ(scaled->GetHeight(), height);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                EXPECT_TRUE(testing_support::PixelNear(scaled->GetPixel(x, y), 0x80402010u, 1))
                    << width << "x" << height << " at " << x << "," << y << ": " << std::hex << scaled->GetPixel(x, y);
            }
        }
    }
}

TEST(ImageScaling, EnlargingBlendsNeighboursSmoothly) {
    platform::Image source(2, 1);
    Fill(source, [](int x, int) { return x == 0 ? 0xFF000000u : 0xFFFFFFFFu; });
    const auto scaled = platform::ScaleImage(source, 16, 1);
    ASSERT_TRUE(scaled.has_value());
    EXPECT_TRUE(testing_support::PixelNear(scaled->GetPixel(0, 0), 0xFF000000u, 8));
    EXPECT_TRUE(testing_support::PixelNear(scaled->GetPixel(15, 0), 0xFFFFFFFFu, 8));
    // The middle is a blend, neither of the two source pixels.
    const int middle = static_cast<int>(scaled->GetPixel(8, 0) & 0xFF);
    // Copying the nearest source pixel would give 0 or 255 here, and either one falls outside
    // these bounds.
    EXPECT_GT(middle, 40);
    EXPECT_LT(middle, 215);
    // Brightness may not dip from left to right, which rules out a filter that rings around the
    // step.
    for (int x = 1; x < 16; ++x) EXPECT_GE(scaled->GetPixel(x, 0) & 0xFF, scaled->GetPixel(x - 1, 0) & 0xFF) << x;
}

TEST(ImageScaling, InvalidSizesAndEmptySourcesFail) {
    // The pixels are left unset, since these calls must fail on the sizes alone.
    const platform::Image source(4, 4);
    const platform::Image empty(0, 0);
    EXPECT_FALSE(platform::ScaleImage(source, 0, 4).has_value());
    EXPECT_FALSE(platform::ScaleImage(source, 4, -1).has_value());
    EXPECT_FALSE(platform::ScaleImage(source, platform::Image::kMaxSide + 1, 4).has_value());
    EXPECT_FALSE(platform::ScaleImage(empty, 4, 4).has_value());
}

} // namespace
