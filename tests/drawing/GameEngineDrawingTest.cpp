/*
 * Drives the engine's drawing calls on a small offscreen canvas and judges them by single pixels,
 * whole pictures or the bounds of dark ink. The fixture's tests draw inside a pass run by Paint
 * and read the canvas once it is over. Colour, antialiasing mode and font outlast a pass, so a
 * test that selects a local font or none returns to the default font before it ends. Checks that
 * end the process or need an engine without a device run as exit tests in a child process, which
 * reports its verdict through the exit code.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "engine/drawing/Font.h"
#include "tests/drawing/OffscreenEngine.h"
#include "tests/support/InkBounds.h"
#include "tests/support/MessageCapture.h"

namespace {

using testing_support::DarkerThan;
using testing_support::FindInk;
using testing_support::OffscreenEngine;

// Pixels are laid out as 0xAARRGGBB, so opaque white has all bits set and opaque black only the
// alpha byte.
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kBlack = 0xFF000000;
// Compared as a whole, so the line breaks and punctuation count too.
const std::wstring kRefusal = L"Painting from outside the GamePaint()...\n\nYOU SHALL NOT PASS!!!";

// For black ink on white one channel is enough: 0 is full ink, 255 is bare paper, and values
// between are partly covered pixels.
int Red(std::uint32_t pixel) { return (pixel >> 16) & 0xFF; }

class GameEngineDrawingTest : public ::testing::Test {
protected:
    OffscreenEngine screen{300, 240};
    GameEngine* engine = screen.engine;

    // Copies all 72000 pixels, so a picture can be kept and compared after a later pass has
    // overwritten the canvas.
    std::vector<std::uint32_t> Snapshot() const {
        std::vector<std::uint32_t> pixels;
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 300; ++x) pixels.push_back(screen.Pixel(x, y));
        return pixels;
    }
};

TEST_F(GameEngineDrawingTest, APassThatDrawsNothingIsWhite) {
    // A dark fill first, so that anything left over from the previous pass would show.
    screen.Paint([&] { engine->FillWindow(10, 20, 30); });
    screen.Paint(nullptr);
    const auto pixels = Snapshot();
    // std::count returns a signed number, so the size is cast to match.
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), kWhite), static_cast<long>(pixels.size()));
}

TEST_F(GameEngineDrawingTest, EveryDrawingOperationIsRefusedOutsideGamePaint) {
    const POINT points[] = {{10, 10}, {50, 10}, {50, 50}, {10, 50}, {30, 70}};
    const DOUBLE2 doubles[] = {{10, 10}, {50, 10}, {50, 50}};
    // One entry for each overload under test. The position in this list is the number that a
    // failure prints.
    const std::vector<std::function<bool()>> operations = {
        [&] { return engine->FillWindow(1, 2, 3); },
        [&] { return engine->DrawLine(0, 0, 10, 10); },
        [&] { return engine->DrawLine(DOUBLE2(0, 0), DOUBLE2(10, 10), 2.0); },
        [&] { return engine->DrawPolygon(points, 5, true); },
        [&] { return engine->DrawPolygon(doubles, 3, false, 2.0); },
        [&] { return engine->DrawRect(0, 0, 10, 10); },
        [&] { return engine->DrawRect(0.0, 0.0, 10.0, 10.0, 2.0); },
        [&] { return engine->DrawRect(RECT2(0, 0, 10, 10), 2.0); },
        [&] {
            return engine->DrawRect(RECT{0, 0, 10, 10});
        },
        [&] { return engine->DrawRoundedRect(0, 0, 10, 10, 2, 2); },
        [&] { return engine->DrawRoundedRect(0.0, 0.0, 10.0, 10.0, 2, 2, 2.0); },
        [&] { return engine->DrawRoundedRect(RECT2(0, 0, 10, 10), 2, 2, 2.0); },
        [&] {
            return engine->DrawRoundedRect(RECT{0, 0, 10, 10}, 2, 2);
        },
        [&] { return engine->DrawEllipse(10, 10, 5, 5); },
        [&] { return engine->DrawEllipse(10.0, 10.0, 5, 5, 2.0); },
        [&] { return engine->DrawAxes(50); },
        [&] { return engine->FillRect(0, 0, 10, 10); },
        [&] { return engine->FillRect(0.0, 0.0, 10.0, 10.0); },
        [&] { return engine->FillRect(RECT2(0, 0, 10, 10)); },
        [&] {
            return engine->FillRect(RECT{0, 0, 10, 10});
        },
        [&] { return engine->FillRoundedRect(15, 115, 121, 221, 5, 5); },
        [&] { return engine->FillRoundedRect(0.0, 0.0, 10.0, 10.0, 2, 2); },
        [&] { return engine->FillRoundedRect(RECT2(0, 0, 10, 10), 2, 2); },
        [&] {
            return engine->FillRoundedRect(RECT{0, 0, 10, 10}, 2, 2);
        },
        [&] { return engine->FillEllipse(10, 10, 5, 5); },
        [&] { return engine->FillEllipse(10.0, 10.0, 5, 5); },
        [&] { return engine->FillPolygon(doubles, 3); },
        [&] { return engine->FillPolygon(points, 5); },
        [&] { return engine->DrawString(String("text"), 0, 0, 100, 100); },
        [&] { return engine->DrawString(String("text"), DOUBLE2(0, 0), 100.0, 100.0); },
        [&] { return engine->DrawString(std::wstring(L"text"), 0, 0, 100, 100); },
        [&] { return engine->DrawString(std::wstring(L"text"), DOUBLE2(0, 0), 100.0, 100.0); },
    };
    // The title is set because the refusal box must carry it as its caption.
    engine->SetTitle(String("Probe"));
    // The calls below come after a finished pass, so permission to draw has to end with the pass.
    screen.Paint(nullptr);
    const auto before = Snapshot();
    for (std::size_t i = 0; i < operations.size(); ++i) {
        // A fresh capture for each call counts only that call's boxes. An overload that refused
        // and then passed the call on to another refusing one would show two.
        testing_support::MessageCapture capture;
        EXPECT_FALSE(operations[i]()) << "operation " << i;
        const auto messages = capture.Messages();
        // This has to be fatal, because the lines below read the first message.
        ASSERT_EQ(messages.size(), 1u) << "operation " << i << ": one refusal per call";
        EXPECT_EQ(messages[0].text, kRefusal);
        EXPECT_EQ(messages[0].caption, L"Probe");
    }
    EXPECT_TRUE(before == Snapshot()) << "nothing was drawn";
}

TEST_F(GameEngineDrawingTest, StateOperationsWorkOutsideThePassWithoutAMessage) {
    testing_support::MessageCapture capture;
    engine->SetColor(COLOR(255, 0, 0, 255));
    engine->EnableAntialiasing(false);
    engine->SetWorldMatrix(MATRIX3X2::CreateTranslationMatrix(5, 5));
    engine->UseNearestNeighborInterpolation();
    engine->SetDefaultFont();
    // Counted before the pass starts, so only the state calls above can have caused a box.
    EXPECT_EQ(capture.Count(), 0u);
    bool drew = false;
    screen.Paint([&] { drew = engine->FillRect(0, 0, 10, 10); });
    EXPECT_TRUE(drew);
    EXPECT_EQ(screen.Pixel(5, 5), 0xFFFF0000u) << "the colour set outside the pass, untranslated";
}

TEST_F(GameEngineDrawingTest, FillRoundedRectFillsTheTileInThePass) {
    bool result = false;
    screen.Paint([&] { result = engine->FillRoundedRect(15, 115, 121, 221, 5, 5); });
    EXPECT_TRUE(result);
    EXPECT_EQ(screen.Pixel(68, 168), kBlack) << "black until a colour is set";
    EXPECT_EQ(screen.Pixel(15, 168), kBlack);
    // The right and bottom edges are exclusive: a rectangle from 15 to 121 covers columns 15 to
    // 120, which is 106 pixels, and column 121 stays white. Row 221 does the same at the bottom.
    EXPECT_EQ(screen.Pixel(120, 168), kBlack);
    EXPECT_EQ(screen.Pixel(121, 168), kWhite);
    EXPECT_EQ(screen.Pixel(15, 115), kWhite) << "rounded corner";
    EXPECT_EQ(screen.Pixel(68, 221), kWhite);
}

// Each byte value passes through every channel by itself and then through all four together, 256 *
// 5 = 1280 round trips.
TEST_F(GameEngineDrawingTest, ColourBytesRoundTripExactly) {
    for (int value = 0; value < 256; ++value) {
        const auto b = static_cast<unsigned char>(value);
        // The fourth colour varies only alpha, so it shows that red, green and blue survive even
        // an alpha of 0. A colour scaled by its alpha would lose them.
        const COLOR colors[] = {{b, 0, 0, 255}, {0, b, 0, 255}, {0, 0, b, 255}, {1, 2, 3, b}, {b, b, b, b}};
        for (const COLOR c : colors) {
            engine->SetColor(c);
            const COLOR back = engine->GetColor();
            ASSERT_EQ(back.red, c.red) << value;
            ASSERT_EQ(back.green, c.green) << value;
            ASSERT_EQ(back.blue, c.blue) << value;
            ASSERT_EQ(back.alpha, c.alpha) << value;
        }
    }
}

TEST(GameEngineDrawingState, BeforeTheDeviceColourIsBlackAndKeptUntilTheBrushExists) {
    // Run in a child process because it destroys the engine, which the other tests must not
    // notice. The values are set before the device is created and read back after it, and the exit
    // code is 0 only if all four conditions hold. The size of 20 x 20 is needed because no target
    // can be made at 0 x 0.
    EXPECT_EXIT(
        {
            testing_support::DestroyEngine();
            GameEngine* engine = GameEngine::Instance();
            const COLOR initial = engine->GetColor();
            const bool black = initial.red == 0 && initial.green == 0 && initial.blue == 0 && initial.alpha == 255;
            const bool identity = engine->GetWorldMatrix() == MATRIX3X2::CreateIdentityMatrix();
            engine->SetColor(COLOR(10, 20, 30, 40));
            engine->SetWorldMatrix(MATRIX3X2::CreateTranslationMatrix(3, 4));
            engine->SetWidth(20);
            engine->SetHeight(20);
            engine->CreateDeviceResources();
            const COLOR kept = engine->GetColor();
            const bool keptOk = kept.red == 10 && kept.green == 20 && kept.blue == 30 && kept.alpha == 40;
            const bool matrixKept = engine->GetWorldMatrix() == MATRIX3X2::CreateTranslationMatrix(3, 4);
            std::exit(black && identity && keptOk && matrixKept ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(GameEngineDrawingTest, CreatingDeviceResourcesAgainChangesNothing) {
    platform::Canvas* target = engine->GetRenderTarget();
    engine->SetColor(COLOR(1, 2, 3, 4));
    // If the second call built a new target, this width would show up in it. The target must keep
    // both its address and its width of 300.
    engine->SetWidth(50);
    engine->CreateDeviceResources();
    EXPECT_EQ(engine->GetRenderTarget(), target);
    EXPECT_EQ(engine->GetRenderTarget()->GetWidth(), 300);
    // Blue was set to 3, so the colour must not have gone back to black either.
    EXPECT_EQ(engine->GetColor().blue, 3);
}

TEST_F(GameEngineDrawingTest, FillWindowIgnoresTheTransformAndKeepsTheColour) {
    engine->SetColor(COLOR(0, 0, 255, 255));
    screen.Paint([&] {
        // A fill that followed this matrix would shrink to a tenth and move away, leaving both
        // corners checked below unpainted.
        engine->SetWorldMatrix(MATRIX3X2::CreateScalingMatrix(0.1) * MATRIX3X2::CreateTranslationMatrix(100, 50));
        engine->FillWindow(255, 245, 234);
    });
    // 255, 245 and 234 are FF, F5 and EA in hexadecimal.
    EXPECT_EQ(screen.Pixel(0, 0), 0xFFFFF5EAu);
    EXPECT_EQ(screen.Pixel(299, 239), 0xFFFFF5EAu);
    // The fill has a colour of its own and must not leave it behind as the current one.
    EXPECT_EQ(engine->GetColor().blue, 255);
    EXPECT_EQ(engine->GetColor().red, 0);
}

TEST_F(GameEngineDrawingTest, WorldMatrixMovesLaterShapesAndIsGoneAtTheNextPass) {
    const MATRIX3X2 translation = MATRIX3X2::CreateTranslationMatrix(100, 50);
    screen.Paint([&] {
        engine->FillRect(0, 0, 10, 10);
        engine->SetWorldMatrix(translation);
        engine->FillRect(0, 0, 10, 10);
    });
    EXPECT_EQ(screen.Pixel(5, 5), kBlack) << "drawn before the matrix was set";
    EXPECT_EQ(screen.Pixel(105, 55), kBlack);
    // No matrix is set in this pass. If the old one still applied, the square would lie 100 to the
    // right and 50 down, and pixel (125, 75) would be black.
    screen.Paint([&] { engine->FillRect(20, 20, 30, 30); });
    EXPECT_EQ(screen.Pixel(25, 25), kBlack);
    EXPECT_EQ(screen.Pixel(125, 75), kWhite);
    // The getter still returns the matrix although the new pass drew without it, so its value does
    // not tell which transform a fresh pass uses.
    EXPECT_TRUE(engine->GetWorldMatrix() == translation) << "the stored matrix stays";
}

TEST_F(GameEngineDrawingTest, AntialiasingCanBeSwitchedWithinAPass) {
    engine->EnableAntialiasing(true);
    // Counts the pixels between two columns that are neither fully inked nor bare, which only
    // smoothed edges produce here.
    const auto partial = [&](int left, int right) {
        int count = 0;
        for (int y = 0; y < 240; ++y)
            for (int x = left; x < right; ++x) {
                const int red = Red(screen.Pixel(x, y));
                count += red != 0 && red != 255;
            }
        return count;
    };
    // The ellipses span columns 10 to 130 and 160 to 280, so column 150 separates them and each
    // half can be counted alone.
    screen.Paint([&] {
        engine->FillEllipse(70, 100, 60, 40);
        engine->EnableAntialiasing(false);
        engine->FillEllipse(220, 100, 60, 40);
    });
    EXPECT_GT(partial(0, 150), 20);
    EXPECT_EQ(partial(150, 300), 0);
    // The mode was switched off halfway through the last pass and is not set again, so the first
    // ellipse must now have hard edges.
    screen.Paint([&] { engine->FillEllipse(70, 100, 60, 40); });
    EXPECT_EQ(partial(0, 150), 0) << "the mode lasts across passes";
}

TEST_F(GameEngineDrawingTest, OutlinesAreOneOrGivenPixelsWideAndCentred) {
    engine->EnableAntialiasing(true);
    screen.Paint([&] {
        engine->DrawRect(10, 10, 20, 20);
        engine->DrawRect(RECT2(50, 10, 60, 20), 3.0);
    });
    // A line one pixel wide centred on x = 10 runs from 9.5 to 10.5 and covers half of columns 9
    // and 10, so both turn mid grey.
    EXPECT_NEAR(Red(screen.Pixel(9, 15)), 128, 2);
    EXPECT_NEAR(Red(screen.Pixel(10, 15)), 128, 2);
    EXPECT_EQ(screen.Pixel(15, 15), kWhite);
    // Three pixels centred on x = 50 run from 48.5 to 51.5: columns 49 and 50 are full, 48 and 51
    // are half covered, and 47 and 52 stay white.
    EXPECT_EQ(screen.Pixel(49, 15), kBlack);
    EXPECT_EQ(screen.Pixel(50, 15), kBlack);
    EXPECT_EQ(screen.Pixel(47, 15), kWhite);
    EXPECT_EQ(screen.Pixel(52, 15), kWhite);
}

TEST_F(GameEngineDrawingTest, IntAndDoubleOverloadsDrawTheSame) {
    using Pair = std::pair<std::function<void()>, std::function<void()>>;
    // The first of each pair uses ints, the second doubles. Where the second takes a stroke width
    // it is 1, the width the int form must draw with.
    const std::vector<Pair> pairs = {
        {[&] { engine->DrawLine(10, 20, 200, 150); }, [&] { engine->DrawLine(DOUBLE2(10, 20), DOUBLE2(200, 150), 1); }},
        {[&] { engine->DrawRect(10, 20, 200, 150); }, [&] { engine->DrawRect(10.0, 20.0, 200.0, 150.0, 1.0); }},
        {[&] {
             engine->DrawRect(RECT{10, 20, 200, 150});
         },
         [&] { engine->DrawRect(RECT2(10, 20, 200, 150), 1.0); }},
        {[&] { engine->DrawRoundedRect(10, 20, 200, 150, 9, 4); },
         [&] { engine->DrawRoundedRect(RECT2(10, 20, 200, 150), 9, 4, 1.0); }},
        {[&] {
             engine->DrawRoundedRect(RECT{10, 20, 200, 150}, 9, 4);
         },
         [&] { engine->DrawRoundedRect(10.0, 20.0, 200.0, 150.0, 9, 4, 1.0); }},
        {[&] { engine->DrawEllipse(100, 100, 50, 30); }, [&] { engine->DrawEllipse(100.0, 100.0, 50, 30, 1.0); }},
        {[&] { engine->FillRect(10, 20, 200, 150); }, [&] { engine->FillRect(RECT2(10, 20, 200, 150)); }},
        {[&] {
             engine->FillRect(RECT{10, 20, 200, 150});
         },
         [&] { engine->FillRect(10.0, 20.0, 200.0, 150.0); }},
        {[&] { engine->FillRoundedRect(10, 20, 200, 150, 9, 4); },
         [&] { engine->FillRoundedRect(RECT2(10, 20, 200, 150), 9, 4); }},
        {[&] {
             engine->FillRoundedRect(RECT{10, 20, 200, 150}, 9, 4);
         },
         [&] { engine->FillRoundedRect(10.0, 20.0, 200.0, 150.0, 9, 4); }},
        {[&] { engine->FillEllipse(100, 100, 50, 30); }, [&] { engine->FillEllipse(100.0, 100.0, 50, 30); }},
    };
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        screen.Paint(pairs[i].first);
        const auto first = Snapshot();
        screen.Paint(pairs[i].second);
        EXPECT_TRUE(first == Snapshot()) << "pair " << i;
        // Two blank pictures would be equal as well, so at least one pixel must differ from white.
        EXPECT_NE(std::count(first.begin(), first.end(), kWhite), static_cast<long>(first.size())) << "pair " << i;
    }
}

TEST_F(GameEngineDrawingTest, PolygonOutlinesAreSeparateLinesClosedOnRequest) {
    const POINT points[] = {{20, 20}, {120, 20}, {120, 120}};
    // The flags start as the opposite of the expected result, so a call that never ran cannot
    // pass.
    bool open = false, closed = false, single = true, singleFill = true;
    engine->EnableAntialiasing(true);
    // Left open, three points give two lines: along y = 20 and down x = 120. Closing adds the line
    // from (120, 120) back to (20, 20), which passes through (70, 70).
    screen.Paint([&] { open = engine->DrawPolygon(points, 3, false); });
    EXPECT_TRUE(open);
    // The line lies on the border between rows 19 and 20 and covers about half of each. The pixel
    // is therefore grey and not black, and the limit is 200.
    EXPECT_LT(Red(screen.Pixel(70, 20)), 200);
    EXPECT_LT(Red(screen.Pixel(120, 70)), 200);
    EXPECT_EQ(screen.Pixel(70, 70), kWhite) << "no closing diagonal";
    screen.Paint([&] { closed = engine->DrawPolygon(points, 3, true); });
    EXPECT_TRUE(closed);
    EXPECT_LT(Red(screen.Pixel(70, 70)), 200) << "the closing diagonal";
    // A single point makes neither a line nor an area: both calls must return false and leave the
    // canvas white.
    screen.Paint([&] {
        single = engine->DrawPolygon(points, 1, true);
        singleFill = engine->FillPolygon(points, 1);
    });
    EXPECT_FALSE(single);
    EXPECT_FALSE(singleFill);
    EXPECT_EQ(screen.Pixel(20, 20), kWhite);
}

TEST_F(GameEngineDrawingTest, StarPolygonLeavesItsCentreEmpty) {
    std::vector<DOUBLE2> star;
    std::vector<POINT> intStar;
    const double pi = std::acos(-1.0);
    for (int i = 0; i < 5; ++i) {
        // Starts at the top and turns 144 degrees each time, so the edges join every second corner
        // and cross. They wind around the centre twice, which an even-odd fill leaves empty and a
        // nonzero winding fill would paint.
        const double angle = -pi / 2 + i * 4 * pi / 5;
        star.emplace_back(150 + 100 * std::cos(angle), 120 + 100 * std::sin(angle));
        // Rounded to the nearest pixel, where a plain cast would cut towards zero.
        intStar.push_back(
            {static_cast<LONG>(std::lround(star.back().x)), static_cast<LONG>(std::lround(star.back().y))});
    }
    for (bool useInts : {false, true}) {
        bool result = false;
        screen.Paint(
            [&] { result = useInts ? engine->FillPolygon(intStar.data(), 5) : engine->FillPolygon(star.data(), 5); });
        EXPECT_TRUE(result);
        EXPECT_EQ(screen.Pixel(150, 120), kWhite) << "centre, ints " << useInts;
        // The tip is at y = 120 - 100 = 20, so this pixel lies 15 below it, inside the upper
        // point.
        EXPECT_EQ(screen.Pixel(150, 35), kBlack) << "top point, ints " << useInts;
    }
}

TEST_F(GameEngineDrawingTest, AxesRunAlongTheTopAndLeftEdgesFor130Pixels) {
    engine->EnableAntialiasing(true);
    screen.Paint([&] { engine->DrawAxes(100); });
    // An axis asked for with 100 must still be there at 100 and be gone by 132.
    EXPECT_LT(Red(screen.Pixel(100, 0)), 200);
    EXPECT_LT(Red(screen.Pixel(0, 100)), 200);
    EXPECT_EQ(screen.Pixel(132, 0), kWhite);
    EXPECT_EQ(screen.Pixel(0, 132), kWhite);
    EXPECT_EQ(screen.Pixel(50, 50), kWhite);
    screen.Paint([&] {
        engine->SetWorldMatrix(MATRIX3X2::CreateTranslationMatrix(50, 60));
        engine->DrawAxes(100);
    });
    // The origin has moved to (50, 60), so the point 100 along the horizontal axis is now at (150,
    // 60), and the old place at the top edge stays white.
    EXPECT_LT(Red(screen.Pixel(150, 60)), 200) << "the axes show the transform";
    EXPECT_EQ(screen.Pixel(100, 0), kWhite);
}

TEST_F(GameEngineDrawingTest, HalfTransparentColourBlendsAndAlphaZeroIsInvisible) {
    screen.Paint([&] {
        engine->SetColor(COLOR(0, 0, 0, 128));
        engine->FillRect(0, 0, 50, 50);
        // With alpha 0 neither the rectangle nor the text in the same box may leave a trace.
        engine->SetColor(COLOR(0, 0, 0, 0));
        engine->FillRect(100, 0, 150, 50);
        engine->DrawString(String("invisible"), 100, 0, 150, 50);
    });
    // Black at 128 of 255 leaves 255 - 128 = 127 of the white; one step is allowed for rounding.
    EXPECT_NEAR(Red(screen.Pixel(25, 25)), 127, 1);
    EXPECT_EQ(screen.Pixel(125, 25), kWhite);
}

TEST_F(GameEngineDrawingTest, TextDefaultsToBlackConsolasAtTheTopLeft) {
    bool result = false;
    screen.Paint([&] { result = engine->DrawString(String("Hello"), 20, 30, 280, 200); });
    EXPECT_TRUE(result);
    // The limit of 128 ignores faint smoothing at the letters' edges, so the bounds describe solid
    // ink.
    const auto ink = FindInk(screen.Canvas(), DarkerThan(128));
    ASSERT_FALSE(ink.Empty());
    EXPECT_LT(ink.left, 24);
    EXPECT_LT(ink.top, 36);
    EXPECT_LT(ink.bottom - ink.top, 14) << "12 pixels";
    // Less than 8 pixels a letter, or 40 in all, bounds the width as the check above bounds the
    // height.
    EXPECT_LT(ink.right - ink.left, 5 * 8) << "five characters of a 12-pixel monospace font";
}

TEST_F(GameEngineDrawingTest, MinusOneStandsForTheTargetsFarEdges) {
    Font font(String("Verdana"), 20);
    // Aligned to the right and bottom, the text shows where the box ends. With -1 twice it must
    // end near the canvas's 300 x 240 corner.
    font.AlignRight();
    font.AlignBottom();
    screen.Paint([&] {
        engine->SetFont(&font);
        engine->DrawString(String("edge"), 5, 5, -1, -1);
        // Only -1 is special. A right edge of -2 lies left of the start at 5, and if this x were
        // drawn near there, it would pull the left bound of the ink below 200.
        engine->DrawString(std::wstring(L"x"), DOUBLE2(5, 5), -2.0, 100.0);
    });
    const auto ink = FindInk(screen.Canvas(), DarkerThan(128));
    ASSERT_FALSE(ink.Empty());
    EXPECT_GT(ink.right, 290);
    EXPECT_GT(ink.bottom, 225);
    EXPECT_GT(ink.left, 200) << "a right edge of -2 is a box without area: nothing drawn";
    // The local font is about to be destroyed, so the engine must stop using it first.
    engine->SetDefaultFont();
}

TEST_F(GameEngineDrawingTest, SetFontChangesOnlyLaterTextAndEmptyTextIsTrue) {
    Font big(String("Verdana"), 60);
    bool empty = false;
    screen.Paint([&] {
        engine->DrawString(String("a"), 0, 0, 100, 100);
        engine->SetFont(&big);
        engine->DrawString(String("a"), 150, 0, 300, 100);
        // An empty string has nothing to draw but still counts as success.
        empty = engine->DrawString(String(""), 0, 0, 100, 100);
    });
    EXPECT_TRUE(empty);
    // Each letter is measured in its own box, so the large one cannot widen the bounds of the
    // small one.
    const auto small = FindInk(screen.Canvas(), DarkerThan(128), 0, 0, 100, 100);
    const auto large = FindInk(screen.Canvas(), DarkerThan(128), 150, 0, 300, 100);
    // 60 against the default 12 is five times the size; asking for more than three leaves room for
    // the different families' letter shapes.
    EXPECT_GT(large.bottom - large.top, 3 * (small.bottom - small.top));
    engine->SetDefaultFont();
}

TEST_F(GameEngineDrawingTest, NoFontMeansNoTextInsteadOfACrash) {
    bool result = true;
    screen.Paint([&] {
        // Clears the font. DrawString must then report failure and not reach through the null
        // pointer.
        engine->SetFont(nullptr);
        result = engine->DrawString(String("x"), 0, 0, 100, 100);
    });
    EXPECT_FALSE(result);
    // Gives the engine a font again, so that later text can be drawn.
    engine->SetDefaultFont();
}

TEST_F(GameEngineDrawingTest, PaintHoldsTheGameLockSoAKeyStrokeWaits) {
    // Written by one thread and read by another, hence atomic.
    std::atomic<bool> locked{false};
    // Declared outside the pass so that it can be joined after it. Joining inside would never end:
    // the pass holds the lock that the thread is waiting for.
    std::thread other;
    screen.Paint([&] {
        other = std::thread([&] {
            auto lock = GameEngineTestAccess::LockGame(*engine);
            locked = true;
        });
        // Give the other thread every chance to take the lock; it must not while the pass runs.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        EXPECT_FALSE(locked.load());
    });
    other.join();
    EXPECT_TRUE(locked.load()) << "taken once the pass is over";
}

TEST(GameEngineDrawingLost, ALostTargetIsReportedOnceAndNothingIsPresentedAfterIt) {
    // The target is lost before the first pass, and two passes follow. The box must appear once,
    // with exactly this text, so the second pass may not report the loss again.
    EXPECT_EXIT(
        {
            testing_support::MessageCapture capture;
            OffscreenEngine screen(40, 30);
            screen.engine->GetRenderTarget()->MarkLost();
            screen.Paint(nullptr);
            screen.Paint(nullptr);
            const auto messages = capture.Messages();
            const bool once = messages.size() == 1 &&
                              messages[0].text == L" Direct2D error: RenderTarget lost.\nThe gameEngine terminates "
                                                  L"the game.\n";
            std::exit(once ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// The whole program's path: the loop runs, the target is lost in a pass, the box shows once, GameFinish
// runs and Run returns 0.
class LosingGame : public AbstractGame {
public:
    // Sets a small window and switches the frame loop on, so that passes follow one another
    // without any input.
    void GameConfigure(HINSTANCE) override {
        GameEngine* engine = GameEngine::Instance();
        engine->SetTitle(String("Losing"));
        engine->SetWidth(64);
        engine->SetHeight(48);
        engine->EnableFrameLoop(true);
    }
    void GamePaint(RECT) override {
        // The first pass completes normally and the target is lost during the second, so the loss
        // happens in a loop that is already running.
        if (++paints == 2) GameEngine::Instance()->GetRenderTarget()->MarkLost();
    }
    void GameFinish() override { finished = true; }
    int paints = 0;
    // Static, because the test hands the game over with new and keeps no pointer through which it
    // could ask afterwards.
    static inline bool finished = false;
};

TEST(GameEngineDrawingLost, ALostTargetEndsRunInOrderWithExitCodeZero) {
    // The old engine is destroyed first so that Run starts from a new one. The child exits with 0
    // only if Run returned 0, GameFinish was called and exactly one box spoke of the lost target.
    EXPECT_EXIT(
        {
            testing_support::MessageCapture capture;
            testing_support::DestroyEngine();
            GameEngine* engine = GameEngine::Instance();
            engine->SetGame(new LosingGame);
            const int code = engine->Run(nullptr, 1);
            int lostBoxes = 0;
            for (const auto& message : capture.Messages())
                lostBoxes += message.text.find(L"RenderTarget lost") != std::wstring::npos;
            std::exit(code == 0 && LosingGame::finished && lostBoxes == 1 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(FontDeathTest, AFontThatCannotBeMadeEndsTheProgramWithItsFamilyInTheBox) {
    EXPECT_EXIT(Font(String(""), 12), ::testing::ExitedWithCode(255), "TEXTFORMAT BUILDING ERROR");
    // The family must appear in the message, which tells the reader which font failed.
    EXPECT_EXIT(Font(String("Verdana"), 0), ::testing::ExitedWithCode(255), "TEXTFORMAT BUILDING ERROR: Verdana");
    // NAN needs a case of its own: each ordered comparison with it is false, so a test for size <=
    // 0 alone would let it pass.
    EXPECT_EXIT(Font(String("Verdana"), NAN), ::testing::ExitedWithCode(255), "TEXTFORMAT BUILDING ERROR");
}

TEST(DeviceDeathTest, ATargetThatCannotBeMadeEndsTheProgram) {
    // Neither width nor height is set on the new engine, and creating the device must then end the
    // process with status 255 and not return.
    EXPECT_EXIT(
        {
            testing_support::DestroyEngine();
            GameEngine::Instance()->CreateDeviceResources(); // 0 x 0: no target can be made
        },
        ::testing::ExitedWithCode(255), "Create CreateDeviceResources Failed");
}

} // namespace
