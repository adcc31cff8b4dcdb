#pragma once
// The engine's text type: wide characters in an owned array of exactly length + 1 elements.

#include <memory>
#include <string>
#include <string_view>

/// Wide text (one wchar_t per code point) owned in an exact-size, NUL-terminated array.
/// Every change allocates a new array of the new size; copies never share. Narrow text is UTF-8.
/// A String is used by one thread at a time; a copy is independent of its source.
/// Allocation failure (or a size that cannot be represented) propagates as std::bad_alloc.
class String {
public:
    /// Copies the text and the precision.
    String(const String& other);
    /// One character: the byte's value as a signed 8-bit number widened to 16 bits (0x80 gives U+FF80).
    String(char character);
    /// Decodes UTF-8; 7-bit bytes keep their code, malformed bytes become U+FFFD. Null gives empty text.
    String(const char* text);
    /// Decodes the UTF-8 text, all of its bytes (a NUL among them included); malformed bytes become
    /// U+FFFD.
    String(const std::string& utf8);
    /// As the std::string form.
    String(std::string_view utf8);
    /// Copies wide NUL-terminated text. Null gives empty text.
    String(const wchar_t* text);
    /// One character.
    String(wchar_t character);
    virtual ~String();

    /// Copies the other's text; this String keeps its own precision.
    String& operator=(const String& other);

    /// True when both texts have the same length and the same code units (case-sensitive).
    bool operator==(const String& other) const;
    /// Same as operator==.
    bool Equals(const String& other) const;

    /// Appends the operand's text; returns this String.
    String& operator+=(const String& other);
    /// Appends one narrow character (its byte value).
    String& operator+=(char character);
    /// Appends the decimal form ("%d").
    String& operator+=(int number);
    /// Appends the decimal form ("%u").
    String& operator+=(unsigned int number);
    /// Appends the number: fixed with `precision` decimals when set, else the default "%g"-like form.
    String& operator+=(double number);
    /// Appends narrow text, each byte one character.
    String& operator+=(const char* text);
    /// Appends wide text.
    String& operator+=(const wchar_t* text);
    /// Appends one wide character.
    String& operator+=(wchar_t character);

    /// A copy of this String (with its precision) with the operand appended; this String is unchanged.
    String operator+(const String& other) const;
    /// This text followed by the narrow character.
    String operator+(char character) const;
    /// This text followed by the number in decimal.
    String operator+(int number) const;
    /// This text followed by the number in unsigned decimal.
    String operator+(unsigned int number) const;
    /// This text followed by the number as text.
    String operator+(double number) const;
    /// This text followed by the narrow text.
    String operator+(const char* text) const;
    /// This text followed by the wide text.
    String operator+(const wchar_t* text) const;
    /// This text followed by the wide character.
    String operator+(wchar_t character) const;

    /// Number of characters, without the terminator.
    int GetLength() const;
    /// The owned NUL-terminated text; valid while this String lives and is not changed.
    const wchar_t* ToWideText() const;
    /// The text as UTF-8; code units that are no character (a lone surrogate) become U+FFFD.
    std::string ToUtf8() const;
    /// The character at the index; NUL when the index is outside the text.
    wchar_t CharAt(int index) const;
    /// False when this String is shorter than the prefix; else whether it begins with it.
    bool StartsWith(const String& prefix) const;
    /// False when this String is shorter than the suffix; else whether it ends with it.
    bool EndsWith(const String& suffix) const;
    /// Index of the first `character`, scanning up to the terminator (so NUL gives the length); -1 if none.
    int IndexOf(wchar_t character) const;
    /// Index of the last `character`; -1 if none.
    int LastIndexOf(wchar_t character) const;
    /// The text from `from` to the end; empty when `from` is outside the text.
    String SubString(int from) const;
    /// `count` characters from `from`; empty when either is negative or from + count exceeds the length.
    String SubString(int from, int count) const;
    /// A copy with every `oldChar` replaced by `newChar`.
    String Replace(wchar_t oldChar, wchar_t newChar) const;
    /// A copy with A-Z lowered; every other character unchanged.
    String ToLowercase() const;
    /// A copy with a-z raised; every other character unchanged.
    String ToUppercase() const;
    /// A copy without leading and trailing spaces (code 32 only).
    String Trim() const;
    /// The leading decimal integer (white space skipped, optional sign); 0 when there is none.
    /// Values beyond the int range saturate at INT_MIN / INT_MAX.
    int ToInteger() const;
    /// The leading floating-point number (C locale, as wcstod); 0.0 when there is none.
    double ToDouble() const;
    /// The most decimals an appended double gets: 1074, the length of the longest exact decimal
    /// fraction of a double (the smallest subnormal's), so every double still formats exactly.
    static constexpr int kMaxPrecision = 1074;
    /// Sets the number of decimals for appended doubles (-1: default format; other negative values
    /// give six); values above kMaxPrecision are stored as kMaxPrecision. Returns this String.
    String& SetPrecision(int decimals);

private:
    String(const wchar_t* characters, long long length);

    /// Replaces the text with `first` followed by `second` in one new exact-size array.
    void Assign(const wchar_t* first, long long firstLength, const wchar_t* second, long long secondLength);
    void Append(const String& other);

    std::unique_ptr<wchar_t[]> text;
    int size = 1;
    int precision = -1;
};
