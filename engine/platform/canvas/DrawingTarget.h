#pragma once
// What the engine draws with: the operations every drawing backend offers, independent of the library
// behind it.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/platform/DrawingModes.h"
#include "engine/platform/FloatTypes.h"
#include "engine/platform/canvas/ContentStamp.h"
#include "engine/platform/canvas/SolidBrush.h"
#include "engine/platform/controls/ControlTypes.h"

namespace platform {

class CanvasPath;
class TextFormat;

/// Premultiplied 32-bit pixels (Cairo ARGB32, the byte order B, G, R, A in memory) that a picture
/// is drawn from. The pixels are borrowed for the duration of the call. The stamp says which picture
/// and which state of it these are (unknown when left at its default).
struct ImagePixels {
    const std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0; // bytes per row
    ContentStamp stamp{};
};

/// The drawing operations: shapes, paths, pictures, text, a clip and a transform. Coordinates pass
/// through the current transform (a row-vector matrix: x' = x * _11 + y * _21 + _31,
/// y' = x * _12 + y * _22 + _32); strokes are centred on the geometry. Primitives with coordinates that
/// are not finite, or drawn under a singular transform, draw nothing. Main thread.
class DrawingTarget {
public:
    virtual ~DrawingTarget() = default;

    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;

    virtual void SetTransform(const Matrix3x2F& matrix) = 0;
    virtual Matrix3x2F GetTransform() const = 0;
    virtual void SetAntialiasMode(AntialiasMode mode) = 0;
    virtual AntialiasMode GetAntialiasMode() const = 0;

    /// Restricts later drawing to the rectangle (under the current transform) inside the clip already
    /// in force, until the matching PopClip. The transform and antialias mode are not affected.
    virtual void PushClip(float left, float top, float right, float bottom) = 0;
    /// Ends the innermost PushClip; nothing when none is in force.
    virtual void PopClip() = 0;

    /// Fills every pixel inside the clip with the colour, whatever the transform.
    virtual void Clear(ColorF color) = 0;
    virtual void DrawLine(Point2F start, Point2F end, const SolidBrush& brush, float strokeWidth) = 0;
    virtual void DrawRectangle(float left, float top, float right, float bottom, const SolidBrush& brush,
                               float strokeWidth) = 0;
    virtual void FillRectangle(float left, float top, float right, float bottom, const SolidBrush& brush) = 0;
    /// Corners are quarter ellipses of the two radii, each clamped to half the rectangle's size.
    virtual void DrawRoundedRectangle(float left, float top, float right, float bottom, float radiusX, float radiusY,
                                      const SolidBrush& brush, float strokeWidth) = 0;
    virtual void FillRoundedRectangle(float left, float top, float right, float bottom, float radiusX, float radiusY,
                                      const SolidBrush& brush) = 0;
    virtual void DrawEllipse(Point2F center, float radiusX, float radiusY, const SolidBrush& brush,
                             float strokeWidth) = 0;
    virtual void FillEllipse(Point2F center, float radiusX, float radiusY, const SolidBrush& brush) = 0;
    /// Fills the path's filled figures under its fill mode (open figures count as closed).
    virtual void FillPath(const CanvasPath& path, const SolidBrush& brush) = 0;
    /// Strokes every figure of the path, open figures left open.
    virtual void StrokePath(const CanvasPath& path, const SolidBrush& brush, float strokeWidth) = 0;
    /// Draws the source part of the picture into the destination rectangle with the opacity.
    virtual void DrawImage(const ImagePixels& image, float destLeft, float destTop, float destRight, float destBottom,
                           float opacity, InterpolationMode mode, float srcLeft, float srcTop, float srcRight,
                           float srcBottom) = 0;
    /// As DrawImage, with every channel of the picture, alpha included, multiplied by the tint's (a
    /// white opaque tint draws as DrawImage does).
    virtual void DrawTintedImage(const ImagePixels& image, float destLeft, float destTop, float destRight,
                                 float destBottom, float opacity, InterpolationMode mode, float srcLeft, float srcTop,
                                 float srcRight, float srcBottom, ColorF tint) = 0;
    /// Lays the text out in the box with the format (wrapped, aligned, clipped to the box) and draws it
    /// in the brush's colour. Nothing shows for an empty text or a box without area.
    virtual void DrawText(std::wstring_view text, const TextFormat& format, float left, float top, float right,
                          float bottom, const SolidBrush& brush) = 0;
    /// Draws one line of text in the control font with its top-left corner at (x, y). `line` names the
    /// line (the same number for the same control's text from frame to frame), so that a backend can
    /// keep its layout and lay out only what changed.
    virtual void DrawTextLine(std::uint64_t line, const LogicalFont& font, std::wstring_view text, float x, float y,
                              ColorF color) = 0;
};

} // namespace platform
