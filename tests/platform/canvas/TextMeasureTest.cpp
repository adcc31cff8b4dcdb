// Measures of long texts: exact past the text library's integer units, and the same in pieces as whole.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/platform/canvas/TextRenderer.h"
#include "engine/platform/text/TextFactory.h"
#include "engine/platform/text/TextFormat.h"

namespace {

std::wstring Repeat(const std::wstring& piece, int count) {
    std::wstring text;
    text.reserve(piece.size() * static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) text += piece;
    return text;
}

class TextMeasure : public ::testing::Test {
protected:
    void SetUp() override {
        factory = platform::TextFactory::Create();
        ASSERT_NE(factory, nullptr);
        renderer = factory->CreateRenderer();
        ASSERT_NE(renderer, nullptr);
        format = factory->CreateTextFormat(L"Verdana", 12);
        ASSERT_NE(format, nullptr);
    }
    platform::TextExtent Measure(const std::wstring& text, double maxWidth = -1) {
        return renderer->Measure(text, *format, maxWidth);
    }
    std::unique_ptr<platform::TextFactory> factory;
    std::unique_ptr<platform::TextRenderer> renderer;
    std::unique_ptr<platform::TextFormat> format;
};

// A text repeated n times measures n times the width of one (one line) or n times the height (one line
// each): well past the 2,097,152 pixels where the library's units overflow, and past the number of
// lines a text is laid out in at once.
TEST_F(TextMeasure, RepeatedTextMeasuresInProportionAtEveryLength) {
    const struct {
        const wchar_t* piece;
        bool lines; // each piece ends its line
        double maxWidth;
        int most; // 70,000 words are some 2.4 million pixels wide
    } cases[] = {
        {L"word ", false, -1, 70000},         {L"Zumvo tiles slide ", false, -1, 3000},
        {L"line\r\n", true, -1, 3000},        {L"line\n", true, -1, 3000},
        {L"line\r", true, -1, 3000},          {L"two words\u2029", true, -1, 3000},
        {L"wrapped here\r\n", true, 40, 300},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(testing::Message() << "piece of " << std::wstring(test.piece).size() << " characters");
        // What one piece adds, and what the first brings besides (the empty line after the last break).
        const platform::TextExtent once = Measure(test.piece, test.maxWidth);
        const platform::TextExtent twice = Measure(Repeat(test.piece, 2), test.maxWidth);
        const double step = test.lines ? twice.height - once.height : twice.width - once.width;
        ASSERT_GT(step, 0);
        for (const int count : {10, 63, 64, 65, 200, test.most}) {
            SCOPED_TRACE(count);
            const platform::TextExtent many = Measure(Repeat(test.piece, count), test.maxWidth);
            const double expected = (test.lines ? once.height : once.width) + step * (count - 1);
            EXPECT_NEAR(test.lines ? many.height : many.width, expected, 1e-6);
            EXPECT_EQ(test.lines ? many.width : many.height, test.lines ? once.width : once.height);
        }
    }
}

// More combining marks than any text has are left out of the layout: the measure stays that of the
// character with thirty of them, however many follow.
TEST_F(TextMeasure, ARunOfCombiningMarksCountsItsFirstThirty) {
    const platform::TextExtent thirty = Measure(L"e" + Repeat(L"\u0301", 30));
    EXPECT_GT(thirty.width, 0);
    for (const int count : {31, 1000, 100000}) {
        const platform::TextExtent many = Measure(L"e" + Repeat(L"\u0301", count));
        EXPECT_EQ(many.width, thirty.width) << count;
        EXPECT_EQ(many.height, thirty.height) << count;
    }
    // Each character keeps its own thirty.
    const platform::TextExtent two = Measure(L"e" + Repeat(L"\u0301", 500) + L"e" + Repeat(L"\u0301", 500));
    EXPECT_EQ(two.width, Measure(Repeat(L"e" + Repeat(L"\u0301", 30), 2)).width);
}

} // namespace
