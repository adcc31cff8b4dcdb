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

SampleCells& SampleCellCache::Find(const ImagePixels& image, const PixelTint& tint, const SampleCells::Region& needed,
                                   SampleCells::Form form) {
    ++clock;
    Slot* oldest = &slots[0];
    std::size_t kept = 0;
    for (Slot& slot : slots) {
        if (slot.cells.Hold(image, tint, needed)) {
            slot.lastUse = clock;
            slot.cells.UseForm(form);
            return slot.cells;
        }
        kept += slot.cells.Size();
        if (slot.lastUse < oldest->lastUse) oldest = &slot;
    }
    const SampleCells::Region all = SampleCells::All(image);
    const SampleCells::Region around{std::max(all.left, needed.left - kMargin), std::max(all.top, needed.top - kMargin),
                                     std::min(all.right, needed.right + kMargin),
                                     std::min(all.bottom, needed.bottom + kMargin)};
    if (kept + around.Count() > kMostCells) {
        for (Slot& slot : slots)
            if (&slot != oldest) slot.cells.Release();
    }
    oldest->cells.Build(image, tint, around);
    oldest->cells.UseForm(form);
    oldest->lastUse = clock;
    return oldest->cells;
}

} // namespace platform
