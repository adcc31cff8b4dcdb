#pragma once
// A picture's size as its file's header states it, read before anything is decoded.

#include <cstddef>
#include <span>
#include <string_view>

namespace platform {

/// The size a picture claims, so that a decoder is never asked to allocate for an absurd one. Reads
/// PNG, JPEG, GIF (the screen and the first frame), BMP, WebP, QOI, PCX, PNM and, when the caller
/// knows the data is one, TGA: the formats the engine decodes, each by its own decoder. A JPEG's scans
/// are counted too, as each progressive one costs a pass over the whole picture. Pure computation;
/// any thread.
class ImageHeader {
public:
    /// The largest width or height a picture may claim.
    static constexpr long long kMaxSide = 16384;
    /// The most pixels a picture may claim in all (256 MiB once decoded to 32 bits a pixel).
    static constexpr long long kMaxPixels = 1LL << 26;

    /// The most scans a JPEG may have (a progressive one from common encoders has about 10).
    static constexpr long long kMaxScans = 100;

    enum class Kind {
        Unrecognised, ///< none of the formats above: only the decoder can tell its size
        Sized,        ///< a recognised format whose header gave width and height
        Unreadable,   ///< a recognised signature whose header is cut short or inconsistent
    };

    /// Which format the header is of: the decoder that may read the data.
    enum class Format { None, Png, Jpeg, Gif, Bmp, WebP, Qoi, Pcx, Pnm, Tga };

    /// Reads the header at the start of `bytes` (the whole file, or at least its first part).
    /// `maybeTga`: the name says TGA, a format without a signature.
    static ImageHeader Read(std::span<const std::byte> bytes, bool maybeTga);

    /// The name of a picture format that the engine does not decode because its size cannot be read
    /// safely before decoding ("SVG", "XCF", "ICO", "TIFF" ...), found from its signature; empty when
    /// the data has none of those signatures.
    static std::string_view UnsizedFormatName(std::span<const std::byte> bytes);

    Kind GetKind() const { return kind; }
    Format GetFormat() const { return format; }
    /// The scans (start-of-scan markers) of a JPEG; 0 for any other format.
    long long GetScans() const { return scans; }
    long long GetWidth() const { return width; }
    long long GetHeight() const { return height; }
    /// Whether a picture of this size may be decoded: both sides from 1 to kMaxSide and no more than
    /// kMaxPixels in all. False unless Sized.
    bool WithinLimits() const;

private:
    ImageHeader(Kind result, Format type, long long pixelWidth, long long pixelHeight, long long scanCount = 0)
        : kind(result), format(type), width(pixelWidth), height(pixelHeight), scans(scanCount) {}

    Kind kind;
    Format format;
    long long width;
    long long height;
    long long scans;
};

} // namespace platform
