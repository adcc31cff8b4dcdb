/*
 * Checks String, a text of wide characters with an explicit length and a number format that each
 * object carries along. The tests go from construction and UTF-8 conversion through appending and
 * number formatting to searching, cutting and parsing. Most tests are tables of cases whose
 * results are read through Text, which also checks the terminator. Bad positions and unreadable
 * input are expected to give empty text, NUL, -1 or 0 and not to fail.
 */
#include <gtest/gtest.h>

#include "engine/types/String.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cwchar>
#include <limits>
#include <locale>
#include <string>

namespace {

/// The text of a String, checked to end exactly at its length.
std::wstring Text(const String& s) {
    EXPECT_EQ(s.ToWideText()[s.GetLength()], L'\0') << "terminator missing";
    // Pointer and length together keep NUL characters inside the text; from the pointer alone the
    // copy would stop at the first one.
    return std::wstring(s.ToWideText(), static_cast<std::size_t>(s.GetLength()));
}

TEST(String, ConstructionFromEachForm) {
    struct Case {
        const char* name;
        String value;
        std::wstring expected;
    };
    // The nine UTF-8 bytes decode to three units, U+00E9, U+4E2D and U+1F600. The byte 0xFF occurs
    // in no valid UTF-8 and becomes one U+FFFD, with the text after it kept. The char '\xE9' is
    // not decoded: as a signed char it is -23, which is 0xFFE9 in 16 bits. The casts choose
    // between the narrow and wide constructors, which a bare nullptr could not.
    const Case cases[] = {
        {"empty narrow", String(""), L""},
        {"ascii narrow", String("Zumvo 2048!"), L"Zumvo 2048!"},
        {"utf-8 narrow decodes, one unit per code point", String("\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80"),
         L"\u00e9\u4e2d\U0001F600"},
        {"malformed utf-8", String("a\xFFz"), L"a\uFFFDz"},
        {"null narrow", String(static_cast<const char*>(nullptr)), L""},
        {"wide", String(L"T\u00eate"), L"T\u00eate"},
        {"null wide", String(static_cast<const wchar_t*>(nullptr)), L""},
        {"char", String('A'), L"A"},
        {"char above 127 widened as signed 16-bit", String('\xE9'), L"\uFFE9"},
        {"wchar_t", String(L'\u20ac'), L"\u20ac"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Text(c.value), c.expected) << c.name;
        // Counting up to the first NUL agrees with the stored length only because no case here has
        // a NUL inside.
        EXPECT_EQ(static_cast<std::size_t>(c.value.GetLength()), std::wcslen(c.value.ToWideText())) << c.name;
    }
}

TEST(String, Utf8RoundTripsThroughStdStringAndStringView) {
    // The length 11 takes in the literal's own terminator, 3 + 1 + 6 + 1, so the last text has one
    // NUL inside and another at its end.
    const std::string texts[] = {
        "",
        "Score 2048",
        "\xC3\xA9t\xC3\xA9",                                // été
        "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82", // Привет
        "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E",             // 日本語
        "\xF0\x9F\x8E\xAE player",                          // 🎮, outside the 16-bit range
        std::string("nul\0inside", 11),                     // every byte counts, a NUL too
    };
    for (const std::string& utf8 : texts) {
        const String fromString(utf8);
        // With parentheses instead of braces this line would declare a function.
        const String fromView{std::string_view(utf8)};
        EXPECT_EQ(fromString.ToUtf8(), utf8);
        EXPECT_EQ(fromView.ToUtf8(), utf8);
        EXPECT_TRUE(fromString == fromView);
    }
    // Characters, not bytes: Привет is six.
    EXPECT_EQ(String(std::string("\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82")).GetLength(), 6);
    EXPECT_EQ(Text(String(std::string_view("\xE6\x97\xA5"))), L"\u65e5");
    // Wide text made elsewhere comes out as UTF-8; what is no character becomes U+FFFD.
    EXPECT_EQ(String(L"\u00e9\u4e2d").ToUtf8(), "\xC3\xA9\xE4\xB8\xAD");
    // Malformed input does not survive the round trip: the single byte 0xFF comes back as the
    // three bytes of U+FFFD.
    EXPECT_EQ(String(std::string("a\xFFz")).ToUtf8(), "a\xEF\xBF\xBDz");
    // A std::string reaches every call that takes a String.
    const std::string title = "Br\xC3\xA9"
                              "akout";
    const auto takesString = [](String text) { return text.GetLength(); };
    // Nine bytes make eight characters, as é takes two. The literal is split because the "a" after
    // \xA9 would otherwise be read as another hexadecimal digit.
    EXPECT_EQ(takesString(title), 8);
    EXPECT_EQ(takesString(std::string_view(title)), 8);
}

TEST(String, EmptyTextIsALoneTerminator) {
    const String empty("");
    EXPECT_EQ(empty.GetLength(), 0);
    // Even empty text has a buffer to read, so callers need no null check; the next line relies on
    // it.
    ASSERT_NE(empty.ToWideText(), nullptr);
    EXPECT_EQ(empty.ToWideText()[0], L'\0');
}

TEST(String, AppendsEveryOperandType) {
    struct Case {
        const char* name;
        String value;
        std::wstring expected;
    };
    // Integers are appended as digits but a wchar_t as a character: 37 becomes the unit 0x25, not
    // the text "37". INT_MIN has no positive int counterpart, so code that negated it before
    // writing digits would overflow.
    const Case cases[] = {
        {"int after line break", String("Score\r\n") + 128, L"Score\r\n128"},
        {"negative int", String("") + -5, L"-5"},
        {"int extremes", String("") + INT_MIN + " " + INT_MAX, L"-2147483648 2147483647"},
        {"largest unsigned", String("") + UINT_MAX, L"4294967295"},
        {"string", String("ab") + String(L"cd"), L"abcd"},
        {"char", String("ab") + 'c', L"abc"},
        {"narrow text", String("ab") + "\xC3\xA9", L"ab\u00e9"},
        {"wide text", String("ab") + L"\u4e2d", L"ab\u4e2d"},
        {"wchar_t key codes", String("") + static_cast<wchar_t>(37) + static_cast<wchar_t>(27), L"\x25\x1b"},
        {"empty operand", String("ab") + "", L"ab"},
        {"NUL character is kept as one unit", String("a") + L'\0' + L'b', std::wstring(L"a\0b", 3)},
    };
    // Passes the length because the last case holds a NUL.
    for (const Case& c : cases)
        EXPECT_EQ(std::wstring(c.value.ToWideText(), c.value.GetLength()), c.expected) << c.name;
}

TEST(String, CompoundAppendChangesThisAndReturnsIt) {
    String s("x=");
    // Keeps the returned reference to show that += gives back the same object and not a copy.
    String& result = (s += 7);
    EXPECT_EQ(&result, &s);
    s += 'a';
    s += L'b';
    s += 1.5;
    s += 3u;
    s += "c";
    s += L"d";
    s += String("e");
    // The 1.5 and the 3 run together as "1.53", because an append puts no separator in between.
    EXPECT_EQ(Text(s), L"x=7ab1.53cde");
}

TEST(String, PlusLeavesTheLeftOperandUnchanged) {
    const String left("left");
    // Each + builds a new String, so `left` can be used again after the chain.
    const String joined = left + ", " + 1;
    EXPECT_EQ(Text(left), L"left");
    EXPECT_EQ(Text(joined), L"left, 1");
}

TEST(String, FormatsDoubles) {
    struct Case {
        int precision;
        double value;
        const wchar_t* expected;
    };
    // Precision -1 is the general form with up to six significant digits: 999999 stays as it is,
    // 1e6 turns to exponent form, and trailing zeros are dropped. From 0 upwards the precision is
    // a fixed number of decimals, so 1e6 with 2 prints as 1000000.00. The extra 1e-9 keeps 0.005
    // off the rounding tie.
    const Case cases[] = {
        {-1, 0.5, L"0.5"},
        {-1, 100.0, L"100"},
        {-1, 3.14159265, L"3.14159"},
        {-1, 123456.0, L"123456"},
        {-1, 999999.0, L"999999"},
        {-1, 1e6, L"1e+06"},
        {-1, 1234567.0, L"1.23457e+06"},
        {-1, 0.0001, L"0.0001"},
        {-1, 0.00001234, L"1.234e-05"},
        {-1, -2.5, L"-2.5"},
        {-1, 0.0, L"0"},
        {-1, -0.0, L"-0"},
        {-1, std::numeric_limits<double>::infinity(), L"inf"},
        {2, 3.14159, L"3.14"},
        {2, 2.0, L"2.00"},
        {2, -0.5, L"-0.50"},
        {2, -0.0, L"-0.00"},
        {2, 0.005 + 1e-9, L"0.01"},
        {2, 1e6, L"1000000.00"},
        {0, 2.7, L"3"},
        {4, 1.0 / 3.0, L"0.3333"},
    };
    for (const Case& c : cases) {
        String s("");
        // The left operand supplies the format, so the precision has to be set on `s` before the
        // sum is formed.
        s.SetPrecision(c.precision);
        EXPECT_EQ(Text(s + c.value), c.expected) << "precision " << c.precision << ", value " << c.value;
    }
}

TEST(String, PrecisionTravelsAlongAChain) {
    // Each + hands its left operand's precision to the result, so 2.5 still gets two decimals
    // after the ", " in between.
    EXPECT_EQ(Text(String("[").SetPrecision(2) + 1.0 + ", " + 2.5 + "]"), L"[1.00, 2.50]");
    EXPECT_EQ(Text(String("[") + 1.0 + ", " + 2.5 + "]"), L"[1, 2.5]");
    // Only the left-most String's precision counts: an appended String brings its text, not its format.
    String right("");
    right.SetPrecision(3);
    EXPECT_EQ(Text(String("") + right + 1.5), L"1.5");
}

// The exact fixed form with `decimals` digits, as the C library prints it.
std::wstring Printed(double value, int decimals) {
    // The first call writes nothing and returns the length needed; the second prints into a string
    // of that size. Its extra byte is the terminator, which lands on the one std::string already
    // keeps after its last character.
    std::string narrow(static_cast<std::size_t>(std::snprintf(nullptr, 0, "%.*f", decimals, value)), '\0');
    std::snprintf(narrow.data(), narrow.size() + 1, "%.*f", decimals, value);
    // The text is plain ASCII, so each char can be widened by itself.
    return std::wstring(narrow.begin(), narrow.end());
}

TEST(String, HugePrecisionsAreClampedAndEveryDoubleStillFormats) {
    const double values[] = {1.5,
                             -0.0,
                             std::numeric_limits<double>::max(),
                             -std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::min(),
                             std::numeric_limits<double>::denorm_min(),
                             std::numeric_limits<double>::quiet_NaN(),
                             -std::numeric_limits<double>::infinity()};
    // The limit, one above it and far larger values must all print like the limit. The largest
    // double adds 309 digits before the point, so a buffer sized for the decimals alone would be
    // too small.
    for (const int precision : {String::kMaxPrecision, String::kMaxPrecision + 1, 2000000, INT_MAX}) {
        for (const double value : values) {
            String s("");
            s.SetPrecision(precision);
            s += value;
            EXPECT_EQ(Text(s), Printed(value, String::kMaxPrecision)) << "precision " << precision;
        }
    }
    // The limit is no smaller than it must be: the smallest subnormal needs every one of its digits.
    String tiny("");
    tiny.SetPrecision(INT_MAX);
    const std::wstring digits = Text(tiny + std::numeric_limits<double>::denorm_min());
    // The text is "0." followed by kMaxPrecision digits, hence the 2. A last digit other than zero
    // shows that one decimal fewer would lose part of the value.
    ASSERT_EQ(digits.size(), 2u + String::kMaxPrecision);
    EXPECT_NE(digits.back(), L'0');
    EXPECT_EQ(Text(tiny + 2.0).size(), 2u + String::kMaxPrecision);
}

// Matches printf, which treats a negative precision as if none were given and then uses six
// decimals. Only -1 stands for the general form.
TEST(String, NegativePrecisionsOtherThanMinusOneGiveSixDecimals) {
    for (const int precision : {-2, -1000, INT_MIN}) {
        String s("");
        s.SetPrecision(precision);
        EXPECT_EQ(Text(s + 1.5), L"1.500000") << "precision " << precision;
    }
}

TEST(String, CopyKeepsPrecisionAssignmentDoesNot) {
    String source("s");
    source.SetPrecision(2);
    const String copy(source);
    // The copy constructor takes over the precision of 2 along with the text.
    EXPECT_EQ(Text(copy + 1.0), L"s1.00");

    String target("t");
    target.SetPrecision(1);
    // Assignment replaces the text but leaves the target's own precision of 1, hence "s1.0" below.
    // `plain` never had one set and prints the general form, "s1".
    target = source;
    EXPECT_EQ(Text(target), L"s");
    EXPECT_EQ(Text(target + 1.0), L"s1.0");

    String plain("p");
    plain = source;
    EXPECT_EQ(Text(plain + 1.0), L"s1");
}

struct CommaDecimals : std::numpunct<wchar_t> {
    wchar_t do_decimal_point() const override { return L','; }
};

TEST(String, DoubleFormatIgnoresTheProgramLocale) {
    // The locale object takes ownership of the facet made with `new` and deletes it with its last
    // reference.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
    const String formatted = String("") + 2.5;
    // Restored before the check, so the comma locale does not reach the tests that follow.
    std::locale::global(previous);
    EXPECT_EQ(Text(formatted), L"2.5");
}

TEST(String, SelfAppendDoublesAndSelfAssignKeeps) {
    String s("ab");
    // Source and destination are one object here: an append that grew the buffer before reading
    // the operand could read moved text or a length that had already changed.
    s += s;
    EXPECT_EQ(Text(s), L"abab");
    const String& alias = s;
    // An assignment that emptied the target before copying would lose the text, since both names
    // mean the same object.
    s = alias;
    EXPECT_EQ(Text(s), L"abab");
}

TEST(String, EqualityIsExactAndCaseSensitive) {
    struct Case {
        const char* left;
        const char* right;
        bool equal;
    };
    const Case cases[] = {
        {"Zumvo", "Zumvo", true}, {"", "", true},          {"Zumvo", "zumvo", false},
        {"Zum", "Zumvo", false},  {"Zumvo", "Zum", false}, {"Zumvo", "Zumvx", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(String(c.left) == String(c.right), c.equal) << c.left << " / " << c.right;
        EXPECT_EQ(String(c.left).Equals(String(c.right)), c.equal) << c.left << " / " << c.right;
    }
    // + binds tighter than ==, so this compares two units with one. Equality goes by length and
    // not by the first NUL.
    EXPECT_FALSE(String("a") + L'\0' == String("a")) << "an embedded NUL still counts";
}

TEST(String, StartsWithAndEndsWith) {
    struct Case {
        const char* text;
        const char* piece;
        bool starts;
        bool ends;
    };
    // An empty piece matches at both ends of any text, even an empty one. A piece longer than the
    // text matches at neither, and letter case counts.
    const Case cases[] = {
        {"music.mp3", "", true, true},       {"", "", true, true},
        {"music.mp3", ".mp3", false, true},  {"music.MP3", ".mp3", false, false},
        {"music.mp3", "music", true, false}, {"mp3", "music.mp3", false, false},
        {"abc", "abc", true, true},          {"abc", "abd", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(String(c.text).StartsWith(String(c.piece)), c.starts) << c.text << " starts " << c.piece;
        EXPECT_EQ(String(c.text).EndsWith(String(c.piece)), c.ends) << c.text << " ends " << c.piece;
    }
}

TEST(String, IndexOfAndLastIndexOf) {
    struct Case {
        const char* text;
        wchar_t c;
        int first;
        int last;
    };
    // Searching forwards for NUL finds the terminator, so the result is the length: 3 for "abc"
    // and 0 for empty text. Searching backwards leaves the terminator out and gives -1. Code that
    // takes an index of 0 or more as a real character has to allow for this.
    const Case cases[] = {
        {"a.b.c", L'.', 1, 3}, {"abc", L'a', 0, 0},   {"abc", L'c', 2, 2}, {"abc", L'x', -1, -1},
        {"", L'x', -1, -1},    {"abc", L'\0', 3, -1}, {"", L'\0', 0, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(String(c.text).IndexOf(c.c), c.first) << c.text << " " << static_cast<int>(c.c);
        EXPECT_EQ(String(c.text).LastIndexOf(c.c), c.last) << c.text << " " << static_cast<int>(c.c);
    }
}

TEST(String, CharAtOutsideTheTextIsNul) {
    const String s("abc");
    EXPECT_EQ(s.CharAt(0), L'a');
    EXPECT_EQ(s.CharAt(2), L'c');
    // An index outside the text gives NUL and no error, so a loop may run until it meets NUL. A
    // NUL stored inside the text looks the same, and only GetLength tells them apart.
    for (int index : {3, 4, 1000, -1, INT_MIN, INT_MAX}) EXPECT_EQ(s.CharAt(index), L'\0') << index;
    EXPECT_EQ(String("").CharAt(0), L'\0');
}

TEST(String, SubStringFrom) {
    struct Case {
        const char* text;
        int from;
        const wchar_t* expected;
    };
    // A start at or past the end gives empty text, and so does a negative one, which is not moved
    // up to 0.
    const Case cases[] = {
        {"abc", 0, L"abc"}, {"abc", 1, L"bc"}, {"abc", 2, L"c"}, {"abc", 3, L""},
        {"abc", 9, L""},    {"abc", -1, L""},  {"", 0, L""},     {"abc", INT_MAX, L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Text(String(c.text).SubString(c.from)), c.expected) << c.text << " " << c.from;
}

TEST(String, SubStringFromForCount) {
    struct Case {
        const char* text;
        int from;
        int count;
        const wchar_t* expected;
    };
    // The whole range has to fit: from 2 for 3 would end at 5 in a text of 4, so the result is
    // empty and not the shorter "cd". For 1 and INT_MAX the sum overflows an int, so a check
    // written as from + count > length would not be reliable.
    const Case cases[] = {
        {"abcd", 1, 2, L"bc"}, {"abcd", 0, 4, L"abcd"},   {"abcd", 2, 2, L"cd"},     {"abcd", 2, 3, L""},
        {"abcd", 4, 0, L""},   {"abcd", 1, 0, L""},       {"abcd", 5, 0, L""},       {"abcd", -1, 2, L""},
        {"abcd", 3, -2, L""},  {"abcd", 1, INT_MAX, L""}, {"abcd", INT_MAX, 1, L""}, {"", 0, 0, L""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Text(String(c.text).SubString(c.from, c.count)), c.expected)
            << c.text << " " << c.from << " " << c.count;
    }
}

TEST(String, TrimRemovesOnlySpaces) {
    struct Case {
        const wchar_t* text;
        const wchar_t* expected;
    };
    // Tabs and line breaks stay, and one at the edge stops the trimming there. Text made only of
    // spaces becomes empty.
    const Case cases[] = {
        {L"  a b  ", L"a b"}, {L"\ta ", L"\ta"}, {L"a\n", L"a\n"}, {L"   ", L""}, {L" ", L""},
        {L"", L""},           {L"a", L"a"},      {L" a", L"a"},    {L"a ", L"a"},
    };
    for (const Case& c : cases) EXPECT_EQ(Text(String(c.text).Trim()), c.expected) << "[" << c.text << "]";
}

TEST(String, ReplaceAndCaseChangeTouchOnlyTheirCharacters) {
    EXPECT_EQ(Text(String("a-b-c").Replace(L'-', L'+')), L"a+b+c");
    EXPECT_EQ(Text(String("abc").Replace(L'x', L'+')), L"abc");
    // Boundaries: '@' and '[' around A-Z, '`' and '{' around a-z; nothing above 127 changes.
    const String mixed(L"@AZ[`az{09.\u00e9\u00c9\u00df");
    EXPECT_EQ(Text(mixed.ToUppercase()), L"@AZ[`AZ{09.\u00e9\u00c9\u00df");
    EXPECT_EQ(Text(mixed.ToLowercase()), L"@az[`az{09.\u00e9\u00c9\u00df");
    // The case changes return new Strings and leave the one they are called on as it was.
    EXPECT_EQ(Text(mixed), L"@AZ[`az{09.\u00e9\u00c9\u00df");
}

TEST(String, ToIntegerReadsTheLeadingNumber) {
    struct Case {
        const char* text;
        int expected;
    };
    // Blanks, tabs and line breaks in front are skipped, then one sign and decimal digits are read
    // up to the first other character. So "0x1A" stops at the x and gives 0, and "007" is 7.
    // Numbers too large for an int stop at INT_MAX or INT_MIN instead of wrapping. Text without a
    // number also gives 0, so the result alone does not tell it from "0".
    const Case cases[] = {
        {"42abc", 42},
        {"abc", 0},
        {"", 0},
        {"  -17x", -17},
        {"\t\n 5", 5},
        {"+8", 8},
        {"-", 0},
        {"0x1A", 0},
        {"007", 7},
        {"3.9", 3},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"99999999999", INT_MAX},
        {"-99999999999", INT_MIN},
        {"1e3", 1},
    };
    for (const Case& c : cases) EXPECT_EQ(String(c.text).ToInteger(), c.expected) << c.text;
}

TEST(String, ToDoubleReadsTheLeadingNumber) {
    struct Case {
        const char* text;
        double expected;
    };
    // The decimal sign is a point, so "1,5" stops at the comma and gives 1. Digits before the
    // point may be missing, and an exponent is read: "-.5e-1" is -0.05.
    const Case cases[] = {
        {"3.5x", 3.5}, {"x3.5", 0.0},     {"", 0.0},  {"  -2.5e3", -2500.0}, {"1,5", 1.0}, {".25", 0.25},
        {"7", 7.0},    {"-.5e-1", -0.05}, {"+", 0.0},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(String(c.text).ToDouble(), c.expected) << c.text;
    // The word "inf" is read as a number, so a caller that needs a finite value has to check the
    // result.
    EXPECT_TRUE(std::isinf(String("inf").ToDouble()));
}

} // namespace
