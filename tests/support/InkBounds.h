#pragma once
// Finding what was drawn on a canvas: the bounding box of the pixels that match a test, and the
// horizontal bands (lines of text) they form.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/platform/canvas/Canvas.h"

namespace testing_support {

struct PixelBox {
    int left = 0;
    int top = 0;
    int right = -1; // inclusive; right < left when nothing matched
    int bottom = -1;
    bool Empty() const { return right < left; }
    double CenterX() const { return (left + right + 1) / 2.0; }
    double CenterY() const { return (top + bottom + 1) / 2.0; }
};

using PixelTest = std::function<bool(std::uint32_t pixel)>;

/// Pixels darker than `threshold` in red (black ink on white).
inline PixelTest DarkerThan(int threshold) {
    return [threshold](std::uint32_t pixel) { return static_cast<int>((pixel >> 16) & 0xFF) < threshold; };
}

/// Pixels within `tolerance` of the opaque colour in every channel.
inline PixelTest Near(int red, int green, int blue, int tolerance) {
    return [=](std::uint32_t pixel) {
        const int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
        return std::abs(r - red) <= tolerance && std::abs(g - green) <= tolerance && std::abs(b - blue) <= tolerance;
    };
}

/// The box of the matching pixels inside [left, right) x [top, bottom).
inline PixelBox FindInk(const platform::Canvas& canvas, const PixelTest& test, int left, int top, int right,
                        int bottom) {
    PixelBox box{right, bottom, left - 1, top - 1};
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (test(canvas.GetPixel(x, y))) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
    if (box.right < box.left) return PixelBox{};
    return box;
}

inline PixelBox FindInk(const platform::Canvas& canvas, const PixelTest& test) {
    return FindInk(canvas, test, 0, 0, canvas.GetWidth(), canvas.GetHeight());
}

/// Runs of rows that hold matching pixels inside the rectangle, top to bottom, as (first, last) rows.
inline std::vector<std::pair<int, int>> InkBands(const platform::Canvas& canvas, const PixelTest& test, int left,
                                                 int top, int right, int bottom) {
    std::vector<std::pair<int, int>> bands;
    bool inBand = false;
    for (int y = top; y < bottom; ++y) {
        bool ink = false;
        for (int x = left; x < right && !ink; ++x) ink = test(canvas.GetPixel(x, y));
        if (ink && !inBand) bands.push_back({y, y});
        if (ink) bands.back().second = y;
        inBand = ink;
    }
    return bands;
}

} // namespace testing_support
