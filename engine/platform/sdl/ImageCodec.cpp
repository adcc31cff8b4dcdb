#include "engine/platform/images/ImageCodec.h"

// Decoding is SDL2_image's, on SDL's surfaces, one decoder per format the engine reads.
#include <SDL.h>
#include <SDL_image.h>

#include <climits>
#include <cstdint>
#include <utility>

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
std::optional<Image> ToPremultiplied(SDL_Surface* decoded) {
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface(decoded, SDL_FreeSurface);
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

// SDL2_image's general loaders are never used: they choose a decoder from the data whatever the
// caller says, SVG and XCF among them.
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

SDL_Surface* LoadFromMemory(std::span<const std::byte> bytes, ImageHeader::Format format) {
    const Loader loader = LoaderFor(format);
    if (loader == nullptr || bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) return nullptr;
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!stream) return nullptr;
    SDL_Surface* surface = loader(stream);
    SDL_RWclose(stream);
    return surface;
}
} // namespace

ImageCodec::ImageCodec(Picture decoded, std::string reason) : picture(std::move(decoded)), problem(std::move(reason)) {
    if (const auto* surface = static_cast<const SDL_Surface*>(picture.get())) {
        width = surface->w;
        height = surface->h;
    }
}

ImageCodec ImageCodec::Decode(std::span<const std::byte> bytes, ImageHeader::Format format) {
    Picture decoded(LoadFromMemory(bytes, format), FreeSurface);
    std::string reason = decoded ? std::string() : std::string(SDL_GetError());
    return ImageCodec(std::move(decoded), std::move(reason));
}

void ImageCodec::Drop() {
    picture.reset();
    width = 0;
    height = 0;
}

std::optional<Image> ImageCodec::TakePremultiplied() {
    width = 0;
    height = 0;
    return ToPremultiplied(static_cast<SDL_Surface*>(picture.release()));
}

} // namespace platform
