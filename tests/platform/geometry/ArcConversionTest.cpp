/*
 * Checks that arcs and ellipses turned into path segments follow the true curve. Arcs go through
 * AppendArc, which adds to a list of segments; Flatten wraps that list in one figure and returns
 * the points of its first ring, which are tested against the circle or ellipse equation. Y grows
 * downwards, so a clockwise arc from left to right bulges towards negative y.
 */
#include "engine/platform/geometry/ArcConversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using namespace platform;

std::vector<Vec2> Flatten(Vec2 start, const std::vector<Segment>& segments) {
    Figure f{start, true, false, segments};
    FigureSet set;
    set.figures.push_back(f);
    return set.Flatten(0.01, true).rings.at(0).points;
}

ArcSegment Arc(Vec2 to, double rx, double ry, double angle, bool large, bool clockwise) {
    return {ToPoint2F(to),
            {static_cast<float>(rx), static_cast<float>(ry)},
            static_cast<float>(angle),
            clockwise ? SweepDirection::Clockwise : SweepDirection::CounterClockwise,
            large ? ArcSize::Large : ArcSize::Small};
}

struct ArcCase {
    bool large;
    bool clockwise;
    Vec2 center;     // of the circle of radius 10 through (0, 0) and (10, 0)
    double extremeY; // farthest y reached
};

TEST(AppendArc, FollowsTheFourFlagCases) {
    // Distance of the centre from the chord: radius 10 and half chord 5 give sqrt(100 - 25), about
    // 8.66.
    const double h = std::sqrt(75.0);
    // Each centre serves two cases, so the distance to it cannot tell them apart; the extreme can.
    // Here it is 8.66 - 10 = -1.34, and for the large clockwise arc -18.66.
    const ArcCase cases[] = {{false, true, {5, h}, h - 10},
                             {false, false, {5, -h}, 10 - h},
                             {true, true, {5, -h}, -h - 10},
                             {true, false, {5, h}, h + 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "large " << c.large << " clockwise " << c.clockwise);
        std::vector<Segment> segments;
        AppendArc({0, 0}, Arc({10, 0}, 10, 10, 0, c.large, c.clockwise), segments);
        ASSERT_FALSE(segments.empty());
        // Compared exactly: the last segment has to end on the requested point, with no rounding
        // drift.
        EXPECT_EQ(segments.back().end, (Vec2{10, 0}));
        double extreme = 0.0;
        for (const Vec2& p : Flatten({0, 0}, segments)) {
            EXPECT_NEAR(std::hypot(p.x - c.center.x, p.y - c.center.y), 10.0, 2e-3);
            if (std::abs(p.y) > std::abs(extreme)) extreme = p.y;
        }
        EXPECT_NEAR(extreme, c.extremeY, 0.02);
    }
}

TEST(AppendArc, ScalesRadiiThatCannotReachTheEnd) {
    std::vector<Segment> segments;
    AppendArc({0, 0}, Arc({10, 0}, 1, 2, 0, false, true), segments);
    // Radii 1 x 2 scaled by the same factor to 2.5 x 5 (reaching 10 across): half an ellipse about (5, 0).
    for (const Vec2& p : Flatten({0, 0}, segments)) {
        // The half chord of 5 over the x radius 1 gives a factor of 5, so the radii become 5 and
        // 10, the divisors used here.
        const double u = (p.x - 5) / 5.0, v = p.y / 10.0;
        EXPECT_NEAR(u * u + v * v, 1.0, 1e-3);
        EXPECT_LE(p.y, 1e-9);
    }
}

TEST(AppendArc, RotationTurnsTheEllipseInDegrees) {
    std::vector<Segment> rotated, upright;
    // An ellipse of 20 x 10 turned by 90 degrees is one of 10 x 20, so both calls must trace the
    // same half ellipse, whose middle lies near x = 10.
    AppendArc({0, 0}, Arc({0, 40}, 20, 10, 90, false, true), rotated);
    AppendArc({0, 0}, Arc({0, 40}, 10, 20, 0, false, true), upright);
    const auto a = Flatten({0, 0}, rotated);
    const auto b = Flatten({0, 0}, upright);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_NEAR(a[i].x, b[i].x, 1e-6);
        EXPECT_NEAR(a[i].y, b[i].y, 1e-6);
    }
    EXPECT_GT(a[a.size() / 2].x, 9.9);
}

TEST(AppendArc, DegenerateArcs) {
    std::vector<Segment> segments;
    // With equal start and end nothing is appended, even if the large arc is requested.
    AppendArc({3, 4}, Arc({3, 4}, 5, 5, 0, true, true), segments);
    EXPECT_TRUE(segments.empty());
    for (double r : {0.0, static_cast<double>(NAN), static_cast<double>(INFINITY)}) {
        segments.clear();
        AppendArc({0, 0}, Arc({10, 0}, r, 5, 0, false, true), segments);
        ASSERT_EQ(segments.size(), 1u);
        EXPECT_EQ(segments[0].kind, SegmentKind::Line);
        EXPECT_EQ(segments[0].end, (Vec2{10, 0}));
    }
    segments.clear();
    // The sign of a radius is ignored.
    AppendArc({0, 0}, Arc({10, 0}, -5, -5, 0, false, true), segments);
    EXPECT_EQ(segments.size(), 2u); // a half circle of radius 5, in two quarter pieces
}

TEST(EllipseFigure, StaysOnTheEllipseAtEverySize) {
    for (double r : {1.0, 100.0, 10000.0}) {
        const Figure f = EllipseFigure({0, 0}, r, r / 2);
        EXPECT_TRUE(f.closed);
        EXPECT_EQ(f.segments.back().end, f.start);
        FigureSet set;
        set.figures.push_back(f);
        const FlatShape flat = set.Flatten(0.01, false);
        for (const Vec2& p : flat.rings.at(0).points) {
            // Dividing by the radii maps the ellipse onto the unit circle. Only the vertices are
            // measured, not the chords between them.
            const double u = p.x / r, v = p.y / (r / 2);
            // Radial error in units, measured along the larger radius.
            EXPECT_NEAR(std::sqrt(u * u + v * v) * r, r, 1.5e-3) << r;
        }
    }
}

} // namespace
