#include "engine/platform/images/ImageScaling.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

namespace platform {

namespace {
// A side too large for an int saturates; ScaleImage then refuses it.
int Truncate(float side) { return side < 2147483648.0f ? static_cast<int>(side) : INT_MAX; }

// Catmull-Rom cubic: interpolates, keeps edges crisp and is what "cubic" resampling usually means.
double Cubic(double x) {
    x = std::fabs(x);
    if (x < 1.0) return (1.5 * x - 2.5) * x * x + 1.0;
    if (x < 2.0) return ((-0.5 * x + 2.5) * x - 4.0) * x + 2.0;
    return 0.0;
}

// The source pixels and weights that make each pixel along one axis of the result.
struct Taps {
    int first;
    std::vector<float> weights;
};

// When shrinking, the kernel is stretched over the source so every source pixel contributes (no
// aliasing); source indices beyond the edge repeat the edge pixel, so no dark border appears.
std::vector<Taps> MakeTaps(int sourceSize, int targetSize) {
    const double scale = static_cast<double>(targetSize) / sourceSize;
    const double stretch = std::max(1.0, 1.0 / scale);
    const double support = 2.0 * stretch;
    std::vector<Taps> taps(static_cast<std::size_t>(targetSize));
    for (int i = 0; i < targetSize; ++i) {
        const double centre = (i + 0.5) / scale - 0.5;
        const int first = static_cast<int>(std::ceil(centre - support));
        const int last = static_cast<int>(std::floor(centre + support));
        Taps& tap = taps[static_cast<std::size_t>(i)];
        tap.first = first;
        double sum = 0.0;
        for (int j = first; j <= last; ++j) {
            const double w = Cubic((j - centre) / stretch);
            tap.weights.push_back(static_cast<float>(w));
            sum += w;
        }
        for (float& w : tap.weights) w = static_cast<float>(static_cast<double>(w) / sum);
    }
    return taps;
}

int Clamp(int index, int size) { return std::clamp(index, 0, size - 1); }

std::uint32_t ReadPixel(const Image& image, int x, int y) {
    std::uint32_t value;
    std::memcpy(&value, image.GetBytes() + static_cast<std::size_t>(y) * image.GetStride() + x * 4, 4);
    return value;
}

// The overshoot of the cubic is cut so the result stays valid premultiplied colour (no channel
// above alpha).
std::uint32_t PackPremultiplied(const float (&channel)[4]) {
    const auto level = [](float v, float limit) {
        return static_cast<std::uint32_t>(std::clamp(v, 0.0f, limit) + 0.5f);
    };
    const std::uint32_t alpha = level(channel[3], 255.0f);
    const auto limit = static_cast<float>(alpha);
    return (alpha << 24) | (level(channel[2], limit) << 16) | (level(channel[1], limit) << 8) |
           level(channel[0], limit);
}
} // namespace

ImageSize ScaledImageSize(int sourceWidth, int sourceHeight, int targetWidth, int targetHeight) {
    if (targetWidth == 0 && sourceHeight > 0) {
        const float width =
            static_cast<float>(targetHeight) / static_cast<float>(sourceHeight) * static_cast<float>(sourceWidth);
        return {Truncate(width), targetHeight};
    }
    if (targetHeight == 0 && sourceWidth > 0) {
        const float height =
            static_cast<float>(targetWidth) / static_cast<float>(sourceWidth) * static_cast<float>(sourceHeight);
        return {targetWidth, Truncate(height)};
    }
    return {targetWidth, targetHeight};
}

std::optional<Image> ScaleImage(const Image& source, int width, int height) {
    if (source.IsEmpty()) return std::nullopt;
    Image scaled(width, height);
    if (scaled.IsEmpty()) return std::nullopt;

    const std::vector<Taps> across = MakeTaps(source.GetWidth(), width);
    const std::vector<Taps> down = MakeTaps(source.GetHeight(), height);
    // First pass: every source row resampled to the new width, four float channels per pixel.
    std::vector<float> rows(static_cast<std::size_t>(source.GetHeight()) * width * 4);
    for (int y = 0; y < source.GetHeight(); ++y) {
        for (int x = 0; x < width; ++x) {
            const Taps& tap = across[static_cast<std::size_t>(x)];
            float* out = &rows[(static_cast<std::size_t>(y) * width + x) * 4];
            for (std::size_t k = 0; k < tap.weights.size(); ++k) {
                const std::uint32_t p = ReadPixel(source, Clamp(tap.first + static_cast<int>(k), source.GetWidth()), y);
                for (int c = 0; c < 4; ++c) out[c] += tap.weights[k] * static_cast<float>((p >> (8 * c)) & 0xFF);
            }
        }
    }
    // Second pass: down the columns into the result.
    for (int y = 0; y < height; ++y) {
        const Taps& tap = down[static_cast<std::size_t>(y)];
        for (int x = 0; x < width; ++x) {
            float channel[4] = {0, 0, 0, 0};
            for (std::size_t k = 0; k < tap.weights.size(); ++k) {
                const int row = Clamp(tap.first + static_cast<int>(k), source.GetHeight());
                const float* in = &rows[(static_cast<std::size_t>(row) * width + x) * 4];
                for (int c = 0; c < 4; ++c) channel[c] += tap.weights[k] * in[c];
            }
            const std::uint32_t value = PackPremultiplied(channel);
            std::memcpy(scaled.GetBytes() + static_cast<std::size_t>(y) * scaled.GetStride() + x * 4, &value, 4);
        }
    }
    return scaled;
}

} // namespace platform
