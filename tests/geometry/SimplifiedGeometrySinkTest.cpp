/*
 * Checks the conversion of cubics into quadratics and the sink that records a figure's lines and
 * curves while passing them on to another sink. The static helpers are tested first on single
 * cubics, then the sink is driven through the usual order of begin, add, end and close. Recorded
 * lines take two points each and recorded curves three.
 */
#include "engine/geometry/SimplifiedGeometrySink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/platform/geometry/GeometryFactory.h"
#include "tests/platform/geometry/RecordingSink.h"

namespace {

// Bernstein form of the cubic, the independent reference for the converted pieces; t = 0 gives p0
// and t = 1 gives p3.
DOUBLE2 CubicAt(const CUBICBEZIER& c, double t) {
    const double s = 1 - t;
    return s * s * s * c.p0 + 3 * s * s * t * c.p1 + 3 * s * t * t * c.p2 + t * t * t * c.p3;
}

TEST(ToQuadratics, SplitsEveryCubicIntoTwoToEightPiecesInOrder) {
    const CUBICBEZIER cubics[] = {{{0, 0}, {0, 10}, {10, 10}, {10, 0}},
                                  {{0, 0}, {300, 40}, {-200, 40}, {100, 0}},
                                  {{0, 0}, {1, 0}, {2, 0}, {3, 0}}};
    for (const CUBICBEZIER& c : cubics) {
        for (double tolerance : {0.01, 1.0, 100.0}) {
            std::vector<DOUBLE2> curves;
            // The tolerance is passed squared. Depth 3 allows at most 2 * 2 * 2 = 8 pieces, and
            // with true at least two are expected even at tolerance 100.
            SimplifiedGeometrySink::ToQuadratics(c, tolerance * tolerance, curves, 3, true);
            ASSERT_EQ(curves.size() % 3, 0u);
            const std::size_t pieces = curves.size() / 3;
            EXPECT_GE(pieces, 2u);
            EXPECT_LE(pieces, 8u);
            EXPECT_EQ(curves.front(), c.p0);
            EXPECT_EQ(curves.back(), c.p3);
            // Each piece stores its own start, so a joint appears twice and both copies must be
            // equal.
            for (std::size_t i = 3; i < curves.size(); i += 3) EXPECT_EQ(curves[i], curves[i - 1]);
        }
    }
}

TEST(ToQuadratics, MeetsTheToleranceAtEachPieceMidpoint) {
    const CUBICBEZIER c{{0, 0}, {0, 10}, {10, 10}, {10, 0}};
    std::vector<DOUBLE2> curves;
    SimplifiedGeometrySink::ToQuadratics(c, 0.05 * 0.05, curves, 3, true);
    const std::size_t pieces = curves.size() / 3;
    for (std::size_t k = 0; k < pieces; ++k) {
        const DOUBLE2 q0 = curves[3 * k], q1 = curves[3 * k + 1], q2 = curves[3 * k + 2];
        const DOUBLE2 mid = 0.25 * q0 + 0.5 * q1 + 0.25 * q2;
        double nearest = INFINITY;
        // The distance to the nearest sample is never less than that to the curve itself, so
        // sampling can only make this check stricter.
        for (int i = 0; i <= 20000; ++i) nearest = std::min(nearest, (mid - CubicAt(c, i / 20000.0)).Length());
        EXPECT_LE(nearest, 0.05) << k;
    }
}

// Both end tangents point along 10 0 and never meet, so they give no control point. The expected 5
// 5 lies halfway between the inner controls 10 0 and 0 10.
TEST(ToQuadratics, ParallelEndTangentsAtDepthZeroUseTheMiddleControl) {
    const CUBICBEZIER s{{0, 0}, {10, 0}, {0, 10}, {10, 10}};
    std::vector<DOUBLE2> curves;
    SimplifiedGeometrySink::ToQuadratics(s, 1.0, curves, 0, false);
    ASSERT_EQ(curves.size(), 3u);
    EXPECT_EQ(curves[1], DOUBLE2(5, 5));
}

TEST(SplitCubic, HalvesMeetOnTheCurve) {
    const CUBICBEZIER c{{0, 0}, {0, 10}, {10, 10}, {10, 0}};
    CUBICBEZIER a, b;
    SimplifiedGeometrySink::SplitCubic(c, a, b);
    EXPECT_EQ(a.p3, CubicAt(c, 0.5));
    EXPECT_EQ(b.p0, a.p3);
    EXPECT_EQ(a.p0, c.p0);
    EXPECT_EQ(b.p3, c.p3);
    EXPECT_EQ(a.p1, DOUBLE2(0, 5));
}

TEST(SimplifiedGeometrySink, RecordsAndForwardsLinesAndQuadratics) {
    auto target = platform::CreatePathGeometry();
    auto targetSink = target->Open();
    std::vector<DOUBLE2> lines, curves;
    // The sink gets a raw pointer, so targetSink has to stay alive until after Close.
    SimplifiedGeometrySink sink(targetSink.get(), &lines, &curves, 5.0);
    const platform::Point2F points[] = {{10, 0}, {10, 10}};
    const platform::BezierSegment bezier{{10, 20}, {0, 20}, {0, 10}};
    sink.BeginFigure({0, 0}, platform::FigureBegin::Filled);
    sink.AddLines(points, 2);
    sink.AddBeziers(&bezier, 1);
    sink.EndFigure(platform::FigureEnd::Closed);
    EXPECT_TRUE(sink.Close());
    EXPECT_TRUE(target->IsComplete());
    // The last pair is the closing line from the curve's end back to the start. It is recorded but
    // not forwarded as a segment, which is why the count below adds 2 and not 3.
    const std::vector<DOUBLE2> expectedLines{{0, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
    EXPECT_EQ(lines, expectedLines);
    ASSERT_GE(curves.size(), 6u);
    EXPECT_EQ(curves.front(), DOUBLE2(10, 10));
    EXPECT_EQ(curves.back(), DOUBLE2(0, 10));
    // The target got two lines and one quadratic per recorded curve, nothing cubic beyond those.
    EXPECT_EQ(target->GetSegmentCount(), 2 + curves.size() / 3);
}

TEST(SimplifiedGeometrySink, ClosedFigureGetsAClosingSegmentEvenOfLengthZero) {
    std::vector<DOUBLE2> lines, curves;
    // With a null target the sink only records. The open figure at 7 7 leaves no line.
    SimplifiedGeometrySink sink(nullptr, &lines, &curves, 5.0);
    sink.BeginFigure({3, 4}, platform::FigureBegin::Filled);
    sink.EndFigure(platform::FigureEnd::Closed);
    sink.BeginFigure({7, 7}, platform::FigureBegin::Filled);
    sink.EndFigure(platform::FigureEnd::Open);
    EXPECT_TRUE(sink.Close());
    const std::vector<DOUBLE2> expected{{3, 4}, {3, 4}};
    EXPECT_EQ(lines, expected);
}

} // namespace
