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

    bool IsSameSize() const { return sameSize; }
    /// Whether no pixel differs and the sizes are the same.
    bool Matches() const { return sameSize && differing == 0; }
    long long GetDifferingPixels() const { return differing; }
    /// The largest channel difference found (over the common area; 255 for a pixel only one has).
    int GetLargestDifference() const { return largest; }
    /// The smallest rectangle around the differing pixels, right and bottom exclusive; all 0 when none.
    int GetLeft() const { return left; }
    int GetTop() const { return top; }
    int GetRight() const { return right; }
    int GetBottom() const { return bottom; }
    int GetWidth() const { return width; }
    int GetHeight() const { return height; }

    /// A picture of the compared area: differing pixels opaque red, the others the expected picture
    /// (or the actual one where the expected has none) faded toward white in grey, so the red stands out.
    const Image& GetDifferencePicture() const { return difference; }

private:
    ImageComparison(int areaWidth, int areaHeight)
        : width(areaWidth), height(areaHeight), difference(areaWidth, areaHeight) {}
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
