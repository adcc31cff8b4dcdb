#include "engine/platform/record/FrameRecorder.h"

#include <utility>

namespace platform {

namespace {
// A frame whose damage covers more than half of the picture is drawn whole.
constexpr long long kWholeFrameDivisor = 2;
} // namespace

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
    // Most of the picture changed: drawing it whole is cheaper than drawing it aside and copying.
    long long area = 0;
    for (const PixelRect& r : damage.Rects()) area += r.Area();
    if (area * kWholeFrameDivisor >= static_cast<long long>(current->GetWidth()) * current->GetHeight()) {
        damage.Clear();
        damage.AddAll();
    }
    return damage;
}

void FrameRecorder::Redraw(RenderSurface& target, RenderSurface* scratch) const {
    if (damage.IsEmpty()) return;
    if (damage.CoversAll() || scratch == nullptr) {
        Replay(*current, PixelRect{0, 0, target.GetWidth(), target.GetHeight()}, target);
        return;
    }
    scratch->BeginDraw();
    Replay(*current, damage.Rects(), *scratch);
    scratch->EndDraw();
    for (const PixelRect& r : damage.Rects()) target.CopyPixels(*scratch, r.left, r.top, r.right, r.bottom);
}

} // namespace platform
