/*
 * Converts text one code point at a time in both directions, with IsScalarValue as the shared test
 * of what may pass, so bad input turns into U+FFFD and a conversion never reports failure.
 */
#include "engine/platform/Utf8.h"

namespace platform {

namespace {
constexpr char32_t kReplacement = 0xFFFD;

bool IsScalarValue(char32_t c) { return c < 0x110000 && (c < 0xD800 || c > 0xDFFF); }

void Append(std::string& out, char32_t c) {
    // Replacing first keeps surrogates and values above 0x10FFFF out of the branches below;
    // U+20AC, for example, takes the three-byte one and gives E2 82 AC.
    if (!IsScalarValue(c)) c = kReplacement;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}
} // namespace

std::string ToUtf8(std::wstring_view text) {
    std::string out;
    out.reserve(text.size());
    for (wchar_t w : text) Append(out, static_cast<char32_t>(static_cast<std::make_unsigned_t<wchar_t>>(w)));
    return out;
}

std::wstring FromUtf8(std::string_view text) {
    std::wstring out;
    // Enough for any input, since each character written consumes at least one byte.
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // Stays 0 for a stray continuation byte or a lead of 0xF8 and above, which makes the
        // sequence invalid.
        int length = 0;
        char32_t c = 0;
        char32_t minimum = 0;
        if (lead < 0x80) {
            length = 1, c = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2, c = lead & 0x1F, minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, c = lead & 0x0F, minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, c = lead & 0x07, minimum = 0x10000;
        }
        // Checked before the loop so that a sequence cut off by the end of the text is never read
        // past it.
        bool valid = length > 0 && i + length <= text.size();
        for (int k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        // The minimum rejects overlong forms: C0 80 decodes to 0, below 0x80.
        if (valid && c >= minimum && IsScalarValue(c)) {
            out += static_cast<wchar_t>(c);
            i += length;
        } else {
            out += static_cast<wchar_t>(kReplacement);
            // Skips only the lead, so the following bytes are tried afresh: E2 82 41 gives two
            // U+FFFD and then "A".
            ++i;
        }
    }
    return out;
}

} // namespace platform
