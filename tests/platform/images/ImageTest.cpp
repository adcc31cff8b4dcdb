/*
 * Checks the pixel container through its accessors: size, stride, bounds checks, copying, moving
 * and the release of memory it was handed. New images are built directly, while adopted ones come
 * from Adopt, which pairs a heap block with a release function that counts its calls. That counter
 * is shared by the tests, so each one that reads it sets it to zero first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "engine/platform/images/Image.h"

namespace {

TEST(Image, NewImageIsTransparentWithCairoStride) {
    const platform::Image image(3, 2);
    EXPECT_EQ(image.GetWidth(), 3);
    EXPECT_EQ(image.GetHeight(), 2);
    EXPECT_EQ(image.GetStride(), 12);
    ASSERT_NE(image.GetBytes(), nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(image.GetBytes()) % 4, 0u);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(image.GetPixel(x, y), 0u);
}

TEST(Image, PixelAtReadsRowsStrideApartAndZeroOutside) {
    platform::Image image(3, 2);
    const std::uint32_t value = 0x80112233u;
    // Byte offset 1 * 12 + 2 * 4 = 20, the last pixel of the 24-byte buffer.
    std::memcpy(image.GetBytes() + 1 * image.GetStride() + 2 * 4, &value, 4);
    EXPECT_EQ(image.GetPixel(2, 1), value);
    EXPECT_EQ(image.GetPixel(1, 1), 0u);
    for (const auto& [x, y] : {std::pair{-1, 0}, std::pair{0, -1}, std::pair{3, 0}, std::pair{0, 2}}) {
        EXPECT_EQ(image.GetPixel(x, y), 0u) << x << "," << y;
    }
}

TEST(Image, SidesOutOfRangeGiveAnEmptyImage) {
    const std::pair<int, int> cases[] = {
        {0, 5}, {5, 0}, {-1, 5}, {5, -3}, {platform::Image::kMaxSide + 1, 1}, {1, platform::Image::kMaxSide + 1}};
    for (const auto& [width, height] : cases) {
        const platform::Image image(width, height);
        EXPECT_TRUE(image.IsEmpty()) << width << "x" << height;
        EXPECT_EQ(image.GetWidth(), 0);
        EXPECT_EQ(image.GetHeight(), 0);
        EXPECT_EQ(image.GetBytes(), nullptr);
        EXPECT_EQ(image.GetPixel(0, 0), 0u);
    }
    // The limit itself is still allowed; with a height of 1 the largest side stays cheap to
    // allocate.
    EXPECT_FALSE(platform::Image(platform::Image::kMaxSide, 1).IsEmpty());
}

int released = 0;
void CountRelease(void* words) {
    ++released;
    delete[] static_cast<std::uint32_t*>(words);
}

platform::Image Adopt(int width, int height) {
    // Each side counts as at least 1, so words[0] exists even for an invalid size: 0 by 3
    // allocates three words. The trailing parentheses zero them.
    auto* words = new std::uint32_t[static_cast<std::size_t>(std::max(width, 1) * std::max(height, 1))]();
    words[0] = 0xFF102030u;
    return platform::Image(width, height, words, platform::Image::Owner(words, CountRelease));
}

TEST(Image, AdoptedPixelsAreUsedInPlaceAndReleasedWithTheImage) {
    released = 0;
    {
        const platform::Image image = Adopt(2, 3);
        ASSERT_FALSE(image.IsEmpty());
        EXPECT_EQ(image.GetWidth(), 2);
        EXPECT_EQ(image.GetHeight(), 3);
        EXPECT_EQ(image.GetPixel(0, 0), 0xFF102030u);
        EXPECT_EQ(released, 0);
    }
    EXPECT_EQ(released, 1);
}

TEST(Image, AdoptingAnInvalidSizeReleasesAtOnce) {
    released = 0;
    const platform::Image image = Adopt(0, 3);
    EXPECT_TRUE(image.IsEmpty());
    // The image is still in scope, so this release came from the constructor and not from the
    // destructor.
    EXPECT_EQ(released, 1);
    // Both sides are valid here; the null pixel pointer alone makes the image empty.
    const platform::Image none(2, 2, nullptr, platform::Image::Owner(nullptr, CountRelease));
    EXPECT_TRUE(none.IsEmpty());
}

TEST(Image, CopiesAreIndependentAndMovesEmptyTheSource) {
    released = 0;
    platform::Image original = Adopt(2, 1);
    platform::Image copy = original;
    const std::uint32_t changed = 0x80000000u;
    std::memcpy(copy.GetBytes(), &changed, 4);
    EXPECT_EQ(original.GetPixel(0, 0), 0xFF102030u);
    EXPECT_EQ(copy.GetPixel(0, 0), changed);
    EXPECT_NE(copy.GetBytes(), original.GetBytes());

    const std::uint8_t* pixels = original.GetBytes();
    platform::Image moved = std::move(original);
    // The same address shows that a move hands the buffer over instead of copying it.
    EXPECT_EQ(moved.GetBytes(), pixels);
    EXPECT_TRUE(original.IsEmpty()); // NOLINT(bugprone-use-after-move): the moved-from state is documented
    EXPECT_EQ(original.GetWidth(), 0);

    copy = moved;
    EXPECT_EQ(copy.GetPixel(0, 0), 0xFF102030u);
    moved = platform::Image(1, 1);
    EXPECT_EQ(released, 1); // the adopted buffer went with the last image that held it
}

} // namespace
