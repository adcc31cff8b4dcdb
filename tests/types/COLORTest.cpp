#include <gtest/gtest.h>

#include "engine/types/COLOR.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace {

TEST(COLOR, DefaultIsOpaqueWhite) {
    constexpr COLOR white;
    EXPECT_EQ(white.red, 255);
    EXPECT_EQ(white.green, 255);
    EXPECT_EQ(white.blue, 255);
    EXPECT_EQ(white.alpha, 255);
}

TEST(COLOR, LiesInMemoryAsRedGreenBlueAlpha) {
    const COLOR tile(187, 173, 160, 255);
    unsigned char bytes[sizeof(COLOR)];
    std::memcpy(bytes, &tile, sizeof bytes);
    const unsigned char expected[] = {187, 173, 160, 255};
    EXPECT_EQ(std::memcmp(bytes, expected, sizeof expected), 0);

    std::uint32_t word = 0;
    std::memcpy(&word, &tile, sizeof word);
    EXPECT_EQ(word, 187u | 173u << 8 | 160u << 16 | 255u << 24);
}

TEST(COLOR, FromAColorrefIsItsOpaqueColour) {
    // RGB puts red in the low byte; the top byte of a COLORREF is no alpha.
    constexpr COLOR tile = RGB(187, 173, 160);
    EXPECT_EQ(tile.red, 187);
    EXPECT_EQ(tile.green, 173);
    EXPECT_EQ(tile.blue, 160);
    EXPECT_EQ(tile.alpha, 255);
    const COLORREF palette = 0x02000000u | RGB(1, 2, 3);
    const COLOR fromPalette = palette;
    EXPECT_EQ(fromPalette.red, 1);
    EXPECT_EQ(fromPalette.green, 2);
    EXPECT_EQ(fromPalette.blue, 3);
    EXPECT_EQ(fromPalette.alpha, 255);
    // Only a COLORREF converts: a plain int (SetColor(0)) still does not.
    static_assert(std::is_convertible_v<COLORREF, COLOR>);
    static_assert(!std::is_convertible_v<int, COLOR>);
    static_assert(!std::is_convertible_v<double, COLOR>);
}

} // namespace
