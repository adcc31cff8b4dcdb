#include "engine/geometry/HitOutline.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/geometry/SimplifiedGeometrySink.h"
#include "engine/platform/geometry/Geometry.h"

namespace {

constexpr double kNormalTolerance = 0.001;
// How far outside 0..1 a piece's parameter may fall by rounding and still mean its end point.
constexpr double kEndSlack = 1e-9;

// The cross product below which a ray and a piece count as parallel: 1e-6, or for short pieces and
// rays a sine of 1e-9 between them, so that a tiny shape is not taken as parallel to every ray.
double ParallelBelow(DOUBLE2 ray, DOUBLE2 piece) {
    constexpr double kLargest = 1e-6;
    constexpr double kSine = 1e-9;
    return std::min(kLargest, kSine * std::sqrt(ray.DotProduct(ray) * piece.DotProduct(piece)));
}

int Sign(double v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

// Keeps a crossing whose normal passes the face filter.
bool PassesFilter(DOUBLE2 normal, DOUBLE2 vector, double faceFilter) {
    return faceFilter == 0.0 || normal.DotProduct(vector) * faceFilter < 0.0;
}

} // namespace

HitOutline::HitOutline(const platform::Geometry& geometry, platform::GeometrySink* target, int curveDegree,
                       double tolerance) {
    SimplifiedGeometrySink sink(target, &lines, &curves, tolerance);
    const auto option =
        curveDegree < 2 ? platform::SimplificationOption::Lines : platform::SimplificationOption::CubicsAndLines;
    geometry.Simplify(option, static_cast<float>(tolerance), sink);
}

HitOutline::~HitOutline() = default;

bool HitOutline::IntersectLines(DOUBLE2 p1, DOUBLE2 p2, DOUBLE2 q1, DOUBLE2 q2, double eps, double& t, double& u) {
    const DOUBLE2 r = p2 - p1, s = q2 - q1;
    const double d = r.x * s.y - r.y * s.x;
    if (!(d < -eps || d > eps)) return false;
    const DOUBLE2 w = q1 - p1;
    t = (w.x * s.y - w.y * s.x) / d;
    u = (w.x * r.y - w.y * r.x) / d;
    return true;
}

int HitOutline::SolveQuadratic(double a, double b, double c, double roots[2]) {
    if (std::abs(a) < 1e-6) {
        roots[0] = roots[1] = -c / b;
        return 1;
    }
    const double disc = b * b - 4.0 * a * c;
    if (disc < 0.0) {
        roots[0] = roots[1] = std::numeric_limits<double>::quiet_NaN();
        return 0;
    }
    if (std::abs(disc) < 1e-6) {
        roots[0] = roots[1] = -b / (2.0 * a);
        return 1;
    }
    const double root = std::sqrt(disc);
    roots[0] = (root - b) / (2.0 * a);
    roots[1] = (-b - root) / (2.0 * a);
    return 2;
}

void HitOutline::Add(const Crossing& crossing, int& count) {
    if (crossing.atVertex) {
        for (int i = 0; i < count; ++i) {
            Crossing& known = hits[i];
            if (!known.atVertex || !(known.vertex == crossing.vertex)) continue;
            known.hit.normal = known.hit.normal + crossing.hit.normal; // normalised once all pieces are in
            if (crossing.arriving != 0) known.arriving = crossing.arriving;
            if (crossing.leaving != 0) known.leaving = crossing.leaving;
            return;
        }
    }
    hits[count++] = crossing;
}

void HitOutline::CastAtLines(DOUBLE2 start, DOUBLE2 vector, double maxLambda, double faceFilter, int& count) {
    const DOUBLE2 end = start + vector;
    const DOUBLE2 ortho(-vector.y, vector.x);
    const double minX = std::min(start.x, end.x), maxX = std::max(start.x, end.x);
    const double minY = std::min(start.y, end.y), maxY = std::max(start.y, end.y);
    for (std::size_t i = 0; i + 1 < lines.size() && count < kMaxHits; i += 2) {
        const DOUBLE2 p = lines[i], q = lines[i + 1];
        if (std::min(p.x, q.x) > maxX || minX > std::max(p.x, q.x) || minY > std::max(p.y, q.y) ||
            std::min(p.y, q.y) > maxY) {
            continue;
        }
        const DOUBLE2 n(-(q.y - p.y), q.x - p.x);
        double t = 0.0, u = 0.0;
        if (!IntersectLines(start, end, p, q, ParallelBelow(vector, q - p), t, u)) continue;
        if (!(t >= 0.0 && t < maxLambda && u >= -kEndSlack && u <= 1.0 + kEndSlack)) continue;
        Crossing crossing{{t, start + t * vector, n.Normalized(kNormalTolerance)}, DOUBLE2(), false, 0, 0};
        if (u <= kEndSlack) {
            crossing = {crossing.hit, p, true, 0, Sign(ortho.DotProduct(q - start))};
        } else if (u >= 1.0 - kEndSlack) {
            crossing = {crossing.hit, q, true, Sign(ortho.DotProduct(p - start)), 0};
        } else if (!PassesFilter(n, vector, faceFilter)) {
            continue; // a vertex is filtered by the normal of all its pieces, in Raycast
        }
        Add(crossing, count);
    }
}

void HitOutline::CastAtCurves(DOUBLE2 start, DOUBLE2 vector, double maxLambda, double faceFilter, int& count) {
    const double vv = vector.DotProduct(vector);
    const DOUBLE2 ortho(-vector.y, vector.x);
    for (std::size_t i = 0; i + 2 < curves.size() && count < kMaxHits; i += 3) {
        const DOUBLE2 a0 = curves[i] - start, a1 = curves[i + 1] - start, a2 = curves[i + 2] - start;
        const double d0 = ortho.DotProduct(a0), d1 = ortho.DotProduct(a1), d2 = ortho.DotProduct(a2);
        // Strictly on one side the control polygon cannot reach the ray's line; a zero distance is an
        // end or control point on it, where the curve may still meet the line.
        if ((d0 < 0 && d1 < 0 && d2 < 0) || (d0 > 0 && d1 > 0 && d2 > 0)) continue;
        if (d0 == 0 && d1 == 0 && d2 == 0) continue; // runs along the ray's line
        double roots[2];
        // A single root fills both slots; it is one crossing. The solver's thresholds are absolute, so
        // distances below 1 (a tiny curve, a short ray) are scaled up first: the roots stay the same.
        const double scale = std::min(std::max({std::abs(d0), std::abs(d1), std::abs(d2)}), 1.0);
        const double e0 = d0 / scale, e1 = d1 / scale, e2 = d2 / scale;
        const int found = SolveQuadratic(2.0 * e1 - e0 - e2, 2.0 * e0 - 2.0 * e1, -e0, roots);
        for (int k = 0; k < found && count < kMaxHits; ++k) {
            if (!(roots[k] >= -kEndSlack && roots[k] <= 1.0 + kEndSlack)) continue;
            const double t = std::clamp(roots[k], 0.0, 1.0);
            const DOUBLE2 tangent = 2.0 * (a1 - a0) + t * (2.0 * (a2 - a1) + 2.0 * (a0 - a1));
            const DOUBLE2 n(-tangent.y, tangent.x);
            const bool atStart = t <= kEndSlack, atEnd = !atStart && t >= 1.0 - kEndSlack;
            if (!atStart && !atEnd && !PassesFilter(n, vector, faceFilter)) continue;
            const DOUBLE2 e01 = a0 + (a1 - a0) * t, e12 = a1 + (a2 - a1) * t;
            const DOUBLE2 point = atStart ? a0 : atEnd ? a2 : e01 + (e12 - e01) * t;
            const double lambda = point.DotProduct(vector) / vv;
            if (!(lambda >= 0.0 && lambda < maxLambda)) continue;
            Crossing crossing{{lambda, start + point, n.Normalized(kNormalTolerance)}, DOUBLE2(), false, 0, 0};
            // A curve leaves or reaches its end point towards its control point, or along the line
            // to it, towards its other end.
            if (atStart) crossing = {crossing.hit, curves[i], true, 0, Sign(d1 != 0 ? d1 : d2)};
            if (atEnd) crossing = {crossing.hit, curves[i + 2], true, Sign(d1 != 0 ? d1 : d0), 0};
            Add(crossing, count);
        }
    }
}

int HitOutline::Raycast(DOUBLE2 start, DOUBLE2 vector, double maxLambda, HIT* results, int maxHits, double faceFilter) {
    int count = 0;
    CastAtLines(start, vector, maxLambda, faceFilter, count);
    CastAtCurves(start, vector, maxLambda, faceFilter, count);
    // A vertex where both pieces stay on one side of the ray's line is touched, not crossed; the
    // others take the face filter by the normal of all their pieces.
    int kept = 0;
    for (int i = 0; i < count; ++i) {
        Crossing& c = hits[i];
        if (c.atVertex) {
            if (c.arriving != 0 && c.arriving == c.leaving) continue;
            c.hit.normal = c.hit.normal.Normalized(kNormalTolerance);
            if (!PassesFilter(c.hit.normal, vector, faceFilter)) continue;
        }
        hits[kept++] = c;
    }
    count = kept;
    std::sort(hits, hits + count, [](const Crossing& a, const Crossing& b) { return a.hit.lambda < b.hit.lambda; });
    count = results == nullptr ? 0 : std::clamp(count, 0, std::max(maxHits, 0));
    for (int i = 0; i < count; ++i) results[i] = hits[i].hit;
    return count;
}
