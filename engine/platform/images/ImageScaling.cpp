#include "engine/platform/images/ImageScaling.h"

#include <cairo.h>

#include <climits>
#include <memory>

namespace platform {

namespace {
struct SurfaceDeleter {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextDeleter {
    void operator()(cairo_t* context) const { cairo_destroy(context); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using ContextPtr = std::unique_ptr<cairo_t, ContextDeleter>;

// A side too large for an int saturates; ScaleImage then refuses it.
int Truncate(float side) { return side < 2147483648.0f ? static_cast<int>(side) : INT_MAX; }

// Cairo only reads a source surface, but its API takes the pixels as mutable.
SurfacePtr WrapPixels(std::uint8_t* pixels, const Image& image) {
    SurfacePtr surface(cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_ARGB32, image.Width(), image.Height(),
                                                           image.Stride()));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    return surface;
}
} // namespace

ImageSize ScaledImageSize(int sourceWidth, int sourceHeight, int targetWidth, int targetHeight) {
    if (targetWidth == 0 && sourceHeight > 0) {
        const float width =
            static_cast<float>(targetHeight) / static_cast<float>(sourceHeight) * static_cast<float>(sourceWidth);
        return {Truncate(width), targetHeight};
    }
    if (targetHeight == 0 && sourceWidth > 0) {
        const float height =
            static_cast<float>(targetWidth) / static_cast<float>(sourceWidth) * static_cast<float>(sourceHeight);
        return {targetWidth, Truncate(height)};
    }
    return {targetWidth, targetHeight};
}

std::optional<Image> ScaleImage(const Image& source, int width, int height) {
    if (source.IsEmpty()) return std::nullopt;
    Image scaled(width, height);
    if (scaled.IsEmpty()) return std::nullopt;

    const SurfacePtr from = WrapPixels(const_cast<std::uint8_t*>(source.Pixels()), source);
    const SurfacePtr to = WrapPixels(scaled.Pixels(), scaled);
    if (!from || !to) return std::nullopt;
    const ContextPtr context(cairo_create(to.get()));
    cairo_scale(context.get(), static_cast<double>(width) / source.Width(),
                static_cast<double>(height) / source.Height());
    cairo_set_source_surface(context.get(), from.get(), 0, 0);
    cairo_pattern_t* pattern = cairo_get_source(context.get());
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_BEST);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_set_operator(context.get(), CAIRO_OPERATOR_SOURCE);
    cairo_paint(context.get());
    const bool painted = cairo_status(context.get()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_flush(to.get());
    if (!painted) return std::nullopt;
    return scaled;
}

} // namespace platform
