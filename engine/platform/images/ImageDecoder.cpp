#include "engine/platform/images/ImageDecoder.h"

// Decoding is SDL2_image's (itself on SDL's surfaces), one decoder per format the engine reads; so this
// is the one folder besides platform/sdl that calls SDL.
#include <SDL.h>
#include <SDL_image.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Diagnostics.h"
#include "engine/platform/FileGuard.h"
#include "engine/platform/MessageBox.h"
#include "engine/platform/Utf8.h"
#include "engine/platform/images/ImageHeader.h"
#include "engine/platform/images/ImageScaling.h"
#include "engine/platform/images/PngDataCheck.h"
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

void Refuse(const std::string& name, const std::string& cause) { WriteNotice(FileGuard::Describe(name, cause)); }

// As the name is spoken: "an SVG", "a TIFF".
std::string Article(std::string_view format) {
    return (std::string_view("AEFHILMNORSX").find(format.front()) != std::string_view::npos ? "an " : "a ") +
           std::string(format);
}

// The header of data the decoder may be given, or nothing, said on standard error: the format must be
// one whose header states its size, within the limits, and whose decoding that size bounds.
std::optional<ImageHeader> MayDecode(std::span<const std::byte> bytes, bool maybeTga, const std::string& name) {
    const ImageHeader header = ImageHeader::Read(bytes, maybeTga);
    if (header.GetKind() == ImageHeader::Kind::Unrecognised) {
        const std::string_view format = ImageHeader::UnsizedFormatName(bytes);
        Refuse(name, format.empty() ? "not a picture in a format the engine reads (PNG, JPEG, GIF, BMP, WebP, QOI, "
                                      "PCX, PNM or TGA)"
                                    : Article(format) + " picture, a format that is not read because its size "
                                                        "cannot be checked before decoding");
        return std::nullopt;
    }
    if (header.GetKind() == ImageHeader::Kind::Unreadable) {
        Refuse(name, "the picture's header is cut short or damaged");
        return std::nullopt;
    }
    if (!header.WithinLimits()) {
        ReportRefused(header.GetWidth(), header.GetHeight());
        return std::nullopt;
    }
    if (header.GetScans() > ImageHeader::kMaxScans) {
        Refuse(name, "a JPEG of " + std::to_string(header.GetScans()) + " scans, and the most is " +
                         std::to_string(ImageHeader::kMaxScans));
        return std::nullopt;
    }
    if (header.GetFormat() == ImageHeader::Format::Png && !IsPngDataWithinHeader(bytes)) {
        Refuse(name, "the PNG's image data runs on past the " + std::to_string(header.GetWidth()) + " x " +
                         std::to_string(header.GetHeight()) + " pixels its header gives");
        return std::nullopt;
    }
    return header;
}

SurfacePtr WithinLimits(SurfacePtr surface) {
    if (!surface) return nullptr;
    const long long w = surface->w, h = surface->h;
    if (w <= ImageHeader::kMaxSide && h <= ImageHeader::kMaxSide && w * h <= ImageHeader::kMaxPixels) return surface;
    ReportRefused(w, h);
    return nullptr;
}

// The decoder of the one format the header was read as. SDL2_image's general loaders are never used:
// they choose a decoder from the data whatever the caller says, SVG and XCF among them.
using Loader = SDL_Surface* (*)(SDL_RWops*);
Loader LoaderFor(ImageHeader::Format format) {
    switch (format) {
    case ImageHeader::Format::Png:
        return IMG_LoadPNG_RW;
    case ImageHeader::Format::Jpeg:
        return IMG_LoadJPG_RW;
    case ImageHeader::Format::Gif:
        return IMG_LoadGIF_RW;
    case ImageHeader::Format::Bmp:
        return IMG_LoadBMP_RW;
    case ImageHeader::Format::WebP:
        return IMG_LoadWEBP_RW;
    case ImageHeader::Format::Qoi:
        return IMG_LoadQOI_RW;
    case ImageHeader::Format::Pcx:
        return IMG_LoadPCX_RW;
    case ImageHeader::Format::Pnm:
        return IMG_LoadPNM_RW;
    case ImageHeader::Format::Tga:
        return IMG_LoadTGA_RW;
    case ImageHeader::Format::None:
        break;
    }
    return nullptr;
}

SurfacePtr LoadFromMemory(std::span<const std::byte> bytes, ImageHeader::Format format) {
    const Loader loader = LoaderFor(format);
    if (loader == nullptr || bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) return nullptr;
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!stream) return nullptr;
    SurfacePtr surface(loader(stream));
    SDL_RWclose(stream);
    return surface;
}

// The decode of data whose header passed, said on standard error when the decoder fails.
SurfacePtr Decode(std::span<const std::byte> bytes, const ImageHeader& header, const std::string& name) {
    SurfacePtr surface = LoadFromMemory(bytes, header.GetFormat());
    if (!surface) Refuse(name, std::string("the picture cannot be decoded: ") + SDL_GetError());
    return WithinLimits(std::move(surface));
}

// The format hint a name gives: what follows its last dot.
std::string Extension(const std::string& path) {
    const std::size_t dot = path.rfind('.');
    return dot == std::string::npos ? std::string() : path.substr(dot + 1);
}

bool IsTga(const std::string& extension) {
    return extension.size() == 3 && (extension[0] | 0x20) == 't' && (extension[1] | 0x20) == 'g' &&
           (extension[2] | 0x20) == 'a';
}

SurfacePtr LoadFile(const std::string& path) {
    std::string problem;
    const auto bytes = FileGuard::ReadWhole(path, FileKind::Picture, problem);
    if (!bytes) {
        Refuse(path, problem);
        return nullptr;
    }
    if (bytes->empty()) {
        Refuse(path, "the file is empty");
        return nullptr;
    }
    const auto header = MayDecode(*bytes, IsTga(Extension(path)), path);
    if (!header) return nullptr;
    return Decode(*bytes, *header, path);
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
    if (bytes.empty()) return std::nullopt;
    const auto header = MayDecode(bytes, false, "picture data");
    if (!header) return std::nullopt;
    return ToPremultiplied(Decode(bytes, *header, "picture data"));
}

bool DecodeWithLibraryOnly(std::span<const std::byte> bytes) {
    return LoadFromMemory(bytes, ImageHeader::Read(bytes, false).GetFormat()) != nullptr;
}

} // namespace platform
