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
#include "engine/platform/text/LogicalFont.h"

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

    // The drawing calls (DrawingCalls.inc says what each does).
#define ZUMVO_DRAWING_CALL(Name, Parameters, Arguments, Box) virtual void Name Parameters = 0;
#include "engine/platform/canvas/DrawingCalls.inc"
#undef ZUMVO_DRAWING_CALL
};

} // namespace platform
