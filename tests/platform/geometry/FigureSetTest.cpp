/*
 * Checks how cubic curves are flattened into polylines, and how a set of figures is mapped and
 * bounded. The accuracy test samples the true cubic with Cubic and measures with
 * DistanceToPolyline how far each sample lies from the flattened line. FlattenCubic appends its
 * points after what the vector already holds, so a test that needs the whole polyline puts the
 * start in first, and one that counts pieces clears the vector between runs.
 */
#include "engine/platform/geometry/FigureSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using namespace platform;

Vec2 Cubic(const Vec2 (&c)[4], double t) {
    const double s = 1.0 - t;
    return c[0] * (s * s * s) + c[1] * (3 * s * s * t) + c[2] * (3 * s * t * t) + c[3] * (t * t * t);
}

double DistanceToPolyline(Vec2 p, const std::vector<Vec2>& line) {
    double best = INFINITY;
    // With fewer than two points the loop does not run and infinity comes back, so a polyline
    // without pieces fails the tolerance check instead of passing it.
    for (std::size_t i = 0; i + 1 < line.size(); ++i)
        best = std::min(best, SegmentDistanceSquared(p, line[i], line[i + 1]));
    return std::sqrt(best);
}

TEST(FlattenCubic, StaysWithinTheToleranceOfTheTrueCurve) {
    const Vec2 curves[][4] = {{{0, 0}, {0, 100}, {100, 100}, {100, 0}},
                              {{0, 0}, {300, 40}, {-200, 40}, {100, 0}},
                              {{0, 0}, {100, 100}, {0, 100}, {100, 0}},
                              {{5, 5}, {5.1, 5.3}, {5.2, 5.1}, {5.4, 5.0}},
                              {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}};
    for (const auto& c : curves) {
        for (double tolerance : {0.01, 0.1, 0.25, 1.0, 5.0}) {
            // The start goes in by hand because the flattener adds just the points after it;
            // without it the first piece would be missing from the measured line.
            std::vector<Vec2> line{c[0]};
            FlattenCubic(c[0], c[1], c[2], c[3], tolerance, line);
            EXPECT_EQ(line.back(), c[3]);
            double worst = 0.0;
            for (int i = 0; i <= 2000; ++i) worst = std::max(worst, DistanceToPolyline(Cubic(c, i / 2000.0), line));
            EXPECT_LE(worst, tolerance) << "tolerance " << tolerance << ", " << line.size() << " points";
        }
    }
}

TEST(FlattenCubic, UsesFewPiecesWhereTheCurveIsStraight) {
    std::vector<Vec2> line;
    FlattenCubic({0, 0}, {10, 0}, {20, 0}, {30, 0}, 0.25, line);
    // One point means one piece: the end alone, since the start is not appended.
    EXPECT_EQ(line.size(), 1u);
    line.clear();
    FlattenCubic({0, 0}, {0, 100}, {100, 100}, {100, 0}, 0.25, line);
    EXPECT_LT(line.size(), 40u);
}

TEST(FlattenCubic, PieceCountIsBoundedForExtremeInput) {
    std::vector<Vec2> line;
    FlattenCubic({0, 0}, {1e9, 0}, {0, 1e9}, {1, 1}, SanitizeTolerance(0.0), line);
    EXPECT_LE(line.size(), 4096u);
    line.clear();
    FlattenCubic({0, 0}, {NAN, 0}, {0, 0}, {1, 1}, 0.25, line);
    // A control point that is not a number still has to give a single piece rather than an
    // unbounded count.
    EXPECT_EQ(line.size(), 1u);
}

TEST(FigureSet, TransformedMapsEveryControlPoint) {
    FigureSet set;
    set.fillMode = FillMode::Winding;
    set.figures.push_back({{1, 1}, false, true, {{SegmentKind::Cubic, {2, 0}, {3, 0}, {4, 1}}}});
    // The map takes x to 2x + 10 and y to 3y + 20, so the start (1, 1) lands on (12, 23) and c1
    // (2, 0) on (14, 20).
    const Affine map{2, 0, 0, 3, 10, 20};
    const FigureSet moved = set.Transformed(map);
    EXPECT_EQ(moved.fillMode, FillMode::Winding);
    ASSERT_EQ(moved.figures.size(), 1u);
    const Figure& f = moved.figures[0];
    EXPECT_EQ(f.start, (Vec2{12, 23}));
    EXPECT_EQ(f.segments[0].c1, (Vec2{14, 20}));
    EXPECT_EQ(f.segments[0].c2, (Vec2{16, 20}));
    EXPECT_EQ(f.segments[0].end, (Vec2{18, 23}));
    EXPECT_FALSE(f.filled);
    EXPECT_TRUE(f.closed);
}

TEST(FigureSet, BoundsAreTightAroundCurves) {
    FigureSet set;
    set.figures.push_back({{0, 0}, true, false, {{SegmentKind::Cubic, {0, 10}, {10, 10}, {10, 0}}}});
    const Box box = set.Bounds();
    EXPECT_DOUBLE_EQ(box.left, 0.0);
    EXPECT_DOUBLE_EQ(box.right, 10.0);
    EXPECT_DOUBLE_EQ(box.top, 0.0);
    // Here y = 30t(1 - t), which peaks at 7.5 for t = 1/2; the box of the control points would
    // reach 10.
    EXPECT_NEAR(box.bottom, 7.5, 1e-12);
}

} // namespace
