#include "engine/platform/canvas/SampleCellCache.h"

#include <algorithm>

namespace platform {

namespace {

// Cells laid out round what a draw needs, so that the same sprite moved a little still finds them.
constexpr int kMargin = 4;
// Beyond this many cells kept in all (16 MB; every canvas band keeps its own), the older layouts are
// given up even before their slots are needed.
constexpr std::size_t kMostCells = std::size_t{1} << 20;

} // namespace

SampleCells* SampleCellCache::Kept(const ImagePixels& image, const PixelTint& tint, const SampleCells::Region& needed) {
    for (Slot& slot : slots) {
        if (slot.cells.Hold(image, tint, needed)) {
            slot.lastUse = clock;
            return &slot.cells;
        }
    }
    return nullptr;
}

SampleCells& SampleCellCache::Free(const SampleCells* keep, std::size_t cells) {
    Slot* oldest = nullptr;
    std::size_t kept = 0;
    for (Slot& slot : slots) {
        kept += slot.cells.Size();
        if (&slot.cells != keep && (oldest == nullptr || slot.lastUse < oldest->lastUse)) oldest = &slot;
    }
    if (kept + cells > kMostCells) {
        for (Slot& slot : slots)
            if (&slot != oldest && &slot.cells != keep) slot.cells.Release();
    }
    oldest->lastUse = clock;
    return oldest->cells;
}

SampleCells& SampleCellCache::Find(const ImagePixels& image, const PixelTint& tint, const SampleCells::Region& needed,
                                   SampleCells::Form form) {
    ++clock;
    SampleCells* cells = Kept(image, tint, needed);
    if (cells == nullptr) {
        const SampleCells::Region all = SampleCells::All(image);
        const SampleCells::Region around{
            std::max(all.left, needed.left - kMargin), std::max(all.top, needed.top - kMargin),
            std::min(all.right, needed.right + kMargin), std::min(all.bottom, needed.bottom + kMargin)};
        if (tint.IsIdentity() || !image.stamp.IsKnown()) {
            cells = &Free(nullptr, around.Count());
            cells->Build(image, tint, around);
        } else {
            // Sprites that each have their own tint share the untinted layout, which is tinted for each
            // of them, a good deal faster than laying the picture out again.
            SampleCells* plain = Kept(image, PixelTint{}, needed);
            if (plain == nullptr) {
                plain = &Free(nullptr, 2 * around.Count());
                plain->Build(image, PixelTint{}, around);
            }
            cells = &Free(plain, plain->Size());
            cells->Tint(*plain, tint);
        }
    }
    cells->UseForm(form);
    return *cells;
}

} // namespace platform
