#pragma once
// One horizontal band of a picture, drawn on a thread of its own and put into the picture afterwards.

#include <cstdint>
#include <memory>

#include "engine/platform/canvas/Canvas.h"

namespace platform {

/// A canvas for rows [top, bottom) of a width x height picture, so that the bands of one picture can be
/// drawn on several threads at once (each band by one thread at a time). The band's canvas is as large
/// as the whole picture, with its coordinates: every shape meets the same surface edges as on the whole
/// picture, which is what makes Cairo composite it alike. Only the band's rows count; the others are
/// scratch that a clear leaves alone.
class CanvasBand {
public:
    /// Null when the rows are not inside the picture or Cairo fails.
    static std::unique_ptr<CanvasBand> Create(int width, int height, int top, int bottom);

    Canvas& GetCanvas() { return *canvas; }
    int GetTop() const { return top; }
    int GetBottom() const { return bottom; }

    /// Copies the band's rows from a whole picture of the same width, `stride` bytes per row.
    void LoadRows(const std::uint32_t* pixels, int stride);
    /// Copies the band's rows into a whole picture of the same width, `stride` bytes per row.
    void StoreRows(std::uint32_t* pixels, int stride) const;

    /// The picture's pixels, for the bands to write their rows into from other threads; called on the
    /// picture's thread, and AdoptPixels after the bands are done.
    static std::uint32_t* OpenPixels(Canvas& picture);
    /// Makes the picture take in the pixels written since OpenPixels.
    static void AdoptPixels(Canvas& picture);

private:
    CanvasBand(std::unique_ptr<Canvas> canvas, int top, int bottom);

    std::unique_ptr<Canvas> canvas;
    int top;
    int bottom;
};

} // namespace platform
