#pragma once
// A picture laid out for bilinear sampling a cell at a time, and the sampler that draws from it.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/platform/canvas/DrawingTarget.h"
#include "engine/platform/canvas/PixelTint.h"

namespace platform {

/// Part of a picture laid out for bilinear samples. Cell (c, r) holds the tinted pixels (c, r),
/// (c, r + 1), (c + 1, r) and (c + 1, r + 1), edge pixels repeated beyond the picture, channel by
/// channel with the top bit of every byte flipped: one load brings a sample's four pixels, and one
/// unsigned-by-signed byte product weighs each column of them with pixman's weights. A picture has
/// cells for columns -1 to width - 1 and rows -1 to height - 1; a sample beyond them reads the nearest
/// one, which holds edge pixels only, as clamping both neighbours gives. One thread at a time.
class SampleCells {
public:
    /// Cells [left, right] x [top, bottom], inclusive.
    struct Region {
        int left, top, right, bottom;
        bool Contains(const Region& other) const {
            return left <= other.left && top <= other.top && right >= other.right && bottom >= other.bottom;
        }
        std::size_t Count() const {
            return static_cast<std::size_t>(right - left + 1) * static_cast<std::size_t>(bottom - top + 1);
        }
    };
    /// Pixels [x0, x1) of target row y.
    struct Span {
        int y, x0, x1;
    };
    /// Target pixel (x, y) is sampled at (x * xx + y * xy + x0, x * yx + y * yy + y0) in 16.16 fixed
    /// point, its centre as pixman maps it; every position over the spans fits in 32 bits.
    struct Mapping {
        std::int64_t xx, xy, x0, yx, yy, y0;
    };
    /// The ways Draw can run: eight samples at a time in AVX2, sixteen in AVX-512.
    enum class Form { Eight, Sixteen };

    /// The fastest form this processor runs.
    SampleCells();
    /// True when the processor can run the form; Available() when it runs any.
    static bool CanDrawWith(Form form);
    static bool Available() { return CanDrawWith(Form::Eight); }
    /// Makes Draw run in the given form, which must be one CanDrawWith accepts; for tests.
    void UseForm(Form use) { form = use; }

    /// The cells of `region` (inside the picture's) of the picture under the tint.
    void Build(const ImagePixels& image, const PixelTint& tint, Region region);
    /// The cells of `plain` (built untinted) under the tint.
    void Tint(const SampleCells& plain, const PixelTint& tint);
    /// True when the cells were built from this state of this picture under this tint and cover `region`.
    bool Hold(const ImagePixels& image, const PixelTint& tint, const Region& region) const;
    /// How many cells are built; Release gives them up.
    std::size_t Size() const { return cells.size() / 4; }
    void Release();
    /// The picture's whole range of cells.
    static Region All(const ImagePixels& image) { return {-1, -1, image.width - 1, image.height - 1}; }

    /// Samples every span's pixels and puts them "over" the target's, rows `stride` bytes apart, by
    /// BlendOver's rule. Every sample must fall inside the built region or beyond the picture's cells.
    void Draw(const Mapping& mapping, const Span* spans, std::size_t count, std::uint32_t* pixels,
              std::ptrdiff_t stride) const;

private:
    ImagePixels picture{}; // what the cells were built from: compared, never read
    PixelTint tint{};
    Region built{0, 0, -1, -1};
    std::vector<std::uint32_t> cells; // four words a cell, row by row
    Form form;
};

} // namespace platform
