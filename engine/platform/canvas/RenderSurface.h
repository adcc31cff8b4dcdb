#pragma once
// A drawing target that holds pixels: drawn in passes and read back.

#include <cstdint>
#include <string>

#include "engine/platform/canvas/DrawingTarget.h"

namespace platform {

/// A surface of GetWidth() x GetHeight() pixels, one unit one pixel, that keeps its picture between
/// passes. Main thread.
class RenderSurface : public DrawingTarget {
public:
    /// Starts a pass: identity transform, no clip, the current antialias mode.
    virtual void BeginDraw() = 0;
    /// Ends a pass and makes the pixels current for reading. False when the target is lost.
    virtual bool EndDraw() = 0;

    /// Premultiplied ARGB pixels, `GetStride()` bytes per row.
    virtual const std::uint32_t* GetPixels() const = 0;
    virtual int GetStride() const = 0;
    /// One pixel as premultiplied 0xAARRGGBB; 0 outside the surface.
    virtual std::uint32_t GetPixel(int x, int y) const = 0;
    /// Writes the pixels as a PNG file; false when it cannot.
    virtual bool WritePng(const std::string& path) const = 0;
    /// Copies the source's pixels of the rectangle (left and top inside, right and bottom outside,
    /// cut to both surfaces) into the same place here, unchanged. Outside a pass.
    virtual void CopyPixels(const RenderSurface& source, int left, int top, int right, int bottom) = 0;
};

} // namespace platform
