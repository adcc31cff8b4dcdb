/*
 * Checks which text formats can be made, and then what a TextRenderer puts on a canvas: where the
 * ink falls for each alignment, how text wraps and is clipped, and how long layouts are kept. The
 * fixture opens a white canvas and draws in black, so a test finds its text by searching for dark
 * pixels and compares their bounds with the box it passed. Bounds have some slack where glyph
 * shapes decide the exact pixel. Ink stays on the canvas until a Clear, so tests that draw several
 * times clear in between unless they want the sum.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/platform/canvas/Canvas.h"
#include "engine/platform/canvas/TextRenderer.h"
#include "engine/platform/text/TextFactory.h"
#include "engine/platform/text/TextFormat.h"
#include "tests/support/InkBounds.h"

namespace {

using platform::ParagraphAlignment;
using platform::TextAlignment;
using platform::TextFormat;
using testing_support::DarkerThan;
using testing_support::FindInk;
using testing_support::InkBands;

TEST(TextFormat, RefusesEmptyFamiliesAndSizesThatAreNotPositiveAndFinite) {
    struct Case {
        std::wstring family;
        float size;
        bool made;
    };
    // NaN needs its own row because every ordered comparison with it is false, so a test for size
    // <= 0 alone would let it through; infinity would pass that test too.
    const Case cases[] = {
        {L"Verdana", 12, true},
        {L"No Such Family At All", 12, true}, // falls back, like any missing family
        {L"", 12, false},
        {L"Verdana", 0, false},
        {L"Verdana", -3, false},
        {L"Verdana", std::numeric_limits<float>::quiet_NaN(), false},
        {L"Verdana", std::numeric_limits<float>::infinity(), false},
    };
    for (const Case& c : cases) {
        const auto format = TextFormat::Create(c.family, c.size);
        // Copying wide characters one by one into a narrow string works for the message because
        // these names are plain ASCII.
        EXPECT_EQ(format != nullptr, c.made) << std::string(c.family.begin(), c.family.end()) << " " << c.size;
    }
}

TEST(TextFormat, KeepsTheRequestedFamilyAndCountsAlignmentChanges) {
    auto first = TextFormat::Create(L"Consolas", 12);
    auto second = TextFormat::Create(L"Consolas", 12);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->GetFamily(), L"Consolas");
    EXPECT_EQ(first->GetSize(), 12.0f);
    EXPECT_EQ(first->GetTextAlignment(), TextAlignment::Leading);
    EXPECT_EQ(first->GetParagraphAlignment(), ParagraphAlignment::Near);
    // Equal family and size still give separate identities, so the two formats can be told apart
    // after one of them changes.
    EXPECT_NE(first->GetId(), second->GetId());
    // Read before the change, since only growth is promised here and not a particular number.
    const auto revision = first->GetRevision();
    first->SetTextAlignment(TextAlignment::Center);
    EXPECT_GT(first->GetRevision(), revision);
    EXPECT_EQ(first->GetTextAlignment(), TextAlignment::Center);
}

// SetUp makes a new renderer and canvas for each test, so cached layouts and ink never pass from
// one test to another.
class TextRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        factory = platform::TextFactory::Create();
        ASSERT_NE(factory, nullptr);
        renderer = factory->CreateRenderer();
        canvas = platform::Canvas::Create(400, 300);
        ASSERT_TRUE(renderer && canvas);
        canvas->BeginDraw();
        // The white ground is what the ink searches rely on: any darker pixel must come from text.
        canvas->Clear({1, 1, 1, 1});
    }
    std::unique_ptr<TextFormat> Format(float size, TextAlignment text, ParagraphAlignment paragraph) {
        auto format = factory->CreateTextFormat(L"Verdana", size);
        format->SetTextAlignment(text);
        format->SetParagraphAlignment(paragraph);
        return format;
    }
    void Draw(const std::wstring& text, const TextFormat& format, float left, float top, float right, float bottom) {
        renderer->DrawText(*canvas, text, format, left, top, right, bottom, black);
        canvas->EndDraw();
    }
    std::unique_ptr<platform::TextFactory> factory;
    std::unique_ptr<platform::TextRenderer> renderer;
    std::unique_ptr<platform::Canvas> canvas;
    platform::SolidBrush black{{0, 0, 0, 1}};
};

TEST_F(TextRendererTest, CentredTextHasItsInkCentredInTheBox) {
    const auto format = Format(40, TextAlignment::Center, ParagraphAlignment::Center);
    for (const std::wstring text : {L"8", L"2048", L"H"}) {
        // Without this the ink of the text before would widen the bounds and hide a text that is
        // off centre.
        canvas->Clear({1, 1, 1, 1});
        Draw(text, *format, 15, 115, 121, 221);
        const auto ink = FindInk(*canvas, DarkerThan(160));
        ASSERT_FALSE(ink.Empty());
        // The box runs from 15 to 121 and from 115 to 221, so its middle is (15 + 121) / 2 = 68
        // across and (115 + 221) / 2 = 168 down.
        EXPECT_NEAR(ink.CenterX(), 68.0, 1.5) << std::string(text.begin(), text.end());
        EXPECT_NEAR(ink.CenterY(), 168.0, 2.0) << std::string(text.begin(), text.end());
    }
}

TEST_F(TextRendererTest, AlignmentsPlaceTheBlockAtTheBoxEdges) {
    struct Case {
        TextAlignment text;
        ParagraphAlignment paragraph;
        bool nearLeft, nearTop;
    };
    const Case cases[] = {
        {TextAlignment::Leading, ParagraphAlignment::Near, true, true},
        {TextAlignment::Trailing, ParagraphAlignment::Far, false, false},
    };
    for (const Case& c : cases) {
        canvas->Clear({1, 1, 1, 1});
        const auto format = Format(20, c.text, c.paragraph);
        Draw(L"Hi", *format, 100, 100, 300, 250);
        const auto ink = FindInk(*canvas, DarkerThan(160));
        ASSERT_FALSE(ink.Empty());
        if (c.nearLeft) {
            EXPECT_LT(ink.left, 105);
        } else {
            // The ink bounds include their last pixel, so in a box that ends at 300 the rightmost
            // column allowed is 299; the test accepts 295 to 299.
            EXPECT_GT(ink.right, 294);
            EXPECT_LT(ink.right, 300);
        }
        if (c.nearTop) {
            EXPECT_LT(ink.top, 108);
        } else {
            // More slack than at the right edge: "Hi" has no descenders, so the room a line keeps
            // below its baseline stays empty.
            EXPECT_GT(ink.bottom, 235);
            EXPECT_LT(ink.bottom, 250);
        }
    }
}

TEST_F(TextRendererTest, CarriageReturnLineFeedMakesTwoCentredLines) {
    const auto format = Format(25, TextAlignment::Center, ParagraphAlignment::Center);
    // The box spans 100 to 195, which puts its middle at 147.5 for both centre checks below.
    Draw(L"Score\r\n0", *format, 300 - 200, 10, 395 - 200, 90);
    const auto bands = InkBands(*canvas, DarkerThan(160), 100, 10, 195, 90);
    ASSERT_EQ(bands.size(), 2u);
    // A band holds its first and last inked rows, while the search area ends before its bottom,
    // hence the + 1. Each line is measured alone so that the wide word cannot hide a number that
    // is off centre.
    const auto word = FindInk(*canvas, DarkerThan(160), 100, bands[0].first, 195, bands[0].second + 1);
    const auto number = FindInk(*canvas, DarkerThan(160), 100, bands[1].first, 195, bands[1].second + 1);
    EXPECT_GT(word.right - word.left, 2 * (number.right - number.left)) << "the word above the number";
    EXPECT_NEAR(word.CenterX(), 147.5, 2.0);
    EXPECT_NEAR(number.CenterX(), 147.5, 2.0);
    const auto all = FindInk(*canvas, DarkerThan(160));
    // The + 1 turns the last inked row into an edge; the two lines together must sit around (10 +
    // 90) / 2 = 50.
    EXPECT_NEAR((all.top + all.bottom + 1) / 2.0, 50.0, 3.0);
}

TEST_F(TextRendererTest, LongTextWrapsAtWordsAndNothingShowsOutsideTheBox) {
    const auto format = Format(20, TextAlignment::Leading, ParagraphAlignment::Near);
    Draw(L"When two tiles with the same number touch, they merge", *format, 10, 10, 160, 290);
    const auto bands = InkBands(*canvas, DarkerThan(160), 0, 0, 400, 300);
    // A lower bound only, because the exact breaks depend on the font's widths.
    EXPECT_GE(bands.size(), 3u);
    // The threshold goes up from 160 to 250 so that faint edge pixels outside the box count as
    // well.
    const auto ink = FindInk(*canvas, DarkerThan(250));
    EXPECT_GE(ink.left, 10);
    EXPECT_LT(ink.right, 160);

    // A word wider than the box alone breaks inside itself instead of running out of it.
    canvas->Clear({1, 1, 1, 1});
    // With no space to break at, a second band of ink can only come from a break inside the word.
    Draw(L"Zumvozumvozumvo", *format, 10, 10, 60, 290);
    EXPECT_GE(InkBands(*canvas, DarkerThan(160), 0, 0, 400, 300).size(), 2u);
}

TEST_F(TextRendererTest, LinesBeyondTheBoxAreCutOffAtItsEdges) {
    const auto format = Format(20, TextAlignment::Leading, ParagraphAlignment::Near);
    // Wrapped to 70 pixels, the eight words need far more than the 30 pixels of height the box
    // has.
    Draw(L"one two three four five six seven eight", *format, 10, 10, 80, 40);
    const auto ink = FindInk(*canvas, DarkerThan(250));
    ASSERT_FALSE(ink.Empty());
    EXPECT_GE(ink.top, 10);
    EXPECT_LT(ink.bottom, 40);
    EXPECT_LT(ink.right, 80);
    EXPECT_TRUE(FindInk(*canvas, DarkerThan(250), 0, 40, 400, 300).Empty());
}

TEST_F(TextRendererTest, EmptyTextOrBoxWithoutAreaDrawsNothing) {
    const auto format = Format(20, TextAlignment::Leading, ParagraphAlignment::Near);
    // The four calls cover empty text, a box of no width, a bottom above the top, and a NaN edge.
    // Nothing is cleared between them, so the single search at the end covers them all, and its
    // threshold of 255 lets no pixel darker than white pass.
    Draw(L"", *format, 10, 10, 200, 200);
    Draw(L"Hi", *format, 10, 10, 10, 200);
    Draw(L"Hi", *format, 10, 10, 200, 5);
    Draw(L"Hi", *format, 10, 10, NAN, 200);
    EXPECT_TRUE(FindInk(*canvas, DarkerThan(255)).Empty());
}

TEST_F(TextRendererTest, TextFollowsTheCanvasTransform) {
    const auto format = Format(20, TextAlignment::Leading, ParagraphAlignment::Near);
    // Moves the origin to 200, 150, so a box given at 0, 0 must leave its ink from there on.
    canvas->SetTransform({1, 0, 0, 1, 200, 150});
    Draw(L"Hi", *format, 0, 0, 100, 50);
    const auto ink = FindInk(*canvas, DarkerThan(160));
    EXPECT_GE(ink.left, 200);
    EXPECT_GE(ink.top, 150);
}

TEST_F(TextRendererTest, LayoutsAreKeptForTwoFramesAndRemadeWhenTheFormatChanges) {
    auto format = Format(20, TextAlignment::Leading, ParagraphAlignment::Near);
    Draw(L"Score", *format, 0, 0, 100, 50);
    Draw(L"Score", *format, 0, 0, 100, 50);
    // The second draw repeats text, format and box size, so it finds the first one's layout and
    // adds none.
    EXPECT_EQ(renderer->CachedLayouts(), 1u);
    Draw(L"Score", *format, 0, 0, 120, 50);
    EXPECT_EQ(renderer->CachedLayouts(), 2u) << "another width wraps differently";

    format->SetTextAlignment(TextAlignment::Center);
    canvas->Clear({1, 1, 1, 1});
    Draw(L"Score", *format, 0, 0, 100, 50);
    // The new alignment raises the format's revision and so needs a layout of its own; the two
    // made before stay counted until frames pass without them.
    EXPECT_EQ(renderer->CachedLayouts(), 3u);
    EXPECT_NEAR(FindInk(*canvas, DarkerThan(160)).CenterX(), 50.0, 2.0) << "the new alignment shows";

    // Two frames begin with nothing drawn, and then one of the three layouts is used again. That
    // use carries it over the next BeginFrame while the others go.
    renderer->BeginFrame();
    renderer->BeginFrame();
    Draw(L"Score", *format, 0, 0, 100, 50);
    renderer->BeginFrame();
    EXPECT_EQ(renderer->CachedLayouts(), 1u) << "only the layout used in the last two frames stays";
    renderer->BeginFrame();
    renderer->BeginFrame();
    // Three frames have now begun since the last draw, so that layout has gone too.
    EXPECT_EQ(renderer->CachedLayouts(), 0u);
}

TEST_F(TextRendererTest, CachedAndFreshLayoutsDrawTheSamePixels) {
    const auto format = Format(25, TextAlignment::Center, ParagraphAlignment::Center);
    const auto snapshot = [this] {
        std::vector<std::uint32_t> pixels;
        for (int y = 0; y < canvas->GetHeight(); ++y)
            for (int x = 0; x < canvas->GetWidth(); ++x) pixels.push_back(canvas->GetPixel(x, y));
        return pixels;
    };
    // Fills the cache; the second draw, after the clear, is the one that reuses the layout and is
    // compared.
    Draw(L"High\r\n2048", *format, 50, 50, 250, 200);
    canvas->Clear({1, 1, 1, 1});
    Draw(L"High\r\n2048", *format, 50, 50, 250, 200);
    const auto cached = snapshot();
    canvas->Clear({1, 1, 1, 1});
    // Makes the third draw lay its text out anew, though the same text and box were drawn just
    // before.
    renderer->EnableCache(false);
    Draw(L"High\r\n2048", *format, 50, 50, 250, 200);
    EXPECT_TRUE(cached == snapshot());
    // Two blank canvases would also be equal, so this makes sure that text was drawn at all.
    EXPECT_FALSE(FindInk(*canvas, DarkerThan(160)).Empty());
}

} // namespace
