#pragma once
// The render target: a Cairo ARGB32 image of the client area that the engine draws into.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/FloatTypes.h"
#include "engine/platform/canvas/PixelTint.h"
#include "engine/platform/canvas/RenderSurface.h"
#include "engine/platform/canvas/ShapeSpanCache.h"
#include "engine/platform/canvas/SolidBrush.h"

struct _cairo;
struct _cairo_surface;

namespace platform {

class AffineImageBlit;
class CanvasPath;
class ControlText;
class TextRenderer;
class ImageSurfaceCache;

/// The Cairo implementation of the drawing interface: a drawing surface of width x height pixels, one
/// unit one pixel, independent of any window: the engine presents its pixels through the window layer,
/// tests read them back. Coordinates pass through the current transform; strokes are centred on the
/// geometry. Primitives with coordinates that are not finite, or drawn under a singular transform,
/// draw nothing. One thread at a time: the engine's canvas on the main thread, a band's (CanvasBand)
/// on the thread that draws the band.
class Canvas : public RenderSurface {
public:
    /// A canvas of opaque black pixels. Returns null when the size is not positive or the surface
    /// cannot be made.
    static std::unique_ptr<Canvas> Create(int width, int height);
    ~Canvas() override;
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int GetWidth() const override { return width; }
    int GetHeight() const override { return height; }

    /// Starts a pass: identity transform, no clip, the current antialias mode.
    void BeginDraw() override;
    /// Ends a pass and makes the pixels current for GetPixels. Returns false when the drawing
    /// context has failed (the target is lost); drawing does nothing from then on.
    bool EndDraw() override;

    /// Records that the target is lost (as when the context fails): the next EndDraw returns false.
    /// The engine never calls it: a Cairo image surface cannot be made to fail on purpose, so the
    /// tests of the lost-target path (the message, the orderly quit) lose the target through it.
    void MarkLost() { lost = true; }

    /// Row-vector matrix: x' = x * _11 + y * _21 + _31, y' = x * _12 + y * _22 + _32.
    void SetTransform(const Matrix3x2F& matrix) override;
    Matrix3x2F GetTransform() const override { return transform; }
    void SetAntialiasMode(AntialiasMode mode) override;
    AntialiasMode GetAntialiasMode() const override { return antialias; }

    void PushClip(float left, float top, float right, float bottom) override;
    void PopClip() override;

    // The drawing calls (DrawingCalls.inc). A clear outside a PushClip waits for whatever reads or
    // draws next, so a clear that another replaces before anything is drawn costs nothing. DrawText
    // draws with the renderer given to UseTextRenderer, nothing without one.
#define ZUMVO_DRAWING_CALL(Name, Parameters, Arguments, Box) void Name Parameters override;
#include "engine/platform/canvas/DrawingCalls.inc"
#undef ZUMVO_DRAWING_CALL

    /// The renderer DrawText lays text out with (not owned; null for none).
    void UseTextRenderer(TextRenderer* renderer) { textRenderer = renderer; }

    /// The pixels as of the last EndDraw (or Clear outside a pass): premultiplied ARGB, `GetStride()`
    /// bytes per row.
    const std::uint32_t* GetPixels() const override;
    int GetStride() const override;
    /// One pixel as premultiplied 0xAARRGGBB; 0 outside the canvas.
    std::uint32_t GetPixel(int x, int y) const override;
    /// Writes the pixels as a PNG file; false when it cannot.
    bool WritePng(const std::string& path) const override;
    void CopyPixels(const RenderSurface& source, int left, int top, int right, int bottom) override;

    /// Turns the shortcuts off (on by default) that draw common primitives without going through
    /// Cairo: every primitive is then drawn by Cairo. The pixels are the same either way; for
    /// comparisons and measurements.
    void EnableShortcuts(bool on) { shortcuts = on; }
    bool ShortcutsEnabled() const { return shortcuts; }

    /// The Cairo context, for the text layer that draws into this canvas.
    _cairo* GetContext() const {
        ApplyPendingClear();
        return context.get();
    }
    /// False when nothing can be drawn under the current transform.
    bool HasUsableTransform() const { return transformUsable; }

private:
    struct SurfaceDeleter {
        void operator()(_cairo_surface* surface) const;
    };
    struct ContextDeleter {
        void operator()(_cairo* cr) const;
    };

    friend class CanvasBand;

    Canvas(int width, int height, _cairo_surface* surface, _cairo* cr);
    /// Takes over the surface; null, with the surface released, when Cairo fails.
    static std::unique_ptr<Canvas> Wrap(int width, int height, _cairo_surface* surface);
    /// The row of the surface's memory that holds the picture's row y.
    unsigned char* Row(int y) const;
    /// False when the primitive must be skipped (unusable transform or failed context). Applies a
    /// waiting clear first, as everything that touches the pixels does.
    bool Ready() const;
    void ApplyPendingClear() const;
    void PaintAll(ColorF color) const;
    void ApplySource(const SolidBrush& brush);
    void Stroke(const SolidBrush& brush, float strokeWidth);
    void Fill(const SolidBrush& brush);
    /// True when no clip narrows drawing inside the canvas.
    bool Unclipped() const;
    /// True when shapes drawn now can come from kept runs: under a translation, unclipped, in a
    /// colour Cairo can take (in either antialias mode, which is part of a shape's key).
    bool KeepsShapes(const SolidBrush& brush) const;
    /// Draws the shape built in `shapePath` from its kept runs in the brush's colour; false, having
    /// drawn nothing, when it is not kept (yet) or reaches beyond the canvas.
    bool DrawKeptShape(const SolidBrush& brush);
    /// Draws an unscaled, opaque picture at whole pixels under a translation, with no clip, by
    /// compositing its pixels straight into the surface. False, having drawn nothing, when the draw
    /// is not of that kind.
    bool BlitImage(const ImagePixels& image, float destLeft, float destTop, float destRight, float destBottom,
                   float opacity, float srcLeft, float srcTop, float srcRight, float srcBottom);

    /// Draws an opaque picture under any other transform (turned, scaled, flipped, between pixels),
    /// with no clip, straight into the surface with the pixels Cairo would draw. False, having drawn
    /// nothing, when the draw is not one AffineImageBlit does, or, with a tint, not one it tints itself.
    bool DrawAffineImage(const ImagePixels& image, float destLeft, float destTop, float destRight, float destBottom,
                         float opacity, InterpolationMode mode, float srcLeft, float srcTop, float srcRight,
                         float srcBottom, const PixelTint& tint = {});

    int width;
    int height;
    std::unique_ptr<_cairo_surface, SurfaceDeleter> surface;
    std::unique_ptr<_cairo, ContextDeleter> context;
    Matrix3x2F transform{1, 0, 0, 1, 0, 0};
    bool transformUsable = true;
    AntialiasMode antialias = AntialiasMode::PerPrimitive;
    bool lost = false;
    int clipDepth = 0;
    TextRenderer* textRenderer = nullptr;
    std::wstring textCopy; // the text being drawn, kept so that its storage is reused
    // The laid-out lines of the controls, by line number; a line not drawn in a pass is dropped at the
    // start of the next but one.
    struct KeptLine {
        std::uint64_t line;
        std::unique_ptr<ControlText> text;
        std::uint64_t lastPass;
    };
    std::vector<KeptLine> keptLines;
    std::uint64_t pass = 0;
    bool shortcuts = true;
    // The rows a clear fills: a band's own (CanvasBand), all of them otherwise.
    int clearTop = 0;
    int clearBottom = 0;
    mutable bool clearPending = false;
    mutable ColorF pendingClear;
    std::unique_ptr<ImageSurfaceCache> imageSurfaces;
    std::vector<std::uint32_t> tintedPixels; // DrawTintedImage's last tinted part, reused from draw to draw
    std::unique_ptr<ShapeSpanCache> shapeSpans;
    std::unique_ptr<AffineImageBlit> affineBlit;
    ShapeSpanCache::Path shapePath;
};

} // namespace platform
