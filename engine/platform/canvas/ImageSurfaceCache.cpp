/*
 * Keeps one Cairo surface per pixel address and hands it out again while width, height and stride
 * still match. Find stamps the entry with the pass counter, by which NextPass picks what to
 * destroy. Callers only borrow a surface, since a later Find or NextPass may destroy it.
 */
#include "engine/platform/canvas/ImageSurfaceCache.h"

#include <cairo.h>

#include <algorithm>

#include "engine/platform/canvas/Canvas.h"

namespace platform {

ImageSurfaceCache::~ImageSurfaceCache() {
    for (const auto& [pixels, entry] : entries) cairo_surface_destroy(entry.surface);
}

cairo_surface_t* ImageSurfaceCache::Find(const ImagePixels& image) {
    Entry& entry = entries[image.pixels];
    entry.lastUsed = pass;
    if (entry.surface != nullptr && entry.width == image.width && entry.height == image.height &&
        entry.stride == image.stride)
        return entry.surface;
    if (entry.surface != nullptr) cairo_surface_destroy(entry.surface);
    // Cairo only reads the pixels through the surface.
    auto* data = reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(image.pixels));
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, image.width, image.height, image.stride);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        // The entry may still point at the old surface destroyed above, so it must not stay in the
        // map.
        entries.erase(image.pixels);
        return nullptr;
    }
    entry = Entry{image.width, image.height, image.stride, surface, pass};
    return surface;
}

void ImageSurfaceCache::NextPass() {
    ++pass;
    std::erase_if(entries, [this](const auto& item) {
        // An entry last used in pass 5 goes when pass 8 starts, as 5 + 2 < 8.
        const bool stale = item.second.lastUsed + 2 < pass;
        if (stale) cairo_surface_destroy(item.second.surface);
        return stale;
    });
}

} // namespace platform
