/*
 * Copies rows between a picture's pixel memory and a band's own Cairo surface, so bands can be
 * drawn apart and joined afterwards. Once a band is drawn, StoreRows writes it into the memory
 * that OpenPixels returned, and AdoptPixels ends the exchange. Bands with disjoint rows write
 * disjoint memory there.
 */
#include "engine/platform/canvas/CanvasBand.h"

#include <cairo.h>

#include <cstddef>
#include <cstring>

namespace platform {

std::unique_ptr<CanvasBand> CanvasBand::Create(int width, int height, int top, int bottom) {
    // Of height 100, rows 50 to 100 pass, while 50 to 50 is refused as empty. The row checks
    // together also force a positive height.
    if (width <= 0 || top < 0 || bottom > height || top >= bottom) return nullptr;
    auto canvas = Canvas::Wrap(width, height, cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    if (!canvas) return nullptr;
    canvas->clearTop = top;
    canvas->clearBottom = bottom;
    return std::unique_ptr<CanvasBand>(new CanvasBand(std::move(canvas), top, bottom));
}

CanvasBand::CanvasBand(std::unique_ptr<Canvas> bandCanvas, int bandTop, int bandBottom)
    : canvas(std::move(bandCanvas)), top(bandTop), bottom(bandBottom) {}

void CanvasBand::LoadRows(const std::uint32_t* pixels, int stride) {
    // A waiting clear must land first; applied later, it would paint over the loaded rows.
    canvas->ApplyPendingClear();
    cairo_surface_flush(canvas->surface.get());
    const auto* from = reinterpret_cast<const unsigned char*>(pixels);
    const auto rowBytes = static_cast<std::size_t>(canvas->width) * 4;
    // Row y lies y * stride bytes in, so `pixels` points at the picture's row 0, not at the band's
    // top.
    for (int y = top; y < bottom; ++y)
        std::memcpy(canvas->Row(y), from + static_cast<std::size_t>(y) * stride, rowBytes);
    // Cairo must be told of writes made behind its back.
    cairo_surface_mark_dirty(canvas->surface.get());
}

void CanvasBand::StoreRows(std::uint32_t* pixels, int stride) const {
    canvas->ApplyPendingClear();
    cairo_surface_flush(canvas->surface.get());
    auto* to = reinterpret_cast<unsigned char*>(pixels);
    const auto rowBytes = static_cast<std::size_t>(canvas->width) * 4;
    for (int y = top; y < bottom; ++y) std::memcpy(to + static_cast<std::size_t>(y) * stride, canvas->Row(y), rowBytes);
}

std::uint32_t* CanvasBand::OpenPixels(Canvas& picture) {
    picture.ApplyPendingClear();
    cairo_surface_flush(picture.surface.get());
    return reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(picture.surface.get()));
}

void CanvasBand::AdoptPixels(Canvas& picture) { cairo_surface_mark_dirty(picture.surface.get()); }

} // namespace platform
