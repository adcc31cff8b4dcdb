/*
 * Answers the public queries from two cached stages: the figures that a subclass builds, and
 * polylines flattened from them. Bounds, fill mode and Simplify need only the figures; hit tests,
 * comparison and combination use the flattened form, with PolygonClipper working out areas and
 * combinations. cacheMutex guards both stages but is released while flattening and measuring, so
 * two threads may do the same work twice. Results are kept only when IsComplete returns true.
 */
#include "engine/platform/geometry/Geometry.h"

#include <algorithm>

#include "engine/platform/geometry/FigureSet.h"
#include "engine/platform/geometry/PolygonClipper.h"

namespace platform {

namespace {

// Intersection areas within this band along the boundary are rounding, not overlap.
double AreaSlack(const FlatShape& shape) { return shape.FilledPerimeter() * 2.0 / PolygonClipper::kScale; }

// The first point of the first filled ring decides. CompareWithGeometry calls this only after
// finding that the boundaries stay apart, so that ring cannot lie partly inside.
bool FirstPointInside(const FlatShape& inner, const FlatShape& outer, double tolerance) {
    for (const Ring& ring : inner.rings) {
        if (ring.filled && !ring.points.empty()) return outer.FillContains(ring.points.front(), tolerance);
    }
    return false;
}

bool HasFill(const FlatShape& shape) {
    return std::any_of(shape.rings.begin(), shape.rings.end(),
                       [](const Ring& r) { return r.filled && !r.points.empty(); });
}

} // namespace

Geometry::Geometry() = default;
Geometry::~Geometry() = default;

std::shared_ptr<const FigureSet> Geometry::Figures() const {
    std::lock_guard lock(cacheMutex);
    if (figures) return figures;
    // BuildFigures runs under a non-recursive lock, so an override must not call Figures or a
    // query that uses it on the same object.
    auto built = std::make_shared<const FigureSet>(BuildFigures());
    if (IsComplete()) figures = built;
    return built;
}

// The caller must hold cacheMutex and may use the returned pointer only while holding it.
// Comparing tolerances exactly works because the callers sanitize them first.
Geometry::Flattening* Geometry::Cached(double tolerance) const {
    for (Flattening& entry : flattenings) {
        if (entry.shape && entry.tolerance == tolerance) return &entry;
    }
    return nullptr;
}

std::shared_ptr<const FlatShape> Geometry::Flattened(double tolerance) const {
    tolerance = SanitizeTolerance(tolerance);
    {
        std::lock_guard lock(cacheMutex);
        if (const Flattening* entry = Cached(tolerance)) return entry->shape;
    }
    // Figures takes cacheMutex itself, so the lock above must be released by now.
    auto built = std::make_shared<const FlatShape>(Figures()->Flatten(tolerance, false));
    std::lock_guard lock(cacheMutex);
    // Another thread may have stored this tolerance in the meantime; a duplicate would push out an
    // entry for a different one.
    if (IsComplete() && Cached(tolerance) == nullptr) {
        flattenings[nextSlot] = {tolerance, built, -1.0};
        nextSlot = (nextSlot + 1) % 2;
    }
    return built;
}

double Geometry::FilledArea(double tolerance) const {
    tolerance = SanitizeTolerance(tolerance);
    const auto shape = Flattened(tolerance);
    {
        std::lock_guard lock(cacheMutex);
        const Flattening* entry = Cached(tolerance);
        if (entry != nullptr && entry->shape == shape && entry->area >= 0.0) return entry->area;
    }
    const double area = PolygonClipper::Area(*shape);
    std::lock_guard lock(cacheMutex);
    // The entry may have been replaced since, so the area is stored only beside the very shape it
    // was measured on.
    if (Flattening* entry = Cached(tolerance); entry != nullptr && entry->shape == shape) entry->area = area;
    return area;
}

FillMode Geometry::GetFillMode() const { return Figures()->fillMode; }

void Geometry::Simplify(SimplificationOption option, float tolerance, SimplifiedSink& sink) const {
    Figures()->Emit(sink, option, tolerance);
}

bool Geometry::FillContainsPoint(Point2F point, float tolerance) const {
    const double slack = SanitizeTolerance(tolerance);
    return Flattened(tolerance)->FillContains(ToVec2(point), slack);
}

RectF Geometry::GetBounds() const {
    const Box box = Figures()->Bounds();
    if (box.Empty()) return {1.0f, 1.0f, -1.0f, -1.0f};
    return {static_cast<float>(box.left), static_cast<float>(box.top), static_cast<float>(box.right),
            static_cast<float>(box.bottom)};
}

GeometryRelation Geometry::CompareWithGeometry(const Geometry& other, float tolerance) const {
    const double slack = SanitizeTolerance(tolerance);
    const auto mine = Flattened(tolerance);
    const auto theirs = other.Flattened(tolerance);
    if (!HasFill(*mine) || !HasFill(*theirs) || !mine->box.Intersects(theirs->box, slack)) {
        return GeometryRelation::Disjoint;
    }
    const double common = PolygonClipper::IntersectionArea(*mine, *theirs);
    if (common < 0.0) return GeometryRelation::Unknown;
    const double mySlack = AreaSlack(*mine), theirSlack = AreaSlack(*theirs);
    if (common > std::min(mySlack, theirSlack)) {
        // A 10 by 10 square inside a 20 by 20 one has common = 100, so 100 - 100 is within the
        // slack and it is contained. Equal shapes pass this test first, so they report IsContained
        // and not Contains.
        if (FilledArea(tolerance) - common <= mySlack) return GeometryRelation::IsContained;
        if (other.FilledArea(tolerance) - common <= theirSlack) return GeometryRelation::Contains;
        return GeometryRelation::Overlap;
    }
    // No common area beyond rounding is left here, so only boundaries that come within the
    // tolerance still count as overlap.
    if (mine->BoundariesWithin(*theirs, slack)) return GeometryRelation::Overlap;
    // Shapes without area can still lie inside another.
    if (FirstPointInside(*mine, *theirs, slack)) return GeometryRelation::IsContained;
    if (FirstPointInside(*theirs, *mine, slack)) return GeometryRelation::Contains;
    return GeometryRelation::Disjoint;
}

bool Geometry::CombineWithGeometry(const Geometry& other, CombineMode mode, float tolerance,
                                   SimplifiedSink& sink) const {
    std::vector<std::vector<Vec2>> rings;
    // Combine finishes before the first sink call, so a failure leaves the sink untouched.
    if (!PolygonClipper::Combine(*Flattened(tolerance), *other.Flattened(tolerance), mode, rings)) return false;
    sink.SetFillMode(FillMode::Alternate);
    std::vector<Point2F> points;
    for (const auto& ring : rings) {
        // The first point starts the figure and the loop below begins at 1, so a ring must hold at
        // least one point.
        sink.BeginFigure(ToPoint2F(ring.front()), FigureBegin::Filled);
        points.clear();
        for (std::size_t i = 1; i < ring.size(); ++i) points.push_back(ToPoint2F(ring[i]));
        sink.AddLines(points.data(), points.size());
        sink.EndFigure(FigureEnd::Closed);
    }
    return true;
}

} // namespace platform
