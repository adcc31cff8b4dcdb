/*
 * Encodes 32-bit premultiplied pixels as PNG, decodes the result with the platform's own decoder
 * and compares the pixels. Opaque pictures must come back exactly, translucent ones within one
 * step per colour channel. Further tests look at the header byte for the colour type, repeatable
 * output, the checksum, refused arguments and the route through a file on disk.
 */
#include "engine/platform/images/PngEncoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/Utf8.h"
#include "engine/platform/images/ImageDecoder.h"
#include "engine/platform/images/ScanlineDeflater.h"
#include "tests/support/TestImages.h"

namespace {

using testing_support::Premultiplied;

// A picture with colours in every channel, rows padded beyond their pixels as canvases may pad them.
struct Picture {
    int width;
    int height;
    int stride; // bytes
    std::vector<std::uint32_t> words;
    // The padding words keep the value 0xDEADBEEF, so an encoder that reads past the visible part
    // of a row produces pixels that fail the comparison. An alpha of 255 gives an opaque picture;
    // other values give a checkerboard in which odd x + y has that alpha and even x + y has alpha
    // 0.
    Picture(int width, int height, int padWords, std::uint32_t alpha)
        : width(width), height(height), stride((width + padWords) * 4),
          words(static_cast<std::size_t>((width + padWords) * height), 0xDEADBEEF) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // For x = 2, y = 1 this gives 74, 91 and 2, which is the opaque word 0xFF4A5B02.
                const int r = (x * 37) & 0xFF, g = (y * 91) & 0xFF, b = (x * y) & 0xFF;
                words[static_cast<std::size_t>(y * (width + padWords) + x)] =
                    alpha == 255 ? 0xFF000000u | (r << 16) | (g << 8) | b
                                 : Premultiplied(r, g, b, static_cast<int>((x + y) % 2 ? alpha : 0));
            }
    }
};

// The result is empty when decoding fails, so callers assert it before they look at pixels.
std::optional<platform::Image> Decode(const std::vector<std::uint8_t>& png) {
    const auto* bytes = reinterpret_cast<const std::byte*>(png.data());
    return platform::DecodeImageMemory(std::span<const std::byte>(bytes, png.size()));
}

TEST(PngEncoder, AnOpaquePictureIsRgbAndDecodesToTheSamePixels) {
    const Picture picture(37, 23, 3, 255);
    const auto png = platform::EncodePng(picture.words.data(), picture.width, picture.height, picture.stride);
    // A PNG opens with an 8-byte signature and a 25-byte header chunk, 33 bytes together, so the
    // next check stays within the data.
    ASSERT_GT(png.size(), 33u);
    // 8 bytes of signature, 8 of chunk length and type, 4 each of width and height and 1 of bit
    // depth put the colour type at index 25.
    EXPECT_EQ(png[25], 2) << "colour type RGB";
    const auto decoded = Decode(png);
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->Width(), 37);
    ASSERT_EQ(decoded->Height(), 23);
    // Rows lie 37 + 3 = 40 words apart, hence y * 40 in the index.
    for (int y = 0; y < 23; ++y)
        for (int x = 0; x < 37; ++x)
            ASSERT_EQ(decoded->PixelAt(x, y), picture.words[static_cast<std::size_t>(y * 40 + x)]) << x << "," << y;
}

TEST(PngEncoder, TranslucentPixelsAreStoredStraightAndComeBackPremultiplied) {
    const Picture picture(16, 9, 0, 128);
    const auto png = platform::EncodePng(picture.words.data(), picture.width, picture.height, picture.stride);
    EXPECT_EQ(png[25], 6) << "colour type RGBA";
    const auto decoded = Decode(png);
    ASSERT_TRUE(decoded);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 16; ++x) {
            const std::uint32_t expected = picture.words[static_cast<std::size_t>(y * 16 + x)];
            const std::uint32_t actual = decoded->PixelAt(x, y);
            // Alpha is stored as it is and must match exactly; only the colours go through a
            // division.
            EXPECT_EQ(actual >> 24, expected >> 24);
            // Dividing out an alpha of 128 and multiplying it back in loses at most one step.
            for (const int shift : {0, 8, 16})
                EXPECT_NEAR(static_cast<int>((actual >> shift) & 0xFF), static_cast<int>((expected >> shift) & 0xFF), 1)
                    << x << "," << y;
        }
}

TEST(PngEncoder, TheSamePixelsGiveTheSameBytesAndOtherPixelsOtherBytes) {
    Picture picture(50, 30, 0, 255);
    const auto first = platform::EncodePng(picture.words.data(), 50, 30, picture.stride);
    EXPECT_EQ(platform::EncodePng(picture.words.data(), 50, 30, picture.stride), first);
    // Word 777 is column 27 of row 15. The flipped bit is the lowest of its red channel, 231
    // becoming 230, the smallest change a pixel can have.
    picture.words[777] ^= 0x00010000;
    EXPECT_NE(platform::EncodePng(picture.words.data(), 50, 30, picture.stride), first);
}

// Pictures the packer meets: noise (no copies at all), flat rows, lines copied from above, lines too long
// to copy from above, the smallest picture; opaque and translucent.
TEST(PngEncoder, EveryKindOfPictureDecodesToItsPixels) {
    // A fixed seed makes the noise the same on each run, so a failure can be repeated.
    std::uint32_t seed = 12345;
    const auto random = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed;
    };
    // The shift by 8 in the noise case leaves 24 random colour bits below a full alpha.
    // Translucent noise takes its alpha from 1 + (random & 0xFE), which lies between 1 and 255, so
    // no pixel there is fully transparent.
    const struct {
        const char* name;
        int width;
        int height;
        std::function<std::uint32_t(int, int)> pixel;
    } cases[] = {
        {"noise", 64, 48, [&](int, int) { return 0xFF000000u | (random() >> 8); }},
        {"translucent noise", 33, 17,
         [&](int, int) { return Premultiplied(random() & 0xFF, 7, 200, 1 + (random() & 0xFE)); }},
        {"flat", 300, 40, [](int, int) { return 0xFF123456u; }},
        {"stripes", 257, 30, [](int x, int) { return x % 2 ? 0xFFFFFFFFu : 0xFF000000u; }},
        {"columns", 100, 100, [](int x, int) { return 0xFF000000u | static_cast<std::uint32_t>(x * 0x010203); }},
        {"too wide to copy from above", 9000, 3,
         [](int x, int y) { return 0xFF000000u | static_cast<std::uint32_t>((x / 7) * 31 + y); }},
        {"one pixel", 1, 1, [](int, int) { return 0x80402010u; }},
    };
    for (const auto& c : cases) {
        // Expected values are read back from this buffer later, because calling the noise
        // functions again would give other numbers.
        std::vector<std::uint32_t> words(static_cast<std::size_t>(c.width * c.height));
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) words[static_cast<std::size_t>(y * c.width + x)] = c.pixel(x, y);
        const auto decoded = Decode(platform::EncodePng(words.data(), c.width, c.height, c.width * 4));
        ASSERT_TRUE(decoded) << c.name;
        ASSERT_EQ(decoded->Width(), c.width) << c.name;
        // Channels that are off by more than one are counted, so a broken picture gives one
        // failure with its name instead of one for each pixel.
        int wrong = 0;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                const std::uint32_t expected = words[static_cast<std::size_t>(y * c.width + x)];
                const std::uint32_t actual = decoded->PixelAt(x, y);
                for (const int shift : {0, 8, 16, 24})
                    wrong += std::abs(static_cast<int>((actual >> shift) & 0xFF) -
                                      static_cast<int>((expected >> shift) & 0xFF)) > 1;
            }
        EXPECT_EQ(wrong, 0) << c.name;
    }
}

TEST(PngEncoder, ChunksCarryTheStandardCrc) {
    const std::string text = "123456789";
    // 0xCBF43926 is the well-known check value of CRC-32 for these nine digits.
    EXPECT_EQ(platform::Crc32(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), 0xCBF43926u);
    // Passing the checksum of the first four bytes as the start value must give the same result as
    // one pass over all nine.
    EXPECT_EQ(platform::Crc32(reinterpret_cast<const std::uint8_t*>(text.data()) + 4, 5,
                              platform::Crc32(reinterpret_cast<const std::uint8_t*>(text.data()), 4)),
              0xCBF43926u);
}

TEST(PngEncoder, RefusesWhatIsNotAPicture) {
    const std::uint32_t pixel = 0xFFFFFFFF;
    EXPECT_TRUE(platform::EncodePng(nullptr, 1, 1, 4).empty());
    EXPECT_TRUE(platform::EncodePng(&pixel, 0, 1, 4).empty());
    EXPECT_TRUE(platform::EncodePng(&pixel, 1, 0, 4).empty());
    // Two pixels need 8 bytes, but the stride says 4.
    EXPECT_TRUE(platform::EncodePng(&pixel, 2, 1, 4).empty()) << "stride shorter than a row";
    EXPECT_FALSE(platform::WritePngFile("/nonexistent/folder/x.png", &pixel, 1, 1, 4));
}

TEST(PngEncoder, WritesAFileTheDecoderReads) {
    const testing_support::TestImageFolder folder;
    const Picture picture(8, 8, 0, 255);
    const std::string path = (folder.Path() / "written.png").string();
    ASSERT_TRUE(platform::WritePngFile(path, picture.words.data(), 8, 8, picture.stride));
    const auto decoded = platform::DecodeImageFile(platform::FromUtf8(path));
    ASSERT_TRUE(decoded);
    // Index 63 is 7 * 8 + 7, the last pixel.
    EXPECT_EQ(decoded->PixelAt(7, 7), picture.words[63]);
}

} // namespace
