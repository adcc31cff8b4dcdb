#pragma once
// A shape in the game's plane for hit tests, collisions, combinations and ray casts.

#include <memory>

#include "engine/geometry/HIT.h"
#include "engine/platform/canvas/ContentStamp.h"
#include "engine/types/DOUBLE2.h"
#include "engine/types/MATRIX3X2.h"
#include "engine/types/RECT2.h"
#include "engine/types/String.h"

class HitOutline;
namespace platform {
class Geometry;
}

/// Keeps its shape in local coordinates, a transform that places it, the placed copy that every test
/// and drawing call uses, and an outline for ray casts. Operations that are used before a Create
/// function succeeded show "HitRegion object is being used but no Create() function has been called!"
/// and give a neutral result. Main thread, except that the const tests may run on any thread; ray casts
/// on one region must not overlap.
class HitRegion {
public:
    /// No shape, identity transform. Makes sure the engine exists.
    HitRegion();
    virtual ~HitRegion();
    HitRegion(const HitRegion&) = delete;
    HitRegion& operator=(const HitRegion&) = delete;

    /// Each creation replaces the shape, keeps the transform, and ends with Simplify(2, 5.0). Returns
    /// true; a failure shows "HitRegion CreateRect Failed" (CreateEllipse, CreatePolygon likewise) and
    /// ends the program with exit code -1. A shape with a coordinate that is not a number, infinite or
    /// beyond +-1e12 is made empty instead: bounds (0, 0, 0, 0), no hits.
    bool CreateRect(double left, double top, double right, double bottom);
    /// An ellipse around centerX, centerY; as CreateRect otherwise.
    bool CreateEllipse(double centerX, double centerY, double radiusX, double radiusY);
    /// A polygon through `count` points, closed or open. Fails (as above) without a first point.
    bool CreatePolygon(const DOUBLE2* points, int count, bool close);
    /// The shape of the first path of an SVG file. Returns false after the loader's message, leaving
    /// the region without a shape; likewise after "Coordinates out of range in file <name>" when a
    /// point of the path under its transform is not a number, infinite or beyond +-1e12.
    bool Create(String fileName);

    /// Stores the transform and places the shape with it (the transform is kept for a later Create).
    void SetTransform(MATRIX3X2 matrix);
    /// The transform that places the shape.
    MATRIX3X2 GetTransform() const;
    /// The transform becomes a translation by (x, y), each rounded to single precision.
    void SetPos(double x, double y);
    /// As SetPos(x, y).
    void SetPos(DOUBLE2 position);
    /// Appends a translation by (dx, dy), each rounded to single precision, after the transform.
    void Move(double dx, double dy);
    /// The placed shape, for drawing; null before creation. Not a new reference.
    const platform::Geometry* GetTransformedGeometry() const;
    /// This region's identity and the version of its placed shape: the version changes whenever the
    /// shape or the transform does, so drawing can tell an unchanged region from a changed one.
    platform::ContentStamp GetStamp() const { return stamp; }

    /// Replaces the shape by its simplification (curveDegree < 2: lines only; else lines and quadratic
    /// curves, within `tolerance`) and rebuilds the outline. Shows "Geometry::Simplify failed" when the
    /// new shape cannot be built.
    void Simplify(int curveDegree, double tolerance);
    /// Intersects the ray start..start + vector (plane coordinates) with the outline; writes up to
    /// maxHits hits, nearest first, in plane coordinates, and returns their number. Without an outline
    /// shows "You must call Simplify before Raycast" and returns 0. See HitOutline::Raycast for the
    /// face filter.
    int Raycast(DOUBLE2 start, DOUBLE2 vector, HIT* results, int maxHits, int faceFilter);

    /// Whether the point lies in the placed shape (flattening tolerance 0.25).
    bool HitTest(double x, double y) const;
    /// As HitTest(x, y).
    bool HitTest(DOUBLE2 point) const;
    /// Whether the two placed shapes touch or overlap.
    bool HitTest(const HitRegion* other) const;
    /// Bounding box of the placed shape; (0, 0, 0, 0) when it is empty or its transform is not finite.
    RECT2 GetBounds() const;
    /// Bounding box of the overlap of the two placed shapes; (0, 0, 0, 0) when they do not overlap.
    RECT2 CollisionTest(const HitRegion* other) const;
    /// Bounding box of where the outline and the rectangle overlap, found by ray casts along its edges
    /// and from its corners; (0, 0, 0, 0) when none.
    RECT2 CollisionTest(RECT2 rect);

    /// A new region holding this region's untransformed shape combined with the other's placed shape,
    /// with an identity transform and no outline until Simplify. The caller owns it. Null after
    /// "Excluding Failed" or when a region was never created.
    HitRegion* Union(const HitRegion* other) const;
    /// A new region (the caller owns it): this shape without `other`; null as for Combine.
    HitRegion* Exclude(const HitRegion* other) const;
    /// A new region (the caller owns it): where this shape and `other` overlap; null as for Combine.
    HitRegion* Intersect(const HitRegion* other) const;
    /// A new region (the caller owns it): where exactly one of the two shapes is; null as for Combine.
    HitRegion* Xor(const HitRegion* other) const;
    /// mode kCombineUnion (0), kCombineExclude (1), kCombineIntersect (2) or kCombineXor (3); any other
    /// value excludes.
    HitRegion* Combine(const HitRegion* other, int mode) const;

    /// Combine's mode for Union: where either shape is.
    static constexpr int kCombineUnion = 0;
    /// Combine's mode for Exclude: this shape without the other.
    static constexpr int kCombineExclude = 1;
    /// Combine's mode for Intersect: where both shapes are.
    static constexpr int kCombineIntersect = 2;
    /// Combine's mode for Xor: where exactly one of the two shapes is.
    static constexpr int kCombineXor = 3;

private:
    bool CompleteCreation(std::shared_ptr<platform::Geometry> created, const char* failure);
    void RefreshTransform();
    bool OutlineInRange() const;
    static void CheckCreated(const void* pointer);
    static void Report(const String& text);

    std::shared_ptr<platform::Geometry> geometry;
    std::shared_ptr<platform::Geometry> transformedGeometry;
    MATRIX3X2 transform;
    std::unique_ptr<HitOutline> outline;
    platform::ContentStamp stamp = platform::ContentStamp::Fresh();
};
