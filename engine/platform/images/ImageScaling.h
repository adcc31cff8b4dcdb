#pragma once
// High-quality resizing of decoded images.

#include <optional>

#include "engine/platform/images/Image.h"

namespace platform {

struct ImageSize {
    int width;
    int height;
};

/// The size a sourceWidth x sourceHeight picture is scaled to when targetWidth x targetHeight is asked
/// for: a zero width follows the height in proportion, truncation of (height / source height) x source
/// width in single precision, and a zero height likewise; two non-zero sides are used as they are.
/// The source sides must be positive.
ImageSize ScaledImageSize(int sourceWidth, int sourceHeight, int targetWidth, int targetHeight);

/// A copy of `source` resampled to width x height with a Catmull-Rom cubic filter, widened when
/// shrinking so no source pixel is skipped; the edges are extended (no dark border). Returns nothing
/// when the source is empty or a side is below 1 or above Image::kMaxSide. Any thread.
std::optional<Image> ScaleImage(const Image& source, int width, int height);

} // namespace platform
