#include "engine/platform/images/Image.h"

#include <cstddef>

namespace platform {

Image::Image(int width, int height) {
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) return;
    this->width = width;
    this->height = height;
    pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0u);
}

std::uint8_t* Image::Pixels() { return pixels.empty() ? nullptr : reinterpret_cast<std::uint8_t*>(pixels.data()); }

const std::uint8_t* Image::Pixels() const {
    return pixels.empty() ? nullptr : reinterpret_cast<const std::uint8_t*>(pixels.data());
}

std::uint32_t Image::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
}

} // namespace platform
