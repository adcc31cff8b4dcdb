#pragma once
// One frame's drawing, kept as a list of calls with the state each depends on, so that the next frame
// can be compared with it and only what changed drawn again.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "engine/platform/canvas/CanvasPath.h"
#include "engine/platform/canvas/DrawingTarget.h"
#include "engine/platform/record/DamageList.h"
#include "engine/platform/record/RecordedArgs.h"

namespace platform {

/// A drawing target that draws nothing: it records each call with its colour, transform, antialias
/// mode, interpolation, clip and, for pictures, paths and fonts, their content stamps, and the pixel
/// box the call can touch. Pictures and text formats are referred to, not copied: they must live
/// until the record has been replayed. Main thread.
class PaintRecord : public DrawingTarget {
public:
    PaintRecord(int width, int height);

    /// Starts a frame: no calls, identity transform, no clip; the antialias mode is kept.
    void Begin();

    /// Adds to `damage` the boxes of the calls that differ from `previous` (at the same position in
    /// the list) in either record: every pixel outside them is drawn exactly alike by both. Returns
    /// true when the two records are identical.
    bool CollectDamage(const PaintRecord& previous, DamageList& damage) const;

    /// The number of calls recorded in this frame.
    std::size_t CallCount() const { return entries.size(); }
    /// How many of them draw text.
    std::size_t TextCallCount() const;
    /// True when the first call clears every pixel, so that nothing drawn before the frame shows
    /// through.
    bool StartsOpaque() const;

    int GetWidth() const override { return width; }
    int GetHeight() const override { return height; }
    void SetTransform(const Matrix3x2F& matrix) override { transform = matrix; }
    Matrix3x2F GetTransform() const override { return transform; }
    void SetAntialiasMode(AntialiasMode mode) override { antialias = mode; }
    AntialiasMode GetAntialiasMode() const override { return antialias; }

    void PushClip(float left, float top, float right, float bottom) override;
    void PopClip() override;
#define ZUMVO_DRAWING_CALL(Name, Parameters, Arguments, Box) void Name Parameters override;
#include "engine/platform/canvas/DrawingCalls.inc"
#undef ZUMVO_DRAWING_CALL

    friend void Replay(const PaintRecord& record, std::span<const PixelRect> areas, DrawingTarget& target);

private:
    /// One per drawing call, in the list's order, then the clip's two.
    enum class Op : std::uint8_t {
#define ZUMVO_DRAWING_CALL(Name, Parameters, Arguments, Box) Name,
#include "engine/platform/canvas/DrawingCalls.inc"
#undef ZUMVO_DRAWING_CALL
        PushClip,
        PopClip,
    };
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

    /// The kept arguments of every kind of call, at the index of its Op: a push keeps its clip's index,
    /// a pop nothing.
    using Arguments = std::variant<
#define ZUMVO_DRAWING_CALL(Name, Parameters, Arguments, Box) KeptArguments<decltype(&DrawingTarget::Name)>::Type,
#include "engine/platform/canvas/DrawingCalls.inc"
#undef ZUMVO_DRAWING_CALL
        std::uint32_t, std::monostate>;

    struct Entry {
        Op op = Op::Clear;
        AntialiasMode antialias = AntialiasMode::PerPrimitive;
        std::uint32_t clip = kNone; // index into clips of the innermost clip in force
        Matrix3x2F transform{};
        PixelRect bounds{}; // the device pixels the call can change
        Arguments arguments;
    };
    struct Clip {
        float values[4];
        Matrix3x2F transform;
        AntialiasMode antialias;
        std::uint32_t parent;
        PixelRect bounds;
    };

    Entry& Add(Op op);
    /// The device pixels that the local box can reach under the current transform, grown by `margin`
    /// local units, inside the clip and the picture; all of them when the box is not finite.
    PixelRect BoundsOf(float left, float top, float right, float bottom, float margin) const;
    PixelRect ClipBounds() const;
    PixelRect EllipseBox(Point2F center, float radiusX, float radiusY, float margin) const;
    PixelRect PathBox(const CanvasPath& path, float margin) const;
    bool SameEntry(const Entry& mine, const PaintRecord& other, const Entry& theirs) const;
    bool SameClip(std::uint32_t mine, const PaintRecord& other, std::uint32_t theirs) const;

    int width;
    int height;
    Matrix3x2F transform{1, 0, 0, 1, 0, 0};
    AntialiasMode antialias = AntialiasMode::PerPrimitive;
    std::uint32_t currentClip = kNone;
    std::vector<Entry> entries;
    std::vector<Clip> clips;
    RecordedResources resources;
};

/// Draws into the target, whole and in order, every recorded call that can touch one of the areas
/// (device pixels); the others are left out. Inside the areas the pixels come out exactly as when
/// every call is drawn; outside them they are undefined. No clip is added: clipping changes how
/// Cairo rasterises antialiased edges, even far from the clip's edge.
void Replay(const PaintRecord& record, std::span<const PixelRect> areas, DrawingTarget& target);
/// The same for one area.
void Replay(const PaintRecord& record, const PixelRect& area, DrawingTarget& target);

} // namespace platform
