/*
 * Holds a picture's pixels with the means to release them, whether allocated here or adopted from
 * a decoder. `owner` decides the lifetime while `data` is the typed pointer used for access, so
 * both must change together with the size. An empty image has zero sides and null data, and copies
 * always get an allocation of their own.
 */
#include "engine/platform/images/Image.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace platform {

namespace {
// Pixels allocated here come from new[], so they need delete[] on their real type; the owner only
// knows a void pointer.
void DeleteWords(void* words) { delete[] static_cast<std::uint32_t*>(words); }

std::size_t Count(int width, int height) { return static_cast<std::size_t>(width) * static_cast<std::size_t>(height); }
} // namespace

bool Image::ValidSize(int width, int height) {
    return width >= 1 && height >= 1 && width <= kMaxSide && height <= kMaxSide;
}

void Image::Allocate(int newWidth, int newHeight) {
    // The trailing () zeroes the words, which is transparent black. Allocating before any member
    // changes leaves the image intact if new throws.
    auto* words = new std::uint32_t[Count(newWidth, newHeight)]();
    owner = Owner(words, DeleteWords);
    data = words;
    width = newWidth;
    height = newHeight;
}

Image::Image(int pixelWidth, int pixelHeight) {
    if (ValidSize(pixelWidth, pixelHeight)) Allocate(pixelWidth, pixelHeight);
}

Image::Image(int pixelWidth, int pixelHeight, std::uint32_t* pixels, Owner release) {
    if (!ValidSize(pixelWidth, pixelHeight) || pixels == nullptr) return; // `release` frees the pixels here
    owner = std::move(release);
    data = pixels;
    width = pixelWidth;
    height = pixelHeight;
}

Image::Image(const Image& other) {
    if (other.IsEmpty()) return;
    Allocate(other.width, other.height);
    std::copy_n(other.data, Count(width, height), data);
}

Image& Image::operator=(const Image& other) {
    // The copy is finished before it is moved in, so a failed allocation leaves this image as it
    // was.
    if (this != &other) *this = Image(other);
    return *this;
}

Image::Image(Image&& other) noexcept
    : width(std::exchange(other.width, 0)), height(std::exchange(other.height, 0)),
      data(std::exchange(other.data, nullptr)), owner(std::move(other.owner)) {}

Image& Image::operator=(Image&& other) noexcept {
    width = std::exchange(other.width, 0);
    height = std::exchange(other.height, 0);
    data = std::exchange(other.data, nullptr);
    // Releases the pixels held before, if any, and takes over the source's deleter with its
    // pixels.
    owner = std::move(other.owner);
    return *this;
}

std::uint32_t Image::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    return data[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
}

} // namespace platform
