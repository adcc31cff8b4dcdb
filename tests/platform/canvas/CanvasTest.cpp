/*
 * Checks the canvas's drawing calls by painting on a small surface and reading single pixels back.
 * The fixture opens a pass and clears to white before each of its tests, so the red of black
 * shapes shows their coverage: 0 where a pixel is covered, 255 where it is not, values between on
 * soft edges. The reading helpers end the pass first, and tests go on drawing after them, often
 * without beginning a new one, so drawing must work after EndDraw too. Tests that need the
 * transform or the clips reset call BeginDraw again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/platform/canvas/Canvas.h"
#include "engine/platform/canvas/CanvasPath.h"

namespace {

using platform::AntialiasMode;
using platform::Canvas;
using platform::ColorF;
using platform::SolidBrush;

constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kBlack = 0xFF000000;
const SolidBrush kBlackBrush{{0, 0, 0, 1}};

int Red(std::uint32_t pixel) { return (pixel >> 16) & 0xFF; }
int Alpha(std::uint32_t pixel) { return pixel >> 24; }

// A white canvas inside a pass, as the engine hands it to a game.
class CanvasTest : public ::testing::Test {
protected:
    void SetUp() override {
        canvas = Canvas::Create(200, 160);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // canvas without checking it for null.
        ASSERT_NE(canvas, nullptr);
        canvas->BeginDraw();
        canvas->Clear({1, 1, 1, 1});
    }
    // Ends the pass on each call, so ending it repeatedly must be harmless and must leave the
    // drawn pixels alone.
    std::uint32_t At(int x, int y) {
        canvas->EndDraw();
        return canvas->GetPixel(x, y);
    }
    // Pixels whose red is neither 0 nor 255 in the rectangle: the partly covered ones.
    int PartialPixels(int left, int top, int right, int bottom) {
        canvas->EndDraw();
        int count = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) {
                const int red = Red(canvas->GetPixel(x, y));
                count += red != 0 && red != 255;
            }
        return count;
    }
    std::unique_ptr<Canvas> canvas;
};

TEST(CanvasCreate, RefusesSizesWithoutPixelsAndStartsOpaqueBlack) {
    EXPECT_EQ(Canvas::Create(0, 10), nullptr);
    EXPECT_EQ(Canvas::Create(10, -1), nullptr);
    auto canvas = Canvas::Create(3, 2);
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->GetWidth(), 3);
    EXPECT_EQ(canvas->GetHeight(), 2);
    // Three pixels of four bytes need 12; the surface may pad its rows beyond that.
    EXPECT_GE(canvas->GetStride(), 12);
    EXPECT_EQ(canvas->GetPixel(2, 1), kBlack);
    // Reading outside gives 0, fully transparent, which differs from the opaque black of a new
    // canvas.
    EXPECT_EQ(canvas->GetPixel(3, 0), 0u) << "outside the canvas";
}

TEST_F(CanvasTest, FilledRoundedRectangleCoversItsInteriorButNotItsCornersOrOutside) {
    canvas->FillRoundedRectangle(15, 25, 121, 131, 5, 5, kBlackBrush);
    EXPECT_EQ(At(68, 78), kBlack) << "interior";
    EXPECT_EQ(At(15, 78), kBlack) << "left edge column";
    // The last pixel inside the box. The corner's arc is centred on (116, 126), and the pixel's
    // nearest point, (120, 130), is 5.66 away, more than the radius of 5, so not even a partial
    // cover is allowed.
    EXPECT_EQ(At(120, 130), kWhite) << "inside the bounding box but outside the rounded corner";
    EXPECT_EQ(At(15, 25), kWhite) << "corner";
    EXPECT_EQ(At(14, 78), kWhite) << "left of the box";
    EXPECT_EQ(At(121, 78), kWhite) << "right of the box";
    EXPECT_EQ(At(68, 131), kWhite) << "below the box";
    // The arc here is centred on (20, 30). The pixel's farthest point, (17, 26), is exactly 5
    // away, so the whole pixel is covered.
    EXPECT_EQ(At(17, 26), kBlack) << "on the corner's curve, inside it";
}

TEST_F(CanvasTest, EllipticalCornersFollowBothRadii) {
    // A 40 x 10 corner: 30 pixels in from the left on the top row is still curved away.
    canvas->FillRoundedRectangle(10, 10, 190, 150, 40, 10, kBlackBrush);
    // The corner's ellipse is centred on (50, 20). The pixel's nearest point, (21, 11), gives (29
    // / 40)^2 + (9 / 10)^2 = 1.34, above 1 and so outside.
    EXPECT_EQ(At(20, 10), kWhite);
    EXPECT_EQ(At(100, 10), kBlack);
    EXPECT_EQ(At(10, 30), kBlack) << "below the corner's 10-pixel height";
    // Radii wider than half the rectangle are clamped: the shape becomes an ellipse, not a bow tie.
    canvas->Clear({1, 1, 1, 1});
    canvas->FillRoundedRectangle(10, 10, 50, 50, 100, 100, kBlackBrush);
    EXPECT_EQ(At(30, 30), kBlack);
    // Clamped to 20, the radii make a circle around (30, 30); this pixel is at least 25 away from
    // its centre.
    EXPECT_EQ(At(11, 11), kWhite);
}

TEST_F(CanvasTest, StrokesAreCentredOnTheEdgeWithTheirWidth) {
    canvas->DrawRectangle(10, 10, 20, 20, kBlackBrush, 1.0f);
    // A 1-pixel line on the edge x = 10 covers half of columns 9 and 10.
    EXPECT_NEAR(Red(At(9, 15)), 128, 2);
    // Half cover over white is 127.5, which no byte holds, so a small tolerance allows for
    // rounding.
    EXPECT_NEAR(Red(At(10, 15)), 128, 2);
    EXPECT_EQ(At(8, 15), kWhite);
    EXPECT_EQ(At(11, 15), kWhite);
    EXPECT_EQ(At(15, 15), kWhite) << "an outline leaves the inside alone";

    canvas->DrawRectangle(50, 10, 60, 20, kBlackBrush, 3.0f);
    // 3 pixels from 48.5 to 51.5: columns 49 and 50 full, 48 and 51 half.
    EXPECT_EQ(At(49, 15), kBlack);
    EXPECT_EQ(At(50, 15), kBlack);
    EXPECT_NEAR(Red(At(48, 15)), 128, 2);
    EXPECT_NEAR(Red(At(51, 15)), 128, 2);
    EXPECT_EQ(At(47, 15), kWhite);
    EXPECT_EQ(At(55, 15), kWhite);
}

TEST_F(CanvasTest, AliasedEdgesHaveNoPartlyCoveredPixels) {
    canvas->FillEllipse({50, 50}, 30, 20, kBlackBrush);
    // No mode has been set yet, so this also pins antialiasing as the default. The counted area
    // holds just the first ellipse, which spans 20 to 80 across and 30 to 70 down.
    EXPECT_GT(PartialPixels(0, 0, 100, 100), 20) << "antialiased edge";

    canvas->SetAntialiasMode(AntialiasMode::Aliased);
    canvas->FillEllipse({150, 50}, 30, 20, kBlackBrush);
    canvas->DrawLine({110, 120}, {190, 150}, kBlackBrush, 2.0f);
    EXPECT_EQ(PartialPixels(100, 0, 200, 160), 0);
    EXPECT_EQ(At(150, 50), kBlack);
    EXPECT_EQ(canvas->GetAntialiasMode(), AntialiasMode::Aliased);
}

TEST_F(CanvasTest, ClearCoversEverythingWhateverTheTransform) {
    // Under this transform the whole canvas would shrink to x 100 to 120 and y 50 to 66, so the
    // two corners read below turn red only if Clear ignores it.
    canvas->SetTransform({0.1f, 0, 0, 0.1f, 100, 50});
    canvas->Clear({1, 0, 0, 1});
    EXPECT_EQ(At(0, 0), 0xFFFF0000u);
    EXPECT_EQ(At(199, 159), 0xFFFF0000u);
    EXPECT_EQ(canvas->GetTransform()._31, 100.0f) << "clearing keeps the transform";
}

TEST_F(CanvasTest, TransformMapsLaterShapesAndBeginDrawResetsIt) {
    canvas->SetTransform({1, 0, 0, 1, 100, 50}); // translation by (100, 50)
    canvas->FillRectangle(0, 0, 10, 10, kBlackBrush);
    EXPECT_EQ(At(105, 55), kBlack);
    EXPECT_EQ(At(5, 5), kWhite);

    // The same rectangle as before now lands at the origin, which shows that the translation is
    // gone.
    canvas->BeginDraw();
    canvas->FillRectangle(0, 0, 10, 10, kBlackBrush);
    EXPECT_EQ(At(5, 5), kBlack);

    // Rows are the images of the x and y axes: (x, y) -> (-y, x) + (60, 0), a quarter turn.
    canvas->Clear({1, 1, 1, 1});
    canvas->SetTransform({0, 1, -1, 0, 60, 0});
    canvas->FillRectangle(10, 20, 40, 30, kBlackBrush); // to x in [30, 40], y in [10, 40]
    EXPECT_EQ(At(35, 25), kBlack);
    // This pixel lies inside the rectangle as given, so it stays white only if the quarter turn
    // was applied.
    EXPECT_EQ(At(25, 25), kWhite);
    EXPECT_EQ(At(35, 45), kWhite);
}

TEST_F(CanvasTest, SingularOrNonFiniteInputDrawsNothingAndLeavesTheCanvasWorking) {
    // This matrix maps every point to (10, 10) and has no inverse. Cairo puts a context that is
    // given such a matrix into a lasting error state, so it must not get there.
    canvas->SetTransform({0, 0, 0, 0, 10, 10});
    EXPECT_FALSE(canvas->HasUsableTransform());
    canvas->FillRectangle(0, 0, 100, 100, kBlackBrush);
    canvas->SetTransform({1, 0, 0, 1, 0, 0});
    canvas->FillRectangle(0, 0, NAN, 100, kBlackBrush);
    canvas->DrawLine({0, 0}, {INFINITY, 5}, kBlackBrush, 1);
    EXPECT_EQ(At(50, 50), kWhite);
    canvas->FillRectangle(0, 0, 10, 10, kBlackBrush);
    EXPECT_EQ(At(5, 5), kBlack);
    // The pass still reports success after the bad input, so none of it left an error behind.
    EXPECT_TRUE(canvas->EndDraw());
}

TEST_F(CanvasTest, HalfTransparentColourBlendsOverWhatIsThere) {
    // Alpha 128 of 255 leaves 255 * 127 / 255 = 127 of the white, while the canvas's own alpha
    // stays at 128 + 127 = 255.
    canvas->FillRectangle(0, 0, 20, 20, SolidBrush({0, 0, 0, 128 / 255.0f}));
    const std::uint32_t pixel = At(10, 10);
    EXPECT_EQ(Alpha(pixel), 255);
    EXPECT_NEAR(Red(pixel), 127, 1);
    canvas->FillRectangle(0, 0, 20, 20, SolidBrush({0, 0, 0, 0}));
    EXPECT_EQ(At(10, 10), pixel) << "alpha 0 is invisible";
}

TEST_F(CanvasTest, EvenOddPathLeavesTheStarsCentreEmpty) {
    platform::CanvasPath star;
    const double pi = std::acos(-1.0);
    for (int i = 0; i < 5; ++i) {
        // The first corner is the top one, (100, 20), as y grows downwards. Steps of 144 degrees
        // make the outline go around the centre twice: an even count, empty under the even-odd
        // rule, but not zero, so filled under the winding rule.
        const double angle = -pi / 2 + i * 4 * pi / 5; // every second corner of a pentagon
        const platform::Point2F p{static_cast<float>(100 + 60 * std::cos(angle)),
                                  static_cast<float>(80 + 60 * std::sin(angle))};
        if (i == 0) {
            star.BeginFigure(p, platform::FigureBegin::Filled);
        } else {
            star.AddLine(p);
        }
    }
    star.EndFigure(platform::FigureEnd::Closed);
    canvas->FillPath(star, kBlackBrush);
    EXPECT_EQ(At(100, 80), kWhite) << "the central pentagon";
    EXPECT_EQ(At(100, 30), kBlack) << "the top point";

    star.SetFillMode(platform::FillMode::Winding);
    canvas->FillPath(star, kBlackBrush);
    EXPECT_EQ(At(100, 80), kBlack) << "the winding rule fills the centre";
}

TEST_F(CanvasTest, PathsStrokeOpenFiguresOpenAndFillOnlyFilledFigures) {
    platform::CanvasPath path;
    path.BeginFigure({10, 10}, platform::FigureBegin::Hollow);
    path.AddLine({60, 10});
    path.AddLine({60, 60});
    path.EndFigure(platform::FigureEnd::Open);
    canvas->FillPath(path, kBlackBrush);
    // The pixel is inside the triangle that closing the figure would make, so it would be black if
    // hollow figures were filled.
    EXPECT_EQ(At(50, 20), kWhite) << "a hollow figure is not filled";
    canvas->StrokePath(path, kBlackBrush, 4);
    EXPECT_EQ(At(35, 10), kBlack);
    EXPECT_EQ(At(60, 35), kBlack);
    EXPECT_EQ(At(35, 35), kWhite) << "no closing segment along the diagonal";

    platform::CanvasPath curve;
    const platform::BezierSegment bezier{{110, 10}, {150, 10}, {150, 50}};
    curve.BeginFigure({110, 50}, platform::FigureBegin::Filled);
    curve.AddBeziers(&bezier, 1);
    curve.EndFigure(platform::FigureEnd::Closed);
    canvas->FillPath(curve, kBlackBrush);
    // Halfway along, the curve is at (130, 20), the top of the arch, and closing adds the base
    // along y = 50. This pixel is between the two, while (112, 12) is above the curve.
    EXPECT_EQ(At(135, 30), kBlack);
    EXPECT_EQ(At(112, 12), kWhite);
}

// A 4 x 2 picture: red, green, blue, white on top; four greys below, alpha 255.
std::vector<std::uint32_t> TestPicture() {
    return {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF, 0xFF000000, 0xFF404040, 0xFF808080, 0xFFC0C0C0};
}

TEST_F(CanvasTest, ImagesDrawUnscaledInPartsAndWithOpacity) {
    const std::vector<std::uint32_t> pixels = TestPicture();
    const platform::ImagePixels image{pixels.data(), 4, 2, 16};
    // Source part and target are both 4 x 2 on whole pixels, so even linear filtering must return
    // the picture's values exactly.
    canvas->DrawImage(image, 10, 20, 14, 22, 1.0f, platform::InterpolationMode::Linear, 0, 0, 4, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(At(10 + x, 20 + y), pixels[y * 4 + x]) << x << "," << y;
    EXPECT_EQ(At(14, 20), kWhite);

    // Takes the middle two pixels of the second row, which are the greys 0x40 and 0x80.
    canvas->DrawImage(image, 30, 20, 32, 21, 1.0f, platform::InterpolationMode::Linear, 1, 1, 3, 2);
    EXPECT_EQ(At(30, 20), 0xFF404040u);
    EXPECT_EQ(At(31, 20), 0xFF808080u);
    EXPECT_EQ(At(32, 20), kWhite);
    EXPECT_EQ(At(30, 21), kWhite);

    canvas->DrawImage(image, 50, 20, 54, 22, 0.5f, platform::InterpolationMode::Linear, 0, 0, 4, 2);
    EXPECT_NEAR(Red(At(50, 21)), 128, 1) << "black at half opacity over white";
}

TEST_F(CanvasTest, ScaledImagesAreBlockyWithNearestAndSmoothWithLinear) {
    const std::vector<std::uint32_t> pixels = TestPicture();
    const platform::ImagePixels image{pixels.data(), 4, 2, 16};
    // Each picture pixel becomes a 20 x 20 block, so the step from the first to the second lies
    // between columns 19 and 20.
    canvas->DrawImage(image, 0, 0, 80, 40, 1.0f, platform::InterpolationMode::NearestNeighbor, 0, 0, 4, 2);
    EXPECT_EQ(At(19, 30), 0xFF000000u);
    EXPECT_EQ(At(20, 30), 0xFF404040u);
    canvas->DrawImage(image, 100, 0, 180, 40, 1.0f, platform::InterpolationMode::Linear, 0, 0, 4, 2);
    // Column 120 lies where black meets the grey 0x40. Its centre is 1.025 pixels into the source,
    // between pixel centres at 0.5 and 1.5, so red comes to about 0.525 * 64 = 34.
    const int between = Red(At(120, 30));
    EXPECT_GT(between, 0x05);
    EXPECT_LT(between, 0x3B) << "a blend of the two neighbours";
}

TEST_F(CanvasTest, ImagesWithABadLayoutAreRefused) {
    const std::vector<std::uint32_t> pixels = TestPicture();
    // A row of four pixels needs 16 bytes, so a stride of 8 would make the rows overlap. Had
    // either image been drawn, its red first pixel would show at (0, 0).
    canvas->DrawImage({pixels.data(), 4, 2, 8}, 0, 0, 4, 2, 1, platform::InterpolationMode::Linear, 0, 0, 4, 2);
    canvas->DrawImage({nullptr, 4, 2, 16}, 0, 0, 4, 2, 1, platform::InterpolationMode::Linear, 0, 0, 4, 2);
    EXPECT_EQ(At(0, 0), kWhite);
}

// Clips nest (each inside the one before), leave what was set inside them in force, bound Clear
// too, and are all gone with the next pass.
TEST_F(CanvasTest, ClipsNestBoundClearAndEndWithThePass) {
    canvas->PushClip(10, 10, 100, 100);
    canvas->SetTransform({1, 0, 0, 1, 5, 0});
    canvas->PushClip(40, 40, 200, 200); // (45, 40) onward on the canvas
    // Both clips bound this clear: it fills x from 45 and y from 40, up to 100 each way.
    canvas->Clear({0, 0, 0, 1});
    canvas->PopClip();
    EXPECT_EQ(canvas->GetTransform()._31, 5.0f) << "the transform set inside the clip stays";
    canvas->FillRectangle(0, 0, 10, 10, kBlackBrush); // (5, 0) to (15, 10): above the outer clip
    canvas->PopClip();
    canvas->PopClip(); // one more than pushed: nothing
    // The translation by 5 is still set, so this covers x 155 to 165, beyond the outer clip's edge
    // at 100.
    canvas->FillRectangle(150, 0, 160, 10, kBlackBrush);
    EXPECT_EQ(At(50, 50), kBlack);
    EXPECT_EQ(At(99, 99), kBlack);
    EXPECT_EQ(At(100, 99), kWhite) << "outside the outer clip";
    EXPECT_EQ(At(44, 50), kWhite) << "outside the inner clip";
    EXPECT_EQ(At(12, 5), kWhite);
    EXPECT_EQ(At(160, 5), kBlack) << "no clip after the last pop";
    canvas->BeginDraw();
    canvas->PushClip(0, 0, 1, 1);
    canvas->BeginDraw();
    canvas->Clear({1, 1, 1, 1});
    EXPECT_EQ(At(150, 150), kWhite) << "a new pass has no clip";
}

TEST_F(CanvasTest, CopyPixelsTakesTheRectangleOfAnotherSurfaceUnchanged) {
    auto other = Canvas::Create(50, 40);
    ASSERT_NE(other, nullptr);
    other->BeginDraw();
    other->Clear({0, 0, 1, 0.5f});
    other->EndDraw();
    canvas->EndDraw();
    // The rectangle keeps its position on both surfaces. Its bottom of 200 is past the 40 rows of
    // the source, so rows 20 to 39 are copied.
    canvas->CopyPixels(*other, 10, 20, 30, 200);
    // The source is half transparent, so equal pixels show that they replaced the white; blending
    // over it would have left alpha at 255.
    EXPECT_EQ(At(10, 20), other->GetPixel(10, 20));
    EXPECT_EQ(At(29, 39), other->GetPixel(29, 39));
    EXPECT_EQ(At(30, 39), kWhite);
    EXPECT_EQ(At(20, 40), kWhite) << "cut to the smaller surface";
    EXPECT_EQ(At(9, 20), kWhite);
}

} // namespace
