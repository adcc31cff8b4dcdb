/*
 * Builds shapes from rectangles, ellipses, polygons and SVG files, places them with a transform
 * and answers hit, overlap and ray queries about them. A created shape goes through Simplify,
 * which rewrites the local geometry and produces a matching outline; SetTransform then derives the
 * placed copy from that geometry. Point, shape and bounds tests read the placed copy, while ray
 * casts use the untransformed outline and convert the ray and its hits instead. A change to the
 * local geometry must therefore be followed by SetTransform or RefreshTransform, or the tests go
 * on seeing the old shape.
 */
#include "engine/geometry/HitRegion.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/core/GameEngine.h"
#include "engine/geometry/HitOutline.h"
#include "engine/geometry/SVGLoader.h"
#include "engine/platform/geometry/GeometryFactory.h"
#include "engine/platform/geometry/GeometryMath.h"

namespace {

// Used by the point test and the shape against shape test; the calls that combine geometries pass
// 0 instead.
constexpr float kHitTolerance = 0.25f;
// Size of the scratch buffer in CollisionTest(RECT2) and also the maxHits passed with it; the two
// must stay equal so that Raycast has room for what it writes.
constexpr int kEdgeHits = 10;
// Farther out a shape's coordinates are refused: far enough for any game, near enough that every
// computation on them (combinations on their fixed grid included) stays finite and exact enough.
constexpr double kCoordinateLimit = 1e12;

// One bad coordinate rejects the whole list. An empty list passes, because all_of over nothing is
// true, so a shape without points counts as in range.
bool InRange(const std::vector<DOUBLE2>& points) {
    return std::all_of(points.begin(), points.end(), [](DOUBLE2 p) {
        return std::abs(p.x) <= kCoordinateLimit && std::abs(p.y) <= kCoordinateLimit; // false for NaN
    });
}

bool InRange(const HitOutline& outline) { return InRange(outline.GetLines()) && InRange(outline.GetCurves()); }

bool Finite(const RECT2& r) {
    return std::isfinite(r.left) && std::isfinite(r.top) && std::isfinite(r.right) && std::isfinite(r.bottom);
}

// Opening and closing the path with no figure in between gives a valid geometry that covers
// nothing, which is different from a null one: later calls work on it without reporting a missing
// Create.
std::shared_ptr<platform::Geometry> EmptyGeometry() {
    auto path = platform::CreatePathGeometry();
    if (auto sink = path->Open()) sink->Close();
    return path;
}

// Keeps only the bounds of what it receives: a collision needs the overlap's box, not a path of it.
class BoundsSink final : public platform::SimplifiedSink {
public:
    RECT2 Bounds() const {
        if (box.Empty()) return {};
        return {box.left, box.top, box.right, box.bottom};
    }
    void SetFillMode(platform::FillMode) override {}
    // The start point arrives only here; AddLines passes just the points after it, so leaving it
    // out could make the box too small.
    void BeginFigure(platform::Point2F start, platform::FigureBegin) override { box.Include(platform::ToVec2(start)); }
    void AddLines(const platform::Point2F* points, std::size_t count) override {
        for (std::size_t i = 0; i < count; ++i) box.Include(platform::ToVec2(points[i]));
    }
    // Combinations deliver lines only; a curve is bounded by its control points.
    void AddBeziers(const platform::BezierSegment* beziers, std::size_t count) override {
        for (std::size_t i = 0; i < count; ++i) {
            box.Include(platform::ToVec2(beziers[i].point1));
            box.Include(platform::ToVec2(beziers[i].point2));
            box.Include(platform::ToVec2(beziers[i].point3));
        }
    }
    void EndFigure(platform::FigureEnd) override {}
    bool Close() override { return true; }

private:
    platform::Box box;
};

// The literals must match the kCombine constants of the header. Mode 1 has no case of its own: it
// reaches Exclude through the default, together with every unknown number.
platform::CombineMode ModeOf(int mode) {
    switch (mode) {
    case 0:
        return platform::CombineMode::Union;
    case 2:
        return platform::CombineMode::Intersect;
    case 3:
        return platform::CombineMode::Xor;
    default:
        return platform::CombineMode::Exclude;
    }
}

} // namespace

HitRegion::HitRegion() : transform(MATRIX3X2::CreateIdentityMatrix()) { GameEngine::Instance(); }

// Defined here, where HitOutline is a complete type; the header only declares it, and unique_ptr
// cannot delete an incomplete type.
HitRegion::~HitRegion() = default;

void HitRegion::Report(const String& text) { GameEngine::Instance()->ShowMessage(text); }

// Only shows the message and then returns, so callers still have to test the pointer themselves
// before using it.
void HitRegion::CheckCreated(const void* pointer) {
    if (pointer == nullptr) Report("HitRegion object is being used but no Create() function has been called!");
}

// Shared end of the rectangle, ellipse and polygon creation. A null geometry does not come back to
// the caller: the process exits after the message, so a return from here means that a shape,
// perhaps an empty one, is in place.
bool HitRegion::CompleteCreation(std::shared_ptr<platform::Geometry> created, const char* failure) {
    if (!created) {
        Report(failure);
        std::exit(-1);
    }
    geometry = std::move(created);
    RefreshTransform();
    Simplify(2, 5.0);
    // The check reads the outline, so it can only come after Simplify. The empty replacement goes
    // through the same steps, which leaves geometry, placed copy and outline describing the same
    // empty shape.
    if (!OutlineInRange()) {
        // Not-a-number or immense coordinates make an empty shape rather than one that poisons results.
        geometry = EmptyGeometry();
        RefreshTransform();
        Simplify(2, 5.0);
    }
    return true;
}

bool HitRegion::OutlineInRange() const { return outline == nullptr || InRange(*outline); }

bool HitRegion::CreateRect(double left, double top, double right, double bottom) {
    const platform::RectF rect{static_cast<float>(left), static_cast<float>(top), static_cast<float>(right),
                               static_cast<float>(bottom)};
    return CompleteCreation(platform::CreateRectangleGeometry(rect), "HitRegion CreateRect Failed");
}

bool HitRegion::CreateEllipse(double centerX, double centerY, double radiusX, double radiusY) {
    const platform::EllipseF ellipse{{static_cast<float>(centerX), static_cast<float>(centerY)},
                                     static_cast<float>(radiusX),
                                     static_cast<float>(radiusY)};
    return CompleteCreation(platform::CreateEllipseGeometry(ellipse), "HitRegion CreateEllipse Failed");
}

bool HitRegion::CreatePolygon(const DOUBLE2* points, int count, bool close) {
    std::shared_ptr<platform::PathGeometry> path;
    // Without a first point there is no polygon: that is a failed creation, not a read out of bounds.
    if (points != nullptr && count >= 1) {
        path = platform::CreatePathGeometry();
        auto sink = path->Open();
        sink->BeginFigure(points[0].ToPoint2F(), platform::FigureBegin::Filled);
        // Starts at 1 because point 0 opened the figure: three points give two AddLine calls, and
        // a closed end supplies the third side.
        for (int i = 1; i < count; ++i) sink->AddLine(points[i].ToPoint2F());
        sink->EndFigure(close ? platform::FigureEnd::Closed : platform::FigureEnd::Open);
        // Dropping the path hands CompleteCreation a null pointer, which it treats as a failed
        // creation.
        if (!sink->Close()) path.reset();
    }
    return CompleteCreation(path, "HitRegion CreatePolygon Failed");
}

// Unlike the other creation functions this one returns after a failure. The previous shape is gone
// even then, because whatever the loader delivered, null included, replaces it before the result
// is looked at.
bool HitRegion::Create(String fileName) {
    SVGLoader loader;
    std::shared_ptr<platform::Geometry> loaded;
    const bool result = loader.Load(fileName, loaded);
    geometry = std::move(loaded);
    RefreshTransform();
    if (geometry) {
        Simplify(2, 5.0);
    } else {
        // An outline left from an earlier shape would otherwise go on answering ray casts for a
        // region that has no geometry.
        outline.reset();
    }
    if (geometry && !OutlineInRange()) {
        Report(String("Coordinates out of range in file ") + fileName);
        geometry.reset();
        transformedGeometry.reset();
        outline.reset();
        return false;
    }
    return result;
}

// Applies the stored transform again after geometry was replaced, which renews the placed copy and
// the stamp.
void HitRegion::RefreshTransform() { SetTransform(transform); }

void HitRegion::SetTransform(MATRIX3X2 matrix) {
    CheckCreated(geometry.get());
    transform = matrix;
    // Every change of the shape or its placement passes through here.
    stamp.Bump();
    // Cleared first, so that a region without geometry does not keep the placed copy of its former
    // shape.
    transformedGeometry.reset();
    if (geometry) transformedGeometry = platform::CreateTransformedGeometry(geometry, transform.ToMatrix3x2F());
}

MATRIX3X2 HitRegion::GetTransform() const { return transform; }

void HitRegion::SetPos(double x, double y) {
    CheckCreated(geometry.get());
    // Replaces the whole transform, so an earlier rotation or scale is lost; Move keeps them.
    SetTransform(MATRIX3X2::CreateTranslationMatrix(static_cast<float>(x), static_cast<float>(y)));
}

void HitRegion::SetPos(DOUBLE2 position) { SetPos(position.x, position.y); }

void HitRegion::Move(double dx, double dy) {
    // The translation is the right-hand factor and so acts last, along the axes of the plane:
    // Move(10, 0) shifts a rotated shape by 10 in x, whatever its angle.
    SetTransform(transform * MATRIX3X2::CreateTranslationMatrix(static_cast<float>(dx), static_cast<float>(dy)));
}

const platform::Geometry* HitRegion::GetTransformedGeometry() const { return transformedGeometry.get(); }

// Works on the current geometry, which may already be simplified, so repeated calls build on each
// other's result and do not go back to the shape as created.
void HitRegion::Simplify(int curveDegree, double tolerance) {
    if (!geometry) {
        CheckCreated(nullptr);
        return;
    }
    auto path = platform::CreatePathGeometry();
    auto sink = path->Open();
    std::unique_ptr<HitOutline> rebuilt;
    bool succeeded = false;
    if (sink) {
        // The constructor reads the old geometry, and sink receives the new one, so geometry may
        // only be replaced once this is done and the sink is closed.
        rebuilt = std::make_unique<HitOutline>(*geometry, sink.get(), curveDegree, tolerance);
        succeeded = sink->Close();
    }
    if (!succeeded) Report("Geometry::Simplify failed");
    geometry = std::move(path);
    SetTransform(transform);
    outline = std::move(rebuilt);
}

// The outline stays in local coordinates, so moving a region never rebuilds it. The start is
// converted as a point and the vector without the translation, and the hits are then mapped back
// in place; entries of results beyond the returned count are not touched here.
int HitRegion::Raycast(DOUBLE2 start, DOUBLE2 vector, HIT* results, int maxHits, int faceFilter) {
    if (!outline) {
        Report("You must call Simplify before Raycast");
        return 0;
    }
    const MATRIX3X2 inverse = transform.Inverse();
    const int count = outline->Raycast(inverse.TransformPoint(start), inverse.TransformVector(vector), 1.0, results,
                                       maxHits, static_cast<double>(faceFilter));
    for (int i = 0; i < count; ++i) {
        results[i].point = transform.TransformPoint(results[i].point);
        results[i].normal = transform.TransformVector(results[i].normal);
    }
    return count;
}

bool HitRegion::HitTest(double x, double y) const {
    CheckCreated(transformedGeometry.get());
    if (!transformedGeometry) return false;
    return transformedGeometry->FillContainsPoint({static_cast<float>(x), static_cast<float>(y)}, kHitTolerance);
}

bool HitRegion::HitTest(DOUBLE2 point) const { return HitTest(point.x, point.y); }

bool HitRegion::HitTest(const HitRegion* other) const {
    const platform::Geometry* theirs = other != nullptr ? other->transformedGeometry.get() : nullptr;
    CheckCreated(theirs);
    CheckCreated(transformedGeometry.get());
    if (theirs == nullptr || !transformedGeometry) return false;
    return transformedGeometry->CompareWithGeometry(*theirs, kHitTolerance) != platform::GeometryRelation::Disjoint;
}

RECT2 HitRegion::GetBounds() const {
    CheckCreated(transformedGeometry.get());
    if (!transformedGeometry) return {};
    const platform::RectF rect = transformedGeometry->GetBounds();
    // An inverted box stands for a geometry without extent and becomes the zero rectangle.
    if (rect.left > rect.right) return {};
    const RECT2 bounds{rect.left, rect.top, rect.right, rect.bottom};
    // A transform with non-finite entries places the shape nowhere.
    return Finite(bounds) ? bounds : RECT2{};
}

RECT2 HitRegion::CollisionTest(const HitRegion* other) const {
    const platform::Geometry* theirs = other != nullptr ? other->transformedGeometry.get() : nullptr;
    CheckCreated(theirs);
    CheckCreated(transformedGeometry.get());
    if (theirs == nullptr || !transformedGeometry) return {};
    BoundsSink sink;
    // The intersection is streamed into the sink, which keeps only its box, so no path geometry is
    // built for the overlap.
    if (!transformedGeometry->CombineWithGeometry(*theirs, platform::CombineMode::Intersect, 0.0f, sink)) return {};
    return sink.Bounds();
}

// Collects the points where the rectangle's edges cross the outline and the rectangle corners
// inside the shape. For a shape covering 0..10 in x and y and the rectangle (5, 5, 20, 20), the
// top edge crosses at (10, 5), the left edge at (5, 10), and the corner (5, 5) lies inside, so the
// result is (5, 5, 10, 10).
RECT2 HitRegion::CollisionTest(RECT2 rect) {
    // Grown point by point, so that a collision test made every frame needs no buffer.
    bool any = false;
    DOUBLE2 low, high;
    auto include = [&](DOUBLE2 p) {
        if (!any) {
            low = high = p;
            any = true;
            return;
        }
        low = DOUBLE2(std::min(low.x, p.x), std::min(low.y, p.y));
        high = DOUBLE2(std::max(high.x, p.x), std::max(high.y, p.y));
    };
    HIT scratch[kEdgeHits];
    const double width = rect.right - rect.left, height = rect.bottom - rect.top;
    const DOUBLE2 edges[4][2] = {{{rect.left, rect.top}, {width, 0}},
                                 {{rect.left, rect.bottom}, {width, 0}},
                                 {{rect.left, rect.top}, {0, height}},
                                 {{rect.right, rect.top}, {0, height}}};
    for (const auto& edge : edges) {
        const int n = Raycast(edge[0], edge[1], scratch, kEdgeHits, 0);
        for (int i = 0; i < n; ++i) include(scratch[i].point);
    }
    // Ends the corner rays one unit to the right of both the rectangle and the shape, so that they
    // finish outside. With right sides at 20 and 10, farX is 21 and the ray from x = 5 has length
    // 16.
    const double farX = std::max(rect.right + 1, GetBounds().right + 1);
    const DOUBLE2 corners[4] = {
        {rect.left, rect.top}, {rect.right, rect.top}, {rect.left, rect.bottom}, {rect.right, rect.bottom}};
    for (const DOUBLE2& corner : corners) {
        // An odd number of crossings on the way out means the corner lies inside.
        if (Raycast(corner, {farX - corner.x, 0}, scratch, kEdgeHits, 0) % 2 == 1) include(corner);
    }
    return {low.x, low.y, high.x, high.y};
}

// The two operands are not treated alike: this region contributes its local geometry, the other
// its placed copy. After SetPos(100, 0) on this region its part of the result still lies where it
// was created.
HitRegion* HitRegion::Combine(const HitRegion* other, int mode) const {
    const platform::Geometry* theirs = other != nullptr ? other->transformedGeometry.get() : nullptr;
    CheckCreated(theirs);
    CheckCreated(geometry.get());
    if (theirs == nullptr || !geometry) return nullptr;
    auto path = platform::CreatePathGeometry();
    auto sink = path->Open();
    // The order matters: the sink is closed only after the combination has been written to it, and
    // the path is used only after a successful Close.
    if (!sink || !geometry->CombineWithGeometry(*theirs, ModeOf(mode), 0.0f, *sink) || !sink->Close()) {
        Report("Excluding Failed");
        return nullptr;
    }
    auto* region = new HitRegion();
    region->geometry = std::move(path);
    // Gives the new region its placed copy, without which its hit tests would report a missing
    // Create.
    region->RefreshTransform();
    return region;
}

HitRegion* HitRegion::Union(const HitRegion* other) const { return Combine(other, kCombineUnion); }
HitRegion* HitRegion::Exclude(const HitRegion* other) const { return Combine(other, kCombineExclude); }
HitRegion* HitRegion::Intersect(const HitRegion* other) const { return Combine(other, kCombineIntersect); }
HitRegion* HitRegion::Xor(const HitRegion* other) const { return Combine(other, kCombineXor); }
