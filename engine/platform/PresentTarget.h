#pragma once
// Where finished pictures are shown: the window layer's side of the paint cycle.

#include <cstdint>
#include <span>

#include "engine/platform/WinTypes.h"

namespace platform {

/// Shows pictures of 32-bit premultiplied ARGB pixels (Cairo's ARGB32 layout), `stride` bytes per row.
/// Both calls return false when the device is lost. Main thread.
class PresentTarget {
public:
    virtual ~PresentTarget() = default;

    /// Shows the whole picture.
    virtual bool Present(const std::uint32_t* argbPixels, int stride) = 0;
    /// Shows only the rectangles of the picture (client pixels); with none, nothing changes on the screen.
    virtual bool PresentRects(const std::uint32_t* argbPixels, int stride, std::span<const RECT> rects) = 0;
};

} // namespace platform
