/*
 * Tests how a path is described through its sink, and what Simplify then reports of a geometry. A
 * path is opened once, filled with figures and segments through the sink that Open returns, and
 * complete after the first Close. The tests read the result back by simplifying into a
 * RecordingSink, whose call list shows the grouping and whose figures show starts, ends and
 * segment counts. RecordedFigure's points begin with the start, so a figure of three lines holds
 * four points.
 */
#include "engine/platform/geometry/PathGeometry.h"

#include <gtest/gtest.h>

#include "engine/platform/geometry/GeometryFactory.h"
#include "tests/platform/geometry/RecordingSink.h"
#include "tests/platform/geometry/ShapeText.h"

namespace {

using namespace platform;
using testing_support::ParseShape;
using testing_support::RecordingSink;

TEST(PathGeometry, IsDescribedExactlyOnce) {
    auto path = CreatePathGeometry();
    auto sink = path->Open();
    ASSERT_NE(sink, nullptr);
    // The one sink is already handed out, so a second Open gives null even while the description
    // is still going on.
    EXPECT_EQ(path->Open(), nullptr);
    EXPECT_FALSE(path->IsComplete());
    EXPECT_TRUE(sink->Close());
    EXPECT_TRUE(path->IsComplete());
    // A second Close reports failure and leaves the path complete.
    EXPECT_FALSE(sink->Close());
}

TEST(PathGeometry, SegmentsOutsideAFigureContinueWhereThePenIs) {
    auto path = CreatePathGeometry();
    auto sink = path->Open();
    sink->AddLine({5, 5}); // no pen yet: dropped
    // An end with no figure begun is ignored as well; neither of these two calls shows up among
    // the three figures counted below.
    sink->EndFigure(FigureEnd::Closed);
    sink->BeginFigure({0, 0}, FigureBegin::Filled);
    sink->AddLine({10, 0});
    sink->AddLine({10, 10});
    sink->EndFigure(FigureEnd::Closed);
    sink->AddLine({0, 10}); // after a close the pen is back at (0, 0)
    sink->EndFigure(FigureEnd::Open);
    sink->AddLine({-10, 10}); // after an open end it stays at (0, 10)
    sink->Close();
    // Calls after Close must change nothing: the figure begun here is absent below, and the
    // segment count stays at the four lines added before.
    sink->BeginFigure({50, 50}, FigureBegin::Filled);
    sink->AddLine({60, 60});
    RecordingSink out;
    path->Simplify(SimplificationOption::CubicsAndLines, 0.25f, out);
    ASSERT_EQ(out.figures.size(), 3u);
    // The second figure starts where the closed one began, and the third where the open one ended.
    const std::vector<std::vector<float>> starts{{0, 0}, {0, 0}, {0, 10}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(out.figures[i].points[0].x, starts[i][0]);
        EXPECT_FLOAT_EQ(out.figures[i].points[0].y, starts[i][1]);
        // Figures two and three were begun by a bare AddLine, and such a figure counts as filled.
        EXPECT_EQ(out.figures[i].begin, FigureBegin::Filled);
    }
    EXPECT_EQ(out.figures[1].end, FigureEnd::Open);
    EXPECT_EQ(out.figures[2].end, FigureEnd::Open);
    EXPECT_EQ(path->GetSegmentCount(), 4u);
    EXPECT_FLOAT_EQ(path->GetBounds().left, -10.0f);
}

TEST(PathGeometry, BeginFigureEndsAnOpenFigureOpen) {
    auto path = CreatePathGeometry();
    auto sink = path->Open();
    sink->BeginFigure({0, 0}, FigureBegin::Filled);
    sink->AddLine({10, 0});
    sink->BeginFigure({20, 0}, FigureBegin::Hollow);
    sink->AddLine({30, 0});
    // Closing the sink with a figure still under way ends that figure open too, just as a new
    // BeginFigure does.
    sink->Close();
    RecordingSink out;
    path->Simplify(SimplificationOption::CubicsAndLines, 0.25f, out);
    ASSERT_EQ(out.figures.size(), 2u);
    EXPECT_EQ(out.figures[0].end, FigureEnd::Open);
    EXPECT_EQ(out.figures[1].begin, FigureBegin::Hollow);
    EXPECT_EQ(out.figures[1].end, FigureEnd::Open);
}

TEST(PathGeometry, QuadraticBecomesTheSameCurveAsACubic) {
    const auto path = ParseShape("M 0 0 Q 10 20 20 0");
    RecordingSink out;
    path->Simplify(SimplificationOption::CubicsAndLines, 0.25f, out);
    ASSERT_EQ(out.figures.size(), 1u);
    ASSERT_EQ(out.figures[0].bezierCount, 1);
    // Samples of the recorded cubic lie on the quadratic (x, y) = (20t, 40t(1 - t)).
    for (const auto& p : out.figures[0].points) {
        // The parameter can be read back from x alone because x = 20t along this curve: the sample
        // at x = 10 has t = 0.5 and must have y = 10.
        const double t = static_cast<double>(p.x) / 20.0;
        EXPECT_NEAR(p.y, 40.0 * t * (1.0 - t), 1e-4);
    }
}

TEST(Simplify, RectangleComesOutInItsCornerOrder) {
    const auto rect = CreateRectangleGeometry({1, 2, 3, 4});
    RecordingSink out;
    rect->Simplify(SimplificationOption::CubicsAndLines, 0.25f, out);
    const std::vector<std::string> calls{"SetFillMode", "BeginFigure", "AddLines", "EndFigure"};
    EXPECT_EQ(out.calls, calls);
    ASSERT_EQ(out.figures.size(), 1u);
    const auto& pts = out.figures[0].points;
    // The start and three lines: the edge back to the first corner is not written out but implied
    // by the closed end.
    ASSERT_EQ(pts.size(), 4u);
    const float expected[4][2] = {{1, 2}, {3, 2}, {3, 4}, {1, 4}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(pts[i].x, expected[i][0]);
        EXPECT_FLOAT_EQ(pts[i].y, expected[i][1]);
    }
    EXPECT_EQ(out.figures[0].end, FigureEnd::Closed);
    EXPECT_FALSE(out.closed);
}

TEST(Simplify, GroupsRunsOfLinesAndCurvesInOrder) {
    // Neighbouring segments of a kind are passed on in one call: two lines, then the cubic
    // together with the quadratic turned into a cubic, then the last line. The closing edge made
    // by Z is not counted, which leaves three lines.
    const auto path = ParseShape("M 0 0 L 1 0 L 2 0 C 3 1 4 1 5 0 Q 6 1 7 0 L 8 0 Z");
    RecordingSink out;
    path->Simplify(SimplificationOption::CubicsAndLines, 0.25f, out);
    const std::vector<std::string> calls{"SetFillMode", "BeginFigure", "AddLines",
                                         "AddBeziers",  "AddLines",    "EndFigure"};
    EXPECT_EQ(out.calls, calls);
    EXPECT_EQ(out.figures[0].bezierCount, 2);
    EXPECT_EQ(out.figures[0].lineCount, 3);
}

TEST(Simplify, LinesOptionFlattensEveryCurve) {
    const auto circle = CreateEllipseGeometry({{0, 0}, 50, 50});
    RecordingSink out;
    circle->Simplify(SimplificationOption::Lines, 0.25f, out);
    ASSERT_EQ(out.figures.size(), 1u);
    EXPECT_EQ(out.figures[0].bezierCount, 0);
    // A lower bound against too coarse a result: sixteen equal chords of a circle of radius 50
    // would miss it by about 0.96, far over the tolerance of 0.25.
    EXPECT_GT(out.figures[0].lineCount, 16);
    EXPECT_EQ(out.figures[0].end, FigureEnd::Closed);
    const auto& last = out.figures[0].points.back();
    // The last flattened point is the end of the last curve, the rightmost point of the circle.
    EXPECT_FLOAT_EQ(last.x, 50.0f);
    EXPECT_NEAR(last.y, 0.0f, 1e-5);
}

TEST(Simplify, ReportsTheFillMode) {
    RecordingSink out;
    ParseShape("W M 0 0 L 1 0 L 1 1 Z")->Simplify(SimplificationOption::Lines, 0.25f, out);
    EXPECT_EQ(out.fillMode, FillMode::Winding);
}

} // namespace
