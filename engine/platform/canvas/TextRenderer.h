#pragma once
// Draws text into a canvas: lays it out in a box with a text format and paints it in a colour.

#include <memory>
#include <string>
#include <string_view>

#include "engine/platform/canvas/LayoutCache.h"

struct _cairo;
struct _PangoContext;
struct _PangoFontMap;

namespace platform {

/// The logical size of laid-out text, in pixels.
struct TextExtent {
    double width = 0;  ///< the widest line's advance
    double height = 0; ///< the height of all the lines
};

class Canvas;
class SolidBrush;
class TextFormat;

/// Lays text out with Pango: wrapped at word boundaries (inside a word only when the word alone is
/// wider than the box), "\r\n" as one line break, aligned in the box by the format, clipped to the
/// box, drawn through the canvas's transform. Layouts are kept between frames. Main thread.
class TextRenderer {
public:
    /// Null when the context cannot be made.
    static std::unique_ptr<TextRenderer> Create(_PangoFontMap* fontMap);

    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    /// Starts a frame of the layout cache.
    void BeginFrame() { cache.NextFrame(); }
    /// Draws the text in the box (left, top, right, bottom). Nothing shows for an empty text, a box
    /// without area or box edges that are not finite.
    void DrawText(Canvas& canvas, const std::wstring& text, const TextFormat& format, float left, float top,
                  float right, float bottom, const SolidBrush& brush);
    /// The box DrawText covers with this text: wrapped at `maxWidth` when it is positive and finite, one
    /// line per line break otherwise. An empty text covers nothing. Uses and fills the layout cache, so
    /// measuring a text and then drawing it in a box of the measured width lays it out once.
    TextExtent Measure(std::wstring_view text, const TextFormat& format, double maxWidth);
    /// The number of layouts kept.
    std::size_t GetCachedLayoutCount() const { return cache.GetSize(); }
    /// Turns layout caching off (every text laid out anew on each draw), for measurements.
    void EnableCache(bool on) { caching = on; }

private:
    struct ContextDeleter {
        void operator()(_PangoContext* context) const;
    };

    struct LayoutReleaser {
        void operator()(_PangoLayout* layout) const;
    };
    using OwnedLayout = std::unique_ptr<_PangoLayout, LayoutReleaser>;

    explicit TextRenderer(_PangoContext* context);
    _PangoLayout* MakeLayout(std::wstring_view text, const TextFormat& format, int width) const;
    /// The cached layout of the text at this width (made and cached when missing), or with caching off
    /// a new one that `uncached` holds.
    _PangoLayout* LayoutFor(std::wstring_view text, const TextFormat& format, int width, OwnedLayout& uncached);
    /// Brings the context in line with the drawing context's target and transform, only when either
    /// differs from the last time: every update makes Pango lay each kept layout out again.
    void MatchContext(_cairo* cr);

    std::unique_ptr<_PangoContext, ContextDeleter> context;
    LayoutCache cache;
    bool caching = true;
    // What the context was last matched to: the target surface and the transform's linear part
    // (Pango ignores the translation).
    const void* matchedTarget = nullptr;
    double matchedMatrix[4] = {};
};

} // namespace platform
