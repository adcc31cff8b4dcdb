/*
 * Turns flattened shapes into integer paths, runs one Clipper operation on them and brings the
 * result back to floating-point units. The public methods share Execute and differ in what they
 * make of its solution: Combine scales the paths back into rings, while the two area methods sum
 * them. Execute turns an exception into false, and each caller reports that in its own way.
 */
#include "engine/platform/geometry/PolygonClipper.h"

#include <clipper.hpp>

#include <algorithm>
#include <cmath>
#include <exception>

namespace platform {

namespace {

// Keeps scaled coordinates far inside Clipper's range, where it would otherwise throw.
constexpr double kCoordinateLimit = 1e12;

ClipperLib::cInt ToGrid(double v) {
    // Clamping leaves NaN as it is, and rounding NaN to an integer has no defined value, so it
    // becomes 0 first. An ordinary 1.5 comes out as 1536.
    if (std::isnan(v)) v = 0.0;
    v = std::clamp(v, -kCoordinateLimit, kCoordinateLimit);
    return static_cast<ClipperLib::cInt>(std::llround(v * PolygonClipper::kScale));
}

ClipperLib::Paths ToPaths(const FlatShape& shape) {
    ClipperLib::Paths paths;
    for (const Ring& ring : shape.rings) {
        if (!ring.filled || ring.points.size() < 3) continue;
        ClipperLib::Path path;
        path.reserve(ring.points.size());
        for (const Vec2& p : ring.points) path.push_back({ToGrid(p.x), ToGrid(p.y)});
        paths.push_back(std::move(path));
    }
    return paths;
}

ClipperLib::PolyFillType FillType(const FlatShape& shape) {
    return shape.fillMode == FillMode::Winding ? ClipperLib::pftNonZero : ClipperLib::pftEvenOdd;
}

ClipperLib::ClipType ClipTypeOf(CombineMode mode) {
    switch (mode) {
    case CombineMode::Union:
        return ClipperLib::ctUnion;
    case CombineMode::Intersect:
        return ClipperLib::ctIntersection;
    case CombineMode::Xor:
        return ClipperLib::ctXor;
    case CombineMode::Exclude:
        break;
    }
    return ClipperLib::ctDifference;
}

bool Execute(const FlatShape& a, const FlatShape* b, ClipperLib::ClipType type, ClipperLib::Paths& out) {
    try {
        ClipperLib::Clipper clipper;
        bool anyEdge = clipper.AddPaths(ToPaths(a), ClipperLib::ptSubject, true);
        // The call stands before the || so that b is added even when a already gave edges.
        if (b != nullptr) anyEdge = clipper.AddPaths(ToPaths(*b), ClipperLib::ptClip, true) || anyEdge;
        out.clear();
        // Clipper reports failure for input without edges; the result is simply empty.
        if (!anyEdge) return true;
        const auto clipFill = b != nullptr ? FillType(*b) : FillType(a);
        return clipper.Execute(type, out, FillType(a), clipFill);
    } catch (const std::exception&) {
        out.clear();
        return false;
    }
}

double NetArea(const ClipperLib::Paths& paths) {
    double sum = 0.0;
    for (const auto& path : paths) sum += ClipperLib::Area(path);
    // Clipper orients holes opposite to outer rings, so the signed sum subtracts them: a 10 x 10
    // square with a 4 x 4 hole gives 84. Areas grow with the square of the scale, hence the
    // product.
    return std::abs(sum) / (PolygonClipper::kScale * PolygonClipper::kScale);
}

} // namespace

bool PolygonClipper::Combine(const FlatShape& a, const FlatShape& b, CombineMode mode,
                             std::vector<std::vector<Vec2>>& rings) {
    ClipperLib::Paths solution;
    // On failure rings keeps what the caller had in it.
    if (!Execute(a, &b, ClipTypeOf(mode), solution)) return false;
    rings.clear();
    for (const auto& path : solution) {
        if (path.size() < 3) continue;
        std::vector<Vec2> ring;
        ring.reserve(path.size());
        for (const auto& p : path)
            ring.push_back({static_cast<double>(p.X) / kScale, static_cast<double>(p.Y) / kScale});
        rings.push_back(std::move(ring));
    }
    return true;
}

double PolygonClipper::Area(const FlatShape& shape) {
    ClipperLib::Paths solution;
    // A union without a second shape resolves overlaps under the fill mode, so no area counts
    // twice. Failure gives 0, just as an empty shape does.
    if (!Execute(shape, nullptr, ClipperLib::ctUnion, solution)) return 0.0;
    return NetArea(solution);
}

double PolygonClipper::IntersectionArea(const FlatShape& a, const FlatShape& b) {
    ClipperLib::Paths solution;
    // NetArea is never below zero, so -1 can only mean failure.
    if (!Execute(a, &b, ClipperLib::ctIntersection, solution)) return -1.0;
    return NetArea(solution);
}

} // namespace platform
