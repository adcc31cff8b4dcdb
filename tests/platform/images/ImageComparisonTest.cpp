/*
 * Builds small pictures of one colour, changes single pixels and checks what
 * ImageComparison::Compare reports: the count, the bounding box, the largest difference and the
 * picture of the differences. Pixels are written as 0xAARRGGBB words.
 */
#include "engine/platform/images/ImageComparison.h"

#include <gtest/gtest.h>

namespace {

platform::Image Filled(int width, int height, std::uint32_t pixel) {
    platform::Image image(width, height);
    // Treats the pixel bytes as one 32-bit word per pixel, with rows that follow each other
    // without a gap.
    auto* words = reinterpret_cast<std::uint32_t*>(image.Pixels());
    for (int i = 0; i < width * height; ++i) words[i] = pixel;
    return image;
}

void Set(platform::Image& image, int x, int y, std::uint32_t pixel) {
    // The position is not checked, so x and y must lie inside the picture.
    reinterpret_cast<std::uint32_t*>(image.Pixels())[y * image.Width() + x] = pixel;
}

TEST(ImageComparison, CountsPixelsWithAChannelBeyondTheToleranceAndBoundsThem) {
    const platform::Image expected = Filled(20, 10, 0xFF808080);
    platform::Image actual = expected;
    Set(actual, 3, 2, 0xFF808083);  // blue off by 3
    Set(actual, 15, 7, 0xFF8A8080); // red off by 10
    Set(actual, 9, 4, 0x80808080);  // alpha off by 127
    // A channel must differ by more than the tolerance: at 3 the blue pixel no longer counts, at
    // 10 the red one drops out too. Right and bottom are one past the last pixel, so x 15 and y 7
    // give 16 and 8.
    const struct {
        int tolerance;
        long long differing;
        int left, top, right, bottom;
    } cases[] = {
        {0, 3, 3, 2, 16, 8}, {2, 3, 3, 2, 16, 8}, {3, 2, 9, 4, 16, 8}, {10, 1, 9, 4, 10, 5}, {127, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const auto result = platform::ImageComparison::Compare(expected, actual, c.tolerance);
        EXPECT_TRUE(result.SameSize());
        EXPECT_EQ(result.DifferingPixels(), c.differing) << c.tolerance;
        EXPECT_EQ(result.Matches(), c.differing == 0) << c.tolerance;
        // Stays 127 whatever the tolerance, even when the pictures match.
        EXPECT_EQ(result.LargestDifference(), 127);
        EXPECT_EQ(result.Left(), c.left) << c.tolerance;
        EXPECT_EQ(result.Top(), c.top) << c.tolerance;
        EXPECT_EQ(result.Right(), c.right) << c.tolerance;
        EXPECT_EQ(result.Bottom(), c.bottom) << c.tolerance;
    }
}

TEST(ImageComparison, TheDifferencePictureShowsDifferingPixelsInRedOverAFadedCopy) {
    const platform::Image expected = Filled(4, 4, 0xFF000000);
    platform::Image actual = expected;
    Set(actual, 1, 2, 0xFFFFFFFF);
    const auto result = platform::ImageComparison::Compare(expected, actual, 0);
    const platform::Image& picture = result.DifferencePicture();
    ASSERT_EQ(picture.Width(), 4);
    EXPECT_EQ(picture.PixelAt(1, 2), 0xFFFF0000u);
    // Black faded three quarters of the way to white, in grey.
    EXPECT_EQ(picture.PixelAt(0, 0), 0xFFBFBFBFu);
}

TEST(ImageComparison, PicturesOfDifferentSizesNeverMatchAndTheirExtraPixelsDiffer) {
    const platform::Image expected = Filled(4, 3, 0xFFFFFFFF);
    const platform::Image actual = Filled(5, 3, 0xFFFFFFFF);
    // Tolerance 255 forgives any channel difference, so what remains is the extra column: x 4 over
    // 3 rows.
    const auto result = platform::ImageComparison::Compare(expected, actual, 255);
    EXPECT_FALSE(result.SameSize());
    EXPECT_FALSE(result.Matches());
    EXPECT_EQ(result.Width(), 5);
    EXPECT_EQ(result.DifferingPixels(), 3);
    EXPECT_EQ(result.Left(), 4);
    EXPECT_EQ(result.Right(), 5);
    EXPECT_EQ(result.Bottom(), 3);
}

} // namespace
