// MeasureString against what DrawString paints.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/drawing/Font.h"
#include "tests/drawing/OffscreenEngine.h"
#include "tests/support/InkBounds.h"
#include "tests/support/MessageCapture.h"

namespace {

using testing_support::DarkerThan;
using testing_support::FindInk;
using testing_support::InkBands;
using testing_support::OffscreenEngine;

// Paints strings into an offscreen target, finds the dark pixels and compares their extent with
// the size MeasureString reports for the same text and width. The fixture puts one font on the
// engine before each test; the tests then vary the wrap limit, the font and whether a paint is in
// progress. The last test stays outside the fixture because it needs an engine that has not been
// set up with a screen, so it destroys the engine before and after its check.
constexpr int kLeft = 20;
constexpr int kTop = 30;

class TextMeasureTest : public ::testing::Test {
protected:
    // Declared first: members are built in declaration order, and `engine` is read from it.
    OffscreenEngine screen{400, 300};
    GameEngine* engine = screen.engine;
    Font font{String("DejaVu Sans"), 20.0f};

    void SetUp() override { engine->SetFont(&font); }
    // Runs before the fixture's members are destroyed, so the engine lets go of `font` while it
    // still exists.
    void TearDown() override { engine->SetDefaultFont(); }
};

TEST_F(TextMeasureTest, TheMeasuredBoxHoldsTheInkOfTheDrawnTextTightly) {
    const struct {
        const wchar_t* text;
        double maxWidth; // also the width of the box it is drawn in; -1 for the whole target
        int lines;
    } cases[] = {
        {L"Hello, world", -1, 1},
        {L"Score\r\n128", -1, 2},
        {L"one\ntwo\nthree", -1, 3},
        {L"the quick brown fox jumps over the lazy dog", 150, 4},
        {L"Wwwwwwwwwwwwwwwwwwwwww", 120, 4}, // a word wider than the box breaks inside
    };
    // The height of a single line is the unit for the loop: a case of three lines must measure
    // three times this, within 0.5.
    const double lineHeight = engine->MeasureString(String("H")).y;
    ASSERT_GT(lineHeight, 15);
    for (const auto& entry : cases) {
        SCOPED_TRACE(::testing::Message() << std::string(entry.text, entry.text + std::wcslen(entry.text)));
        const DOUBLE2 size = engine->MeasureString(String(entry.text), entry.maxWidth);
        // The drawing box gets the width given to MeasureString, so both wrap alike: a width of
        // 150 puts the right edge at 170.
        const double right = entry.maxWidth > 0 ? kLeft + entry.maxWidth : -1;
        screen.Paint([&] { engine->DrawString(String(entry.text), DOUBLE2(kLeft, kTop), right, -1); });
        const auto ink = FindInk(screen.Canvas(), DarkerThan(200));
        ASSERT_FALSE(ink.Empty());
        // Every inked pixel lies inside the measured box...
        EXPECT_GE(ink.left, kLeft);
        EXPECT_GE(ink.top, kTop);
        // `ink.right` is the last inked pixel, so one more is the edge after it. The measured edge
        // can be fractional and is rounded up: 120.3 allows ink up to 121.
        EXPECT_LE(ink.right + 1, std::ceil(kLeft + size.x));
        EXPECT_LE(ink.bottom + 1, std::ceil(kTop + size.y));
        // ...and the box is no larger than the ink needs: a glyph's side bearings on the right, the
        // descent and line gap below.
        EXPECT_GE(ink.right + 1, kLeft + size.x - 4);
        EXPECT_NEAR(size.y, entry.lines * lineHeight, 0.5);
        // Counts the lines in the painted pixels, independently of the measured height.
        EXPECT_EQ(static_cast<int>(InkBands(screen.Canvas(), DarkerThan(200), 0, 0, 400, 300).size()), entry.lines);
        if (entry.maxWidth > 0) {
            EXPECT_LE(size.x, entry.maxWidth);
        }
    }
}

TEST_F(TextMeasureTest, UnwrappedTextIsOneLineAsWideAsItsWords) {
    const String text("the quick brown fox jumps over the lazy dog");
    const DOUBLE2 whole = engine->MeasureString(text);
    const DOUBLE2 wrapped = engine->MeasureString(text, 150);
    EXPECT_NEAR(whole.y, engine->MeasureString(String("H")).y, 0.5);
    EXPECT_GT(whole.x, 300);
    EXPECT_LT(wrapped.x, whole.x);
    // A limit wider than the text changes nothing; zero and negative limits mean none.
    for (const double limit : {1000.0, 0.0, -1.0, -50.0}) {
        const DOUBLE2 size = engine->MeasureString(text, limit);
        EXPECT_DOUBLE_EQ(size.x, whole.x) << limit;
        EXPECT_DOUBLE_EQ(size.y, whole.y) << limit;
    }
}

TEST_F(TextMeasureTest, TheCurrentFontDecidesTheSize) {
    Font large{String("DejaVu Sans"), 40.0f};
    const DOUBLE2 small = engine->MeasureString(String("Zumvo"));
    engine->SetFont(&large);
    const DOUBLE2 big = engine->MeasureString(String("Zumvo"));
    // From 20 to 40 the font doubles; the margin of 2 allows for metrics that do not scale
    // exactly.
    EXPECT_NEAR(big.x, 2 * small.x, 2);
    EXPECT_NEAR(big.y, 2 * small.y, 2);
    // Without a font the size is zero. This also takes the engine off `large` before that local
    // goes away.
    engine->SetFont(nullptr);
    const DOUBLE2 none = engine->MeasureString(String("Zumvo"));
    EXPECT_EQ(none.x, 0);
    EXPECT_EQ(none.y, 0);
}

TEST_F(TextMeasureTest, WorksOutsideGamePaintWithoutAMessageAndAgreesWithInside) {
    testing_support::MessageCapture messages;
    const DOUBLE2 outside = engine->MeasureString(String("Score 2048"));
    DOUBLE2 inside;
    screen.Paint([&] { inside = engine->MeasureString(String("Score 2048")); });
    EXPECT_EQ(messages.Count(), 0u);
    EXPECT_GT(outside.x, 50);
    EXPECT_DOUBLE_EQ(outside.x, inside.x);
    EXPECT_DOUBLE_EQ(outside.y, inside.y);
    // Empty text has no height either, not the height of one blank line.
    const DOUBLE2 empty = engine->MeasureString(String(""));
    EXPECT_EQ(empty.x, 0);
    EXPECT_EQ(empty.y, 0);
}

TEST(TextMeasureBeforeWindowTest, GivesNothingAndSaysSoOnStandardError) {
    // An engine left by an earlier test in this process could already have its window.
    testing_support::DestroyEngine();
    GameEngine* engine = GameEngine::Instance();
    testing::internal::CaptureStderr();
    const DOUBLE2 size = engine->MeasureString(String("Hello"));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(size.x, 0);
    EXPECT_EQ(size.y, 0);
    EXPECT_NE(said.find("MeasureString"), std::string::npos) << said;
    EXPECT_EQ(said.back(), '\n');
    testing_support::DestroyEngine();
}

} // namespace
