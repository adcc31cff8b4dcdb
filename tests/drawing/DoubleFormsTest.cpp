// The double forms of the drawing calls draw what the int forms draw for whole numbers and keep
// fractions of a pixel; calls with int literals keep choosing the int forms.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "tests/drawing/OffscreenEngine.h"

namespace {

using testing_support::OffscreenEngine;

constexpr int kWidth = 200;
constexpr int kHeight = 150;

// Every picture is painted on the same engine and canvas, so two pixel lists can be compared
// element by element.
class DoubleFormsTest : public ::testing::Test {
protected:
    OffscreenEngine screen{kWidth, kHeight};
    // Initialised from screen, so it has to stay declared after it.
    GameEngine* engine = screen.engine;

    // Paints draw over a white window and returns the pixels row by row, so pixel (x, y) is
    // element y * 200 + x. Background, colour and antialiasing are set again on each call, so
    // nothing an earlier draw left in them can show up in a comparison.
    std::vector<std::uint32_t> Painted(const std::function<void()>& draw) {
        screen.Paint([&] {
            engine->FillWindow(255, 255, 255);
            engine->SetColor(COLOR(20, 60, 140, 255));
            // Fractions show mainly as partly covered edge pixels, which need antialiasing to
            // appear.
            engine->EnableAntialiasing(true);
            draw();
        });
        std::vector<std::uint32_t> pixels;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) pixels.push_back(screen.Pixel(x, y));
        return pixels;
    }
};

// One shape drawn three ways: the first two pictures must be equal to the pixel, and the third
// must differ from them.
struct FormCase {
    const char* name;
    std::function<bool(GameEngine&)> intForm;
    std::function<bool(GameEngine&)> doubleForm;
    std::function<bool(GameEngine&)> fractionalForm; // the double form between whole pixels
};

TEST_F(DoubleFormsTest, WholeNumbersDrawAsTheIntFormsAndFractionsAreKept) {
    // The argument types choose the overload, so the spelling of each number matters. In the
    // "wide" entries the first form is the one with int radii beside double coordinates and a
    // stroke width.
    const FormCase cases[] = {
        {"FillEllipse", [](GameEngine& e) { return e.FillEllipse(100, 75, 40, 25); },
         [](GameEngine& e) { return e.FillEllipse(DOUBLE2(100, 75), 40.0, 25.0); },
         [](GameEngine& e) { return e.FillEllipse(DOUBLE2(100, 75), 40.5, 25.5); }},
        {"DrawEllipse", [](GameEngine& e) { return e.DrawEllipse(100, 75, 40, 25); },
         [](GameEngine& e) { return e.DrawEllipse(DOUBLE2(100, 75), 40, 25); },
         [](GameEngine& e) { return e.DrawEllipse(DOUBLE2(100, 75), 40.5, 25.5); }},
        {"DrawEllipse wide", [](GameEngine& e) { return e.DrawEllipse(100.0, 75.0, 40, 25, 3.0); },
         [](GameEngine& e) { return e.DrawEllipse(DOUBLE2(100, 75), 40, 25, 3.0); },
         [](GameEngine& e) { return e.DrawEllipse(DOUBLE2(100, 75), 40.5, 25.5, 3.0); }},
        {"FillRoundedRect", [](GameEngine& e) { return e.FillRoundedRect(20, 30, 150, 120, 12, 8); },
         [](GameEngine& e) { return e.FillRoundedRect(RECT2(20, 30, 150, 120), DOUBLE2(12, 8)); },
         [](GameEngine& e) { return e.FillRoundedRect(RECT2(20, 30, 150, 120), DOUBLE2(12.5, 8.5)); }},
        {"DrawRoundedRect", [](GameEngine& e) { return e.DrawRoundedRect(20, 30, 150, 120, 12, 8); },
         [](GameEngine& e) { return e.DrawRoundedRect(RECT2(20, 30, 150, 120), DOUBLE2(12, 8)); },
         [](GameEngine& e) { return e.DrawRoundedRect(RECT2(20, 30, 150, 120), DOUBLE2(12.5, 8.5)); }},
        {"DrawRoundedRect wide", [](GameEngine& e) { return e.DrawRoundedRect(RECT2(20, 30, 150, 120), 12, 8, 2.5); },
         [](GameEngine& e) { return e.DrawRoundedRect(RECT2(20, 30, 150, 120), DOUBLE2(12, 8), 2.5); },
         [](GameEngine& e) { return e.DrawRoundedRect(RECT2(20, 30, 150, 120), DOUBLE2(12.5, 8.5), 2.5); }},
        {"DrawLine", [](GameEngine& e) { return e.DrawLine(10, 20, 180, 130); },
         [](GameEngine& e) { return e.DrawLine(DOUBLE2(10, 20), DOUBLE2(180, 130)); },
         [](GameEngine& e) { return e.DrawLine(DOUBLE2(10.5, 20.5), DOUBLE2(180.5, 130.5)); }},
        {"DrawString", [](GameEngine& e) { return e.DrawString(String("Score 12"), 10, 20, 190, 140); },
         [](GameEngine& e) { return e.DrawString(String("Score 12"), RECT2(10, 20, 190, 140)); },
         [](GameEngine& e) { return e.DrawString(String("Score 12"), RECT2(10.5, 20.5, 190, 140)); }},
    };
    for (const FormCase& c : cases) {
        // These start as false, so a form that never ran would fail the check below.
        bool intDrawn = false, doubleDrawn = false, fractionDrawn = false;
        const auto byInt = Painted([&] { intDrawn = c.intForm(*engine); });
        const auto byDouble = Painted([&] { doubleDrawn = c.doubleForm(*engine); });
        const auto byFraction = Painted([&] { fractionDrawn = c.fractionalForm(*engine); });
        EXPECT_TRUE(intDrawn && doubleDrawn && fractionDrawn) << c.name;
        EXPECT_EQ(byInt, byDouble) << c.name;
        // A radius of 40.5 cut to 40 would repeat the int picture exactly, and the two lists would
        // then be equal.
        EXPECT_NE(byInt, byFraction) << c.name << ": the fraction was dropped";
        // Two empty pictures would also be equal, so the int picture is compared with a bare white
        // window too.
        const auto blank = Painted([] {});
        EXPECT_NE(byInt, blank) << c.name << ": something was drawn";
    }
}

// A game's calls with int literals compile as before and draw as the int forms do (which convert to
// the double forms); doubles given to an int radius are still cut to whole pixels there.
TEST_F(DoubleFormsTest, CallsWithLiteralsKeepTheirFormsAndBehaviour) {
    const auto literal = Painted([&] { engine->FillEllipse(100, 75, 40, 25); });
    const auto doubleCentre = Painted([&] { engine->FillEllipse(100.0, 75.0, 40, 25); });
    EXPECT_EQ(literal, doubleCentre);
    // The int radii 40 and 25 give the picture that 40.9 and 25.9 would give if they were cut; the
    // DOUBLE2 form below must not match it.
    const auto cut = Painted([&] { engine->FillEllipse(100.0, 75.0, 40, 25); });
    const auto fraction = Painted([&] { engine->FillEllipse(DOUBLE2(100, 75), 40.9, 25.9); });
    EXPECT_NE(cut, fraction);
    // The two arguments may be painted in either order. That is harmless because Painted sets the
    // state up afresh each time.
    EXPECT_EQ(Painted([&] { engine->DrawRoundedRect(20, 30, 150, 120, 12, 8); }), Painted([&] {
                  engine->DrawRoundedRect(RECT{20, 30, 150, 120}, 12, 8);
              }));
    // Here both sides have int radii and only the rectangle's type differs.
    EXPECT_EQ(Painted([&] { engine->FillRoundedRect(RECT2(20, 30, 150, 120), 12, 8); }), Painted([&] {
                  engine->FillRoundedRect(RECT{20, 30, 150, 120}, 12, 8);
              }));
    // A line without a width must match one that is given a width of 1.0.
    EXPECT_EQ(Painted([&] { engine->DrawLine(10, 20, 180, 130); }),
              Painted([&] { engine->DrawLine(DOUBLE2(10, 20), DOUBLE2(180, 130), 1.0); }));
}

} // namespace
