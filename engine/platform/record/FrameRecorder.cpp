#include "engine/platform/record/FrameRecorder.h"

#include <utility>

namespace platform {

FrameRecorder::FrameRecorder(int width, int height)
    : current(std::make_unique<PaintRecord>(width, height)), previous(std::make_unique<PaintRecord>(width, height)),
      damage(width, height) {}

void FrameRecorder::Begin() {
    std::swap(current, previous);
    // The antialias mode outlives frames, as it does on the target.
    current->SetAntialiasMode(previous->GetAntialiasMode());
    current->Begin();
}

const DamageList& FrameRecorder::Compare() {
    damage.Clear();
    if (alwaysFull || wholePending) {
        damage.AddAll();
        wholePending = false;
        return damage;
    }
    current->CollectDamage(*previous, damage);
    return damage;
}

void FrameRecorder::Redraw(DrawingTarget& target) const {
    for (const PixelRect& rect : damage.Rects()) Replay(*current, rect, target);
}

} // namespace platform
