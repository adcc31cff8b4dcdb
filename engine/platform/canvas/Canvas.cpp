/*
 * Draws shapes, pictures and text into an ARGB32 Cairo image surface. A draw first passes Ready,
 * which paints a clear still waiting and refuses to go on under an unusable transform or a failed
 * context. Round shapes and pictures then try a shortcut that writes the surface's memory
 * directly, and fall back to Cairo when the shortcut returns false, having drawn nothing. Direct
 * writes are bracketed by a surface flush before and a dirty mark after, so that Cairo and the
 * memory agree. BeginDraw resets clips and transform and ages the kept text lines; EndDraw paints
 * a clear nobody drew over and reports errors.
 */
#include "engine/platform/canvas/Canvas.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>

#include "engine/platform/canvas/AffineImageBlit.h"
#include "engine/platform/canvas/CanvasPath.h"
#include "engine/platform/canvas/ControlText.h"
#include "engine/platform/canvas/ImageSurfaceCache.h"
#include "engine/platform/canvas/PixelBlend.h"
#include "engine/platform/canvas/PixelTint.h"
#include "engine/platform/canvas/TextRenderer.h"
#include "engine/platform/images/PngEncoder.h"

namespace platform {

namespace {

// Distance of a cubic's control points from the ends for a quarter circle of radius 1.
constexpr double kQuarterArc = 0.5522847498307936;

// One NaN or infinity among the values makes this false; the drawing calls use it to drop such
// input before it reaches Cairo.
bool AllFinite(std::initializer_list<float> values) {
    return std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); });
}

// Builds paths into a Cairo context; the shape helpers below build into it or into a shape key.
struct CairoSink {
    // Borrowed from the canvas: the sink neither references nor destroys it, so it must not
    // outlive the context.
    cairo_t* cr;
    void NewPath() { cairo_new_path(cr); }
    void MoveTo(double x, double y) { cairo_move_to(cr, x, y); }
    void LineTo(double x, double y) { cairo_line_to(cr, x, y); }
    void CurveTo(double x1, double y1, double x2, double y2, double x3, double y3) {
        cairo_curve_to(cr, x1, y1, x2, y2, x3, y3);
    }
    void Close() { cairo_close_path(cr); }
};

// One quarter ellipse from the end of the current path, around the corner (cx, cy) of the two radii.
// (fromX, fromY) and (toX, toY) are the unit directions from the corner's centre to the arc's ends.
template <typename Sink>
void AddQuarter(Sink& sink, double cx, double cy, double rx, double ry, double fromX, double fromY, double toX,
                double toY) {
    // For centre (10, 10), radii 4 and directions (1, 0) to (0, 1), the curve leaves (14, 10), has
    // control points near (14, 12.21) and (12.21, 14), and ends at (10, 14). The start is not
    // passed to the sink: the current path must already end there.
    const double k = kQuarterArc;
    sink.CurveTo(cx + rx * (fromX + k * toX), cy + ry * (fromY + k * toY), cx + rx * (toX + k * fromX),
                 cy + ry * (toY + k * fromY), cx + rx * toX, cy + ry * toY);
}

// Begins at the rightmost point and goes through bottom, left and top back to it with y pointing
// down. Each quarter starts where the one before ended, so the order of the four calls matters.
template <typename Sink> void AddEllipse(Sink& sink, double cx, double cy, double rx, double ry) {
    sink.NewPath();
    sink.MoveTo(cx + rx, cy);
    AddQuarter(sink, cx, cy, rx, ry, 1, 0, 0, 1);
    AddQuarter(sink, cx, cy, rx, ry, 0, 1, -1, 0);
    AddQuarter(sink, cx, cy, rx, ry, -1, 0, 0, -1);
    AddQuarter(sink, cx, cy, rx, ry, 0, -1, 1, 0);
    sink.Close();
}

// Takes the corners as given: swapped ones merely wind the other way round, which neither a stroke
// nor a fill under the winding rule minds.
template <typename Sink> void AddRectangle(Sink& sink, double left, double top, double right, double bottom) {
    sink.NewPath();
    sink.MoveTo(left, top);
    sink.LineTo(right, top);
    sink.LineTo(right, bottom);
    sink.LineTo(left, bottom);
    sink.Close();
}

template <typename Sink>
void AddRoundedRectangle(Sink& sink, double left, double top, double right, double bottom, double rx, double ry) {
    // Put in order first, so that the half sizes limiting the radii below cannot be negative.
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    // A radius stops at half the side: with a width of 10 and rx of 8 it becomes 5, and the
    // straight top line shrinks to a point between two quarters.
    rx = std::min(std::fabs(rx), (right - left) / 2);
    ry = std::min(std::fabs(ry), (bottom - top) / 2);
    // With either radius zero there is no arc to draw, so the corners are square. This also
    // catches a rectangle without width or height.
    if (rx <= 0 || ry <= 0) {
        AddRectangle(sink, left, top, right, bottom);
        return;
    }
    sink.NewPath();
    sink.MoveTo(left + rx, top);
    sink.LineTo(right - rx, top);
    AddQuarter(sink, right - rx, top + ry, rx, ry, 0, -1, 1, 0);
    sink.LineTo(right, bottom - ry);
    AddQuarter(sink, right - rx, bottom - ry, rx, ry, 1, 0, 0, 1);
    sink.LineTo(left + rx, bottom);
    AddQuarter(sink, left + rx, bottom - ry, rx, ry, 0, 1, -1, 0);
    sink.LineTo(left, top + ry);
    AddQuarter(sink, left + rx, top + ry, rx, ry, -1, 0, 0, -1);
    sink.Close();
}

// The stroke width the context is given.
double UsableStrokeWidth(float strokeWidth) { return std::isfinite(strokeWidth) ? std::max(strokeWidth, 0.0f) : 0.0; }

// The pixel Cairo composites for a solid colour: each channel clamped to [0, 1], premultiplied, made a
// 16-bit value rounded to nearest and cut to its high byte.
std::uint32_t SolidPixel(ColorF color) {
    // The colour must be finite, which KeepsShapes checks: clamp lets NaN through, and converting
    // that to an integer is undefined.
    const auto unit = [](float value) { return std::clamp(static_cast<double>(value), 0.0, 1.0); };
    const double alpha = unit(color.alpha);
    // For red 1 at alpha 0.5, both channels hold 0.5, which becomes 32768 and then 0x80, so the
    // pixel is 0x80800000.
    const auto byte = [](double value) { return static_cast<std::uint32_t>(value * 65535.0 + 0.5) >> 8; };
    return byte(alpha) << 24 | byte(unit(color.red) * alpha) << 16 | byte(unit(color.green) * alpha) << 8 |
           byte(unit(color.blue) * alpha);
}

// Replaces the context's current path with the steps. With filledOnly, steps not marked filled are
// left out, as FillPath wants; StrokePath takes them all.
void AddPath(cairo_t* cr, const CanvasPath& path, bool filledOnly) {
    cairo_new_path(cr);
    for (const CanvasPath::Step& step : path.GetSteps()) {
        if (filledOnly && !step.filled) continue;
        const Point2F* p = step.points;
        switch (step.op) {
        case CanvasPath::Op::MoveTo:
            cairo_move_to(cr, p[0].x, p[0].y);
            break;
        case CanvasPath::Op::LineTo:
            cairo_line_to(cr, p[0].x, p[0].y);
            break;
        case CanvasPath::Op::CurveTo:
            cairo_curve_to(cr, p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y);
            break;
        case CanvasPath::Op::Close:
            cairo_close_path(cr);
            break;
        }
    }
}

// Looks at each entry of a step's points whatever its op, so entries the op does not use must be
// finite as well. A path without steps passes.
bool PathIsFinite(const CanvasPath& path) {
    return std::all_of(path.GetSteps().begin(), path.GetSteps().end(), [](const CanvasPath::Step& step) {
        return std::all_of(std::begin(step.points), std::end(step.points),
                           [](Point2F p) { return std::isfinite(p.x) && std::isfinite(p.y); });
    });
}

} // namespace

// Cairo counts references, and a context holds one of its own to its surface, so the surface and
// context may be released in either order.
void Canvas::SurfaceDeleter::operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
void Canvas::ContextDeleter::operator()(cairo_t* cr) const { cairo_destroy(cr); }

// Gives null for an empty size or when Cairo cannot make the surface or context. The first clear
// goes through Clear and may therefore wait until something draws or reads.
std::unique_ptr<Canvas> Canvas::Create(int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    auto canvas = Wrap(width, height, cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    if (canvas) canvas->Clear({0, 0, 0, 1});
    return canvas;
}

// Takes over the surface in any case: on failure it is destroyed here, on success the canvas owns
// it. Cairo's constructors return an object in an error state rather than null, hence the status
// tests.
std::unique_ptr<Canvas> Canvas::Wrap(int width, int height, cairo_surface_t* surface) {
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    cairo_t* cr = cairo_create(surface);
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
        return nullptr;
    }
    return std::unique_ptr<Canvas>(new Canvas(width, height, surface, cr));
}

// clearBottom starts at the full height, so clears reach the last row unless a band is set.
Canvas::Canvas(int pixelWidth, int pixelHeight, cairo_surface_t* s, cairo_t* cr)
    : width(pixelWidth), height(pixelHeight), surface(s), context(cr), clearBottom(pixelHeight),
      imageSurfaces(std::make_unique<ImageSurfaceCache>()), shapeSpans(std::make_unique<ShapeSpanCache>()),
      affineBlit(std::make_unique<AffineImageBlit>()) {}

// The offset is worked out in size_t, so a tall surface cannot overflow an int. Callers flush the
// surface before using the row, and mark what they changed afterwards.
unsigned char* Canvas::Row(int y) const {
    return cairo_image_surface_get_data(surface.get()) +
           static_cast<std::size_t>(y) * cairo_image_surface_get_stride(surface.get());
}

// Defined here because deleting what the unique_ptr members hold needs the complete types.
Canvas::~Canvas() = default;

// Starts a pass from a known state, whatever the last one left behind. The antialias mode survives
// it, while the transform goes back to identity.
void Canvas::BeginDraw() {
    ++pass;
    // Drops text lines that sat out a whole pass: when pass becomes 7, a line last drawn in 6
    // stays and one last drawn in 5 goes.
    std::erase_if(keptLines, [this](const KeptLine& k) { return k.lastPass + 1 < pass; });
    cairo_t* cr = context.get();
    // Each clip still pushed has a cairo_save behind it; without these restores the saved states
    // would pile up from pass to pass.
    for (; clipDepth > 0; --clipDepth) cairo_restore(cr);
    cairo_reset_clip(cr);
    cairo_new_path(cr);
    SetTransform({1, 0, 0, 1, 0, 0});
    // The restores above may have brought back an older mode in the context, so the current one is
    // set again.
    SetAntialiasMode(antialias);
    imageSurfaces->NextPass();
    shapeSpans->NextPass();
}

// A context error stays with the context, so one check here also reports a failure of any earlier
// draw. The waiting clear is painted first, since a pass may have drawn nothing else.
bool Canvas::EndDraw() {
    ApplyPendingClear();
    cairo_surface_flush(surface.get());
    return !lost && cairo_status(context.get()) == CAIRO_STATUS_SUCCESS;
}

void Canvas::SetTransform(const Matrix3x2F& matrix) {
    // Kept even when it turns out unusable, because PopClip sets it again from here. Cairo then
    // goes on holding its former matrix, and Ready keeps draws from using it.
    transform = matrix;
    cairo_matrix_t m;
    cairo_matrix_init(&m, matrix._11, matrix._12, matrix._21, matrix._22, matrix._31, matrix._32);
    // cairo_matrix_invert overwrites its argument, so the test runs on a copy and m stays the
    // matrix to set.
    cairo_matrix_t inverse = m;
    // A singular or non-finite matrix would put the context into a permanent error state; such a
    // transform maps every shape to nothing, so drawing under it is skipped instead.
    transformUsable = AllFinite({matrix._11, matrix._12, matrix._21, matrix._22, matrix._31, matrix._32}) &&
                      cairo_matrix_invert(&inverse) == CAIRO_STATUS_SUCCESS;
    if (transformUsable) cairo_set_matrix(context.get(), &m);
}

// The mode is remembered outside the context because a cairo_restore brings back the one saved
// with the clip; BeginDraw and PopClip set it again from here.
void Canvas::SetAntialiasMode(AntialiasMode mode) {
    antialias = mode;
    cairo_set_antialias(context.get(), mode == AntialiasMode::Aliased ? CAIRO_ANTIALIAS_NONE : CAIRO_ANTIALIAS_DEFAULT);
}

// Has an effect besides its answer: a waiting clear is painted even when the answer is false. Each
// shape or picture draw calls it before touching pixels, which keeps clear and draw in order.
bool Canvas::Ready() const {
    ApplyPendingClear();
    return transformUsable && cairo_status(context.get()) == CAIRO_STATUS_SUCCESS;
}

void Canvas::ApplySource(const SolidBrush& brush) {
    const ColorF c = brush.GetColor();
    cairo_set_source_rgba(context.get(), c.red, c.green, c.blue, c.alpha);
}

// Strokes the current path and uses it up. The width is in user space, so the transform in force
// scales it along with the shape.
void Canvas::Stroke(const SolidBrush& brush, float strokeWidth) {
    cairo_t* cr = context.get();
    ApplySource(brush);
    cairo_set_line_width(cr, UsableStrokeWidth(strokeWidth));
    cairo_stroke(cr);
}

// Fills the current path and uses it up, under the context's fill rule. That is winding except
// while FillPath runs.
void Canvas::Fill(const SolidBrush& brush) {
    ApplySource(brush);
    cairo_fill(context.get());
}

void Canvas::Clear(ColorF color) {
    // A clear covers every pixel, so one still waiting is superseded; inside a clip it covers only
    // part of them, and the clip may be gone by the time it would be applied.
    if (!shortcuts || clipDepth > 0) {
        ApplyPendingClear();
        PaintAll(color);
        return;
    }
    // Only remembered: of two clears in a row just the later is painted. The next draw, clip,
    // pixel read or EndDraw triggers the painting.
    clearPending = true;
    pendingClear = color;
}

// Has to run before anything draws, reads pixels or narrows the clip. Painted later, the clear
// would wipe out the draw or be cut by the clip.
void Canvas::ApplyPendingClear() const {
    if (!clearPending) return;
    clearPending = false;
    PaintAll(pendingClear);
}

// Replaces the pixels instead of blending, so a translucent colour also overwrites the alpha
// already there. The clip in force still limits it, and the save and restore keep the caller's
// matrix, source and operator.
void Canvas::PaintAll(ColorF color) const {
    cairo_t* cr = context.get();
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha);
    if (clearTop > 0 || clearBottom < height) { // a band's other rows are never read
        // In device pixels, thanks to the identity matrix: a band from 100 to 200 paints rows 100
        // to 199.
        cairo_rectangle(cr, 0, clearTop, width, clearBottom - clearTop);
        cairo_clip(cr);
    }
    cairo_paint(cr);
    cairo_restore(cr);
}

void Canvas::DrawLine(Point2F start, Point2F end, const SolidBrush& brush, float strokeWidth) {
    // Ready stands first in the test, so a waiting clear is painted even when the coordinates then
    // rule the line out.
    if (!Ready() || !AllFinite({start.x, start.y, end.x, end.y})) return;
    cairo_t* cr = context.get();
    cairo_new_path(cr);
    cairo_move_to(cr, start.x, start.y);
    cairo_line_to(cr, end.x, end.y);
    Stroke(brush, strokeWidth);
}

void Canvas::DrawRectangle(float left, float top, float right, float bottom, const SolidBrush& brush,
                           float strokeWidth) {
    if (!Ready() || !AllFinite({left, top, right, bottom})) return;
    CairoSink sink{context.get()};
    AddRectangle(sink, left, top, right, bottom);
    Stroke(brush, strokeWidth);
}

// Goes straight to Cairo without the kept shapes that rounded rectangles and ellipses try first.
void Canvas::FillRectangle(float left, float top, float right, float bottom, const SolidBrush& brush) {
    if (!Ready() || !AllFinite({left, top, right, bottom})) return;
    CairoSink sink{context.get()};
    AddRectangle(sink, left, top, right, bottom);
    Fill(brush);
}

void Canvas::DrawRoundedRectangle(float left, float top, float right, float bottom, float radiusX, float radiusY,
                                  const SolidBrush& brush, float strokeWidth) {
    if (!Ready() || !AllFinite({left, top, right, bottom, radiusX, radiusY})) return;
    // The shape is recorded with its stroke width, smoothing and translation, then drawn from kept
    // spans. When DrawKeptShape returns false it has written no pixel, so the same shape can be
    // built again for Cairo below.
    if (KeepsShapes(brush)) {
        shapePath.Begin(true, UsableStrokeWidth(strokeWidth), antialias == AntialiasMode::PerPrimitive, transform._31,
                        transform._32);
        AddRoundedRectangle(shapePath, left, top, right, bottom, radiusX, radiusY);
        if (DrawKeptShape(brush)) return;
    }
    CairoSink sink{context.get()};
    AddRoundedRectangle(sink, left, top, right, bottom, radiusX, radiusY);
    Stroke(brush, strokeWidth);
}

void Canvas::FillRoundedRectangle(float left, float top, float right, float bottom, float radiusX, float radiusY,
                                  const SolidBrush& brush) {
    if (!Ready() || !AllFinite({left, top, right, bottom, radiusX, radiusY})) return;
    if (KeepsShapes(brush)) {
        // The false and the zero width mark a fill, so that it is not taken for a stroke of the
        // same outline.
        shapePath.Begin(false, 0, antialias == AntialiasMode::PerPrimitive, transform._31, transform._32);
        AddRoundedRectangle(shapePath, left, top, right, bottom, radiusX, radiusY);
        if (DrawKeptShape(brush)) return;
    }
    CairoSink sink{context.get()};
    AddRoundedRectangle(sink, left, top, right, bottom, radiusX, radiusY);
    Fill(brush);
}

void Canvas::DrawEllipse(Point2F center, float radiusX, float radiusY, const SolidBrush& brush, float strokeWidth) {
    if (!Ready() || !AllFinite({center.x, center.y, radiusX, radiusY})) return;
    if (KeepsShapes(brush)) {
        shapePath.Begin(true, UsableStrokeWidth(strokeWidth), antialias == AntialiasMode::PerPrimitive, transform._31,
                        transform._32);
        // Built by the same helper as the Cairo path further down, so both ways draw one outline.
        AddEllipse(shapePath, center.x, center.y, radiusX, radiusY);
        if (DrawKeptShape(brush)) return;
    }
    CairoSink sink{context.get()};
    AddEllipse(sink, center.x, center.y, radiusX, radiusY);
    Stroke(brush, strokeWidth);
}

void Canvas::FillEllipse(Point2F center, float radiusX, float radiusY, const SolidBrush& brush) {
    if (!Ready() || !AllFinite({center.x, center.y, radiusX, radiusY})) return;
    // Tried only under a plain translation without an effective clip; otherwise the ellipse is
    // Cairo's from the start.
    if (KeepsShapes(brush)) {
        shapePath.Begin(false, 0, antialias == AntialiasMode::PerPrimitive, transform._31, transform._32);
        AddEllipse(shapePath, center.x, center.y, radiusX, radiusY);
        if (DrawKeptShape(brush)) return;
    }
    CairoSink sink{context.get()};
    AddEllipse(sink, center.x, center.y, radiusX, radiusY);
    Fill(brush);
}

void Canvas::FillPath(const CanvasPath& path, const SolidBrush& brush) {
    if (!Ready() || !PathIsFinite(path)) return;
    cairo_t* cr = context.get();
    AddPath(cr, path, true);
    cairo_set_fill_rule(cr,
                        path.GetFillMode() == FillMode::Winding ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
    Fill(brush);
    // Put back because Fill never sets a rule itself: a left-over even-odd rule would change the
    // fills that follow.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

void Canvas::StrokePath(const CanvasPath& path, const SolidBrush& brush, float strokeWidth) {
    if (!Ready() || !PathIsFinite(path)) return;
    // Steps not marked filled are included here, unlike in FillPath: they have an outline but no
    // inside.
    AddPath(context.get(), path, false);
    Stroke(brush, strokeWidth);
}

// Tries three ways in order of cost: a blend of unscaled whole pixels, the affine sampler, and
// Cairo itself. The first two return true when the draw is finished, which includes a draw with
// nothing visible.
void Canvas::DrawImage(const ImagePixels& image, float destLeft, float destTop, float destRight, float destBottom,
                       float opacity, InterpolationMode mode, float srcLeft, float srcTop, float srcRight,
                       float srcBottom) {
    if (!Ready() || image.pixels == nullptr || image.width <= 0 || image.height <= 0) return;
    // Rows are addressed as 32-bit pixels further on, so the stride has to hold a full row and be
    // a multiple of 4.
    if (image.stride < cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, image.width) || image.stride % 4 != 0) return;
    if (!AllFinite({destLeft, destTop, destRight, destBottom, opacity, srcLeft, srcTop, srcRight, srcBottom})) return;
    const double srcWidth = srcRight - srcLeft;
    const double srcHeight = srcBottom - srcTop;
    const double destWidth = destRight - destLeft;
    const double destHeight = destBottom - destTop;
    if (srcWidth <= 0 || srcHeight <= 0 || destWidth <= 0 || destHeight <= 0) return;

    // Needs no sampling, which is why the interpolation mode is not passed.
    if (BlitImage(image, destLeft, destTop, destRight, destBottom, opacity, srcLeft, srcTop, srcRight, srcBottom))
        return;
    if (DrawAffineImage(image, destLeft, destTop, destRight, destBottom, opacity, mode, srcLeft, srcTop, srcRight,
                        srcBottom))
        return;
    cairo_surface_t* source = imageSurfaces->Find(image);
    if (source == nullptr) return;
    cairo_t* cr = context.get();
    cairo_save(cr);
    CairoSink sink{cr};
    AddRectangle(sink, destLeft, destTop, destRight, destBottom);
    cairo_clip(cr);
    // From here user space is measured in picture pixels from the source corner. With source
    // columns 10 to 20 drawn over 100 to 140 the scale is 4, and source column 15 lands at (15 -
    // 10) * 4 + 100 = 120.
    cairo_translate(cr, destLeft, destTop);
    cairo_scale(cr, destWidth / srcWidth, destHeight / srcHeight);
    cairo_set_source_surface(cr, source, -srcLeft, -srcTop);
    // Setting the source made a new pattern with default filter and extend, so both are set after
    // it. The context owns the pattern; it must not be destroyed here.
    cairo_pattern_t* pattern = cairo_get_source(cr);
    cairo_pattern_set_filter(pattern,
                             mode == InterpolationMode::NearestNeighbor ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_BILINEAR);
    // Repeats the edge pixels outward; otherwise bilinear samples at the border would mix in
    // transparent black and fade the picture's edges.
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_paint_with_alpha(cr, std::clamp(opacity, 0.0f, 1.0f));
    cairo_restore(cr);
}

void Canvas::DrawTintedImage(const ImagePixels& image, float destLeft, float destTop, float destRight, float destBottom,
                             float opacity, InterpolationMode mode, float srcLeft, float srcTop, float srcRight,
                             float srcBottom, ColorF tint) {
    // A factor of 1 in each channel changes nothing, so the picture takes the untinted way.
    if (tint.red == 1.0f && tint.green == 1.0f && tint.blue == 1.0f && tint.alpha == 1.0f) {
        DrawImage(image, destLeft, destTop, destRight, destBottom, opacity, mode, srcLeft, srcTop, srcRight, srcBottom);
        return;
    }
    if (!Ready() || image.pixels == nullptr || image.width <= 0 || image.height <= 0) return;
    if (image.stride < cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, image.width) || image.stride % 4 != 0) return;
    if (!AllFinite({srcLeft, srcTop, srcRight, srcBottom, tint.red, tint.green, tint.blue, tint.alpha})) return;
    // The part keeps one pixel around the source rectangle for the neighbours a bilinear sample
    // reads, as far as the picture has them. Source columns 4.5 to 8.5 of a picture 20 wide give
    // left 3 and right 10, so 7 columns.
    const int left = std::clamp(static_cast<int>(std::floor(srcLeft)) - 1, 0, image.width);
    const int top = std::clamp(static_cast<int>(std::floor(srcTop)) - 1, 0, image.height);
    const int right = std::clamp(static_cast<int>(std::ceil(srcRight)) + 1, 0, image.width);
    const int bottom = std::clamp(static_cast<int>(std::ceil(srcBottom)) + 1, 0, image.height);
    if (right <= left || bottom <= top) return;
    const PixelTint factors = PixelTint::Of(tint);
    const int columns = right - left;
    // The part as it lies in the picture: the sampler tints as it reads, without a copy.
    const ImagePixels view{image.pixels + static_cast<std::ptrdiff_t>(top) * (image.stride / 4) + left, columns,
                           bottom - top, image.stride, image.stamp};
    // The source rectangle counted from the part's corner: with left 3, a srcLeft of 4.5 becomes
    // 1.5.
    const float partLeft = srcLeft - static_cast<float>(left), partTop = srcTop - static_cast<float>(top);
    const float partRight = srcRight - static_cast<float>(left), partBottom = srcBottom - static_cast<float>(top);
    // Repeats the tests DrawImage makes on the rectangles, since this call does not go through it.
    if (AllFinite({destLeft, destTop, destRight, destBottom, opacity}) && destRight > destLeft &&
        destBottom > destTop && partRight > partLeft && partBottom > partTop &&
        DrawAffineImage(view, destLeft, destTop, destRight, destBottom, opacity, mode, partLeft, partTop, partRight,
                        partBottom, factors))
        return;
    // The sampler declined, so the part is tinted into a buffer and drawn as an ordinary picture.
    // The buffer is a member, and its storage is reused by later draws.
    tintedPixels.resize(static_cast<std::size_t>(columns) * static_cast<std::size_t>(bottom - top));
    const int rowLength = image.stride / 4;
    std::uint32_t* out = tintedPixels.data();
    for (int y = top; y < bottom; ++y, out += columns)
        factors.ApplyToRow(image.pixels + static_cast<std::ptrdiff_t>(y) * rowLength + left, out, columns);
    // The rows are packed without gaps, hence a stride of 4 bytes per column. The buffer's
    // contents change from draw to draw, so it gets a stamp of its own instead of the picture's.
    const ImagePixels part{tintedPixels.data(), columns, bottom - top, columns * 4, ContentStamp{}};
    DrawImage(part, destLeft, destTop, destRight, destBottom, opacity, mode, srcLeft - static_cast<float>(left),
              srcTop - static_cast<float>(top), srcRight - static_cast<float>(left),
              srcBottom - static_cast<float>(top));
}

// True when the clip's bounds take in the whole canvas. Cairo gives them in user space: with a
// translation of 30 on a canvas 200 wide they run from -30 to 170, and adding 30 back gives 0 to
// 200.
bool Canvas::Unclipped() const {
    double left = 0, top = 0, right = 0, bottom = 0;
    cairo_clip_extents(context.get(), &left, &top, &right, &bottom);
    // Under a translation, in device space.
    return left + transform._31 <= 0 && top + transform._32 <= 0 && right + transform._31 >= width &&
           bottom + transform._32 >= height;
}

// Kept shapes are moved by a translation only and written without regard to a clip, so any scale,
// turn or narrower clip rules them out. Unclipped comes last because it counts on the translation
// tested before it.
bool Canvas::KeepsShapes(const SolidBrush& brush) const {
    const ColorF c = brush.GetColor();
    return shortcuts && transform._11 == 1 && transform._12 == 0 && transform._21 == 0 && transform._22 == 1 &&
           AllFinite({c.red, c.green, c.blue, c.alpha}) && Unclipped();
}

// Draws the shape recorded in shapePath from its kept runs. False is returned before any pixel is
// written, so the caller can still let Cairo draw it.
bool Canvas::DrawKeptShape(const SolidBrush& brush) {
    const ShapeSpanCache::Shape* shape = shapeSpans->Find(shapePath);
    if (shape == nullptr) return false;
    // Cairo cuts a shape that crosses the canvas's edge at the edge, which can move the pixels it
    // covers beside the edge: such a shape is Cairo's to draw.
    const int originX = shapePath.OriginX();
    // The shape's bounds and runs are relative to this origin, which lets one set of runs serve at
    // several places.
    const int originY = shapePath.OriginY();
    if (originX + shape->left < 0 || originY + shape->top < 0 || originX + shape->right > width ||
        originY + shape->bottom > height)
        return false;
    const std::uint32_t pixel = SolidPixel(brush.GetColor());
    // Alpha is the top byte, so a pixel of at least 0xFF000000 has alpha 255.
    const bool opaque = pixel >= 0xFF000000u;
    cairo_surface_t* target = surface.get();
    // Finishes Cairo's outstanding drawing before the memory is written behind its back.
    cairo_surface_flush(target);
    // The box of changed pixels starts inside out; if there are no runs, top stays at or below
    // bottom's place and nothing is marked.
    int top = height, bottom = 0, left = width, right = 0;
    for (const ShapeSpanCache::Run& run : shape->runs) {
        const int y = originY + run.row;
        const int x0 = originX + run.left;
        const int x1 = originX + run.right;
        auto* row = reinterpret_cast<std::uint32_t*>(Row(y)) + x0;
        // A negative coverage marks a run of fully covered pixels. Otherwise it is the index of
        // the run's first coverage byte, one byte per pixel.
        if (run.coverage < 0) {
            BlendOverSolid(pixel, row, x1 - x0);
        } else if (opaque) {
            LerpSolid(pixel, shape->coverage.data() + run.coverage, row, x1 - x0);
        } else {
            BlendOverSolidMasked(pixel, shape->coverage.data() + run.coverage, row, x1 - x0);
        }
        top = std::min(top, y);
        bottom = std::max(bottom, y + 1);
        left = std::min(left, x0);
        right = std::max(right, x1);
    }
    if (top < bottom) cairo_surface_mark_dirty_rectangle(target, left, top, right - left, bottom - top);
    return true;
}

bool Canvas::BlitImage(const ImagePixels& image, float destLeft, float destTop, float destRight, float destBottom,
                       float opacity, float srcLeft, float srcTop, float srcRight, float srcBottom) {
    // Cairo paints an alpha this close to 1 as fully opaque.
    constexpr double kOpaque = 65280.0 / 65535.0;
    // The limit is about 0.9961: an opacity of 0.997 counts as opaque and is drawn here, while
    // 0.995 is left to Cairo.
    if (!shortcuts || std::clamp(opacity, 0.0f, 1.0f) < kOpaque) return false;
    if (transform._11 != 1 || transform._12 != 0 || transform._21 != 0 || transform._22 != 1) return false;
    // Device positions as Cairo computes them, in double.
    const double left = static_cast<double>(destLeft) + transform._31;
    const double top = static_cast<double>(destTop) + transform._32;
    const double columns = static_cast<double>(srcRight) - srcLeft;
    const double rows = static_cast<double>(srcBottom) - srcTop;
    // Position and size must all be whole numbers, so that each target pixel matches exactly one
    // picture pixel and filtering could not change it.
    const bool whole = left == std::floor(left) && top == std::floor(top) && srcLeft == std::floor(srcLeft) &&
                       srcTop == std::floor(srcTop) && columns == std::floor(columns) && rows == std::floor(rows);
    // A difference in size means scaling, which this way cannot do.
    if (!whole || columns != static_cast<double>(destRight) - destLeft ||
        rows != static_cast<double>(destBottom) - destTop)
        return false;
    // Parts beyond the picture's edge repeat its edge pixels: that is Cairo's work.
    if (srcLeft < 0 || srcTop < 0 || srcLeft + columns > image.width || srcTop + rows > image.height) return false;
    // The rows are written without looking at the clip, so the clip must take in the whole canvas.
    // The matrix was found to be a translation above, as this test needs.
    if (!Unclipped()) return false;

    // The visible part, clamped before it becomes whole numbers.
    const auto inside = [](double value, int limit) { return static_cast<int>(std::clamp(value, 0.0, 1.0 * limit)); };
    const int x0 = inside(left, width);
    const int y0 = inside(top, height);
    const int x1 = inside(left + columns, width);
    const int y1 = inside(top + rows, height);
    // Entirely off the canvas: the draw is done, and returning false would only send it on to the
    // slower ways.
    if (x0 >= x1 || y0 >= y1) return true;
    // Skips the picture pixels cut off by the canvas's edge: with left at -3 and srcLeft at 10, x0
    // is 0 and reading starts at column 13.
    const int sourceX = static_cast<int>(srcLeft + (x0 - left));
    const int sourceY = static_cast<int>(srcTop + (y0 - top));
    cairo_surface_t* target = surface.get();
    cairo_surface_flush(target);
    const auto* sourceBase = reinterpret_cast<const unsigned char*>(image.pixels);
    for (int y = y0; y < y1; ++y) {
        const auto* from = reinterpret_cast<const std::uint32_t*>(
                               sourceBase + static_cast<std::size_t>(sourceY + y - y0) * image.stride) +
                           sourceX;
        auto* to = reinterpret_cast<std::uint32_t*>(Row(y)) + x0;
        // Blended rather than copied, because the picture's own pixels may be translucent even at
        // full opacity.
        BlendOver(from, to, x1 - x0);
    }
    cairo_surface_mark_dirty_rectangle(target, x0, y0, x1 - x0, y1 - y0);
    return true;
}

bool Canvas::DrawAffineImage(const ImagePixels& image, float destLeft, float destTop, float destRight, float destBottom,
                             float opacity, InterpolationMode mode, float srcLeft, float srcTop, float srcRight,
                             float srcBottom, const PixelTint& tint) {
    // Cairo paints an alpha this close to 1 as fully opaque.
    constexpr double kOpaque = 65280.0 / 65535.0;
    // The sampler takes no opacity, so anything below the limit goes to Cairo.
    if (!shortcuts || std::clamp(opacity, 0.0f, 1.0f) < kOpaque) return false;
    // The values fill the fields by position and must keep the order in which Request declares
    // them.
    const AffineImageBlit::Request request{transform,
                                           destLeft,
                                           destTop,
                                           destRight,
                                           destBottom,
                                           srcLeft,
                                           srcTop,
                                           srcRight,
                                           srcBottom,
                                           mode == InterpolationMode::NearestNeighbor,
                                           antialias == AntialiasMode::PerPrimitive,
                                           width,
                                           height,
                                           tint};
    // Plan only works the draw out and changes no pixel, so giving up here or at the tint test
    // below still leaves the draw to the caller.
    if (!affineBlit->Plan(request) || (clipDepth > 0 && !Unclipped())) return false;
    // Without this a tinted picture would come out untinted; the false makes DrawTintedImage tint
    // a copy instead.
    if (!tint.IsIdentity() && !affineBlit->AppliesTint()) return false;
    cairo_surface_t* target = surface.get();
    cairo_surface_flush(target);
    affineBlit->Draw(image, reinterpret_cast<std::uint32_t*>(Row(0)), GetStride());
    const int left = affineBlit->Left(), top = affineBlit->Top();
    // The planned box can be empty, which still counts as drawn but leaves nothing to mark.
    if (affineBlit->Right() > left && affineBlit->Bottom() > top)
        cairo_surface_mark_dirty_rectangle(target, left, top, affineBlit->Right() - left, affineBlit->Bottom() - top);
    return true;
}

// Each call saves the context and raises clipDepth, even when the rectangle is unusable, so that
// it always has its matching PopClip. The waiting clear goes first because it is meant for the
// whole canvas, not just the clip.
void Canvas::PushClip(float left, float top, float right, float bottom) {
    ApplyPendingClear();
    cairo_t* cr = context.get();
    cairo_save(cr);
    ++clipDepth;
    // A clip that cannot be placed shows nothing, as a shape under the same transform would.
    if (!Ready() || !AllFinite({left, top, right, bottom})) {
        // An empty rectangle lets nothing through until the matching pop.
        cairo_identity_matrix(cr);
        cairo_rectangle(cr, 0, 0, 0, 0);
    } else {
        CairoSink sink{cr};
        AddRectangle(sink, left, top, right, bottom);
    }
    // Cairo intersects this with the clip already in force, so a nested clip can only narrow it.
    // The call also uses up the path.
    cairo_clip(cr);
}

void Canvas::PopClip() {
    // A cairo_restore without a matching save would put the context into a lasting error state.
    if (clipDepth == 0) return;
    cairo_restore(context.get());
    --clipDepth;
    // The restore brought back the state of the push; what was set since stays in force.
    SetTransform(transform);
    SetAntialiasMode(antialias);
}

void Canvas::DrawText(std::wstring_view text, const TextFormat& format, float left, float top, float right,
                      float bottom, const SolidBrush& brush) {
    // Without a text renderer the call draws nothing.
    if (textRenderer == nullptr) return;
    textCopy.assign(text);
    textRenderer->DrawText(*this, textCopy, format, left, top, right, bottom, brush);
}

// Keeps one ControlText per line number, so a line drawn in successive passes finds its object
// again. Two calls with the same number share that object.
void Canvas::DrawTextLine(std::uint64_t line, const LogicalFont& font, std::wstring_view text, float x, float y,
                          ColorF color) {
    if (!Ready() || text.empty() || !AllFinite({x, y})) return;
    auto kept = std::find_if(keptLines.begin(), keptLines.end(), [line](const KeptLine& k) { return k.line == line; });
    if (kept == keptLines.end()) {
        keptLines.push_back({line, std::make_unique<ControlText>(), pass});
        // push_back may have moved the vector's storage, so the iterator is taken anew from the
        // end.
        kept = std::prev(keptLines.end());
    }
    // Marks the line as used, which keeps BeginDraw from dropping it at the next pass.
    kept->lastPass = pass;
    kept->text->UseFont(font);
    cairo_t* cr = context.get();
    cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha);
    kept->text->Draw(cr, text, x, y);
}

// Gives the surface's own memory, not a copy, so it ends with the canvas. After further drawing it
// must be called again, since only the call applies a waiting clear and flushes.
const std::uint32_t* Canvas::GetPixels() const {
    ApplyPendingClear();
    cairo_surface_flush(surface.get());
    return reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(surface.get()));
}

int Canvas::GetStride() const { return cairo_image_surface_get_stride(surface.get()); }

std::uint32_t Canvas::GetPixel(int x, int y) const {
    // Positions outside the canvas read as 0, the same value as a fully transparent pixel.
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    // Called for its effects only: the waiting clear is painted and the surface flushed before the
    // row is read.
    GetPixels();
    return reinterpret_cast<const std::uint32_t*>(Row(y))[x];
}

// The same writer as the captures of a driven run: several times faster than cairo's, same bytes for the
// same pixels.
bool Canvas::WritePng(const std::string& path) const {
    return WritePngFile(path, GetPixels(), width, height, GetStride());
}

} // namespace platform

namespace platform {

// Copies a rectangle to the same place in this canvas. The pixels are replaced with their alpha,
// not blended, and neither transform nor clip has a say.
void Canvas::CopyPixels(const RenderSurface& source, int left, int top, int right, int bottom) {
    // Left waiting, the clear would later be painted over the copied pixels.
    ApplyPendingClear();
    left = std::max(left, 0);
    top = std::max(top, 0);
    // Cut to both the canvas and the source, so no row is read or written past its end, whichever
    // of the two is smaller.
    right = std::min({right, width, source.GetWidth()});
    bottom = std::min({bottom, height, source.GetHeight()});
    if (right <= left || bottom <= top) return;
    const auto* from = reinterpret_cast<const unsigned char*>(source.GetPixels());
    if (from == nullptr) return;
    cairo_surface_flush(surface.get());
    unsigned char* to = cairo_image_surface_get_data(surface.get());
    const std::size_t fromStride = static_cast<std::size_t>(source.GetStride());
    const std::size_t toStride = static_cast<std::size_t>(GetStride());
    // Four bytes per pixel: columns 2 to 5 are 12 bytes, starting 8 bytes into the row.
    const std::size_t rowBytes = static_cast<std::size_t>(right - left) * 4;
    // Row by row, because the two strides may differ and only part of each row is wanted.
    for (int y = top; y < bottom; ++y) {
        std::memcpy(to + y * toStride + static_cast<std::size_t>(left) * 4,
                    from + y * fromStride + static_cast<std::size_t>(left) * 4, rowBytes);
    }
    // Tells Cairo that the memory changed outside its own calls, limited to the copied rectangle.
    cairo_surface_mark_dirty_rectangle(surface.get(), left, top, right - left, bottom - top);
}

} // namespace platform
