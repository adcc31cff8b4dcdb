/*
 * Cuts outlines made from platform geometries with rays, and feeds plain numbers to the two static
 * solvers, IntersectLines and SolveQuadratic. A test builds a path or takes a stock shape, wraps
 * it in a HitOutline with a curve degree and a tolerance, then reads back line points, curves or
 * hits. A ray is a start and a vector; lambda is the fraction of the vector at which a hit lies,
 * and hits come nearest first. The last Raycast argument filters by the side on which the outline
 * is met, and 0 lets both through.
 */
#include "engine/geometry/HitOutline.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/platform/geometry/GeometryFactory.h"

namespace {

// The first point is read before the loop, so the list must hold at least one.
std::shared_ptr<platform::PathGeometry> Polyline(std::initializer_list<platform::Point2F> points, bool closed) {
    auto path = platform::CreatePathGeometry();
    auto sink = path->Open();
    auto it = points.begin();
    sink->BeginFigure(*it, platform::FigureBegin::Filled);
    for (++it; it != points.end(); ++it) sink->AddLine(*it);
    sink->EndFigure(closed ? platform::FigureEnd::Closed : platform::FigureEnd::Open);
    sink->Close();
    return path;
}

HitOutline SquareOutline() { return HitOutline(*platform::CreateRectangleGeometry({0, 0, 10, 10}), nullptr, 2, 5.0); }

TEST(HitOutlineRaycast, CrossesASquareNearestFirst) {
    HitOutline outline = SquareOutline();
    // Lines are stored as two end points per segment, so four sides make 8.
    ASSERT_EQ(outline.GetLines().size(), 8u);
    HIT hits[10];
    ASSERT_EQ(outline.Raycast({-5, 5}, {20, 0}, 1.0, hits, 10, 0), 2);
    EXPECT_DOUBLE_EQ(hits[0].lambda, 0.25);
    EXPECT_EQ(hits[0].point, DOUBLE2(0, 5));
    EXPECT_DOUBLE_EQ(hits[1].lambda, 0.75);
    EXPECT_EQ(hits[1].point, DOUBLE2(10, 5));
    // The outline runs clockwise on screen, so its normals point inwards.
    EXPECT_EQ(hits[0].normal, DOUBLE2(1, 0));
    EXPECT_EQ(hits[1].normal, DOUBLE2(-1, 0));
    EXPECT_EQ(outline.Raycast({-5, 5}, {20, 0}, 1.0, hits, 1, 0), 1);
    EXPECT_EQ(hits[0].point, DOUBLE2(0, 5));
}

// Lambda runs from 0 inclusive to the limit exclusive, so two rays laid end to end count a
// crossing at their shared point once.
TEST(HitOutlineRaycast, LambdaRangeIncludesTheStartNotTheEnd) {
    HitOutline outline = SquareOutline();
    HIT hits[10];
    EXPECT_EQ(outline.Raycast({-5, 5}, {5, 0}, 1.0, hits, 10, 0), 0); // ends on the left edge
    ASSERT_EQ(outline.Raycast({0, 5}, {5, 0}, 1.0, hits, 10, 0), 1);  // starts on it
    EXPECT_DOUBLE_EQ(hits[0].lambda, 0.0);
    // The third argument bounds lambda: 0.5 keeps the left edge at 5 / 20 = 0.25 and drops the
    // right one at 0.75.
    EXPECT_EQ(outline.Raycast({-5, 5}, {20, 0}, 0.5, hits, 10, 0), 1);
}

TEST(HitOutlineRaycast, RayAlongASegmentIsParallel) {
    HitOutline outline(*Polyline({{0, 0}, {10, 0}}, false), nullptr, 2, 5.0);
    HIT hits[10];
    EXPECT_EQ(outline.Raycast({-5, 0}, {20, 0}, 1.0, hits, 10, 0), 0);
}

TEST(HitOutlineRaycast, FaceFilterKeepsOneDirection) {
    HitOutline outline = SquareOutline();
    HIT hits[10];
    // Entering through the left edge runs with its inward normal, leaving through the right edge against.
    ASSERT_EQ(outline.Raycast({-5, 5}, {20, 0}, 1.0, hits, 10, 1), 1);
    EXPECT_EQ(hits[0].point, DOUBLE2(10, 5));
    ASSERT_EQ(outline.Raycast({-5, 5}, {20, 0}, 1.0, hits, 10, -1), 1);
    EXPECT_EQ(hits[0].point, DOUBLE2(0, 5));
}

TEST(HitOutlineRaycast, OpenFigureHasNoClosingSegment) {
    HitOutline open(*Polyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, false), nullptr, 2, 5.0);
    HitOutline closed(*Polyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true), nullptr, 2, 5.0);
    // The fourth side, from (0, 10) back to (0, 0), comes only from closing the figure; without it
    // the ray meets x = 10 alone.
    EXPECT_EQ(open.GetLines().size(), 6u);
    EXPECT_EQ(closed.GetLines().size(), 8u);
    HIT hits[10];
    EXPECT_EQ(open.Raycast({-5, 5}, {20, 0}, 1.0, hits, 10, 0), 1);
    EXPECT_EQ(closed.Raycast({-5, 5}, {20, 0}, 1.0, hits, 10, 0), 2);
}

TEST(HitOutlineRaycast, CurvesAreHitOnTheTrueQuadratic) {
    const auto circle = platform::CreateEllipseGeometry({{0, 0}, 10, 10});
    HitOutline outline(*circle, nullptr, 2, 0.01);
    EXPECT_TRUE(outline.GetLines().size() == 2u); // only the closing segment, of length 0
    HIT hits[10];
    ASSERT_EQ(outline.Raycast({-20, 3}, {40, 0}, 1.0, hits, 10, 0), 2);
    // On y = 3 the circle has x = sqrt(91), about 9.539. The quadratics only approximate the
    // circle, hence 1e-3 here and the wider 5e-3 on the normal.
    const double x = std::sqrt(100.0 - 9.0);
    EXPECT_NEAR(hits[0].point.x, -x, 1e-3);
    EXPECT_NEAR(hits[1].point.x, x, 1e-3);
    EXPECT_DOUBLE_EQ(hits[0].point.y, 3.0);
    EXPECT_NEAR(hits[0].normal.Length(), 1.0, 1e-12);
    EXPECT_NEAR(hits[0].normal.x, x / 10, 5e-3); // inwards
}

TEST(HitOutlineRaycast, CurveIsHitOnlyWhereItReachesTheRaysLine) {
    auto path = platform::CreatePathGeometry();
    auto sink = path->Open();
    sink->BeginFigure({0, 0}, platform::FigureBegin::Filled);
    // The curve peaks at y = 5, half the control point's height, so a ray at y = 2 crosses it
    // twice.
    sink->AddQuadraticBezier({{5, 10}, {10, 0}});
    sink->EndFigure(platform::FigureEnd::Open);
    sink->Close();
    HitOutline outline(*path, nullptr, 2, 5.0);
    ASSERT_FALSE(outline.GetCurves().empty());
    HIT hits[10];
    EXPECT_EQ(outline.Raycast({-5, -1}, {20, 0}, 1.0, hits, 10, 0), 0); // all control points below
    EXPECT_EQ(outline.Raycast({-5, 2}, {20, 0}, 1.0, hits, 10, 0), 2);
    // Both ends lie on the ray's line: the ray meets the curve there, and only there.
    ASSERT_EQ(outline.Raycast({-5, 0}, {20, 0}, 1.0, hits, 10, 0), 2);
    EXPECT_EQ(hits[0].point, DOUBLE2(0, 0));
    EXPECT_EQ(hits[1].point, DOUBLE2(10, 0));
}

TEST(HitOutlineRaycast, CollectsAtMostAHundredCrossings) {
    // A zigzag of 150 segments crossing the line y = 0.
    auto path = platform::CreatePathGeometry();
    auto sink = path->Open();
    sink->BeginFigure({0, -1}, platform::FigureBegin::Filled);
    for (int i = 1; i <= 150; ++i) sink->AddLine({static_cast<float>(i), i % 2 ? 1.0f : -1.0f});
    sink->EndFigure(platform::FigureEnd::Open);
    sink->Close();
    HitOutline outline(*path, nullptr, 1, 0.25);
    HIT hits[200];
    // Segment i crosses at x = i - 0.5, so the hundredth hit is at 99.5. The buffer has room for
    // all 150; the cap is the outline's own. The zigzag runs along the ray, so its first hundred
    // crossings are also the nearest hundred.
    EXPECT_EQ(outline.Raycast({-1, 0}, {200, 0}, 1.0, hits, 200, 0), HitOutline::kMaxHits);
    EXPECT_NEAR(hits[99].point.x, 99.5, 1e-9);
    EXPECT_EQ(outline.Raycast({-1, 0}, {200, 0}, 1.0, hits, 0, 0), 0);
    EXPECT_EQ(outline.Raycast({-1, 0}, {200, 0}, 1.0, hits, -3, 0), 0);
    EXPECT_EQ(outline.Raycast({-1, 0}, {200, 0}, 1.0, nullptr, 10, 0), 0);
}

TEST(HitOutlineRaycast, LinesOnlyWhenTheCurveDegreeIsBelowTwo) {
    HitOutline outline(*platform::CreateEllipseGeometry({{0, 0}, 10, 10}), nullptr, 1, 0.25);
    EXPECT_TRUE(outline.GetCurves().empty());
    EXPECT_GT(outline.GetLines().size(), 20u);
}

TEST(IntersectLines, ParametersOnBothLinesOrParallel) {
    double t = 0, u = 0;
    ASSERT_TRUE(HitOutline::IntersectLines({0, 0}, {10, 0}, {5, -5}, {5, 5}, 1e-6, t, u));
    EXPECT_DOUBLE_EQ(t, 0.5);
    EXPECT_DOUBLE_EQ(u, 0.5);
    EXPECT_FALSE(HitOutline::IntersectLines({0, 0}, {10, 0}, {0, 1}, {10, 1}, 1e-6, t, u));
    // These two are perpendicular, yet the cross product of their directions is 1e-4 * 1e-3 =
    // 1e-7, below the 1e-6 passed in, so they count as parallel: the limit depends on length as
    // well as angle.
    EXPECT_FALSE(HitOutline::IntersectLines({0, 0}, {1e-4, 0}, {0, 0}, {0, 1e-3}, 1e-6, t, u));
}

TEST(SolveQuadratic, RootsInTheDesignedOrder) {
    struct Case {
        double a, b, c;
        int count;
        double first, second;
    };
    // The first root takes the plus sign before the square root: 1, -3, 2 gives (3 + 1) / 2 = 2,
    // then 1, and a negative a reverses the order by size. A double or linear root counts once but
    // fills both slots. An a of 1e-7 is treated as 0; solved as a quadratic it would have a second
    // root near -2e7.
    const Case cases[] = {
        {1, -3, 2, 2, 2, 1}, {-1, 3, -2, 2, 1, 2}, {1, -2, 1, 1, 1, 1}, {0, 2, -4, 1, 2, 2}, {1e-7, 2, -4, 1, 2, 2}};
    for (const Case& c : cases) {
        double roots[2];
        EXPECT_EQ(HitOutline::SolveQuadratic(c.a, c.b, c.c, roots), c.count);
        EXPECT_DOUBLE_EQ(roots[0], c.first);
        EXPECT_DOUBLE_EQ(roots[1], c.second);
    }
    double roots[2];
    EXPECT_EQ(HitOutline::SolveQuadratic(1, 0, 1, roots), 0);
    EXPECT_TRUE(std::isnan(roots[0]) && std::isnan(roots[1]));
}

} // namespace
