/*
 * Paints real Button and TextBox objects onto an offscreen canvas and checks single pixels or the
 * darkest and brightest pixel of an area. A pass first fills the canvas with a known game colour
 * and then calls PaintChildWindows for the engine window, so a pixel that still has that colour
 * proves no control touched it. Colour queries go through ParentProcedure back to the control
 * concerned. Controls become children of the engine window as they are constructed, which is how
 * Newest finds the handle to focus. Coordinates are canvas pixels, and a control covers its left
 * and top edge but not left + width or top + height.
 */
#include "engine/platform/controls/ControlPainter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/GameEngine.h"
#include "engine/events/Button.h"
#include "engine/events/TextBox.h"
#include "engine/platform/canvas/Canvas.h"
#include "engine/platform/controls/ChildWindows.h"
#include "engine/platform/controls/ControlInput.h"
#include "engine/platform/controls/EditBehavior.h"

namespace {

using platform::Canvas;

constexpr std::uint32_t kGame = 0xFF336699; // what the game drew under the controls

/// The engine window's part: colour messages go to the control named in lParam.
LRESULT ParentProcedure(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CTLCOLOREDIT || message == WM_CTLCOLORBTN) {
        return platform::SendMessage(reinterpret_cast<HWND>(lParam), WM_CTLCOLOREDIT, wParam, lParam);
    }
    return 0;
}

// Packs an opaque pixel as 0xAARRGGBB, the layout GetPixel returns; Rgb(0x33, 0x66, 0x99) equals
// kGame. Each channel has to be within 0 to 255, or it spills into its neighbour.
std::uint32_t Rgb(int r, int g, int b) {
    return 0xFF000000u | (static_cast<std::uint32_t>(r) << 16) | (static_cast<std::uint32_t>(g) << 8) |
           static_cast<std::uint32_t>(b);
}

int Red(std::uint32_t p) { return (p >> 16) & 0xFF; }
int Green(std::uint32_t p) { return (p >> 8) & 0xFF; }
int Blue(std::uint32_t p) { return p & 0xFF; }
// Sum of the channels, from 0 for black to 765 for white; the limits in the tests are on this
// scale.
int Brightness(std::uint32_t p) { return Red(p) + Green(p) + Blue(p); }

// Relies on children being listed in creation order, and needs at least one child, as back() on an
// empty list is undefined. Call it before another control is created, or it returns that one.
HWND Newest() { return platform::EnumChildWindows(GameEngine::Instance()->GetWindowHandle()).back(); }

class ControlPainterTest : public ::testing::Test {
protected:
    std::unique_ptr<Canvas> canvas = Canvas::Create(240, 120);

    void TearDown() override { platform::SetFocus(nullptr); }

    /// One pass: the game's picture, then the controls.
    void Paint() {
        ASSERT_NE(canvas, nullptr);
        canvas->BeginDraw();
        // Written as bytes over 255 so that the cleared pixels come out as exactly kGame, which
        // AllGame compares without tolerance.
        canvas->Clear(platform::ColorF{0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f, 1.0f});
        platform::PaintChildWindows(*canvas, GameEngine::Instance()->GetWindowHandle(), &ParentProcedure);
        ASSERT_TRUE(canvas->EndDraw());
    }

    /// The darkest (or, with `darkest` false, the brightest) pixel of a rectangle.
    std::uint32_t Extreme(int left, int top, int right, int bottom, bool darkest) const {
        std::uint32_t best = canvas->GetPixel(left, top);
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                const std::uint32_t p = canvas->GetPixel(x, y);
                if (darkest ? Brightness(p) < Brightness(best) : Brightness(p) > Brightness(best)) best = p;
            }
        }
        return best;
    }

    bool AllGame(int left, int top, int right, int bottom) const {
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                if (canvas->GetPixel(x, y) != kGame) return false;
            }
        }
        return true;
    }
};

TEST_F(ControlPainterTest, AShownButtonHasItsBorderFaceAndText) {
    Button button(String("OK"));
    button.SetBounds(20, 30, 100, 40);
    button.Show();
    Paint();
    // The four corners plus a point on the top and on the left edge. With x = 20 and width 100 the
    // last column is 119; with y = 30 and height 40 the last row is 69.
    for (const auto& [x, y] : {std::pair{20, 30}, {119, 30}, {20, 69}, {119, 69}, {70, 30}, {20, 50}}) {
        EXPECT_EQ(canvas->GetPixel(x, y), Rgb(192, 188, 184)) << "border at " << x << ", " << y;
    }
    EXPECT_EQ(canvas->GetPixel(22, 32), Rgb(246, 245, 244)) << "face inside the border";
    EXPECT_EQ(canvas->GetPixel(19, 30), kGame);
    EXPECT_EQ(canvas->GetPixel(120, 70), kGame);
    EXPECT_LT(Brightness(Extreme(50, 35, 90, 65, true)), 150) << "dark text in the middle";
    // The text is centred, so from the left border up to x = 39 the darkest pixel is still the
    // plain face.
    EXPECT_EQ(Brightness(Extreme(21, 31, 40, 69, true)), Brightness(Rgb(246, 245, 244))) << "nothing left of it";
}

TEST_F(ControlPainterTest, HiddenAndEmptyControlsAreNotDrawn) {
    // Three ways to stay invisible: never shown, shown but without bounds, and shown then hidden
    // again.
    Button hidden(String("Hidden"));
    hidden.SetBounds(10, 10, 100, 40);
    Button unplaced(String("Unplaced"));
    unplaced.Show();
    TextBox shownAgainHidden;
    shownAgainHidden.SetBounds(120, 10, 100, 40);
    shownAgainHidden.Show();
    shownAgainHidden.Hide();
    Paint();
    EXPECT_TRUE(AllGame(0, 0, 240, 120));
}

TEST_F(ControlPainterTest, ADisabledButtonIsGreyed) {
    Button button(String("Off"));
    button.SetBounds(20, 30, 100, 40);
    button.Show();
    button.SetEnabled(false);
    Paint();
    EXPECT_EQ(canvas->GetPixel(22, 32), Rgb(238, 238, 236));
    // The rectangle leaves out the border on purpose: at 192 + 188 + 184 = 564 it is darker than
    // the face at 712 and would pass the next check without any text.
    const std::uint32_t ink = Extreme(22, 32, 118, 68, true);
    EXPECT_LT(Brightness(ink), Brightness(Rgb(238, 238, 236))) << "the text shows";
    EXPECT_GT(Brightness(ink), 3 * 120) << "but grey, not black";
}

TEST_F(ControlPainterTest, AHeldButtonLooksPushedOnlyWhileTheCursorIsOverIt) {
    // No caption, so the probe at (40, 50) can hit nothing but the face.
    Button button(String(""));
    button.SetBounds(20, 30, 100, 40);
    button.Show();
    platform::RouteMouse(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(60, 50));
    Paint();
    EXPECT_EQ(canvas->GetPixel(40, 50), Rgb(218, 214, 210)) << "pushed";
    platform::RouteMouse(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(200, 100));
    Paint();
    EXPECT_EQ(canvas->GetPixel(40, 50), Rgb(246, 245, 244)) << "held but the cursor is off it";
    // Ends the capture taken by the press; the fixture clears the focus only, so a held button
    // would affect later tests.
    platform::RouteMouse(WM_LBUTTONUP, 0, MAKELPARAM(200, 100));
}

TEST_F(ControlPainterTest, FontStylesShowInTheText) {
    TextBox box(String("Hamburgefonstiv"));
    box.SetBounds(0, 0, 240, 40);
    box.Show();
    // Repaints with one style and returns a row by row mask of the box's interior, true where a
    // pixel is darker than mid grey. The masks have equal size, so they can be compared element by
    // element.
    auto inkWith = [&](bool bold, bool italic, bool underline) {
        box.SetFont(String("DejaVu Sans"), bold, italic, underline, 18);
        Paint();
        std::vector<bool> ink;
        for (int y = 1; y < 39; ++y) {
            for (int x = 1; x < 239; ++x) ink.push_back(Brightness(canvas->GetPixel(x, y)) < 3 * 128);
        }
        return ink;
    };
    auto count = [](const std::vector<bool>& ink) { return std::count(ink.begin(), ink.end(), true); };
    const auto regular = inkWith(false, false, false);
    const auto bold = inkWith(true, false, false);
    const auto italic = inkWith(false, true, false);
    const auto underlined = inkWith(false, false, true);
    // Guards the ratios below: with no text drawn, the counts would say nothing about the styles.
    ASSERT_GT(count(regular), 50);
    EXPECT_GT(count(bold), count(regular) * 5 / 4) << "bold strokes are wider";
    EXPECT_GT(count(underlined), count(regular) + 100) << "the underline adds a long line";
    // Slanting may leave the amount of ink nearly unchanged, so the whole masks are compared
    // instead of the counts.
    EXPECT_NE(italic, regular) << "italic glyphs lean";
}

TEST_F(ControlPainterTest, AFocusedButtonHasABlueBorder) {
    Button button(String("Go"));
    button.SetBounds(20, 30, 100, 40);
    button.Show();
    platform::SetFocus(Newest());
    Paint();
    EXPECT_EQ(canvas->GetPixel(20, 30), Rgb(53, 132, 228));
}

TEST_F(ControlPainterTest, ATextBoxPaintsItsColoursAndCaret) {
    TextBox box;
    box.SetBounds(10, 20, 200, 30);
    box.Show();
    Paint();
    EXPECT_EQ(canvas->GetPixel(100, 35), Rgb(255, 255, 255)) << "white until a colour is set";
    box.SetBackgroundColor(10, 20, 30);
    box.SetForegroundColor(250, 250, 0);
    platform::SetFocus(Newest());
    Paint();
    EXPECT_EQ(canvas->GetPixel(100, 35), Rgb(10, 20, 30));
    EXPECT_EQ(canvas->GetPixel(10, 20), Rgb(53, 132, 228)) << "focused border";
    // Client area from 11; 2 pixels of padding: the caret of the empty text is the column x = 13.
    EXPECT_EQ(canvas->GetPixel(13, 35), Rgb(250, 250, 0)) << "the caret in the text colour";
    EXPECT_EQ(canvas->GetPixel(14, 35), Rgb(10, 20, 30));
    box.SetText(String("WWW"));
    Paint();
    // With `darkest` false this finds the brightest pixel, which on the dark background is the
    // text colour. The area is the client area without the blue border.
    const std::uint32_t ink = Extreme(11, 21, 209, 49, false);
    EXPECT_GT(Red(ink), 200);
    EXPECT_GT(Green(ink), 200);
    EXPECT_LT(Blue(ink), 60) << "yellow text on the dark background";
}

TEST_F(ControlPainterTest, TextScrolledOutOfTheBoxIsClippedToItsClientArea) {
    TextBox box(String("MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM"));
    box.SetBounds(10, 20, 60, 30);
    box.Show();
    Paint();
    // The box ends at x = 69, while the text is far wider than its 60 pixels.
    EXPECT_TRUE(AllGame(71, 0, 240, 120)) << "nothing drawn right of the box";
    EXPECT_EQ(canvas->GetPixel(69, 35), Rgb(192, 188, 184)) << "the right border is intact";
}

TEST_F(ControlPainterTest, TheEndOfAFullTextBoxShowsWhenScrolledThere) {
    // 29,996 spaces and "WWWW": only the end has ink, and only once it is scrolled into view.
    TextBox box(String((std::wstring(platform::EditBehavior::kMaxLength - 4, L' ') + L"WWWW").c_str()));
    box.SetBounds(10, 20, 200, 30);
    box.Show();
    Paint();
    EXPECT_EQ(Brightness(Extreme(11, 21, 209, 49, true)), 3 * 255) << "the start of the text is blank";
    // Focus comes only after the first check, since it draws a caret inside the area that has to
    // be blank. It is also what lets RouteKey deliver the End key to this box.
    platform::SetFocus(Newest());
    platform::RouteKey(WM_KEYDOWN, VK_END, 0);
    Paint();
    EXPECT_LT(Brightness(Extreme(150, 21, 205, 49, true)), 150) << "the last letters at the right";
    EXPECT_EQ(Brightness(Extreme(14, 21, 100, 49, true)), 3 * 255) << "spaces on the left";
}

TEST_F(ControlPainterTest, ControlsAreDrawnInCreationOrderWithTheIdentityTransform) {
    Button first(String(""));
    first.SetBounds(10, 10, 100, 40);
    first.Show();
    TextBox second;
    second.SetBounds(60, 20, 100, 40);
    second.Show();
    ASSERT_NE(canvas, nullptr);
    // The pass is written out here because the transform has to be set between the clearing and
    // the painting, which Paint does not allow.
    canvas->BeginDraw();
    canvas->Clear(platform::ColorF{0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f, 1.0f});
    // Doubles and shifts by 5, so if it applied to the controls, the corner at (10, 10) would land
    // on (25, 25).
    const platform::Matrix3x2F zoom{2, 0, 0, 2, 5, 5};
    canvas->SetTransform(zoom);
    platform::PaintChildWindows(*canvas, GameEngine::Instance()->GetWindowHandle(), &ParentProcedure);
    const platform::Matrix3x2F after = canvas->GetTransform();
    ASSERT_TRUE(canvas->EndDraw());
    EXPECT_EQ(after._11, 2.0f) << "the game's transform is back";
    EXPECT_EQ(after._31, 5.0f);
    EXPECT_EQ(canvas->GetPixel(10, 10), Rgb(192, 188, 184)) << "at its own place, not scaled";
    // The button covers x 10 to 109 and the text box x 60 to 159, so (80, 30) lies in both, while
    // (30, 30) belongs to the button alone.
    EXPECT_EQ(canvas->GetPixel(80, 30), Rgb(255, 255, 255)) << "the later text box lies on top";
    EXPECT_EQ(canvas->GetPixel(30, 30), Rgb(246, 245, 244));
}

} // namespace
