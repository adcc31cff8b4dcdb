/*
 * Checks the conversion between UTF-8 and wide strings both ways, where bad input gives U+FFFD and
 * never stops the conversion.
 */
#include <gtest/gtest.h>

#include "engine/platform/Utf8.h"

namespace {

TEST(Utf8, RoundTripsEveryPlane) {
    // Characters of one, two, three and four bytes in UTF-8.
    const std::wstring text = L"Zumvo \u00e9\u4e2d\U0001F600";
    const std::string encoded = platform::ToUtf8(text);
    EXPECT_EQ(encoded, "Zumvo \xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80");
    EXPECT_EQ(platform::FromUtf8(encoded), text);
}

TEST(Utf8, MalformedInputBecomesReplacementCharacters) {
    struct Case {
        std::string input;
        std::wstring expected;
    };
    // Each byte of a bad sequence is replaced by itself: the four bytes beyond U+10FFFF give four
    // marks, not one.
    const Case cases[] = {
        {"a\x80z", L"a\uFFFDz"},                           // stray continuation byte
        {"\xC3", L"\uFFFD"},                               // truncated sequence
        {"\xC0\xAF", L"\uFFFD\uFFFD"},                     // overlong encoding of '/'
        {"\xED\xA0\x80", L"\uFFFD\uFFFD\uFFFD"},           // encoded surrogate
        {"\xF4\x90\x80\x80", L"\uFFFD\uFFFD\uFFFD\uFFFD"}, // beyond U+10FFFF
    };
    for (const Case& c : cases) EXPECT_EQ(platform::FromUtf8(c.input), c.expected) << c.input.size();
}

TEST(Utf8, InvalidWideCodePointsEncodeAsReplacement) {
    // Needs a wchar_t of 32 bits, as 0x110000 would not fit in 16.
    const std::wstring text{static_cast<wchar_t>(0xD800), L'x', static_cast<wchar_t>(0x110000)};
    EXPECT_EQ(platform::ToUtf8(text), "\xEF\xBF\xBDx\xEF\xBF\xBD");
}

} // namespace
