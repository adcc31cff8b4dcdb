#pragma once
// A tint for premultiplied 32-bit pixels.

#include <cstdint>

#include "engine/platform/canvas/SolidBrush.h"

namespace platform {

/// A tint as 8.8 fixed-point factors on premultiplied pixels: each channel c becomes
/// (c * factor + 128) >> 8. The colour channels take the tint's colour times its alpha, since a
/// premultiplied channel already carries the pixel's alpha. Any thread.
struct PixelTint {
    std::uint32_t alpha = 256, red = 256, green = 256, blue = 256; // 0 to 256

    /// The factors of a tint colour, each part clamped to 0..1.
    static PixelTint Of(ColorF tint);
    /// True when the tint leaves every pixel as it is.
    bool IsIdentity() const { return alpha == 256 && red == 256 && green == 256 && blue == 256; }
    bool operator==(const PixelTint&) const = default;

    std::uint32_t Apply(std::uint32_t pixel) const {
        return Scale(pixel, 24, alpha) | Scale(pixel, 16, red) | Scale(pixel, 8, green) | Scale(pixel, 0, blue);
    }
    /// Tints `count` pixels from `in` into `out` (which may be `in`).
    void ApplyToRow(const std::uint32_t* in, std::uint32_t* out, int count) const;

private:
    static std::uint32_t Scale(std::uint32_t pixel, int shift, std::uint32_t factor) {
        return ((((pixel >> shift) & 0xFFu) * factor + 128u) >> 8) << shift;
    }
};

} // namespace platform
