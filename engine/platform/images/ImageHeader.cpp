/*
 * Finds a picture's format and stated size from its bytes, without decoding. Read offers the data
 * to one reader per format in turn; a reader answers that the data is not its own, that its header
 * is cut short, or with a size, and the first to claim the data decides. A JPEG's scans are
 * counted as well, which means walking its markers to the end of the image. TGA has no signature,
 * so it comes last and only when the caller asks. Readers test with Has before they read through
 * At. Sizes are passed on as stated, even zero or negative, and WithinLimits judges them.
 */
#include "engine/platform/images/ImageHeader.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace platform {

namespace {

using Bytes = std::span<const std::byte>;

// Wide enough for any 32-bit field of a header, and signed so that a negative side survives until
// WithinLimits refuses it.
struct Size {
    long long width;
    long long height;
};

// The result of one format's reader: nothing when the signature is not its own.
using Claim = std::optional<std::optional<Size>>;

const Claim kNotMine = std::nullopt;
// The outer optional is filled and the inner one empty: the signature matched but no size could be
// read. A plain nullopt would mean kNotMine.
const Claim kCutShort = std::optional<Size>();

unsigned At(Bytes b, std::size_t i) { return std::to_integer<unsigned>(b[i]); }
// Subtracting instead of adding keeps a huge offset from wrapping: of 10 bytes, 4 from offset 8
// fail because only 2 are left.
bool Has(Bytes b, std::size_t offset, std::size_t count) { return offset <= b.size() && count <= b.size() - offset; }
long long Be16(Bytes b, std::size_t i) { return (At(b, i) << 8) | At(b, i + 1); }
long long Le16(Bytes b, std::size_t i) { return At(b, i) | (At(b, i + 1) << 8); }
long long Le24(Bytes b, std::size_t i) { return Le16(b, i) | (static_cast<long long>(At(b, i + 2)) << 16); }
long long Be32(Bytes b, std::size_t i) { return (Be16(b, i) << 16) | Be16(b, i + 2); }
long long Le32Signed(Bytes b, std::size_t i) {
    const auto bits = static_cast<std::uint32_t>(Le16(b, i) | (Le16(b, i + 2) << 16));
    return static_cast<std::int32_t>(bits);
}

// The text ends at its first NUL, so a signature with a zero byte needs the explicit length that
// UnsizedFormatName uses.
bool Starts(Bytes b, std::size_t offset, const char* text) {
    for (std::size_t i = 0; text[i] != '\0'; ++i) {
        if (!Has(b, offset + i, 1) || At(b, offset + i) != static_cast<unsigned char>(text[i])) return false;
    }
    return true;
}

Claim Png(Bytes b) {
    if (!Starts(b, 0, "\x89PNG\r\n\x1a\n")) return kNotMine;
    if (!Has(b, 16, 8) || !Starts(b, 12, "IHDR")) return kCutShort;
    return Size{Be32(b, 16), Be32(b, 20)};
}

bool IsStartOfFrame(unsigned marker) {
    // C4, C8 and CC lie in the range but do not start a frame (C4 holds Huffman tables), so no
    // size may be read from them.
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// These have no length field; taking the next two bytes for one would jump to a wrong place.
bool IsStandalone(unsigned marker) { return marker == 0x01 || marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7); }

// The start of the next marker from p, past stray bytes (entropy-coded data among them: there a 0xFF
// is followed by 0x00 or a restart, both skipped by the callers) and fill bytes; kEnd at the end.
constexpr unsigned kEnd = 0x100;
unsigned NextMarker(Bytes b, std::size_t& p) {
    while (Has(b, p, 1) && At(b, p) != 0xFF) ++p;
    while (Has(b, p, 1) && At(b, p) == 0xFF) ++p;
    // p ends just past the marker, where a segment's length starts. kEnd is above any byte value,
    // so it cannot be taken for a marker.
    return Has(b, p, 1) ? At(b, p++) : kEnd;
}

// The start-of-scan markers from p to the end of the image.
long long CountScans(Bytes b, std::size_t p) {
    long long scans = 0;
    while (true) {
        const unsigned marker = NextMarker(b, p);
        if (marker == kEnd || marker == 0xD9) return scans;
        if (marker == 0x00 || IsStandalone(marker)) continue;
        if (marker == 0xDA) ++scans;
        if (!Has(b, p, 2)) return scans;
        // The length counts its own two bytes, so this lands on the next segment; after a scan
        // header it lands in coded data, which NextMarker reads past. Even a length of 0 cannot
        // loop for ever, as NextMarker has already moved p on.
        p += static_cast<std::size_t>(Be16(b, p));
    }
}

Claim Jpeg(Bytes b, long long& scans) {
    if (!Has(b, 0, 3) || At(b, 0) != 0xFF || At(b, 1) != 0xD8 || At(b, 2) != 0xFF) return kNotMine;
    std::size_t p = 2;
    while (true) {
        // Like the decoder, skip stray bytes and fill bytes before a marker.
        const unsigned marker = NextMarker(b, p);
        if (marker == kEnd) return kCutShort;
        if (IsStandalone(marker)) continue;
        if (marker == 0xD9 || marker == 0xDA || !Has(b, p, 2)) return kCutShort; // no frame before the data
        if (IsStartOfFrame(marker)) {
            if (!Has(b, p, 7)) return kCutShort;
            scans = CountScans(b, p + static_cast<std::size_t>(Be16(b, p)));
            // After the 2-byte length and 1-byte precision come the height, then the width.
            return Size{Be16(b, p + 5), Be16(b, p + 3)};
        }
        p += static_cast<std::size_t>(Be16(b, p));
    }
}

Claim Gif(Bytes b) {
    if (!Starts(b, 0, "GIF87a") && !Starts(b, 0, "GIF89a")) return kNotMine;
    if (!Has(b, 6, 7)) return kCutShort;
    Size size{Le16(b, 6), Le16(b, 8)};
    std::size_t p = 13;
    // The colour table holds 3 bytes for each of 2^(n+1) entries, n being the low three bits: n =
    // 7 gives 3 << 8 = 768 bytes.
    if (At(b, 10) & 0x80) p += 3u << ((At(b, 10) & 7) + 1);
    // The first frame may claim more than the screen; the larger of the two counts.
    while (Has(b, p, 1)) {
        const unsigned block = At(b, p);
        if (block == 0x2C) {
            if (!Has(b, p + 1, 8)) return kCutShort;
            size.width = std::max(size.width, Le16(b, p + 5));
            size.height = std::max(size.height, Le16(b, p + 7));
            return size;
        }
        if (block == 0x3B) return kCutShort; // the trailer, before any frame
        if (block != 0x21) {
            ++p; // a stray byte, which the decoder skips too
            continue;
        }
        if (!Has(b, p, 2)) return kCutShort;
        p += 2;
        while (Has(b, p, 1) && At(b, p) != 0) p += At(b, p) + 1u;
        // An extension is a run of sub-blocks, each a count byte and that many bytes, ended by a
        // count of 0, which this steps over.
        ++p;
    }
    return kCutShort;
}

Claim Bmp(Bytes b) {
    if (!Starts(b, 0, "BM")) return kNotMine;
    if (!Has(b, 14, 4)) return kCutShort;
    if (Le32Signed(b, 14) == 12) {
        if (!Has(b, 18, 4)) return kCutShort;
        return Size{Le16(b, 18), Le16(b, 20)};
    }
    if (!Has(b, 18, 8)) return kCutShort;
    // A negative height means rows stored top to bottom.
    return Size{Le32Signed(b, 18), std::llabs(Le32Signed(b, 22))};
}

Claim WebP(Bytes b) {
    if (!Starts(b, 0, "RIFF") || !Starts(b, 8, "WEBP")) return kNotMine;
    if (Starts(b, 12, "VP8 ")) {
        if (!Has(b, 26, 4)) return kCutShort;
        return Size{Le16(b, 26) & 0x3FFF, Le16(b, 28) & 0x3FFF};
    }
    if (Starts(b, 12, "VP8L")) {
        if (!Has(b, 21, 4)) return kCutShort;
        const long long bits = Le16(b, 21) | (Le16(b, 23) << 16);
        // Two 14-bit fields, each holding the side less one: 639 and 479 stand for 640 x 480.
        return Size{(bits & 0x3FFF) + 1, ((bits >> 14) & 0x3FFF) + 1};
    }
    if (Starts(b, 12, "VP8X")) {
        if (!Has(b, 24, 6)) return kCutShort;
        return Size{Le24(b, 24) + 1, Le24(b, 27) + 1};
    }
    return kCutShort;
}

Claim Qoi(Bytes b) {
    if (!Starts(b, 0, "qoif")) return kNotMine;
    if (!Has(b, 4, 8)) return kCutShort;
    return Size{Be32(b, 4), Be32(b, 8)};
}

Claim Pcx(Bytes b) {
    if (!Has(b, 0, 3) || At(b, 0) != 0x0A || At(b, 1) > 5 || At(b, 2) != 1) return kNotMine;
    if (!Has(b, 4, 8)) return kCutShort;
    // The corners are inclusive, so 0 to 639 is 640 wide. Reversed corners give a side below 1,
    // which WithinLimits refuses.
    return Size{Le16(b, 8) - Le16(b, 4) + 1, Le16(b, 10) - Le16(b, 6) + 1};
}

// A decimal number of a PNM header after blanks and comments; values past any limit saturate.
std::optional<long long> PnmNumber(Bytes b, std::size_t& p) {
    while (Has(b, p, 1)) {
        const unsigned c = At(b, p);
        if (c == '#') {
            while (Has(b, p, 1) && At(b, p) != '\n' && At(b, p) != '\r') ++p;
        } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f') {
            ++p;
        } else {
            break;
        }
    }
    if (!Has(b, p, 1) || At(b, p) < '0' || At(b, p) > '9') return std::nullopt;
    long long value = 0;
    for (; Has(b, p, 1) && At(b, p) >= '0' && At(b, p) <= '9'; ++p) {
        // Held at 2^40, far above kMaxSide, so a long run of digits cannot overflow.
        value = std::min(value * 10 + (At(b, p) - '0'), 1LL << 40);
    }
    return value;
}

Claim Pnm(Bytes b) {
    if (!Has(b, 0, 2) || At(b, 0) != 'P' || At(b, 1) < '1' || At(b, 1) > '6') return kNotMine;
    std::size_t p = 2;
    const auto width = PnmNumber(b, p);
    const auto height = width ? PnmNumber(b, p) : std::nullopt;
    if (!height) return kCutShort;
    return Size{*width, *height};
}

Claim Tga(Bytes b) {
    // Never answers kNotMine: any 18 bytes pass for a header. Read relies on this when it looks
    // into the claim without testing it first.
    if (!Has(b, 0, 18)) return kCutShort;
    return Size{Le16(b, 12), Le16(b, 14)};
}

} // namespace

ImageHeader ImageHeader::Read(std::span<const std::byte> bytes, bool maybeTga) {
    struct Reader {
        Format format;
        Claim (*read)(Bytes);
    };
    // Jpeg stands apart from the table below because it also hands back a scan count.
    long long scans = 0;
    const Claim jpeg = Jpeg(bytes, scans);
    if (jpeg) {
        if (!*jpeg) return {Kind::Unreadable, Format::Jpeg, 0, 0};
        return {Kind::Sized, Format::Jpeg, (*jpeg)->width, (*jpeg)->height, scans};
    }
    constexpr Reader kReaders[] = {{Format::Png, Png}, {Format::Gif, Gif}, {Format::Bmp, Bmp}, {Format::WebP, WebP},
                                   {Format::Qoi, Qoi}, {Format::Pcx, Pcx}, {Format::Pnm, Pnm}};
    for (const Reader& reader : kReaders) {
        const Claim claim = reader.read(bytes);
        if (!claim) continue;
        if (!*claim) return {Kind::Unreadable, reader.format, 0, 0};
        return {Kind::Sized, reader.format, (*claim)->width, (*claim)->height};
    }
    if (maybeTga) {
        const Claim claim = Tga(bytes);
        if (!*claim) return {Kind::Unreadable, Format::Tga, 0, 0};
        return {Kind::Sized, Format::Tga, (*claim)->width, (*claim)->height};
    }
    return {Kind::Unrecognised, Format::None, 0, 0};
}

std::string_view ImageHeader::UnsizedFormatName(std::span<const std::byte> bytes) {
    struct Signature {
        std::size_t offset;
        const char* text;
        std::size_t length;
        std::string_view name;
    };
    static constexpr Signature kSignatures[] = {
        {0, "gimp xcf", 8, "XCF"},  {0, "\0\0\1\0", 4, "ICO"},  {0, "\0\0\2\0", 4, "CUR"},
        {0, "/* XPM */", 9, "XPM"}, {8, "ILBM", 4, "LBM"},      {8, "PBM ", 4, "LBM"},
        {0, "P7 332", 6, "XV"},     {0, "II*\0", 4, "TIFF"},    {0, "MM\0*", 4, "TIFF"},
        {4, "ftypavif", 8, "AVIF"}, {4, "ftypavis", 8, "AVIF"}, {0, "\xFF\x0A", 2, "JPEG XL"},
        {4, "JXL ", 4, "JPEG XL"},
    };
    for (const Signature& signature : kSignatures) {
        if (!Has(bytes, signature.offset, signature.length)) continue;
        bool same = true;
        for (std::size_t i = 0; i < signature.length && same; ++i) {
            same = At(bytes, signature.offset + i) == static_cast<unsigned char>(signature.text[i]);
        }
        if (same) return signature.name;
    }
    // The SVG decoder looks for its element anywhere in the first 4 KiB, as does this.
    const std::string_view start(reinterpret_cast<const char*>(bytes.data()),
                                 std::min<std::size_t>(bytes.size(), 4096));
    if (start.find("<svg") != std::string_view::npos) return "SVG";
    return {};
}

bool ImageHeader::WithinLimits() const {
    // The sides are tested before the product, which could overflow with two PNM sides of 2^40.
    return kind == Kind::Sized && width >= 1 && height >= 1 && width <= kMaxSide && height <= kMaxSide &&
           width * height <= kMaxPixels;
}

} // namespace platform
