#pragma once
// A decoded picture in the layout the canvas draws from.

#include <cstdint>
#include <memory>

namespace platform {

/// Pixels in Cairo's ARGB32 layout: one native-endian 32-bit word per pixel, 0xAARRGGBB with the
/// colour premultiplied by alpha (BGRA bytes on little-endian machines), rows GetStride() bytes apart,
/// top row first. The canvas wraps these pixels in a Cairo image surface without copying them.
/// One thread at a time; a copy is independent of its source, a moved-from image is empty.
class Image {
public:
    /// Releases adopted pixels (see the adopting constructor).
    using Owner = std::unique_ptr<void, void (*)(void*)>;

    /// The largest width or height an image may have (the canvas cannot draw larger ones).
    static constexpr int kMaxSide = 32767;

    /// A width x height image of transparent black. A side below 1 or above kMaxSide gives an empty
    /// (0 x 0) image.
    Image(int width, int height);
    /// Adopts width x height pixels already in this layout, rows 4 x width bytes apart, which `owner`
    /// keeps alive and releases when the image goes (so a decoder's buffer needs no copy). A side out
    /// of range or null pixels give an empty image, and the owner is released at once.
    Image(int width, int height, std::uint32_t* pixels, Owner owner);
    Image(const Image& other);
    Image& operator=(const Image& other);
    Image(Image&& other) noexcept;
    Image& operator=(Image&& other) noexcept;
    ~Image() = default;

    int GetWidth() const { return width; }
    int GetHeight() const { return height; }
    /// Bytes from the start of one row to the next: 4 x GetWidth(), as Cairo computes it for ARGB32.
    int GetStride() const { return width * 4; }
    bool IsEmpty() const { return data == nullptr; }

    /// The first byte of the top row, 4-byte aligned; null for an empty image.
    std::uint8_t* GetBytes() { return reinterpret_cast<std::uint8_t*>(data); }
    const std::uint8_t* GetBytes() const { return reinterpret_cast<const std::uint8_t*>(data); }
    /// The same pixels as 32-bit words, GetStride() / 4 words per row; null for an empty image.
    const std::uint32_t* GetPixels() const { return data; }

    /// The premultiplied pixel 0xAARRGGBB at (x, y); 0 (transparent) outside the image.
    std::uint32_t GetPixel(int x, int y) const;

private:
    static bool ValidSize(int width, int height);
    void Allocate(int newWidth, int newHeight);

    int width = 0;
    int height = 0;
    std::uint32_t* data = nullptr;
    Owner owner{nullptr, nullptr};
};

} // namespace platform
