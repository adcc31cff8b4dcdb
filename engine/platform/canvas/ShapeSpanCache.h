#pragma once
// The pixels of shapes that a game draws again and again, kept as runs: whole pixels for aliased
// shapes, with their coverage for antialiased ones.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform {

/// Keeps, for a filled or stroked shape drawn under a translation, the pixels Cairo covers with it
/// and how much of each (all or nothing when drawn without antialiasing), as runs along each row. The key is the path
/// exactly as Cairo stores it (its points in device space on Cairo's 1/256-pixel grid) relative to the whole pixel of
/// its first point, with the stroke width: Cairo covers the same pixels for the same key wherever the shape is moved by
/// whole pixels, so the kept runs, moved along, are the shape. A shape is kept from its second draw on (a shape drawn
/// once costs one lookup); shapes drawn in neither of the last two passes are dropped when the next pass starts. One
/// thread at a time.
class ShapeSpanCache {
public:
    /// One run of pixels: columns [left, right) of a row, relative to the path's origin, either all
    /// fully covered (`coverage` -1) or partly, their coverages (1 to 254) from `coverage` on in the
    /// shape's coverage bytes.
    struct Run {
        int row;
        int left;
        int right;
        int coverage;
    };

    /// A kept shape: its runs, and the box that bounds its outline with room to spare, relative to
    /// the origin like the runs.
    struct Shape {
        std::vector<Run> runs;
        std::vector<std::uint8_t> coverage;
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
    };

    /// A shape's path as its key: the steps and device points, relative to its origin pixel.
    class Path {
    public:
        /// Starts a path of the kind (fill or stroke of the given width, smoothed or not) whose
        /// user-space points reach device space by adding the offset.
        void Begin(bool stroke, double strokeWidth, bool smooth, double offsetX, double offsetY);
        void NewPath() {}
        void MoveTo(double x, double y);
        void LineTo(double x, double y);
        void CurveTo(double x1, double y1, double x2, double y2, double x3, double y3);
        void Close();

        /// False when a point lies too far out to be kept.
        bool IsUsable() const { return usable; }
        /// The whole pixel of the first point: the runs are relative to it.
        int OriginX() const { return originX; }
        int OriginY() const { return originY; }

    private:
        friend class ShapeSpanCache;
        void Add(std::int32_t word) { key.append(reinterpret_cast<const char*>(&word), sizeof word); }
        void Point(double x, double y);

        std::string key;
        std::vector<std::int32_t> fixedPoints; // x, y pairs relative to the origin, in 1/256 pixels
        std::vector<char> steps;
        bool stroke = false;
        double strokeWidth = 0;
        bool smooth = false;
        double offsetX = 0;
        double offsetY = 0;
        bool usable = true;
        bool hasOrigin = false;
        int originX = 0;
        int originY = 0;
    };

    ShapeSpanCache() = default;
    ShapeSpanCache(const ShapeSpanCache&) = delete;
    ShapeSpanCache& operator=(const ShapeSpanCache&) = delete;

    /// The kept shape of the path (made now on its second draw); null when the caller must draw it
    /// itself.
    const Shape* Find(const Path& path);
    /// Starts a pass: drops the shapes used in neither of the last two passes.
    void NextPass();
    std::size_t Size() const { return entries.size(); }

private:
    struct Entry {
        Shape shape;
        bool made = false;
        bool keepable = true;
        std::uint64_t lastUsed = 0;
    };
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    struct KeyEqual {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const { return a == b; }
    };

    /// Covers the path with Cairo on a mask of its own and reads the covered pixels back as runs;
    /// false when the shape is too large, or drawn without antialiasing yet partly covers a pixel.
    static bool MakeShape(const Path& path, Shape& shape);

    std::unordered_map<std::string, Entry, KeyHash, KeyEqual> entries;
    std::uint64_t pass = 0;
};

} // namespace platform
