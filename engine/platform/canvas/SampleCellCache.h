#pragma once
// The cell layouts of the pictures drawn lately, kept from draw to draw.

#include <array>
#include <cstdint>

#include "engine/platform/canvas/SampleCells.h"

namespace platform {

/// A few pictures' cells, the least recently used given up first: a sprite drawn turned frame after
/// frame is laid out once per state of its picture and tint, a tinted layout made from the untinted
/// one. Pictures of unknown state are laid out at every draw. One thread at a time.
class SampleCellCache {
public:
    /// Cells holding `needed` of the picture under the tint, kept or newly built, in the given form.
    SampleCells& Find(const ImagePixels& image, const PixelTint& tint, const SampleCells::Region& needed,
                      SampleCells::Form form);

private:
    /// The kept cells that hold `needed` of the picture under the tint, marked as used; null if none.
    SampleCells* Kept(const ImagePixels& image, const PixelTint& tint, const SampleCells::Region& needed);
    /// The least recently used slot but `keep`'s, to be built anew; when `cells` more would pass the
    /// limit of all kept cells, the others but `keep` are given up too.
    SampleCells& Free(const SampleCells* keep, std::size_t cells);

    struct Slot {
        SampleCells cells;
        std::uint64_t lastUse = 0;
    };
    static constexpr std::size_t kSlots = 16;
    std::array<Slot, kSlots> slots;
    std::uint64_t clock = 0;
};

} // namespace platform
