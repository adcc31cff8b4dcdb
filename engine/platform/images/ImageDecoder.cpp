#include "engine/platform/images/ImageDecoder.h"

// Decoding is SDL2_image's (itself on SDL's surfaces), which reads every format the engine promises
// from one call; so this is the one folder besides platform/sdl that calls SDL.
#include <SDL.h>
#include <SDL_image.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "engine/platform/Diagnostics.h"
#include "engine/platform/Utf8.h"
#include "engine/platform/images/ImageHeader.h"
#include "engine/platform/images/ImageScaling.h"
#include "engine/platform/sdl/SurfacePtr.h"

namespace platform {

namespace {
void FreeSurface(void* surface) { SDL_FreeSurface(static_cast<SDL_Surface*>(surface)); }

// c x a / 255, rounded to nearest, without a division.
std::uint32_t Scale(std::uint32_t channel, std::uint32_t alpha) {
    const std::uint32_t t = channel * alpha + 128;
    return (t + (t >> 8)) >> 8;
}

std::uint32_t Pack(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
    return (a << 24) | (Scale(r, a) << 16) | (Scale(g, a) << 8) | Scale(b, a);
}

// The 32-bit layouts SDL2_image returns (PNG, WebP; BMP and TGA with alpha), converted in place in
// one pass; the shifts give where each channel sits in the native word.
struct Layout32 {
    Uint32 format;
    int red, green, blue, alpha;
};
constexpr Layout32 kLayouts32[] = {
    {SDL_PIXELFORMAT_ABGR8888, 0, 8, 16, 24},
    {SDL_PIXELFORMAT_ARGB8888, 16, 8, 0, 24},
};

const Layout32* FindLayout32(Uint32 format) {
    for (const Layout32& layout : kLayouts32) {
        if (layout.format == format) return &layout;
    }
    return nullptr;
}

void PremultiplyInPlace(std::uint32_t* words, std::size_t count, const Layout32& layout) {
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t v = words[i];
        const std::uint32_t a = (v >> layout.alpha) & 0xFF;
        words[i] = Pack((v >> layout.red) & 0xFF, (v >> layout.green) & 0xFF, (v >> layout.blue) & 0xFF, a);
    }
}

// 24-bit pictures (most JPEGs, PNGs without alpha) widen into a new buffer, opaque.
std::optional<Image> WidenRgb24(const SDL_Surface& surface, bool bgr) {
    const int w = surface.w;
    const int h = surface.h;
    auto* words = new std::uint32_t[static_cast<std::size_t>(w) * static_cast<std::size_t>(h)];
    Image image(w, h, words, Image::Owner(words, [](void* p) { delete[] static_cast<std::uint32_t*>(p); }));
    if (image.IsEmpty()) return std::nullopt;
    for (int y = 0; y < h; ++y) {
        const auto* row =
            static_cast<const std::uint8_t*>(surface.pixels) + static_cast<std::size_t>(y) * surface.pitch;
        std::uint32_t* out = words + static_cast<std::size_t>(y) * w;
        for (int x = 0; x < w; ++x, row += 3) {
            const std::uint32_t r = bgr ? row[2] : row[0];
            const std::uint32_t b = bgr ? row[0] : row[2];
            out[x] = 0xFF000000u | (r << 16) | (static_cast<std::uint32_t>(row[1]) << 8) | b;
        }
    }
    return image;
}

// SDL2_image hands back whatever layout the file had. The common ones are converted in one pass of
// our own, in the decoder's own buffer where the size allows; the rest (paletted, colour-keyed,
// 16-bit ...) go through SDL's converter to ARGB8888 first, colour keys becoming transparency.
std::optional<Image> ToPremultiplied(SurfacePtr surface) {
    if (!surface || surface->w < 1 || surface->h < 1 || surface->w > Image::kMaxSide || surface->h > Image::kMaxSide) {
        return std::nullopt;
    }
    const Uint32 format = surface->format->format;
    const bool plain = !SDL_HasColorKey(surface.get()) && !SDL_MUSTLOCK(surface.get());
    if (plain && (format == SDL_PIXELFORMAT_RGB24 || format == SDL_PIXELFORMAT_BGR24)) {
        return WidenRgb24(*surface, format == SDL_PIXELFORMAT_BGR24);
    }
    const Layout32* layout = plain ? FindLayout32(format) : nullptr;
    if (layout == nullptr || surface->pitch != surface->w * 4) {
        surface.reset(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_ARGB8888, 0));
        if (!surface || surface->pitch != surface->w * 4) return std::nullopt;
        layout = FindLayout32(SDL_PIXELFORMAT_ARGB8888);
    }
    auto* words = static_cast<std::uint32_t*>(surface->pixels);
    PremultiplyInPlace(words, static_cast<std::size_t>(surface->w) * static_cast<std::size_t>(surface->h), *layout);
    const int w = surface->w;
    const int h = surface->h;
    return Image(w, h, words, Image::Owner(surface.release(), FreeSurface));
}

void ReportRefused(long long width, long long height) {
    Diagnostics::Report("Image of " + std::to_string(width) + " x " + std::to_string(height) +
                        " pixels refused: the most is " + std::to_string(ImageHeader::kMaxSide) + " on a side and " +
                        std::to_string(ImageHeader::kMaxPixels) + " pixels in all");
}

// Whether the decoder may be given the data: a recognised header must state a size within the limits
// (said on standard error when it does not); what no header reader knows goes to the decoder, and
// its result is held to the same limits afterwards.
bool MayDecode(std::span<const std::byte> bytes, bool maybeTga) {
    const ImageHeader header = ImageHeader::Read(bytes, maybeTga);
    if (header.GetKind() == ImageHeader::Kind::Unrecognised) return true;
    if (header.GetKind() == ImageHeader::Kind::Unreadable) return false;
    if (!header.WithinLimits()) ReportRefused(header.GetWidth(), header.GetHeight());
    return header.WithinLimits();
}

SurfacePtr WithinLimits(SurfacePtr surface) {
    if (!surface) return nullptr;
    const long long w = surface->w, h = surface->h;
    if (w <= ImageHeader::kMaxSide && h <= ImageHeader::kMaxSide && w * h <= ImageHeader::kMaxPixels) return surface;
    ReportRefused(w, h);
    return nullptr;
}

// `type` is the decoder's format hint (a file's extension), or null to let it guess from the data.
SurfacePtr LoadFromMemory(std::span<const std::byte> bytes, const char* type) {
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) return nullptr;
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!stream) return nullptr;
    return SurfacePtr(type != nullptr ? IMG_LoadTyped_RW(stream, 1, type) : IMG_Load_RW(stream, 1));
}

// The whole of a regular file; nothing for anything else (a device or pipe could never end).
std::optional<std::vector<std::byte>> ReadFile(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    const auto size = std::filesystem::file_size(path, error);
    if (error || size > static_cast<std::uintmax_t>(INT_MAX)) return std::nullopt;
    std::ifstream file(path, std::ios::binary);
    std::vector<std::byte> bytes(static_cast<std::size_t>(size));
    if (!file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        return std::nullopt;
    }
    return bytes;
}

// The format hint IMG_Load takes from a name: what follows its last dot.
std::string Extension(const std::string& path) {
    const std::size_t dot = path.rfind('.');
    return dot == std::string::npos ? std::string() : path.substr(dot + 1);
}

bool IsTga(const std::string& extension) {
    return extension.size() == 3 && (extension[0] | 0x20) == 't' && (extension[1] | 0x20) == 'g' &&
           (extension[2] | 0x20) == 'a';
}

SurfacePtr LoadFile(const std::string& path) {
    const auto bytes = ReadFile(path);
    if (!bytes || bytes->empty()) return nullptr;
    const std::string extension = Extension(path);
    const bool named = path.rfind('.') != std::string::npos;
    if (!MayDecode(*bytes, IsTga(extension))) return nullptr;
    return WithinLimits(LoadFromMemory(*bytes, named ? extension.c_str() : nullptr));
}
} // namespace

std::optional<Image> DecodeImageFile(std::wstring_view path, int targetWidth, int targetHeight) {
    if (path.empty() || path.find(L'\0') != std::wstring_view::npos) return std::nullopt;
    if (targetWidth < 0 || targetHeight < 0) return std::nullopt;
    std::optional<Image> image = ToPremultiplied(LoadFile(ToUtf8(path)));
    if (!image || (targetWidth == 0 && targetHeight == 0)) return image;
    const ImageSize size = ScaledImageSize(image->GetWidth(), image->GetHeight(), targetWidth, targetHeight);
    return ScaleImage(*image, size.width, size.height);
}

std::optional<Image> DecodeImageMemory(std::span<const std::byte> bytes) {
    if (!MayDecode(bytes, false)) return std::nullopt;
    return ToPremultiplied(WithinLimits(LoadFromMemory(bytes, nullptr)));
}

bool DecodeWithLibraryOnly(std::span<const std::byte> bytes) { return LoadFromMemory(bytes, nullptr) != nullptr; }

} // namespace platform
