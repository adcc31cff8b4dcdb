#include "engine/platform/images/PngDataCheck.h"

#include <zlib.h>

#include <array>
#include <climits>
#include <cstdint>
#include <optional>

namespace platform {

namespace {

using Bytes = std::span<const std::byte>;

// What may inflate past the rows before the data counts as running on.
constexpr std::uint64_t kSpare = 64 * 1024;

unsigned At(Bytes b, std::size_t i) { return std::to_integer<unsigned>(b[i]); }
std::uint64_t Be32(Bytes b, std::size_t i) {
    return (std::uint64_t{At(b, i)} << 24) | (At(b, i + 1) << 16) | (At(b, i + 2) << 8) | At(b, i + 3);
}
bool IsType(Bytes b, std::size_t i, const char* type) {
    for (std::size_t k = 0; k < 4; ++k) {
        if (At(b, i + k) != static_cast<unsigned char>(type[k])) return false;
    }
    return true;
}

std::optional<std::uint64_t> Channels(unsigned colourType) {
    switch (colourType) {
    case 0:
    case 3:
        return 1;
    case 2:
        return 3;
    case 4:
        return 2;
    case 6:
        return 4;
    default:
        return std::nullopt;
    }
}

// Each row is a filter byte and its packed pixels.
std::uint64_t RowsSize(std::uint64_t width, std::uint64_t height, std::uint64_t bitsPerPixel) {
    if (width == 0 || height == 0) return 0;
    return height * (1 + (width * bitsPerPixel + 7) / 8);
}

// The inflated size the header asks for, interlaced in seven passes or not.
std::optional<std::uint64_t> RowsNeeded(Bytes b) {
    if (b.size() < 33 || !IsType(b, 12, "IHDR")) return std::nullopt;
    const std::uint64_t width = Be32(b, 16), height = Be32(b, 20);
    const auto channels = Channels(At(b, 25));
    if (!channels || width > INT_MAX || height > INT_MAX) return std::nullopt;
    const std::uint64_t bits = *channels * At(b, 24);
    if (At(b, 28) == 0) return RowsSize(width, height, bits);
    struct Pass {
        std::uint64_t x, y, dx, dy;
    };
    constexpr Pass kAdam7[] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                               {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    std::uint64_t total = 0;
    for (const Pass& pass : kAdam7) {
        const std::uint64_t w = width > pass.x ? (width - pass.x + pass.dx - 1) / pass.dx : 0;
        const std::uint64_t h = height > pass.y ? (height - pass.y + pass.dy - 1) / pass.dy : 0;
        total += RowsSize(w, h, bits);
    }
    return total;
}

// Inflates into a scratch buffer, counting; owns zlib's state.
class Inflater {
public:
    Inflater() { ready = inflateInit(&stream) == Z_OK; }
    ~Inflater() {
        if (ready) inflateEnd(&stream);
    }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    bool IsReady() const { return ready; }
    /// Feeds one piece of the stream; false once it ended, failed or went past `limit` bytes out.
    bool Feed(Bytes piece, std::uint64_t limit) {
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<std::byte*>(piece.data()));
        stream.avail_in = static_cast<uInt>(piece.size());
        while (stream.avail_in > 0) {
            stream.next_out = scratch.data();
            stream.avail_out = static_cast<uInt>(scratch.size());
            const int result = inflate(&stream, Z_NO_FLUSH);
            produced += scratch.size() - stream.avail_out;
            if (produced > limit) {
                overrun = true;
                return false;
            }
            if (result != Z_OK) return false;
        }
        return true;
    }
    bool Overran() const { return overrun; }

private:
    z_stream stream{};
    bool ready = false;
    bool overrun = false;
    std::uint64_t produced = 0;
    std::array<Bytef, 64 * 1024> scratch{};
};

} // namespace

bool IsPngDataWithinHeader(std::span<const std::byte> png) {
    const auto needed = RowsNeeded(png);
    if (!needed) return true;
    Inflater inflater;
    if (!inflater.IsReady()) return true;
    bool seenData = false;
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::uint64_t length = Be32(png, at);
        if (length > png.size() - at - 12) break;
        const bool data = IsType(png, at + 4, "IDAT");
        // The image data is one run of IDAT chunks: what comes after it is never decoded.
        if (!data && seenData) break;
        if (data) {
            seenData = true;
            if (!inflater.Feed(png.subspan(at + 8, static_cast<std::size_t>(length)), *needed + kSpare)) break;
        }
        at += 12 + static_cast<std::size_t>(length);
    }
    return !inflater.Overran();
}

} // namespace platform
