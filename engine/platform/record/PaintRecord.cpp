#include "engine/platform/record/PaintRecord.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "engine/platform/text/TextFormat.h"

namespace platform {

namespace {

// Antialiased edges reach into the next pixel, and float rounding may shift an edge by a little:
// one extra pixel on every side covers both.
constexpr double kPixelMargin = 1.0;
// Cairo's default miter limit: a join reaches at most this many half widths from its corner.
constexpr float kMiterLimit = 10.0f;

bool Same(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

bool Same(const Matrix3x2F& a, const Matrix3x2F& b) {
    return Same(a._11, b._11) && Same(a._12, b._12) && Same(a._21, b._21) && Same(a._22, b._22) && Same(a._31, b._31) &&
           Same(a._32, b._32);
}

bool Same(const ColorF& a, const ColorF& b) {
    return Same(a.red, b.red) && Same(a.green, b.green) && Same(a.blue, b.blue) && Same(a.alpha, b.alpha);
}

bool Same(Point2F a, Point2F b) { return Same(a.x, b.x) && Same(a.y, b.y); }

bool SamePath(const CanvasPath& a, const CanvasPath& b) {
    if (a.GetSource().IsKnown() && a.GetSource() == b.GetSource()) return true;
    if (a.GetFillMode() != b.GetFillMode() || a.GetSteps().size() != b.GetSteps().size()) return false;
    return std::equal(a.GetSteps().begin(), a.GetSteps().end(), b.GetSteps().begin(),
                      [](const CanvasPath::Step& s, const CanvasPath::Step& t) {
                          return s.op == t.op && s.filled == t.filled && Same(s.points[0], t.points[0]) &&
                                 Same(s.points[1], t.points[1]) && Same(s.points[2], t.points[2]);
                      });
}

bool SameFont(const LogicalFont& a, const LogicalFont& b) {
    return a.faceName == b.faceName && a.height == b.height && a.weight == b.weight && a.italic == b.italic &&
           a.underline == b.underline;
}

bool SamePixels(const ImagePixels& a, const ImagePixels& b) {
    // A picture of unknown provenance may have changed in place: it never counts as the same.
    return a.stamp.IsKnown() && a.stamp == b.stamp && a.pixels == b.pixels && a.width == b.width &&
           a.height == b.height && a.stride == b.stride;
}

PixelRect Intersect(const PixelRect& a, const PixelRect& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

float StrokeReach(float strokeWidth) { return std::isfinite(strokeWidth) ? std::max(strokeWidth, 0.0f) / 2 : 0.0f; }

} // namespace

PaintRecord::PaintRecord(int pictureWidth, int pictureHeight) : width(pictureWidth), height(pictureHeight) {}

bool PaintRecord::StartsOpaque() const {
    // A clear replaces pixels (alpha too) rather than blending over them.
    return !entries.empty() && entries.front().op == Op::Clear && entries.front().clip == kNone;
}

std::size_t PaintRecord::TextCallCount() const {
    return static_cast<std::size_t>(std::count_if(
        entries.begin(), entries.end(), [](const Entry& e) { return e.op == Op::Text || e.op == Op::TextLine; }));
}

void PaintRecord::Begin() {
    entries.clear();
    clips.clear();
    images.clear();
    fonts.clear();
    textCount = 0;
    pathCount = 0;
    transform = Matrix3x2F{1, 0, 0, 1, 0, 0};
    currentClip = kNone;
}

PaintRecord::Entry& PaintRecord::Add(Op op, ColorF color) {
    Entry& entry = entries.emplace_back();
    entry.op = op;
    entry.antialias = antialias;
    entry.clip = currentClip;
    entry.transform = transform;
    entry.color = color;
    return entry;
}

PixelRect PaintRecord::ClipBounds() const {
    return currentClip == kNone ? PixelRect{0, 0, width, height} : clips[currentClip].bounds;
}

PixelRect PaintRecord::BoundsOf(float left, float top, float right, float bottom, float margin) const {
    const Matrix3x2F& m = transform;
    const double pad = margin;
    const double xs[2] = {static_cast<double>(std::min(left, right)) - pad,
                          static_cast<double>(std::max(left, right)) + pad};
    const double ys[2] = {static_cast<double>(std::min(top, bottom)) - pad,
                          static_cast<double>(std::max(top, bottom)) + pad};
    double minX = std::numeric_limits<double>::infinity(), minY = minX;
    double maxX = -minX, maxY = -minX;
    for (const double x : xs) {
        for (const double y : ys) {
            const double dx =
                x * static_cast<double>(m._11) + y * static_cast<double>(m._21) + static_cast<double>(m._31);
            const double dy =
                x * static_cast<double>(m._12) + y * static_cast<double>(m._22) + static_cast<double>(m._32);
            minX = std::min(minX, dx);
            maxX = std::max(maxX, dx);
            minY = std::min(minY, dy);
            maxY = std::max(maxY, dy);
        }
    }
    const PixelRect clip = ClipBounds();
    if (!std::isfinite(minX) || !std::isfinite(maxX) || !std::isfinite(minY) || !std::isfinite(maxY)) return clip;
    // Clamped before converting, so that far-away boxes stay representable.
    const auto toPixel = [](double v, double low, double high) { return static_cast<int>(std::clamp(v, low, high)); };
    const double w = width + 2.0, h = height + 2.0;
    const PixelRect box{
        toPixel(std::floor(minX - kPixelMargin), -2.0, w), toPixel(std::floor(minY - kPixelMargin), -2.0, h),
        toPixel(std::ceil(maxX + kPixelMargin), -2.0, w), toPixel(std::ceil(maxY + kPixelMargin), -2.0, h)};
    return Intersect(box, clip);
}

PixelRect PaintRecord::PathBox(const CanvasPath& path, float margin, const PaintRecord& record) {
    float left = std::numeric_limits<float>::infinity(), top = left;
    float right = -left, bottom = -left;
    bool any = false;
    for (const CanvasPath::Step& step : path.GetSteps()) {
        const int used = step.op == CanvasPath::Op::CurveTo ? 3 : step.op == CanvasPath::Op::Close ? 0 : 1;
        for (int i = 0; i < used; ++i) {
            const Point2F p = step.points[i];
            // A point that is not finite makes the canvas skip the whole path.
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) return PixelRect{};
            left = std::min(left, p.x);
            right = std::max(right, p.x);
            top = std::min(top, p.y);
            bottom = std::max(bottom, p.y);
            any = true;
        }
    }
    if (!any) return PixelRect{};
    // A curve lies inside the hull of its control points, so their box holds it.
    return record.BoundsOf(left, top, right, bottom, margin);
}

std::uint32_t PaintRecord::KeepText(std::wstring_view text) {
    if (textCount == texts.size()) texts.emplace_back();
    texts[textCount].assign(text);
    return static_cast<std::uint32_t>(textCount++);
}

std::uint32_t PaintRecord::KeepPath(const CanvasPath& path) {
    if (pathCount == paths.size()) {
        paths.push_back(path);
    } else {
        paths[pathCount] = path;
    }
    return static_cast<std::uint32_t>(pathCount++);
}

void PaintRecord::PushClip(float left, float top, float right, float bottom) {
    Clip clip{{left, top, right, bottom}, transform, antialias, currentClip, BoundsOf(left, top, right, bottom, 0)};
    Entry& entry = Add(Op::PushClip, ColorF{});
    std::copy(std::begin(clip.values), std::end(clip.values), entry.values);
    entry.bounds = clip.bounds;
    clips.push_back(clip);
    currentClip = static_cast<std::uint32_t>(clips.size() - 1);
}

void PaintRecord::PopClip() {
    if (currentClip == kNone) return;
    Add(Op::PopClip, ColorF{});
    currentClip = clips[currentClip].parent;
}

void PaintRecord::Clear(ColorF color) { Add(Op::Clear, color).bounds = ClipBounds(); }

void PaintRecord::DrawLine(Point2F start, Point2F end, const SolidBrush& brush, float strokeWidth) {
    Entry& entry = Add(Op::Line, brush.GetColor());
    entry.width = strokeWidth;
    const float values[] = {start.x, start.y, end.x, end.y};
    std::copy(std::begin(values), std::end(values), entry.values);
    entry.bounds = BoundsOf(start.x, start.y, end.x, end.y, StrokeReach(strokeWidth));
}

void PaintRecord::DrawRectangle(float left, float top, float right, float bottom, const SolidBrush& brush,
                                float strokeWidth) {
    Entry& entry = Add(Op::Rectangle, brush.GetColor());
    entry.width = strokeWidth;
    const float values[] = {left, top, right, bottom};
    std::copy(std::begin(values), std::end(values), entry.values);
    // Square corners: the miter reaches half a width times the square root of two.
    entry.bounds = BoundsOf(left, top, right, bottom, 2 * StrokeReach(strokeWidth));
}

void PaintRecord::FillRectangle(float left, float top, float right, float bottom, const SolidBrush& brush) {
    Entry& entry = Add(Op::FillRectangle, brush.GetColor());
    const float values[] = {left, top, right, bottom};
    std::copy(std::begin(values), std::end(values), entry.values);
    entry.bounds = BoundsOf(left, top, right, bottom, 0);
}

void PaintRecord::DrawRoundedRectangle(float left, float top, float right, float bottom, float radiusX, float radiusY,
                                       const SolidBrush& brush, float strokeWidth) {
    Entry& entry = Add(Op::RoundedRectangle, brush.GetColor());
    entry.width = strokeWidth;
    const float values[] = {left, top, right, bottom, radiusX, radiusY};
    std::copy(std::begin(values), std::end(values), entry.values);
    entry.bounds = BoundsOf(left, top, right, bottom, 2 * StrokeReach(strokeWidth));
}

void PaintRecord::FillRoundedRectangle(float left, float top, float right, float bottom, float radiusX, float radiusY,
                                       const SolidBrush& brush) {
    Entry& entry = Add(Op::FillRoundedRectangle, brush.GetColor());
    const float values[] = {left, top, right, bottom, radiusX, radiusY};
    std::copy(std::begin(values), std::end(values), entry.values);
    entry.bounds = BoundsOf(left, top, right, bottom, 0);
}

void PaintRecord::DrawEllipse(Point2F center, float radiusX, float radiusY, const SolidBrush& brush,
                              float strokeWidth) {
    Entry& entry = Add(Op::Ellipse, brush.GetColor());
    entry.width = strokeWidth;
    const float values[] = {center.x, center.y, radiusX, radiusY};
    std::copy(std::begin(values), std::end(values), entry.values);
    const float rx = std::fabs(radiusX), ry = std::fabs(radiusY);
    entry.bounds = BoundsOf(center.x - rx, center.y - ry, center.x + rx, center.y + ry, StrokeReach(strokeWidth));
}

void PaintRecord::FillEllipse(Point2F center, float radiusX, float radiusY, const SolidBrush& brush) {
    Entry& entry = Add(Op::FillEllipse, brush.GetColor());
    const float values[] = {center.x, center.y, radiusX, radiusY};
    std::copy(std::begin(values), std::end(values), entry.values);
    const float rx = std::fabs(radiusX), ry = std::fabs(radiusY);
    entry.bounds = BoundsOf(center.x - rx, center.y - ry, center.x + rx, center.y + ry, 0);
}

void PaintRecord::FillPath(const CanvasPath& path, const SolidBrush& brush) {
    Entry& entry = Add(Op::FillPath, brush.GetColor());
    entry.resource = KeepPath(path);
    entry.bounds = PathBox(path, 0, *this);
}

void PaintRecord::StrokePath(const CanvasPath& path, const SolidBrush& brush, float strokeWidth) {
    Entry& entry = Add(Op::StrokePath, brush.GetColor());
    entry.width = strokeWidth;
    entry.resource = KeepPath(path);
    entry.bounds = PathBox(path, kMiterLimit * StrokeReach(strokeWidth), *this);
}

void PaintRecord::DrawImage(const ImagePixels& image, float destLeft, float destTop, float destRight, float destBottom,
                            float opacity, InterpolationMode mode, float srcLeft, float srcTop, float srcRight,
                            float srcBottom) {
    AddImage(Op::Image, ColorF{}, image, destLeft, destTop, destRight, destBottom, opacity, mode, srcLeft, srcTop,
             srcRight, srcBottom);
}

void PaintRecord::DrawTintedImage(const ImagePixels& image, float destLeft, float destTop, float destRight,
                                  float destBottom, float opacity, InterpolationMode mode, float srcLeft, float srcTop,
                                  float srcRight, float srcBottom, ColorF tint) {
    AddImage(Op::TintedImage, tint, image, destLeft, destTop, destRight, destBottom, opacity, mode, srcLeft, srcTop,
             srcRight, srcBottom);
}

void PaintRecord::AddImage(Op op, ColorF tint, const ImagePixels& image, float destLeft, float destTop, float destRight,
                           float destBottom, float opacity, InterpolationMode mode, float srcLeft, float srcTop,
                           float srcRight, float srcBottom) {
    Entry& entry = Add(op, tint);
    entry.interpolation = mode;
    entry.width = opacity;
    const float values[] = {destLeft, destTop, destRight, destBottom, srcLeft, srcTop, srcRight, srcBottom};
    std::copy(std::begin(values), std::end(values), entry.values);
    entry.stamp = image.stamp;
    entry.resource = static_cast<std::uint32_t>(images.size());
    images.push_back(image);
    // The picture is clipped to its destination rectangle.
    entry.bounds = BoundsOf(destLeft, destTop, destRight, destBottom, 0);
}

void PaintRecord::DrawText(std::wstring_view text, const TextFormat& format, float left, float top, float right,
                           float bottom, const SolidBrush& brush) {
    Entry& entry = Add(Op::Text, brush.GetColor());
    const float values[] = {left, top, right, bottom};
    std::copy(std::begin(values), std::end(values), entry.values);
    entry.format = &format;
    entry.stamp = ContentStamp{format.GetId(), format.GetRevision()};
    entry.resource = KeepText(text);
    // The text is clipped to its box.
    entry.bounds = BoundsOf(left, top, right, bottom, 0);
}

void PaintRecord::DrawTextLine(std::uint64_t line, const LogicalFont& font, std::wstring_view text, float x, float y,
                               ColorF color) {
    Entry& entry = Add(Op::TextLine, color);
    entry.line = line;
    entry.values[0] = x;
    entry.values[1] = y;
    entry.resource = KeepText(text);
    entry.font = static_cast<std::uint32_t>(fonts.size());
    fonts.push_back(font);
    // A line has no box of its own; controls draw it inside their clip.
    entry.bounds = ClipBounds();
}

bool PaintRecord::SameClip(std::uint32_t mine, const PaintRecord& other, std::uint32_t theirs) const {
    while (mine != kNone && theirs != kNone) {
        const Clip& a = clips[mine];
        const Clip& b = other.clips[theirs];
        if (!Same(a.transform, b.transform) || a.antialias != b.antialias || !(a.bounds == b.bounds)) return false;
        for (int i = 0; i < 4; ++i) {
            if (!Same(a.values[i], b.values[i])) return false;
        }
        mine = a.parent;
        theirs = b.parent;
    }
    return mine == theirs;
}

bool PaintRecord::SameEntry(const Entry& a, const PaintRecord& other, const Entry& b) const {
    if (a.op != b.op || a.antialias != b.antialias || a.interpolation != b.interpolation || !(a.bounds == b.bounds))
        return false;
    if (!Same(a.transform, b.transform) || !Same(a.color, b.color) || !Same(a.width, b.width)) return false;
    for (int i = 0; i < 8; ++i) {
        if (!Same(a.values[i], b.values[i])) return false;
    }
    if (!SameClip(a.clip, other, b.clip)) return false;
    switch (a.op) {
    case Op::FillPath:
    case Op::StrokePath:
        return SamePath(paths[a.resource], other.paths[b.resource]);
    case Op::Image:
    case Op::TintedImage:
        return SamePixels(images[a.resource], other.images[b.resource]);
    case Op::Text:
        return a.stamp.IsKnown() && a.stamp == b.stamp && texts[a.resource] == other.texts[b.resource];
    case Op::TextLine:
        return texts[a.resource] == other.texts[b.resource] && SameFont(fonts[a.font], other.fonts[b.font]);
    default:
        return true;
    }
}

bool PaintRecord::CollectDamage(const PaintRecord& previous, DamageList& damage) const {
    bool identical = entries.size() == previous.entries.size();
    const std::size_t common = std::min(entries.size(), previous.entries.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (SameEntry(entries[i], previous, previous.entries[i])) continue;
        identical = false;
        damage.Add(entries[i].bounds);
        damage.Add(previous.entries[i].bounds);
    }
    for (std::size_t i = common; i < entries.size(); ++i) damage.Add(entries[i].bounds);
    for (std::size_t i = common; i < previous.entries.size(); ++i) damage.Add(previous.entries[i].bounds);
    return identical;
}

void Replay(const PaintRecord& record, const PixelRect& area, DrawingTarget& target) {
    Replay(record, std::span<const PixelRect>(&area, 1), target);
}

void Replay(const PaintRecord& record, std::span<const PixelRect> areas, DrawingTarget& target) {
    using Op = PaintRecord::Op;
    Matrix3x2F applied = target.GetTransform();
    AntialiasMode appliedAntialias = target.GetAntialiasMode();
    const auto touches = [areas](const PixelRect& bounds) {
        return std::any_of(areas.begin(), areas.end(), [&bounds](const PixelRect& a) { return bounds.Intersects(a); });
    };
    for (const PaintRecord::Entry& e : record.entries) {
        const bool isClip = e.op == Op::PushClip || e.op == Op::PopClip;
        // A call that cannot reach the areas changes none of their pixels. Clips are always kept, so
        // that pushes and pops stay paired.
        if (!isClip && !touches(e.bounds)) continue;
        if (!Same(e.transform, applied)) {
            target.SetTransform(e.transform);
            applied = e.transform;
        }
        if (e.antialias != appliedAntialias) {
            target.SetAntialiasMode(e.antialias);
            appliedAntialias = e.antialias;
        }
        const float* v = e.values;
        const SolidBrush brush(e.color);
        switch (e.op) {
        case Op::Clear:
            target.Clear(e.color);
            break;
        case Op::Line:
            target.DrawLine({v[0], v[1]}, {v[2], v[3]}, brush, e.width);
            break;
        case Op::Rectangle:
            target.DrawRectangle(v[0], v[1], v[2], v[3], brush, e.width);
            break;
        case Op::FillRectangle:
            target.FillRectangle(v[0], v[1], v[2], v[3], brush);
            break;
        case Op::RoundedRectangle:
            target.DrawRoundedRectangle(v[0], v[1], v[2], v[3], v[4], v[5], brush, e.width);
            break;
        case Op::FillRoundedRectangle:
            target.FillRoundedRectangle(v[0], v[1], v[2], v[3], v[4], v[5], brush);
            break;
        case Op::Ellipse:
            target.DrawEllipse({v[0], v[1]}, v[2], v[3], brush, e.width);
            break;
        case Op::FillEllipse:
            target.FillEllipse({v[0], v[1]}, v[2], v[3], brush);
            break;
        case Op::FillPath:
            target.FillPath(record.paths[e.resource], brush);
            break;
        case Op::StrokePath:
            target.StrokePath(record.paths[e.resource], brush, e.width);
            break;
        case Op::Image:
            target.DrawImage(record.images[e.resource], v[0], v[1], v[2], v[3], e.width, e.interpolation, v[4], v[5],
                             v[6], v[7]);
            break;
        case Op::TintedImage:
            target.DrawTintedImage(record.images[e.resource], v[0], v[1], v[2], v[3], e.width, e.interpolation, v[4],
                                   v[5], v[6], v[7], e.color);
            break;
        case Op::Text:
            target.DrawText(record.texts[e.resource], *e.format, v[0], v[1], v[2], v[3], brush);
            break;
        case Op::TextLine:
            target.DrawTextLine(e.line, record.fonts[e.font], record.texts[e.resource], v[0], v[1], e.color);
            break;
        case Op::PushClip:
            target.PushClip(v[0], v[1], v[2], v[3]);
            break;
        case Op::PopClip:
            target.PopClip();
            break;
        }
    }
}

} // namespace platform
