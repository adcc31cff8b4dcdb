#pragma once
// One frame's drawing, kept as a list of calls with the state each depends on, so that the next frame
// can be compared with it and only what changed drawn again.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/platform/canvas/CanvasPath.h"
#include "engine/platform/canvas/DrawingTarget.h"
#include "engine/platform/record/DamageList.h"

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
    void Clear(ColorF color) override;
    void DrawLine(Point2F start, Point2F end, const SolidBrush& brush, float strokeWidth) override;
    void DrawRectangle(float left, float top, float right, float bottom, const SolidBrush& brush,
                       float strokeWidth) override;
    void FillRectangle(float left, float top, float right, float bottom, const SolidBrush& brush) override;
    void DrawRoundedRectangle(float left, float top, float right, float bottom, float radiusX, float radiusY,
                              const SolidBrush& brush, float strokeWidth) override;
    void FillRoundedRectangle(float left, float top, float right, float bottom, float radiusX, float radiusY,
                              const SolidBrush& brush) override;
    void DrawEllipse(Point2F center, float radiusX, float radiusY, const SolidBrush& brush, float strokeWidth) override;
    void FillEllipse(Point2F center, float radiusX, float radiusY, const SolidBrush& brush) override;
    void FillPath(const CanvasPath& path, const SolidBrush& brush) override;
    void StrokePath(const CanvasPath& path, const SolidBrush& brush, float strokeWidth) override;
    void DrawImage(const ImagePixels& image, float destLeft, float destTop, float destRight, float destBottom,
                   float opacity, InterpolationMode mode, float srcLeft, float srcTop, float srcRight,
                   float srcBottom) override;
    void DrawTintedImage(const ImagePixels& image, float destLeft, float destTop, float destRight, float destBottom,
                         float opacity, InterpolationMode mode, float srcLeft, float srcTop, float srcRight,
                         float srcBottom, ColorF tint) override;
    void DrawText(std::wstring_view text, const TextFormat& format, float left, float top, float right, float bottom,
                  const SolidBrush& brush) override;
    void DrawTextLine(std::uint64_t line, const LogicalFont& font, std::wstring_view text, float x, float y,
                      ColorF color) override;

    friend void Replay(const PaintRecord& record, std::span<const PixelRect> areas, DrawingTarget& target);

private:
    enum class Op : std::uint8_t {
        Clear,
        Line,
        Rectangle,
        FillRectangle,
        RoundedRectangle,
        FillRoundedRectangle,
        Ellipse,
        FillEllipse,
        FillPath,
        StrokePath,
        Image,
        TintedImage,
        Text,
        TextLine,
        PushClip,
        PopClip,
    };
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

    struct Entry {
        Op op = Op::Clear;
        AntialiasMode antialias = AntialiasMode::PerPrimitive;
        InterpolationMode interpolation = InterpolationMode::Linear;
        std::uint32_t clip = kNone;     // index into clips of the innermost clip in force
        std::uint32_t resource = kNone; // index into texts, paths or images
        std::uint32_t font = kNone;     // index into fonts (control text)
        std::uint64_t line = 0;         // which control line (not compared: it changes no pixel)
        Matrix3x2F transform{};
        ColorF color{};
        float width = 0; // stroke width, or a picture's opacity
        float values[8] = {};
        const TextFormat* format = nullptr;
        ContentStamp stamp{};
        PixelRect bounds{}; // the device pixels the call can change
    };
    struct Clip {
        float values[4];
        Matrix3x2F transform;
        AntialiasMode antialias;
        std::uint32_t parent;
        PixelRect bounds;
    };

    Entry& Add(Op op, ColorF color);
    /// A picture's entry; the tint is its colour (unused for Op::Image).
    void AddImage(Op op, ColorF tint, const ImagePixels& image, float destLeft, float destTop, float destRight,
                  float destBottom, float opacity, InterpolationMode mode, float srcLeft, float srcTop, float srcRight,
                  float srcBottom);
    /// The device pixels that the local box can reach under the current transform, grown by `margin`
    /// local units, inside the clip and the picture; all of them when the box is not finite.
    PixelRect BoundsOf(float left, float top, float right, float bottom, float margin) const;
    PixelRect ClipBounds() const;
    static PixelRect PathBox(const CanvasPath& path, float margin, const PaintRecord& record);
    std::uint32_t KeepText(std::wstring_view text);
    std::uint32_t KeepPath(const CanvasPath& path);
    bool SameEntry(const Entry& mine, const PaintRecord& other, const Entry& theirs) const;
    bool SameClip(std::uint32_t mine, const PaintRecord& other, std::uint32_t theirs) const;

    int width;
    int height;
    Matrix3x2F transform{1, 0, 0, 1, 0, 0};
    AntialiasMode antialias = AntialiasMode::PerPrimitive;
    std::uint32_t currentClip = kNone;
    std::vector<Entry> entries;
    std::vector<Clip> clips;
    // Kept between frames so that their storage is reused; only the first counts are in use.
    std::vector<std::wstring> texts;
    std::size_t textCount = 0;
    std::vector<CanvasPath> paths;
    std::size_t pathCount = 0;
    std::vector<ImagePixels> images;
    std::vector<LogicalFont> fonts;
};

/// Draws into the target, whole and in order, every recorded call that can touch one of the areas
/// (device pixels); the others are left out. Inside the areas the pixels come out exactly as when
/// every call is drawn; outside them they are undefined. No clip is added: clipping changes how
/// Cairo rasterises antialiased edges, even far from the clip's edge.
void Replay(const PaintRecord& record, std::span<const PixelRect> areas, DrawingTarget& target);
/// The same for one area.
void Replay(const PaintRecord& record, const PixelRect& area, DrawingTarget& target);

} // namespace platform
