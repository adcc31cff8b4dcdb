#pragma once
// The parts of a picture that must be drawn again, as a few pixel rectangles.

#include <cstddef>
#include <vector>

namespace platform {

/// A rectangle of whole pixels: left and top inside, right and bottom outside.
struct PixelRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool Intersects(const PixelRect& other) const {
        return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
    }
    long long Area() const { return IsEmpty() ? 0 : static_cast<long long>(right - left) * (bottom - top); }
    bool operator==(const PixelRect& other) const = default;
};

/// Collects damaged rectangles inside a width x height picture and keeps them few: overlapping or
/// touching ones merge, and beyond a small number the pair whose union wastes least merges. Every
/// pixel added stays covered. Main thread.
class DamageList {
public:
    static constexpr std::size_t kMaxRects = 8;

    DamageList(int width, int height) : bounds{0, 0, width, height} {}

    /// Adds the part of the rectangle that lies in the picture.
    void Add(PixelRect rect);
    /// Covers the whole picture.
    void AddAll() { Add(bounds); }
    void Clear() { rects.clear(); }
    bool IsEmpty() const { return rects.empty(); }
    bool CoversAll() const { return rects.size() == 1 && rects.front() == bounds; }
    const std::vector<PixelRect>& Rects() const { return rects; }

private:
    void Reduce();

    PixelRect bounds;
    std::vector<PixelRect> rects;
};

} // namespace platform
