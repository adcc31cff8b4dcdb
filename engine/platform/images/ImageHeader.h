#pragma once
// A picture's size as its file's header states it, read before anything is decoded.

#include <cstddef>
#include <span>

namespace platform {

/// The size a picture claims, so that a decoder is never asked to allocate for an absurd one. Reads
/// PNG, JPEG, GIF (the screen and the first frame), BMP, WebP, QOI, PCX, PNM and, when the caller
/// knows the data is one, TGA. Pure computation; any thread.
class ImageHeader {
public:
    /// The largest width or height a picture may claim.
    static constexpr long long kMaxSide = 16384;
    /// The most pixels a picture may claim in all (256 MiB once decoded to 32 bits a pixel).
    static constexpr long long kMaxPixels = 1LL << 26;

    enum class Kind {
        Unrecognised, ///< none of the formats above: only the decoder can tell its size
        Sized,        ///< a recognised format whose header gave width and height
        Unreadable,   ///< a recognised signature whose header is cut short or inconsistent
    };

    /// Reads the header at the start of `bytes` (the whole file, or at least its first part).
    /// `maybeTga`: the name says TGA, a format without a signature.
    static ImageHeader Read(std::span<const std::byte> bytes, bool maybeTga);

    Kind GetKind() const { return kind; }
    long long GetWidth() const { return width; }
    long long GetHeight() const { return height; }
    /// Whether a picture of this size may be decoded: both sides from 1 to kMaxSide and no more than
    /// kMaxPixels in all. False unless Sized.
    bool WithinLimits() const;

private:
    ImageHeader(Kind kind, long long width, long long height) : kind(kind), width(width), height(height) {}

    Kind kind;
    long long width;
    long long height;
};

} // namespace platform
