#pragma once
// A colour of four bytes.

/// A plain value of red, green, blue and alpha bytes in this order (255 alpha is opaque); read as one
/// little-endian 32-bit word it is red | green << 8 | blue << 16 | alpha << 24.
struct COLOR {
    /// Opaque white.
    constexpr COLOR() = default;
    /// The colour of these bytes.
    constexpr COLOR(unsigned char red, unsigned char green, unsigned char blue, unsigned char alpha)
        : red(red), green(green), blue(blue), alpha(alpha) {}

    unsigned char red = 255;   ///< Red, 0 to 255.
    unsigned char green = 255; ///< Green, 0 to 255.
    unsigned char blue = 255;  ///< Blue, 0 to 255.
    unsigned char alpha = 255; ///< Opacity: 0 transparent, 255 opaque.
};

static_assert(sizeof(COLOR) == 4, "a colour is one 32-bit word");
