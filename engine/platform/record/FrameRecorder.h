#pragma once
// The paint cycle's memory: this frame's record, the last frame's, and what differs between them.

#include <memory>

#include "engine/platform/canvas/RenderSurface.h"
#include "engine/platform/record/DamageList.h"
#include "engine/platform/record/PaintRecord.h"

namespace platform {

/// Records each frame, compares it with the frame before and redraws only the damaged part of the
/// target, which keeps the whole current picture between frames. Main thread.
class FrameRecorder {
public:
    FrameRecorder(int width, int height);

    /// Whether every frame is drawn whole (ZUMVO_FULL_REDRAW=1 in the environment asks for it).
    void SetAlwaysFull(bool on) { alwaysFull = on; }
    /// The next frame is drawn whole: the target's pixels or their presentation can no longer be
    /// trusted (exposure, a new size, full screen).
    void InvalidateAll() { wholePending = true; }

    /// Starts a frame's record; the last one is kept for the comparison.
    void Begin();
    /// The record the current frame draws into.
    PaintRecord& Record() { return *current; }
    /// Compares the frame with the last and returns the rectangles to draw again and present; empty
    /// when nothing changed.
    const DamageList& Compare();
    /// The damage found by the last Compare.
    const DamageList& Damage() const { return damage; }
    /// Draws the damaged part of the frame into the target, between its BeginDraw and EndDraw. A
    /// partly damaged frame is drawn into `scratch` (a surface of the same size, or null to draw the
    /// frame whole) and only the damaged rectangles are copied over, so that every pixel is exactly
    /// the one a whole redraw gives.
    void Redraw(RenderSurface& target, RenderSurface* scratch) const;

private:
    std::unique_ptr<PaintRecord> current;
    std::unique_ptr<PaintRecord> previous;
    DamageList damage;
    bool alwaysFull = false;
    bool wholePending = true; // the target holds nothing drawn from a record yet
};

} // namespace platform
