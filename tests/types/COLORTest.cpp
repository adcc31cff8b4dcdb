#include <gtest/gtest.h>

#include "engine/types/COLOR.h"

#include <cstdint>
#include <cstring>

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

} // namespace
