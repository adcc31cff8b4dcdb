#pragma once
// Two pictures compared channel by channel, for checking captured frames against reference pictures.

#include <cstdint>

#include "engine/platform/images/Image.h"

namespace platform {

/// The outcome of comparing an expected picture with an actual one over the area both sizes cover
/// together: a pixel that only one of them has counts as differing. Channels are compared as stored
/// (premultiplied; for opaque pictures these are the plain colours). Any thread.
class ImageComparison {
public:
    /// Compares every pixel; a pixel differs when one of its four channels differs by more than
    /// `tolerance` (negative counts as 0), or when only one picture has it.
    static ImageComparison Compare(const Image& expected, const Image& actual, int tolerance);

    bool SameSize() const { return sameSize; }
    /// Whether no pixel differs and the sizes are the same.
    bool Matches() const { return sameSize && differing == 0; }
    long long DifferingPixels() const { return differing; }
    /// The largest channel difference found (over the common area; 255 for a pixel only one has).
    int LargestDifference() const { return largest; }
    /// The smallest rectangle around the differing pixels, right and bottom exclusive; all 0 when none.
    int Left() const { return left; }
    int Top() const { return top; }
    int Right() const { return right; }
    int Bottom() const { return bottom; }
    int Width() const { return width; }
    int Height() const { return height; }

    /// A picture of the compared area: differing pixels opaque red, the others the expected picture
    /// (or the actual one where the expected has none) faded toward white in grey, so the red stands out.
    const Image& DifferencePicture() const { return difference; }

private:
    ImageComparison(int width, int height) : width(width), height(height), difference(width, height) {}
    void MarkDiffering(int x, int y);

    int width;
    int height;
    bool sameSize = true;
    long long differing = 0;
    int largest = 0;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    Image difference;
};

} // namespace platform
