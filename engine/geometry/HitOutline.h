#pragma once
// A region's boundary as line segments and quadratic curves, for ray casts.

#include <vector>

#include "engine/geometry/HIT.h"
#include "engine/types/DOUBLE2.h"

namespace platform {
class Geometry;
class GeometrySink;
} // namespace platform

/// Built once from a geometry and never changed afterwards, except for the scratch array that every
/// Raycast overwrites: two ray casts on one outline must not run at the same time.
class HitOutline {
public:
    /// The most hits one ray cast collects.
    static constexpr int kMaxHits = 100;

    /// Simplifies `geometry` (lines only when curveDegree < 2, else lines and quadratic curves, within
    /// `tolerance`) into this outline, copying the same lines and quadratics to `target` when it is not
    /// null. The target is not closed.
    HitOutline(const platform::Geometry& geometry, platform::GeometrySink* target, int curveDegree, double tolerance);
    virtual ~HitOutline();
    HitOutline(const HitOutline&) = delete;
    HitOutline& operator=(const HitOutline&) = delete;

    /// Intersects the ray start..start + vector with the outline. Keeps crossings with
    /// 0 <= lambda < maxLambda; faceFilter > 0 keeps those where the ray runs against the normal,
    /// faceFilter < 0 those where it runs with it, 0 all. A point shared by the ends of two pieces (a
    /// polygon's vertex, the joint of two curves) is one hit, whose normal is the normalised sum of
    /// the pieces' normals; when both pieces lie on the same side of the ray's line there, the ray
    /// only touches the outline and it is no hit, so that the number of hits from a point keeps
    /// telling inside from outside.
    /// Writes at most maxHits records, nearest first, to `results` and returns their number (0 when
    /// maxHits < 1). Allocates nothing.
    int Raycast(DOUBLE2 start, DOUBLE2 vector, double maxLambda, HIT* results, int maxHits, double faceFilter);

    /// Segments, two points each (start, end).
    const std::vector<DOUBLE2>& GetLines() const { return lines; }
    /// Quadratic curves, three points each (start, control, end).
    const std::vector<DOUBLE2>& GetCurves() const { return curves; }

    /// Intersection of the lines p1-p2 and q1-q2 as parameters t (on p) and u (on q). Returns false
    /// when the cross product of their directions lies within +-eps (parallel).
    static bool IntersectLines(DOUBLE2 p1, DOUBLE2 p2, DOUBLE2 q1, DOUBLE2 q2, double eps, double& t, double& u);
    /// Real roots of a t^2 + b t + c = 0 in roots[0] and roots[1] (a repeated or single root fills
    /// both; none leaves both NaN). Returns the number of distinct roots: 0, 1 or 2.
    static int SolveQuadratic(double a, double b, double c, double roots[2]);

private:
    // A hit being collected; one found at a piece's end point remembers that point exactly, so that
    // the neighbouring piece's hit there merges with it.
    // `arriving` and `leaving` are the sides of the ray's line (-1, 0, 1) from which the pieces that end
    // and start at the vertex come and go; 0 while unknown or when a piece runs along the line.
    struct Crossing {
        HIT hit;
        DOUBLE2 vertex;
        bool atVertex = false;
        int arriving = 0;
        int leaving = 0;
    };

    void Add(const Crossing& crossing, int& count);
    void CastAtLines(DOUBLE2 start, DOUBLE2 vector, double maxLambda, double faceFilter, int& count);
    void CastAtCurves(DOUBLE2 start, DOUBLE2 vector, double maxLambda, double faceFilter, int& count);

    std::vector<DOUBLE2> lines;
    std::vector<DOUBLE2> curves;
    Crossing hits[kMaxHits];
};
