/*
 * Feeds path strings, transform strings and small SVG files to SVGLoader and checks the geometry,
 * the return value and the messages that come out. Path data is read into a geometry and
 * simplified back into a sink, which yields either text that can be compared whole or the control
 * point of the last curve; arcs are judged by their bounds. Messages are collected by a capture
 * object that is set up before the loader call it watches. The file tests first write to the temp
 * directory, then load through HitRegion or the loader itself.
 */
#include "engine/geometry/SVGLoader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/geometry/HitRegion.h"
#include "engine/platform/geometry/GeometryFactory.h"
#include "tests/support/MessageCapture.h"

namespace {

// Writes the simplified figures as text: "M x y", "L x y", "C x1 y1 x2 y2 x y", "Z" or "O" (open end).
class TextSink : public platform::SimplifiedSink {
public:
    // Each item written here ends in a blank, the last one too, so expected strings must end in "Z
    // " or "O ".
    std::ostringstream out;
    void SetFillMode(platform::FillMode) override {}
    void BeginFigure(platform::Point2F p, platform::FigureBegin) override { out << "M " << p.x << ' ' << p.y << ' '; }
    void AddLines(const platform::Point2F* p, std::size_t n) override {
        for (std::size_t i = 0; i < n; ++i) out << "L " << p[i].x << ' ' << p[i].y << ' ';
    }
    void AddBeziers(const platform::BezierSegment* b, std::size_t n) override {
        for (std::size_t i = 0; i < n; ++i) {
            out << "C " << b[i].point1.x << ' ' << b[i].point1.y << ' ' << b[i].point2.x << ' ' << b[i].point2.y << ' '
                << b[i].point3.x << ' ' << b[i].point3.y << ' ';
        }
    }
    void EndFigure(platform::FigureEnd end) override { out << (end == platform::FigureEnd::Closed ? "Z " : "O "); }
    bool Close() override { return true; }
};

// What one read produced. Messages are filled on success and on failure; figures stays empty when
// the read fails.
struct Read {
    bool ok = false;
    std::string figures;
    std::vector<std::wstring> messages;
    std::shared_ptr<platform::PathGeometry> path;
};

// Runs one read with the capture already in place, then copies the message texts out, because the
// capture ends with this function.
Read ReadData(const std::wstring& data) {
    testing_support::MessageCapture capture;
    SVGLoader loader;
    Read read;
    read.ok = loader.ReadPathData(data, read.path);
    // Only a successful read is simplified, so a failed one never dereferences the path.
    if (read.ok) {
        TextSink sink;
        read.path->Simplify(platform::SimplificationOption::CubicsAndLines, 0.25f, sink);
        read.figures = sink.out.str();
    }
    for (const auto& m : capture.Messages()) read.messages.push_back(m.text);
    return read;
}

struct PathCase {
    const wchar_t* data;
    const char* figures;
    std::vector<std::wstring> messages;
};

// Every row here must succeed, even the two that leave a message: a missing y is taken as 0 and
// reported, and a drawing command right after Z starts a new figure at the old start point, which
// stays open.
TEST(SVGLoaderPathData, CommandsRepetitionAndFigures) {
    // Extra pairs after a move become lines, so "m 10 10 20 0" draws to 10 + 20 = 30. A sign or a
    // second dot starts the next number, as in "M0-12" and "M.5.5". S mirrors the last cubic
    // control about the current point: 2 * 20 - 20 = 20 and 2 * 20 - 10 = 30 give C 20 30. After a
    // line there is nothing to mirror, so the current point 5 5 serves as the control.
    const PathCase cases[] = {
        {L"M 10 10 20 20", "M 10 10 L 20 20 Z ", {}},
        {L"m 10 10 20 0", "M 10 10 L 30 10 Z ", {}},
        {L"M0,0 L10,0 L10,10", "M 0 0 L 10 0 L 10 10 Z ", {}},
        {L"M0,0 L10,0 L10,10 Z", "M 0 0 L 10 0 L 10 10 Z ", {}},
        {L"M0,0 L10,0 Z M20,0 L30,0 Z", "M 0 0 L 10 0 Z M 20 0 L 30 0 Z ", {}},
        {L"M0,0 L10,0 M20,0 L30,0", "M 0 0 L 10 0 Z M 20 0 L 30 0 Z ", {}},
        {L"M0,0 L10,0 m10,0 10,0", "M 0 0 L 10 0 Z M 20 0 L 30 0 Z ", {}},
        {L"M0,0 L10,0 Z L5,5", "M 0 0 L 10 0 Z M 0 0 L 5 5 O ", {L"expected 'M' or 'm' command"}},
        {L"M 10", "M 10 0 Z ", {L"expected comma or whitespace"}},
        {L"M 1 2 H 5 v 3 h -1 V 0", "M 1 2 L 5 2 L 5 5 L 4 5 L 4 0 Z ", {}},
        {L"M 1 1 l 2 0 z m 1 1 l 1 0", "M 1 1 L 3 1 Z M 2 2 L 3 2 Z ", {}},
        {L"M0-12", "M 0 -12 Z ", {}},
        {L"M.5.5", "M 0.5 0.5 Z ", {}},
        {L"M1e2 1E-1", "M 100 0.1 Z ", {}},
        {L"M0 0 C 10 0 20 10 20 20 S 30 40 40 40", "M 0 0 C 10 0 20 10 20 20 C 20 30 30 40 40 40 Z ", {}},
        {L"M0 0 L 5 5 S 30 40 40 40", "M 0 0 L 5 5 C 5 5 30 40 40 40 Z ", {}},
        {L"", "", {}},
        {L"  \t ", "", {}},
    };
    for (const PathCase& c : cases) {
        // The data is narrowed character by character for the trace, which works because the rows
        // hold plain ASCII.
        SCOPED_TRACE(testing::Message() << std::string(c.data, c.data + std::wcslen(c.data)));
        const Read read = ReadData(c.data);
        EXPECT_TRUE(read.ok);
        EXPECT_EQ(read.figures, c.figures);
        EXPECT_EQ(read.messages, c.messages);
    }
}

// Bad input has to end the read with false. One comma may separate two numbers, a second one is an
// error; after Z a digit is taken as a command, since Z has no arguments to repeat; an arc flag is
// exactly one character, 0 or 1, so ".5" already fails at the dot.
TEST(SVGLoaderPathData, MalformedDataFailsWithAMessageAndNeverLoops) {
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"10 10", L"1 is not a supported SVG command"},
        {L"M0 0 X 5", L"X is not a supported SVG command"},
        {L"M0 0 L 1 2 e", L"e is not a supported SVG command"},
        {L"M0 0 Z 5 5", L"5 is not a supported SVG command"},
        {L"M0 0 L 10,,20", L"expected number, found ,"},
        {L"M0 0 H 5,6", L"expected number, found ,"},
        {L"M0 0 L 1 2 ,, 3 4", L"expected number, found ,"},
        {L"M0 0 L 1 - 2", L"expected number, found -"},
        {L"M0 0 A 5 5 0 2 1 10 0", L"expected arc flag 0 or 1, found 2"},
        {L"M0 0 A 5 5 0 0 .5 10 0", L"expected arc flag 0 or 1, found ."},
    };
    for (const auto& [data, message] : cases) {
        const Read read = ReadData(data);
        EXPECT_FALSE(read.ok) << message;
        // This must stop the test, because back() on an empty vector is undefined. Only the last
        // message is compared, so warnings before the fatal one are allowed.
        ASSERT_FALSE(read.messages.empty()) << message;
        EXPECT_EQ(read.messages.back(), message);
    }
}

// The quadratic control point of a cubic made by degree elevation from p0.
platform::Point2F QuadraticControl(platform::Point2F p0, platform::Point2F c1) {
    // Degree elevation puts c1 two thirds of the way from p0 to the quadratic control, so going
    // 1.5 times as far recovers it: p0.x = 20 and c1.x = 26.667 give 20 + 1.5 * 6.667 = 30.
    return {p0.x + 1.5f * (c1.x - p0.x), p0.y + 1.5f * (c1.y - p0.y)};
}

// Keeps the quadratic control of the last curve seen. A Bezier segment does not carry its own
// start point, so every callback that moves the pen has to update previousEnd.
class LastCubic : public TextSink {
public:
    platform::Point2F start{}, previousEnd{}, control{};
    void AddBeziers(const platform::BezierSegment* b, std::size_t n) override {
        for (std::size_t i = 0; i < n; ++i) {
            // The start must be taken before previousEnd moves on to the end of this same segment.
            start = previousEnd;
            control = QuadraticControl(start, b[i].point1);
            previousEnd = b[i].point3;
        }
    }
    void AddLines(const platform::Point2F* p, std::size_t n) override {
        if (n > 0) previousEnd = p[n - 1];
    }
    void BeginFigure(platform::Point2F p, platform::FigureBegin) override { previousEnd = p; }
};

// T mirrors the previous control about the current point: 10 10 about 20 0 gives 30 -10, and a
// second T mirrors that about 40 0 to give 50 10. After a line the control is the current point,
// here 10 0.
TEST(SVGLoaderPathData, SmoothQuadraticReflectsThePreviousControlPoint) {
    const struct {
        const wchar_t* data;
        platform::Point2F control;
    } cases[] = {{L"M0 0 Q 10 10 20 0 T 40 0", {30, -10}},
                 {L"M0 0 L 10 0 T 20 0", {10, 0}},
                 {L"M0 0 Q 10 10 20 0 T 40 0 T 60 0", {50, 10}},
                 {L"M0 0 q 10 10 20 0 t 20 0", {30, -10}}};
    for (const auto& c : cases) {
        testing_support::MessageCapture capture;
        std::shared_ptr<platform::PathGeometry> path;
        ASSERT_TRUE(SVGLoader().ReadPathData(c.data, path));
        LastCubic sink;
        path->Simplify(platform::SimplificationOption::CubicsAndLines, 0.25f, sink);
        EXPECT_NEAR(sink.control.x, c.control.x, 1e-4);
        EXPECT_NEAR(sink.control.y, c.control.y, 1e-4);
    }
}

// Reads data that is expected to be good and returns its bounds, keeping stderr out of the test
// log. The function returns a value, so it cannot use ASSERT; a null path gives an empty rectangle
// instead.
platform::RectF BoundsOf(const std::wstring& data) {
    std::shared_ptr<platform::PathGeometry> path;
    testing::internal::CaptureStderr();
    const bool ok = SVGLoader().ReadPathData(data, path);
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(ok);
    return path ? path->GetBounds() : platform::RectF{};
}

// Arcs are read exactly, so they say nothing: a path of many arcs writes no line per arc.
TEST(SVGLoaderArcs, ArcIsAddedWithoutAWarning) {
    std::shared_ptr<platform::PathGeometry> path;
    std::wstring many = L"M 0 0 A 5 5 0 0 1 10 0";
    // Each relative arc moves on by 10, so the long path ends at x = 10010.
    for (int i = 0; i < 1000; ++i) many += L" a 5 5 0 0 1 10 0";
    testing::internal::CaptureStderr();
    ASSERT_TRUE(SVGLoader().ReadPathData(many, path));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // The same pointer is read into again. The right edge of 10 checked below shows that the new
    // path replaced the long one rather than adding to it.
    ASSERT_TRUE(SVGLoader().ReadPathData(L"M 0 0 A 5 5 0 0 1 10 0", path));
    const platform::RectF b = path->GetBounds();
    // Small arc, clockwise on a y-down screen: the upper half circle.
    EXPECT_NEAR(b.top, -5.0f, 1e-3);
    // The chord of 10 is the full diameter for radius 5, so the centre lies at 5 0 and the arc
    // never goes below y = 0.
    EXPECT_NEAR(b.bottom, 0.0f, 1e-3);
    EXPECT_NEAR(b.right, 10.0f, 1e-3);
}

// Flags need no separator, even before the next number: "0 0110 0" is rotation 0, flags 0 and 1,
// then the point 10 0. The last row also repeats the arc arguments without a new letter.
TEST(SVGLoaderArcs, CompactFlagsReadLikeSeparatedOnes) {
    const std::pair<const wchar_t*, const wchar_t*> same[] = {
        {L"M0 0a5 5 0 0110 0", L"M0 0 a5 5 0 0 1 10 0"},
        {L"M2 0a1 1 0 01-1 1", L"M2 0 a1 1 0 0 1 -1 1"},
        {L"M0 0A5,5,0,1,0,10,0", L"M0 0 A 5 5 0 1 0 10 0"},
        {L"M0 0a5 5 0 1 1 10 0 5 5 0 0010 0", L"M0 0a5 5 0 1 1 10 0a5 5 0 0 0 10 0"},
    };
    for (const auto& [compact, spaced] : same) {
        const platform::RectF a = BoundsOf(compact), b = BoundsOf(spaced);
        EXPECT_FLOAT_EQ(a.left, b.left);
        EXPECT_FLOAT_EQ(a.top, b.top);
        EXPECT_FLOAT_EQ(a.right, b.right);
        EXPECT_FLOAT_EQ(a.bottom, b.bottom);
    }
    // Comparing two readings would miss an error common to both, so one case is pinned to numbers:
    // from 2 0 the relative end -1 1 is 1 1, a quarter circle around 1 0.
    const platform::RectF b = BoundsOf(L"M2 0a1 1 0 01-1 1");
    EXPECT_NEAR(b.left, 1.0f, 1e-4);
    EXPECT_NEAR(b.bottom, 1.0f, 1e-4);
}

// Arguments left out fall back: scale(2) uses 2 for both axes, and matrix(2,0,0) keeps the
// identity's values for the rest. The order of the products for rotate(90,50,50) is centre to
// origin, turn, then back.
TEST(SVGLoaderTransform, FunctionsAndTheirForms) {
    testing_support::MessageCapture capture;
    const struct {
        const wchar_t* value;
        MATRIX3X2 expected;
    } cases[] = {
        {L"", MATRIX3X2::CreateIdentityMatrix()},
        {L"translate(10,20)", MATRIX3X2::CreateTranslationMatrix(10, 20)},
        {L"translate(10 20)", MATRIX3X2::CreateTranslationMatrix(10, 0)},
        {L"translate( 10, 20) rotate(5)", MATRIX3X2::CreateTranslationMatrix(10, 20)},
        {L"scale(2)", MATRIX3X2::CreateScalingMatrix(2)},
        {L"scale(2,3)", MATRIX3X2::CreateScalingMatrix(2, 3)},
        {L"scale()", MATRIX3X2::CreateIdentityMatrix()},
        {L"skewX(0)", MATRIX3X2::CreateIdentityMatrix()},
        {L"skewX(45)", MATRIX3X2(1, 0, std::tan(45 * 3.141592653589793 / 180), 1, 0, 0)},
        {L"skewY(45)", MATRIX3X2(1, std::tan(45 * 3.141592653589793 / 180), 0, 1, 0, 0)},
        {L"matrix(1,2,3,4,5,6)", MATRIX3X2(1, 2, 3, 4, 5, 6)},
        {L"matrix(2,0,0)", MATRIX3X2(2, 0, 0, 1, 0, 0)},
        {L"rotate(90,50,50)", MATRIX3X2::CreateTranslationMatrix(-50, -50) *
                                  MATRIX3X2::CreateRotationMatrix(90 * 3.141592653589793 / 180) *
                                  MATRIX3X2::CreateTranslationMatrix(50, 50)},
        {L"rotate(30)", MATRIX3X2::CreateRotationMatrix(30 * 3.141592653589793 / 180)},
        {L"rotate(30,1)", MATRIX3X2::CreateIdentityMatrix()},
    };
    for (const auto& c : cases) EXPECT_EQ(SVGLoader::ParseTransform(c.value), c.expected);
    // Has to come before the misspelt name below, which adds the first message.
    EXPECT_EQ(capture.Count(), 0u);
    // Traced by hand: 50 0 less the centre is 0 -50, a turn by 90 degrees makes it 50 0, and
    // adding the centre gives 100 50.
    const DOUBLE2 turned = SVGLoader::ParseTransform(L"rotate(90,50,50)").TransformPoint({50, 0});
    EXPECT_NEAR(turned.x, 100, 1e-9);
    EXPECT_NEAR(turned.y, 50, 1e-9);
    // Function names are case-sensitive; an unknown one yields the identity and a message.
    EXPECT_EQ(SVGLoader::ParseTransform(L"Translate(10,20)"), MATRIX3X2::CreateIdentityMatrix());
    ASSERT_EQ(capture.Count(), 1u);
    EXPECT_EQ(capture.Messages()[0].text, L"unsupported transform attribute");
}

// A skew leans the shape: skewX(30) moves each point right by tan(30°) times its height, skewY down by
// tan(30°) times its x; a skew that cannot be read is said, not taken silently as none.
TEST(SVGLoaderTransform, SkewLeansAlongItsAxis) {
    testing_support::MessageCapture capture;
    const double slope = std::tan(30 * 3.141592653589793 / 180);
    const DOUBLE2 alongX = SVGLoader::ParseTransform(L"skewX(30)").TransformPoint({0, 10});
    EXPECT_NEAR(alongX.x, 10 * slope, 1e-9);
    EXPECT_NEAR(alongX.y, 10, 1e-9);
    const DOUBLE2 alongY = SVGLoader::ParseTransform(L"skewY(30)").TransformPoint({10, 0});
    EXPECT_NEAR(alongY.x, 10, 1e-9);
    EXPECT_NEAR(alongY.y, 10 * slope, 1e-9);
    EXPECT_EQ(capture.Count(), 0u);
    // Empty arguments count as unreadable for skewX, whereas scale() in the table above gives the
    // identity without a message.
    for (const wchar_t* unread : {L"skewZ(30)", L"skewX()", L"skew(30)"}) {
        EXPECT_EQ(SVGLoader::ParseTransform(unread), MATRIX3X2::CreateIdentityMatrix());
    }
    ASSERT_EQ(capture.Count(), 3u);
    EXPECT_EQ(capture.Messages()[2].text, L"unsupported transform attribute");
}

TEST(SVGLoaderText, AttributeSearch) {
    std::wstring value;
    EXPECT_TRUE(SVGLoader::ExtractPathData(L"<svg><path id=\"a\" d=\"M 1 2\"/></svg>", value));
    EXPECT_EQ(value, L"M 1 2");
    // Attribute names are case-sensitive, and blanks before the equals sign are accepted.
    EXPECT_TRUE(SVGLoader::ExtractPathData(L"<path D =\"M 3\" d =\"M 4\"", value));
    EXPECT_EQ(value, L"M 4");
    // The search does not stop at the end of the path tag, so the d of a later element is found.
    EXPECT_TRUE(SVGLoader::ExtractPathData(L"<path fill=\"red\"/><g d=\"M 5\"/>", value));
    EXPECT_EQ(value, L"M 5");
    // Without a closing quote the value runs to the end of the text.
    EXPECT_TRUE(SVGLoader::ExtractPathData(L"<path d=\"M 6", value));
    EXPECT_EQ(value, L"M 6");
    EXPECT_FALSE(SVGLoader::ExtractPathData(L"<path d=", value));
    EXPECT_FALSE(SVGLoader::ExtractPathData(L"<rect d=\"M 1 1\"/>", value));
    // A name that directly follows a quote does not count as the attribute.
    EXPECT_FALSE(SVGLoader::ExtractPathData(L"<path\"d=\"M 1 1\"/>", value));
    // The first transform in the text wins, even though it belongs to the enclosing group.
    EXPECT_TRUE(SVGLoader::ExtractTransform(L"<g transform=\"scale(2)\"><path transform=\"scale(3)\"", value));
    EXPECT_EQ(value, L"scale(2)");
    EXPECT_FALSE(SVGLoader::ExtractTransform(L"<path d=\"M 1 1\"/>", value));
}

class SVGFile : public testing::Test {
protected:
    String Write(const std::string& name, const std::string& content) {
        const std::string path = testing::TempDir() + name;
        // Binary mode keeps the line endings as given. The temporary stream closes at the end of
        // this statement, so the content is on disk before a loader opens the file.
        std::ofstream(path, std::ios::binary) << content;
        return String(path.c_str());
    }
};

TEST_F(SVGFile, OutOfRangeCoordinatesFailTheLoad) {
    struct Case {
        const char* name;
        std::string content;
    };
    // The check covers the points reached, not just the numbers written: 9e11 + 9e11 = 1.8e12
    // fails, and so does a 10 scaled by 1e12.
    const Case cases[] = {
        {"number 1e999", "<path d=\"M 0 0 L 1e999 0 L 0 10 Z\"/>"},
        {"number -1e308", "<path d=\"M 0 0 L 10 0 L 0 -1e308 Z\"/>"},
        {"relative steps past the limit", "<path d=\"M 9e11 0 l 9e11 0 l 0 10 z\"/>"},
        {"scale(1e999)", "<g transform=\"scale(1e999)\"><path d=\"M 0 0 L 10 0 L 0 10 Z\"/></g>"},
        {"scale(1e12)", "<g transform=\"scale(1e12)\"><path d=\"M 0 0 L 10 0 L 0 10 Z\"/></g>"},
        {"translate(1e999)", "<g transform=\"translate(1e999,0)\"><path d=\"M 0 0 L 10 0 L 0 10 Z\"/></g>"},
        {"matrix with 1e999", "<g transform=\"matrix(1,0,0,1e999,0,0)\"><path d=\"M 0 0 L 10 0 L 0 10 Z\"/></g>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const String file = Write("zumvo_far.svg", "<svg>" + c.content + "</svg>\n");
        testing_support::MessageCapture capture;
        HitRegion region;
        EXPECT_FALSE(region.Create(file));
        ASSERT_EQ(capture.Count(), 1u);
        EXPECT_EQ(capture.Messages()[0].text, std::wstring(L"Coordinates out of range in file ") + file.ToWideText());
    }
}

TEST_F(SVGFile, LargeButFiniteCoordinatesLoad) {
    const String file = Write("zumvo_large.svg", "<svg><path d=\"M 0 0 L 1e11 0 L 0 1e11 Z\"/></svg>\n");
    testing_support::MessageCapture capture;
    HitRegion region;
    ASSERT_TRUE(region.Create(file));
    EXPECT_EQ(capture.Count(), 0u);
    // Neighbouring floats near 1e11 are 8192 apart, hence the wide tolerance.
    EXPECT_NEAR(region.GetBounds().right, 1e11, 1e5);
    // An arc of infinite radius is the straight line between its ends: no point leaves the plane.
    const String arc = Write("zumvo_flat_arc.svg", "<svg><path d=\"M 0 0 A 1e999 1e999 0 0 1 10 0 L 0 10 Z\"/></svg>");
    // Loading into the same region must replace the large shape, or the right edge would still be
    // near 1e11.
    ASSERT_TRUE(region.Create(arc));
    EXPECT_EQ(capture.Count(), 0u);
    const RECT2 b = region.GetBounds();
    EXPECT_NEAR(b.left, 0, 1e-6);
    EXPECT_NEAR(b.top, 0, 1e-6);
    EXPECT_NEAR(b.right, 10, 1e-6);
    EXPECT_NEAR(b.bottom, 10, 1e-6);
}

TEST_F(SVGFile, LoadsThePathUnderTheTransform) {
    const String file = Write("zumvo_translated.svg",
                              "<svg>\r\n<g transform=\"translate(10,20)\">\r\n<path d=\"M 0 0 L 10 0\r\nL 10 10 Z\"/>"
                              "</g></svg>\n");
    testing_support::MessageCapture capture;
    HitRegion region;
    ASSERT_TRUE(region.Create(file));
    EXPECT_EQ(capture.Count(), 0u);
    const RECT2 b = region.GetBounds();
    EXPECT_DOUBLE_EQ(b.left, 10);
    EXPECT_DOUBLE_EQ(b.top, 20);
    EXPECT_DOUBLE_EQ(b.right, 20);
    EXPECT_DOUBLE_EQ(b.bottom, 30);
    // The moved triangle has corners 10 20, 20 20 and 20 30. The point 19 21 lies inside; 11 29 is
    // within the bounds but beyond the slanted side, so a plain box test would fail here.
    EXPECT_TRUE(region.HitTest(19, 21));
    EXPECT_FALSE(region.HitTest(11, 29));
}

TEST_F(SVGFile, MalformedFilesAreReported) {
    const std::pair<std::string, std::string> files[] = {
        {"zumvo_nopath.svg", "<svg><rect d=\"M 0 0 L 1 1\"/></svg>"},
        {"zumvo_newline.svg", "<svg><path\nd=\"M 0 0 L 1 1\"/></svg>"},
        {"zumvo_noquote.svg", "<svg><path d=M0,0L1,1/></svg>"},
    };
    for (const auto& [name, content] : files) {
        const String file = Write(name, content);
        testing_support::MessageCapture capture;
        std::shared_ptr<platform::Geometry> result;
        EXPECT_FALSE(SVGLoader().Load(file, result));
        EXPECT_EQ(result, nullptr);
        ASSERT_EQ(capture.Count(), 1u) << name;
        EXPECT_EQ(capture.Messages()[0].text, (String("Malformed geometry information in file ") + file).ToWideText());
    }
}

TEST_F(SVGFile, ReaderFailureFailsTheLoadAndKeepsTheResult) {
    const String file = Write("zumvo_badcommand.svg", "<path d=\"M 0 0 K 4\"/>");
    testing_support::MessageCapture capture;
    // Starting from a non-null result tells "left alone" apart from "reset to null".
    auto previous = platform::CreateRectangleGeometry({0, 0, 1, 1});
    std::shared_ptr<platform::Geometry> result = previous;
    EXPECT_FALSE(SVGLoader().Load(file, result));
    EXPECT_EQ(result, previous);
    EXPECT_EQ(capture.Messages().at(0).text, L"K is not a supported SVG command");
}

} // namespace
