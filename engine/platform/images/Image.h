#pragma once
// A decoded picture in the layout the canvas draws from.

#include <cstdint>
#include <vector>

namespace platform {

/// Pixels in Cairo's ARGB32 layout: one native-endian 32-bit word per pixel, 0xAARRGGBB with the
/// colour premultiplied by alpha (BGRA bytes on little-endian machines), rows Stride() bytes apart,
/// top row first. The canvas wraps these pixels in a Cairo image surface without copying them.
/// One thread at a time; a copy is independent of its source.
class Image {
public:
    /// The largest width or height an image may have (the canvas cannot draw larger ones).
    static constexpr int kMaxSide = 32767;

    /// A width x height image of transparent black. A side below 1 or above kMaxSide gives an empty
    /// (0 x 0) image.
    Image(int width, int height);

    int Width() const { return width; }
    int Height() const { return height; }
    /// Bytes from the start of one row to the next: 4 x Width(), as Cairo computes it for ARGB32.
    int Stride() const { return width * 4; }
    bool IsEmpty() const { return pixels.empty(); }

    /// The first byte of the top row, 4-byte aligned; null for an empty image.
    std::uint8_t* Pixels();
    const std::uint8_t* Pixels() const;

    /// The same pixels as 32-bit words, Stride() / 4 words per row; null for an empty image.
    const std::uint32_t* Words() const { return pixels.empty() ? nullptr : pixels.data(); }

    /// The premultiplied pixel 0xAARRGGBB at (x, y); 0 (transparent) outside the image.
    std::uint32_t PixelAt(int x, int y) const;

private:
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

} // namespace platform
