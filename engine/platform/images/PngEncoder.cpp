/*
 * Turns rows of 32-bit premultiplied pixels into a complete PNG in memory and, if asked, writes it
 * to a path. One pass over the picture chooses three or four channels, a second unpacks the rows
 * into scanlines, and DeflateScanlines packs those before they are wrapped in chunks. An empty
 * vector is the one sign of refusal, and the file writers rely on it to tell a bad picture from a
 * failed write.
 */
#include "engine/platform/images/PngEncoder.h"

#include <array>

#include "engine/platform/FileGuard.h"
#include "engine/platform/images/ScanlineDeflater.h"

namespace platform {

namespace {
constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::uint8_t kColourRgb = 2;
constexpr std::uint8_t kColourRgba = 6;
constexpr std::uint8_t kNoFilter = 0;

void PutBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (const int shift : {24, 16, 8, 0}) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// Appends length, type, data and checksum. The type array holds a terminator as its fifth
// character, so four are copied. `start` is taken after the length because PNG's checksum covers
// the type and data but not the length.
void PutChunk(std::vector<std::uint8_t>& out, const char (&type)[5], const std::uint8_t* data, std::size_t size) {
    PutBigEndian(out, static_cast<std::uint32_t>(size));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data, data + size);
    PutBigEndian(out, Crc32(out.data() + start, out.size() - start));
}

bool AllOpaque(const std::uint32_t* pixels, int width, int height, int stride) {
    // The stride counts bytes, so rows are reached through a byte pointer. Widening `y` first
    // keeps the product from overflowing int on a large picture.
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const std::uint8_t*>(pixels) +
                                                                 static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            if ((row[x] >> 24) != 0xFF) return false;
        }
    }
    return true;
}

// Divides the alpha back out, rounding to nearest by adding half the divisor: channel 64 at alpha
// 128 gives (16320 + 64) / 128 = 128. The channel must not exceed alpha, or the result passes 255
// and is cut to its low byte.
std::uint8_t Unpremultiply(std::uint32_t channel, std::uint32_t alpha) {
    // A fully transparent pixel has no colour to recover, and would divide by zero.
    if (alpha == 0) return 0;
    return static_cast<std::uint8_t>((channel * 255 + alpha / 2) / alpha);
}

// The rows as PNG scanlines: a filter byte, then R, G, B (and A) per pixel.
std::vector<std::uint8_t> Scanlines(const std::uint32_t* pixels, int width, int height, int stride, bool opaque) {
    const std::size_t channels = opaque ? 3 : 4;
    // The extra byte is the row's filter type: ten opaque pixels take 1 + 3 x 10 = 31 bytes.
    // EncodePng passes the same sum to DeflateScanlines as the line length, so the two must change
    // together.
    const std::size_t rowBytes = 1 + channels * static_cast<std::size_t>(width);
    std::vector<std::uint8_t> lines(rowBytes * static_cast<std::size_t>(height));
    std::uint8_t* out = lines.data();
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const std::uint8_t*>(pixels) +
                                                                 static_cast<std::ptrdiff_t>(y) * stride);
        *out++ = kNoFilter;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t pixel = row[x];
            const std::uint32_t alpha = pixel >> 24;
            // At alpha 255 premultiplied and plain colour are equal, so the division is skipped.
            if (opaque) {
                out[0] = static_cast<std::uint8_t>(pixel >> 16);
                out[1] = static_cast<std::uint8_t>(pixel >> 8);
                out[2] = static_cast<std::uint8_t>(pixel);
                out += 3;
            } else {
                out[0] = Unpremultiply((pixel >> 16) & 0xFF, alpha);
                out[1] = Unpremultiply((pixel >> 8) & 0xFF, alpha);
                out[2] = Unpremultiply(pixel & 0xFF, alpha);
                out[3] = static_cast<std::uint8_t>(alpha);
                out += 4;
            }
        }
    }
    return lines;
}

} // namespace

std::vector<std::uint8_t> EncodePng(const std::uint32_t* pixels, int width, int height, int stride) {
    if (pixels == nullptr || width < 1 || height < 1 || stride < width * 4) return {};
    const bool opaque = AllOpaque(pixels, width, height, stride);
    const std::size_t pixelBytes = opaque ? 3 : 4;
    const std::vector<std::uint8_t> lines = Scanlines(pixels, width, height, stride, opaque);
    const std::vector<std::uint8_t> packed =
        DeflateScanlines(lines.data(), lines.size(), pixelBytes, 1 + pixelBytes * static_cast<std::size_t>(width));

    std::vector<std::uint8_t> png(kSignature.begin(), kSignature.end());
    // The signature (8), the header chunk (25) and the framing of the data and end chunks (12
    // each) come to 57 bytes, so nothing reallocates.
    png.reserve(packed.size() + 64);
    std::vector<std::uint8_t> header;
    PutBigEndian(header, static_cast<std::uint32_t>(width));
    PutBigEndian(header, static_cast<std::uint32_t>(height));
    // 8 bits per channel, deflate, adaptive filtering (each row says its filter), no interlace.
    header.insert(header.end(), {8, opaque ? kColourRgb : kColourRgba, 0, 0, 0});
    // PNG requires the header chunk first and the end chunk last.
    PutChunk(png, "IHDR", header.data(), header.size());
    PutChunk(png, "IDAT", packed.data(), packed.size());
    PutChunk(png, "IEND", nullptr, 0);
    return png;
}

bool WritePngFile(const std::string& path, const std::uint32_t* pixels, int width, int height, int stride) {
    std::string ignored;
    return WritePngFile(path, pixels, width, height, stride, ignored);
}

bool WritePngFile(const std::string& path, const std::uint32_t* pixels, int width, int height, int stride,
                  std::string& problem) {
    const std::vector<std::uint8_t> png = EncodePng(pixels, width, height, stride);
    // Nothing has touched the file yet, so a refused picture leaves an existing one as it was.
    if (png.empty()) {
        problem = "no picture to write";
        return false;
    }
    return FileGuard::WriteWhole(path, png, problem);
}

} // namespace platform
