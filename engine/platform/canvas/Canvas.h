#pragma once
// The render target: a Cairo ARGB32 image of the client area that the engine draws into.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/platform/FloatTypes.h"
#include "engine/platform/canvas/ShapeSpanCache.h"
#include "engine/platform/canvas/SolidBrush.h"

struct _cairo;
struct _cairo_surface;

namespace platform {

class CanvasPath;
class ImageSurfaceCache;

/// Edge treatment of shapes; text is always smoothed.
enum class AntialiasMode { PerPrimitive = 0, Aliased = 1 };
/// Sampling of pictures drawn scaled or between pixels.
enum class InterpolationMode { NearestNeighbor = 0, Linear = 1 };

/// Premultiplied 32-bit pixels (Cairo ARGB32, the byte order B, G, R, A in memory) that a picture
/// is drawn from. The pixels are borrowed for the duration of the call.
struct ImagePixels {
    const std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0; // bytes per row
};

/// A drawing surface of width x height pixels, one unit one pixel, independent of any window: the
/// engine presents its pixels through the window layer, tests read them back. Coordinates pass
/// through the current transform; strokes are centred on the geometry. Primitives with coordinates
/// that are not finite, or drawn under a singular transform, draw nothing. Main thread only.
class Canvas {
public:
    /// A canvas of opaque black pixels. Returns null when the size is not positive or the surface
    /// cannot be made.
    static std::unique_ptr<Canvas> Create(int width, int height);

    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int GetWidth() const { return width; }
    int GetHeight() const { return height; }

    /// Starts a pass: identity transform, no clip, the current antialias mode.
    void BeginDraw();
    /// Ends a pass and makes the pixels current for GetPixels. Returns false when the drawing
    /// context has failed (the target is lost); drawing does nothing from then on.
    bool EndDraw();

    /// Records that the target is lost (as when the context fails): the next EndDraw returns false.
    void MarkLost() { lost = true; }

    /// Row-vector matrix: x' = x * _11 + y * _21 + _31, y' = x * _12 + y * _22 + _32.
    void SetTransform(const Matrix3x2F& matrix);
    Matrix3x2F GetTransform() const { return transform; }
    void SetAntialiasMode(AntialiasMode mode);
    AntialiasMode GetAntialiasMode() const { return antialias; }

    /// Fills every pixel with the colour, whatever the transform. (The fill waits for whatever reads
    /// or draws next, so a clear that another replaces before anything is drawn costs nothing.)
    void Clear(ColorF color);
    void DrawLine(Point2F start, Point2F end, const SolidBrush& brush, float strokeWidth);
    void DrawRectangle(float left, float top, float right, float bottom, const SolidBrush& brush, float strokeWidth);
    void FillRectangle(float left, float top, float right, float bottom, const SolidBrush& brush);
    /// Corners are quarter ellipses of the two radii, each clamped to half the rectangle's size.
    void DrawRoundedRectangle(float left, float top, float right, float bottom, float radiusX, float radiusY,
                              const SolidBrush& brush, float strokeWidth);
    void FillRoundedRectangle(float left, float top, float right, float bottom, float radiusX, float radiusY,
                              const SolidBrush& brush);
    void DrawEllipse(Point2F center, float radiusX, float radiusY, const SolidBrush& brush, float strokeWidth);
    void FillEllipse(Point2F center, float radiusX, float radiusY, const SolidBrush& brush);
    /// Fills the path's filled figures under its fill mode (open figures count as closed).
    void FillPath(const CanvasPath& path, const SolidBrush& brush);
    /// Strokes every figure of the path, open figures left open.
    void StrokePath(const CanvasPath& path, const SolidBrush& brush, float strokeWidth);
    /// Draws the source part of the picture into the destination rectangle with the opacity.
    void DrawImage(const ImagePixels& image, float destLeft, float destTop, float destRight, float destBottom,
                   float opacity, InterpolationMode mode, float srcLeft, float srcTop, float srcRight, float srcBottom);

    /// The pixels as of the last EndDraw (or Clear outside a pass): premultiplied ARGB, `GetStride()`
    /// bytes per row.
    const std::uint32_t* GetPixels() const;
    int GetStride() const;
    /// One pixel as premultiplied 0xAARRGGBB; 0 outside the canvas.
    std::uint32_t GetPixel(int x, int y) const;
    /// Writes the pixels as a PNG file; false when it cannot.
    bool WritePng(const std::string& path) const;

    /// Turns the shortcuts off (on by default) that draw common primitives without going through
    /// Cairo: every primitive is then drawn by Cairo. The pixels are the same either way; for
    /// comparisons and measurements.
    void EnableShortcuts(bool on) { shortcuts = on; }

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

    Canvas(int width, int height, _cairo_surface* surface, _cairo* cr);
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

    int width;
    int height;
    std::unique_ptr<_cairo_surface, SurfaceDeleter> surface;
    std::unique_ptr<_cairo, ContextDeleter> context;
    Matrix3x2F transform{1, 0, 0, 1, 0, 0};
    bool transformUsable = true;
    AntialiasMode antialias = AntialiasMode::PerPrimitive;
    bool lost = false;
    bool shortcuts = true;
    mutable bool clearPending = false;
    mutable ColorF pendingClear;
    std::unique_ptr<ImageSurfaceCache> imageSurfaces;
    std::unique_ptr<ShapeSpanCache> shapeSpans;
    ShapeSpanCache::Path shapePath;
};

} // namespace platform
