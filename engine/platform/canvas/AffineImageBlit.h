#pragma once
// Pictures drawn under any affine transform straight into premultiplied ARGB32 pixels, with the pixels
// Cairo draws for them.

#include <cstdint>
#include <vector>

#include "engine/platform/FloatTypes.h"
#include "engine/platform/canvas/DrawingTarget.h"
#include "engine/platform/canvas/PixelTint.h"
#include "engine/platform/canvas/SampleCellCache.h"

namespace platform {

/// Draws a part of a picture stretched over a rectangle and placed by an affine transform (turned,
/// scaled, flipped, between pixels), as Canvas::DrawImage has Cairo draw it: the rectangle under the
/// transform is the clip, the picture is sampled bilinearly or at the nearest pixel with its edge pixels
/// repeated beyond it, and put "over" the target. The pixels are Cairo's: the transform reaches the
/// same 16.16 fixed-point sample positions as Cairo hands pixman, the filters weigh and round as
/// pixman's do, and the rectangle's edges cover pixels by the rules of Cairo's rasterizers (whole
/// pixels whose centres lie inside without antialiasing; with it, an unturned rectangle's exact box).
/// Draws it cannot do that way (a turned rectangle with antialiased edges, a rectangle reaching beyond
/// the target, coordinates too large for the fixed-point arithmetic) are refused and left to Cairo.
/// One thread at a time per object.
class AffineImageBlit {
public:
    /// A draw as DrawImage gets it: the canvas's transform, the destination rectangle in user space,
    /// the source rectangle in the picture's pixels.
    struct Request {
        Matrix3x2F transform;
        float destLeft, destTop, destRight, destBottom;
        float srcLeft, srcTop, srcRight, srcBottom;
        bool nearest;     // nearest-neighbour sampling, bilinear otherwise
        bool smoothEdges; // antialiased edges (the canvas's per-primitive mode)
        int targetWidth;
        int targetHeight;
        PixelTint tint{}; // applied to the picture's pixels before they are sampled
    };

    /// Samples in the fastest form this processor runs.
    AffineImageBlit();

    /// Works out the draw; false when it is not one drawn here (nothing may be drawn then).
    bool Plan(const Request& request);
    /// True when the planned draw applies the request's tint itself; other draws take the picture as
    /// it is, so a tinted one must be tinted first.
    bool AppliesTint() const { return UsesCells(); }
    /// The pixels the planned draw may change: columns [Left, Right), rows [Top, Bottom).
    int Left() const { return boxLeft; }
    int Top() const { return boxTop; }
    int Right() const { return boxRight; }
    int Bottom() const { return boxBottom; }
    /// Draws the planned draw of the picture (of the size planned for) into the target's pixels, rows
    /// `stride` bytes apart.
    void Draw(const ImagePixels& image, std::uint32_t* pixels, int stride);

    /// The sampling forms Draw chooses from (the fastest this processor runs); each gives the same
    /// pixels. OnePixel reads the four pixels of a bilinear sample one by one; PixelPairs reads them as
    /// two pairs from a copy of the picture with its edge repeated round it, and weighs them in SSE2;
    /// EightPixels does the same for eight samples at a time in AVX2. EightCells and SixteenCells read
    /// each bilinear sample's four pixels in one load from the picture laid out cell by cell (see
    /// SampleCells), eight samples at a time in AVX2 or sixteen in AVX-512; they take nearest samples,
    /// and the edges of a smoothed unturned rectangle, as EightPixels does.
    enum class SampleForm { OnePixel, PixelPairs, EightPixels, EightCells, SixteenCells };
    /// True when this processor can run the form.
    static bool CanSampleWith(SampleForm form);
    /// Makes Draw sample in the given form, which must be one CanSampleWith accepts; for tests.
    void UseSampleForm(SampleForm form) { sampleForm = form; }

private:
    // A polygon edge in Cairo's 24.8 fixed point, top end first; dir is +1 or -1 as the path ran.
    struct Edge {
        std::int64_t x1, y1, x2, y2;
        int dir;
    };
    // An edge being stepped down the rows: x as a whole part and a remainder over dy.
    struct ActiveEdge {
        std::int64_t top, bottom; // the rows it covers, [top, bottom)
        std::int64_t quo, rem, stepQuo, stepRem, dy;
        int dir;
    };

    bool PlanTransform(const Request& request);
    bool UsesCells() const;
    /// The cells the planned draw's samples can read in a picture of the given size.
    SampleCells::Region CellsNeeded(int width, int height) const;
    bool PlanShape(const Request& request);
    void StartEdges();
    /// The coverage of row y of an antialiased unturned box (from the box's left) into `coverage`, over
    /// [coverageLeft, coverageRight).
    void BoxRow(int y);
    /// The runs of an aliased polygon's rows (whole pixels between its edges) into `spans`.
    void PolygonSpans();
    void ConvexSpans();
    /// Edge a's crossings of the box's rows it covers, rows [from, to) counted from the box's top, into xs.
    void WalkEdge(const ActiveEdge& a, std::int64_t* xs, int& from, int& to) const;
    /// The whole pixels of row y whose centres lie between two crossings, within the box.
    SampleCells::Span SpanBetween(int y, std::int64_t from, std::int64_t to) const;
    void AddSpan(int y, std::int64_t from, std::int64_t to);
    void CompositeRun(const ImagePixels& image, std::uint32_t* row, int y, int x0, int x1, const std::uint8_t* cover);
    /// Samples `count` pixels of row y from x0 on into `out`, or, when `over` is given and the form
    /// can, puts them straight over the pixels there (by BlendOver's rule); true when it did that.
    bool Sample(const ImagePixels& image, int y, int x0, int count, std::uint32_t* out, std::uint32_t* over) const;

    // The sample position of pixel (x, y) is (x * xx + y * xy + x0, x * yx + y * yy + y0) in 16.16
    // fixed point, the pixel's centre as pixman maps it.
    std::int64_t posXX = 0, posXY = 0, posX0 = 0, posYX = 0, posYY = 0, posY0 = 0;
    int imageWidth = 0;
    int imageHeight = 0;
    SampleCells::Region sampleCells{0, 0, -1, -1}; // the cells the samples fall in, beyond the picture too
    bool nearest = false;
    bool nearestSampling = false; // nearest, or bilinear at pixel centres only
    bool smooth = false;
    bool isBox = false;
    bool convex = false;           // as the rectangle's corners came out in fixed point
    std::int64_t fixedBox[4] = {}; // left, top, right, bottom of an unturned rectangle, 24.8
    Edge edges[4] = {};
    int edgeCount = 0;
    ActiveEdge active[4] = {};
    int boxLeft = 0, boxTop = 0, boxRight = 0, boxBottom = 0;
    SampleForm sampleForm;
    std::vector<std::uint8_t> coverage; // the current row's coverage, from the box's left
    int coverageLeft = 0;
    int coverageRight = 0;
    std::vector<std::uint32_t> samples;
    std::vector<std::uint32_t> padded;    // the picture with a border of its edge pixels, for the pair forms
    std::vector<SampleCells::Span> spans; // the pixels an aliased draw covers
    std::vector<std::int64_t> crossingX;  // each edge's crossings of the box's rows, 24.8, edge by edge
    std::vector<std::uint8_t> rowEdges;   // which edges cross each row, a bit per edge
    PixelTint tint{};
    SampleCellCache cellCache;
};

} // namespace platform
