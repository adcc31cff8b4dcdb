#include "engine/platform/images/ImageDecoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <climits>
#include <memory>

#include "engine/platform/Utf8.h"
#include "engine/platform/images/ImageScaling.h"

namespace platform {

namespace {
struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

bool IsPlainArgb(SDL_Surface* surface) {
    return surface->format->format == SDL_PIXELFORMAT_ARGB8888 && !SDL_HasColorKey(surface);
}

// SDL2_image hands back whatever layout the file had (paletted with a colour key, RGB24, ABGR8888...):
// SDL's converter makes every one of them straight ARGB8888, colour keys becoming transparency, and
// the premultiplication writes that into the image.
std::optional<Image> ToPremultiplied(SurfacePtr loaded) {
    if (!loaded) return std::nullopt;
    Image image(loaded->w, loaded->h);
    if (image.IsEmpty()) return std::nullopt;
    SurfacePtr converted;
    SDL_Surface* source = loaded.get();
    if (!IsPlainArgb(source)) {
        converted.reset(SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_ARGB8888, 0));
        if (!converted) return std::nullopt;
        source = converted.get();
    }
    if (SDL_LockSurface(source) != 0) return std::nullopt;
    const int result = SDL_PremultiplyAlpha(image.Width(), image.Height(), SDL_PIXELFORMAT_ARGB8888, source->pixels,
                                            source->pitch, SDL_PIXELFORMAT_ARGB8888, image.Pixels(), image.Stride());
    SDL_UnlockSurface(source);
    if (result != 0) return std::nullopt;
    return image;
}
} // namespace

std::optional<Image> DecodeImageFile(std::wstring_view path, int targetWidth, int targetHeight) {
    if (path.empty() || path.find(L'\0') != std::wstring_view::npos) return std::nullopt;
    if (targetWidth < 0 || targetHeight < 0) return std::nullopt;
    std::optional<Image> image = ToPremultiplied(SurfacePtr(IMG_Load(ToUtf8(path).c_str())));
    if (!image || (targetWidth == 0 && targetHeight == 0)) return image;
    const ImageSize size = ScaledImageSize(image->Width(), image->Height(), targetWidth, targetHeight);
    return ScaleImage(*image, size.width, size.height);
}

std::optional<Image> DecodeImageMemory(std::span<const std::byte> bytes) {
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!stream) return std::nullopt;
    return ToPremultiplied(SurfacePtr(IMG_Load_RW(stream, 1)));
}

} // namespace platform
