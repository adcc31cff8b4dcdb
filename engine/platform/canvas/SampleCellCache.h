#pragma once
// The cell layouts of the pictures drawn lately, kept from draw to draw.

#include <array>
#include <cstdint>

#include "engine/platform/canvas/SampleCells.h"

namespace platform {

/// A few pictures' cells, the least recently used given up first: a sprite drawn turned frame after
/// frame is laid out once per state of its picture and tint. Pictures of unknown state are laid out
/// at every draw. One thread at a time.
class SampleCellCache {
public:
    /// Cells holding `needed` of the picture under the tint, kept or newly built, in the given form.
    SampleCells& Find(const ImagePixels& image, const PixelTint& tint, const SampleCells::Region& needed,
                      SampleCells::Form form);

private:
    struct Slot {
        SampleCells cells;
        std::uint64_t lastUse = 0;
    };
    static constexpr std::size_t kSlots = 16;
    std::array<Slot, kSlots> slots;
    std::uint64_t clock = 0;
};

} // namespace platform
