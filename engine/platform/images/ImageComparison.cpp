/*
 * Compares two pictures pixel by pixel and paints a third that shows where they differ. Compare
 * walks an area as wide as the wider picture and as high as the higher one, and either hands a
 * pixel to MarkDiffering and paints it red or fades it to grey. Count, bounding box and largest
 * difference build up in the result on the way.
 */
#include "engine/platform/images/ImageComparison.h"

#include <algorithm>
#include <cstdlib>

namespace platform {

namespace {
constexpr std::uint32_t kDifferingColour = 0xFFFF0000;

int ChannelDifference(std::uint32_t a, std::uint32_t b) {
    int largest = 0;
    for (const int shift : {0, 8, 16, 24}) {
        const int difference = std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
        largest = std::max(largest, difference);
    }
    return largest;
}

// The pixel's brightness as an opaque grey three quarters of the way to white.
std::uint32_t FadedGrey(std::uint32_t pixel) {
    const std::uint32_t alpha = pixel >> 24;
    const std::uint32_t luma = (((pixel >> 16) & 0xFF) * 3 + ((pixel >> 8) & 0xFF) * 6 + (pixel & 0xFF)) / 10;
    // Premultiplied: a transparent pixel shows as white.
    const std::uint32_t shown = luma + (255 - alpha);
    // The cap at 255 keeps the grey between 191 and 254; an uncapped sum could pass 255 and spill
    // into the next channel.
    const std::uint32_t grey = 191 + std::min<std::uint32_t>(shown, 255) / 4;
    return 0xFF000000 | (grey << 16) | (grey << 8) | grey;
}

bool Inside(const Image& image, int x, int y) { return x < image.Width() && y < image.Height(); }
} // namespace

ImageComparison ImageComparison::Compare(const Image& expected, const Image& actual, int tolerance) {
    ImageComparison result(std::max(expected.Width(), actual.Width()), std::max(expected.Height(), actual.Height()));
    result.sameSize = expected.Width() == actual.Width() && expected.Height() == actual.Height();
    tolerance = std::max(tolerance, 0);
    auto* const out = reinterpret_cast<std::uint32_t*>(result.difference.Pixels());
    for (int y = 0; y < result.height; ++y) {
        for (int x = 0; x < result.width; ++x) {
            const bool inExpected = Inside(expected, x, y);
            const bool inActual = Inside(actual, x, y);
            // A pixel in neither picture counts as differing too: 4 x 2 against 2 x 3 covers 4 x
            // 3, with two such pixels in the corner.
            const bool inBoth = inExpected && inActual;
            const int difference = inBoth ? ChannelDifference(expected.PixelAt(x, y), actual.PixelAt(x, y)) : 255;
            const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(result.width) + x;
            // Taken before the tolerance test, so the largest difference can be above 0 in
            // pictures that match.
            result.largest = std::max(result.largest, difference);
            // A pixel only one picture has differs whatever the tolerance.
            if (!inBoth || difference > tolerance) {
                result.MarkDiffering(x, y);
                out[at] = kDifferingColour;
            } else {
                out[at] = FadedGrey(inExpected ? expected.PixelAt(x, y) : actual.PixelAt(x, y));
            }
        }
    }
    return result;
}

void ImageComparison::MarkDiffering(int x, int y) {
    // The first pixel sets the box, as its initial zeros would otherwise hold left and top at 0.
    // (5, 7) gives 5, 7, 6, 8, and (3, 9) then widens it to 3, 7, 6, 10.
    if (differing == 0) {
        left = x;
        top = y;
        right = x + 1;
        bottom = y + 1;
    } else {
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x + 1);
        bottom = std::max(bottom, y + 1);
    }
    ++differing;
}

} // namespace platform
