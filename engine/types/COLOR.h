#pragma once
// A colour of four bytes.

#include <concepts>

#include "engine/platform/WinTypes.h"

/// A plain value of red, green, blue and alpha bytes in this order (255 alpha is opaque); read as one
/// little-endian 32-bit word it is red | green << 8 | blue << 16 | alpha << 24.
struct COLOR {
    /// Opaque white.
    constexpr COLOR() = default;
    /// The colour of these bytes.
    constexpr COLOR(unsigned char r, unsigned char g, unsigned char b, unsigned char a)
        : red(r), green(g), blue(b), alpha(a) {}
    /// The opaque colour of a COLORREF, as RGB(red, green, blue) makes it (red in the low byte); the
    /// top byte is not an alpha and is ignored. Only a COLORREF itself converts, not any integer, so
    /// SetColor(RGB(187, 173, 160)) works while SetColor(0) still does not compile.
    template <std::same_as<COLORREF> Rgb>
    constexpr COLOR(Rgb rgb) : red(GetRValue(rgb)), green(GetGValue(rgb)), blue(GetBValue(rgb)), alpha(255) {}

    unsigned char red = 255;   ///< Red, 0 to 255.
    unsigned char green = 255; ///< Green, 0 to 255.
    unsigned char blue = 255;  ///< Blue, 0 to 255.
    unsigned char alpha = 255; ///< Opacity: 0 transparent, 255 opaque.
};

static_assert(sizeof(COLOR) == 4, "a colour is one 32-bit word");
