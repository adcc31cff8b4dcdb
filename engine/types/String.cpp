/*
 * Keeps wide text in an owned array that is replaced whenever text is assigned or appended. The
 * constructors, assignment and the += operators all end in Assign, the one place that sets both
 * the array and its size; the + operators append to a copy. The size counts the terminator, so it
 * is at least 1, and the scanning methods rely on that final NUL to stop. The precision belongs to
 * the String rather than its text: copy construction carries it over, assignment does not. Doubles
 * are formatted in the classic locale.
 */
#include "engine/types/String.h"

#include "engine/platform/Utf8.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <iomanip>
#include <locale.h>
#include <locale>
#include <new>
#include <sstream>
#include <string>

namespace {

/// A new array of `size` elements. Sizes whose count does not fit an int, or whose byte count does not
/// fit 32 bits, are refused rather than wrapped around.
std::unique_ptr<wchar_t[]> Allocate(long long size) {
    // The parameter is long long so that two int lengths plus 1 cannot overflow before this test.
    // Where wchar_t has 4 bytes, the byte limit is the tighter one and stops at 1073741823
    // elements. Assign's cast to int depends on this check.
    if (size < 1 || size > INT_MAX || static_cast<unsigned long long>(size) * sizeof(wchar_t) > UINT32_MAX) {
        throw std::bad_alloc();
    }
    // The elements start uninitialised, so the caller must write all of them, the terminator
    // included.
    return std::make_unique_for_overwrite<wchar_t[]>(static_cast<std::size_t>(size));
}

std::wstring FormatDouble(double number, int precision) {
    std::wostringstream stream;
    // Numbers are part of the engine's fixed text forms; a program-wide locale must not change them.
    stream.imbue(std::locale::classic());
    // With precision 2 the number 2.5 becomes "2.50"; with -1 the stream's default of six
    // significant digits applies and 0.1234567 becomes "0.123457".
    if (precision != -1) stream << std::fixed << std::setprecision(precision);
    stream << number;
    return stream.str();
}

/// The C locale, so that number parsing does not depend on what a library set with setlocale.
locale_t CLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", nullptr);
    return locale;
}

} // namespace

// Takes an explicit length, so the characters need no terminator and may contain NULs. The
// precision stays at its default of -1.
String::String(const wchar_t* characters, long long length) { Assign(characters, length, nullptr, 0); }

String::String(const String& other) : precision(other.precision) {
    Assign(other.text.get(), other.GetLength(), nullptr, 0);
}

String::String(char character) {
    // Sign-extended to 16 bits, so bytes 128 to 255 land on U+FF80 to U+FFFF: real code points.
    const wchar_t wide = static_cast<char16_t>(static_cast<signed char>(character));
    Assign(&wide, 1, nullptr, 0);
}

String::String(const char* narrow) {
    const std::wstring wide = narrow == nullptr ? std::wstring() : platform::FromUtf8(narrow);
    Assign(wide.data(), static_cast<long long>(wide.size()), nullptr, 0);
}

String::String(const std::string& utf8) : String(std::string_view(utf8)) {}

String::String(std::string_view utf8) {
    const std::wstring wide = platform::FromUtf8(utf8);
    Assign(wide.data(), static_cast<long long>(wide.size()), nullptr, 0);
}

// Both arguments test for null because wcslen must not be given a null pointer.
String::String(const wchar_t* wide) : String(wide == nullptr ? L"" : wide, wide == nullptr ? 0 : std::wcslen(wide)) {}

String::String(wchar_t character) : String(&character, 1) {}

String::~String() = default;

// The self test only saves a needless reallocation.
String& String::operator=(const String& other) {
    if (this != &other) Assign(other.text.get(), other.GetLength(), nullptr, 0);
    return *this;
}

bool String::operator==(const String& other) const {
    // Comparing the sizes first keeps wmemcmp inside both arrays; NULs within the text are
    // compared like other characters.
    return size == other.size && std::wmemcmp(text.get(), other.text.get(), static_cast<std::size_t>(size - 1)) == 0;
}

bool String::Equals(const String& other) const { return *this == other; }

// Joining "ab" and "c" allocates 4 elements and sets size to 4. If Allocate throws, the old text
// and size are untouched. The length tests keep the null pointers that callers pass with length 0
// away from wmemcpy.
void String::Assign(const wchar_t* first, long long firstLength, const wchar_t* second, long long secondLength) {
    // The new array is filled before the old one is released, so either source may be this String's text.
    std::unique_ptr<wchar_t[]> fresh = Allocate(firstLength + secondLength + 1);
    if (firstLength > 0) std::wmemcpy(fresh.get(), first, static_cast<std::size_t>(firstLength));
    if (secondLength > 0) std::wmemcpy(fresh.get() + firstLength, second, static_cast<std::size_t>(secondLength));
    fresh[static_cast<std::size_t>(firstLength + secondLength)] = L'\0';
    text = std::move(fresh);
    size = static_cast<int>(firstLength + secondLength + 1);
}

// Copies the whole existing text again, so building a long text from many small pieces costs
// quadratic time.
void String::Append(const String& other) { Assign(text.get(), GetLength(), other.text.get(), other.GetLength()); }

String& String::operator+=(const String& other) {
    Append(other);
    return *this;
}

// Without this overload a char would be promoted to int and appended as digits.
String& String::operator+=(char character) { return *this += String(character); }

String& String::operator+=(int number) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%d", number);
    return *this += String(buffer);
}

String& String::operator+=(unsigned int number) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%u", number);
    return *this += String(buffer);
}

// Uses the precision of the String being appended to, so SetPrecision affects only numbers added
// after it.
String& String::operator+=(double number) { return *this += String(FormatDouble(number, precision).c_str()); }

String& String::operator+=(const char* narrow) { return *this += String(narrow); }

String& String::operator+=(const wchar_t* wide) { return *this += String(wide); }

String& String::operator+=(wchar_t character) { return *this += String(character); }

// This and the overloads below append to a temporary copy, which carries the precision along, so a
// chain of + keeps its number format.
String String::operator+(const String& other) const { return String(*this) += other; }
String String::operator+(char character) const { return String(*this) += character; }
String String::operator+(int number) const { return String(*this) += number; }
String String::operator+(unsigned int number) const { return String(*this) += number; }
String String::operator+(double number) const { return String(*this) += number; }
String String::operator+(const char* narrow) const { return String(*this) += narrow; }
String String::operator+(const wchar_t* wide) const { return String(*this) += wide; }
String String::operator+(wchar_t character) const { return String(*this) += character; }

int String::GetLength() const { return size - 1; }

const wchar_t* String::ToWideText() const { return text.get(); }

// The length is passed explicitly, so a NUL inside the text does not cut the result short.
std::string String::ToUtf8() const {
    return platform::ToUtf8(std::wstring_view(text.get(), static_cast<std::size_t>(GetLength())));
}

wchar_t String::CharAt(int index) const {
    if (index < 0 || index > GetLength() - 1) return L'\0';
    return text[static_cast<std::size_t>(index)];
}

bool String::StartsWith(const String& prefix) const {
    if (GetLength() < prefix.GetLength()) return false;
    return std::wmemcmp(text.get(), prefix.text.get(), static_cast<std::size_t>(prefix.GetLength())) == 0;
}

bool String::EndsWith(const String& suffix) const {
    if (GetLength() < suffix.GetLength()) return false;
    // An empty suffix makes SubString start at the length, which yields empty text, so the answer
    // is true.
    return suffix.Equals(SubString(GetLength() - suffix.GetLength()));
}

// No bounds test is needed, as the terminator ends the loop. Testing again after it tells a search
// for NUL itself from a miss.
int String::IndexOf(wchar_t character) const {
    int index = 0;
    while (text[static_cast<std::size_t>(index)] != character && text[static_cast<std::size_t>(index)] != L'\0') {
        ++index;
    }
    return text[static_cast<std::size_t>(index)] == character ? index : -1;
}

int String::LastIndexOf(wchar_t character) const {
    for (int index = GetLength() - 1; index >= 0; --index) {
        if (text[static_cast<std::size_t>(index)] == character) return index;
    }
    return -1;
}

// The result is built from bare characters and has the default precision, unlike Replace and the
// case conversions, which start from a full copy.
String String::SubString(int from) const {
    if (from < 0 || from > GetLength() - 1) return String(L"", 0);
    return String(text.get() + from, GetLength() - from);
}

String String::SubString(int from, int count) const {
    // The sum is formed in long long, so from 1 with count INT_MAX is rejected instead of
    // overflowing. Starting at the length with count 0 is allowed.
    if (from < 0 || count < 0 || static_cast<long long>(from) + count > GetLength()) return String(L"", 0);
    return String(text.get() + from, count);
}

String String::Replace(wchar_t oldChar, wchar_t newChar) const {
    String result(*this);
    for (int index = 0; index < GetLength(); ++index) {
        // Editing in place is fine because the copy owns its array and the length does not change.
        if (result.text[static_cast<std::size_t>(index)] == oldChar)
            result.text[static_cast<std::size_t>(index)] = newChar;
    }
    return result;
}

String String::ToLowercase() const {
    String result(*this);
    for (int index = 0; index < GetLength(); ++index) {
        wchar_t& c = result.text[static_cast<std::size_t>(index)];
        // ASCII capitals lie 32 below their small letters: A is 65, a is 97.
        if (c >= L'A' && c <= L'Z') c += 32;
    }
    return result;
}

String String::ToUppercase() const {
    String result(*this);
    for (int index = 0; index < GetLength(); ++index) {
        wchar_t& c = result.text[static_cast<std::size_t>(index)];
        if (c >= L'a' && c <= L'z') c -= 32;
    }
    return result;
}

// For "  ab " leading is 2 and last is 3, so 2 characters are kept. For three spaces leading is 3
// and last stops at 0; the count of -2 makes SubString return empty text.
String String::Trim() const {
    int leading = 0;
    while (text[static_cast<std::size_t>(leading)] == L' ') ++leading;
    int last = GetLength() - 1;
    while (last > 0 && text[static_cast<std::size_t>(last)] == L' ') --last;
    return SubString(leading, last - leading + 1);
}

int String::ToInteger() const {
    // wcstoll and a clamp: the leading number as _wtoi reads it, without undefined overflow.
    const long long value = std::wcstoll(text.get(), nullptr, 10);
    // The text "3000000000" gives 2147483647. Longer digit runs saturate inside wcstoll first and
    // end at the same limits.
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

double String::ToDouble() const {
    const locale_t locale = CLocale();
    // The fallback reads the decimal point by the current locale, and is reached only if the C
    // locale could not be created.
    return locale != locale_t{} ? wcstod_l(text.get(), nullptr, locale) : std::wcstod(text.get(), nullptr);
}

// There is no lower clamp, because -1 must reach FormatDouble as the mark for the default form.
String& String::SetPrecision(int decimals) {
    // More decimals could only add zeros, and the stream would need room for all of them at once.
    precision = decimals > kMaxPrecision ? kMaxPrecision : decimals;
    return *this;
}
