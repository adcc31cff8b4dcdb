/*
 * Turns a frame's drawing calls into a list that can be compared with another frame's list and
 * drawn again in part. Begin empties the list; each call then goes through Add, which copies the
 * current transform, antialias mode and clip into a new entry, and gets a pixel box from BoundsOf
 * or a helper built on it. CollectDamage walks two finished lists side by side and reports the
 * boxes of entries that differ, and Replay sends the entries that touch given areas to another
 * target. Entries refer to clips and larger arguments by index, so an entry can be read only
 * together with the record that holds it.
 */
#include "engine/platform/record/PaintRecord.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <tuple>
#include <variant>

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

// Two known, equal sources settle the matter without walking the steps; otherwise two paths built
// separately still match when their fill mode and steps agree.
bool SamePath(const CanvasPath& a, const CanvasPath& b) {
    if (a.GetSource().IsKnown() && a.GetSource() == b.GetSource()) return true;
    if (a.GetFillMode() != b.GetFillMode() || a.GetSteps().size() != b.GetSteps().size()) return false;
    return std::equal(a.GetSteps().begin(), a.GetSteps().end(), b.GetSteps().begin(),
                      [](const CanvasPath::Step& s, const CanvasPath::Step& t) {
                          // Compares three points for every kind of step, even where PathBox reads
                          // one or none; a difference in an unused point can only report a change
                          // too many.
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

} // namespace

// Overloads for the kinds of kept argument, all with one shape so that a call's arguments can be
// compared without knowing their types. Values kept in place ignore the two resource tables.
bool SameKept(const RecordedResources&, const RecordedResources&, float x, float y) { return Same(x, y); }
bool SameKept(const RecordedResources&, const RecordedResources&, Point2F x, Point2F y) { return Same(x, y); }
bool SameKept(const RecordedResources&, const RecordedResources&, const ColorF& x, const ColorF& y) {
    return Same(x, y);
}
bool SameKept(const RecordedResources&, const RecordedResources&, InterpolationMode x, InterpolationMode y) {
    return x == y;
}
bool SameKept(const RecordedResources&, const RecordedResources&, const KeptBrush& x, const KeptBrush& y) {
    return Same(x.color, y.color);
}
// Two such arguments never make calls differ, so a change has to show in another argument or in
// the entry's state.
bool SameKept(const RecordedResources&, const RecordedResources&, const KeptLine&, const KeptLine&) { return true; }
bool SameKept(const RecordedResources&, const RecordedResources&, const KeptFormat& x, const KeptFormat& y) {
    // A format of unknown state may have changed: it never counts as the same.
    return x.stamp.IsKnown() && x.stamp == y.stamp;
}
// An index has meaning only in its own record, so x is looked up in a and y in b. Equal texts
// match even when they sit at different indices in the two frames.
bool SameKept(const RecordedResources& a, const RecordedResources& b, const KeptText& x, const KeptText& y) {
    return a.texts[x.index] == b.texts[y.index];
}
bool SameKept(const RecordedResources& a, const RecordedResources& b, const KeptPath& x, const KeptPath& y) {
    return SamePath(a.paths[x.index], b.paths[y.index]);
}
bool SameKept(const RecordedResources& a, const RecordedResources& b, const KeptImage& x, const KeptImage& y) {
    return SamePixels(a.images[x.index], b.images[y.index]);
}
bool SameKept(const RecordedResources& a, const RecordedResources& b, const KeptFont& x, const KeptFont& y) {
    return SameFont(a.fonts[x.index], b.fonts[y.index]);
}

namespace {

PixelRect Intersect(const PixelRect& a, const PixelRect& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

// A stroke lies half on each side of its line, so a width of 3 reaches 1.5 local units. A negative
// or non-finite width counts as no reach.
float StrokeReach(float strokeWidth) { return std::isfinite(strokeWidth) ? std::max(strokeWidth, 0.0f) / 2 : 0.0f; }

} // namespace

PaintRecord::PaintRecord(int pictureWidth, int pictureHeight) : width(pictureWidth), height(pictureHeight) {}

// Only the first entry counts, and only without a clip, since a clipped clear would leave the
// pixels around it as they were. ParallelReplay relies on this to skip loading the target's old
// rows.
bool PaintRecord::StartsOpaque() const {
    // A clear replaces pixels (alpha too) rather than blending over them.
    return !entries.empty() && entries.front().op == Op::Clear && entries.front().clip == kNone;
}

// ParallelReplay::IsHeavy subtracts this from CallCount: 2500 calls of which 600 draw text leave
// 1900, which is not above its limit of 2000.
std::size_t PaintRecord::TextCallCount() const {
    return static_cast<std::size_t>(std::count_if(entries.begin(), entries.end(), [](const Entry& e) {
        return e.op == Op::DrawText || e.op == Op::DrawTextLine;
    }));
}

// Entries hold indices into the clips and resources, so the three must be emptied together.
void PaintRecord::Begin() {
    entries.clear();
    clips.clear();
    resources.Clear();
    transform = Matrix3x2F{1, 0, 0, 1, 0, 0};
    currentClip = kNone;
}

// The returned reference is valid until the next Add, which may move the entries. The box starts
// empty and is the caller's to fill in.
PaintRecord::Entry& PaintRecord::Add(Op op) {
    Entry& entry = entries.emplace_back();
    entry.op = op;
    entry.antialias = antialias;
    entry.clip = currentClip;
    entry.transform = transform;
    return entry;
}

// The innermost clip is enough: its box was already cut by the enclosing clips and the picture
// when PushClip computed it.
PixelRect PaintRecord::ClipBounds() const {
    return currentClip == kNone ? PixelRect{0, 0, width, height} : clips[currentClip].bounds;
}

PixelRect PaintRecord::BoundsOf(float left, float top, float right, float bottom, float margin) const {
    const Matrix3x2F& m = transform;
    const double pad = margin;
    // Sorts the edges, so a box given right to left works too. The margin is added before the
    // transform and therefore scales with it, as a stroke's width does.
    const double xs[2] = {static_cast<double>(std::min(left, right)) - pad,
                          static_cast<double>(std::max(left, right)) + pad};
    const double ys[2] = {static_cast<double>(std::min(top, bottom)) - pad,
                          static_cast<double>(std::max(top, bottom)) + pad};
    // Under rotation or skew any corner may become an extreme, so the four are mapped and their
    // smallest and largest coordinates taken.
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
    // Without finite extremes the call is taken to reach everything its clip allows. A box that is
    // too large costs drawing time, while one that is too small would leave stale pixels on the
    // picture.
    if (!std::isfinite(minX) || !std::isfinite(maxX) || !std::isfinite(minY) || !std::isfinite(maxY)) return clip;
    // Clamped before converting, so that far-away boxes stay representable.
    const auto toPixel = [](double v, double low, double high) { return static_cast<int>(std::clamp(v, low, high)); };
    // Converting a double that does not fit an int is undefined, hence the limits. They lie
    // outside the picture, so a box that is wholly off it keeps no area: in a picture 100 wide,
    // 500..600 becomes 102..102, and the cut with the clip then gives 102..100.
    const double w = width + 2.0, h = height + 2.0;
    // Rounds outward after adding the pixel margin. Local 10..20 with a margin of 1 under a scale
    // of 2 maps to 18..42 and becomes 17..43.
    const PixelRect box{
        toPixel(std::floor(minX - kPixelMargin), -2.0, w), toPixel(std::floor(minY - kPixelMargin), -2.0, h),
        toPixel(std::ceil(maxX + kPixelMargin), -2.0, w), toPixel(std::ceil(maxY + kPixelMargin), -2.0, h)};
    return Intersect(box, clip);
}

// A negative radius covers the same box as a positive one, so the signs are dropped.
PixelRect PaintRecord::EllipseBox(Point2F center, float radiusX, float radiusY, float margin) const {
    const float rx = std::fabs(radiusX), ry = std::fabs(radiusY);
    return BoundsOf(center.x - rx, center.y - ry, center.x + rx, center.y + ry, margin);
}

PixelRect PaintRecord::PathBox(const CanvasPath& path, float margin) const {
    float left = std::numeric_limits<float>::infinity(), top = left;
    float right = -left, bottom = -left;
    bool any = false;
    for (const CanvasPath::Step& step : path.GetSteps()) {
        // The number of points that hold coordinates for this step; the rest must not widen the
        // box.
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
    // Without a point the extremes are still infinite, and BoundsOf would answer with the whole
    // clip instead of nothing.
    if (!any) return PixelRect{};
    // A curve lies inside the hull of its control points, so their box holds it.
    return BoundsOf(left, top, right, bottom, margin);
}

void PaintRecord::PushClip(float left, float top, float right, float bottom) {
    // Built while the enclosing clip is still current, which makes that clip the parent and cuts
    // the new box to it.
    Clip clip{{left, top, right, bottom}, transform, antialias, currentClip, BoundsOf(left, top, right, bottom, 0)};
    // Added before currentClip changes, so the push itself is recorded under the enclosing clip.
    // The reference stays valid below because only clips grows, not entries.
    Entry& entry = Add(Op::PushClip);
    entry.bounds = clip.bounds;
    clips.push_back(clip);
    currentClip = static_cast<std::uint32_t>(clips.size() - 1);
    entry.arguments.emplace<static_cast<std::size_t>(Op::PushClip)>(currentClip);
}

void PaintRecord::PopClip() {
    // A pop without an open clip is dropped, so a replay never pops more clips than it pushed.
    if (currentClip == kNone) return;
    Add(Op::PopClip).arguments.emplace<static_cast<std::size_t>(Op::PopClip)>();
    // The clip stays in the list, as earlier entries still refer to it by index; only the current
    // position moves back to the parent.
    currentClip = clips[currentClip].parent;
}

// Each drawing call keeps its arguments and the box it can change.
#define ZUMVO_DRAWING_CALL(Name, Parameters, Arguments, Box)                                                           \
    void PaintRecord::Name Parameters {                                                                                \
        Entry& entry = Add(Op::Name);                                                                                  \
        entry.bounds = Box;                                                                                            \
        using Kept = KeptArguments<decltype(&DrawingTarget::Name)>::Type;                                              \
        entry.arguments.emplace<static_cast<std::size_t>(Op::Name)>(                                                   \
            std::apply([this](const auto&... argument) { return Kept{Keep(resources, argument)...}; },                 \
                       std::forward_as_tuple Arguments));                                                              \
    }
#include "engine/platform/canvas/DrawingCalls.inc"
#undef ZUMVO_DRAWING_CALL

// Walks both chains from the innermost clip outwards and compares contents, since the indices of
// two records are unrelated.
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
    // At least one chain has ended here. They match only if both have: two clips against three
    // leave kNone against an index, which is unequal.
    return mine == theirs;
}

// Entry a must belong to this record and b to the other, because their indices are looked up
// there. The kinds are compared first: the switch reads both argument variants at the index of a's
// kind, and std::get_if gives null for any other alternative.
bool PaintRecord::SameEntry(const Entry& a, const PaintRecord& other, const Entry& b) const {
    if (a.op != b.op || a.antialias != b.antialias || !(a.bounds == b.bounds) || !Same(a.transform, b.transform))
        return false;
    if (!SameClip(a.clip, other, b.clip)) return false;
    switch (a.op) {
#define ZUMVO_DRAWING_CALL(Name, Parameters, Arguments, Box)                                                           \
    case Op::Name:                                                                                                     \
        return SameArguments(resources, other.resources,                                                               \
                             *std::get_if<static_cast<std::size_t>(Op::Name)>(&a.arguments),                           \
                             *std::get_if<static_cast<std::size_t>(Op::Name)>(&b.arguments));
#include "engine/platform/canvas/DrawingCalls.inc"
#undef ZUMVO_DRAWING_CALL
    // The shared check above covered the enclosing clip; this one covers the clip being pushed.
    case Op::PushClip:
        return SameClip(*std::get_if<static_cast<std::size_t>(Op::PushClip)>(&a.arguments), other,
                        *std::get_if<static_cast<std::size_t>(Op::PushClip)>(&b.arguments));
    case Op::PopClip:
        return true;
    }
    return false;
}

// Pairs calls by position, which is enough because a pixel outside every differing box is touched
// by the same calls in the same order in both frames. An inserted call shifts those behind it: A,
// B, C becoming A, X, B, C compares X with B and B with C, then adds C, so X, B and C are all
// damaged.
bool PaintRecord::CollectDamage(const PaintRecord& previous, DamageList& damage) const {
    bool identical = entries.size() == previous.entries.size();
    const std::size_t common = std::min(entries.size(), previous.entries.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (SameEntry(entries[i], previous, previous.entries[i])) continue;
        identical = false;
        // Both boxes are needed: the new one to show the call, the old one to remove what it drew
        // before if it moved or shrank.
        damage.Add(entries[i].bounds);
        damage.Add(previous.entries[i].bounds);
    }
    // At most one of these two loops runs, for the calls the longer record has beyond the shorter
    // one.
    for (std::size_t i = common; i < entries.size(); ++i) damage.Add(entries[i].bounds);
    for (std::size_t i = common; i < previous.entries.size(); ++i) damage.Add(previous.entries[i].bounds);
    return identical;
}

void Replay(const PaintRecord& record, const PixelRect& area, DrawingTarget& target) {
    Replay(record, std::span<const PixelRect>(&area, 1), target);
}

void Replay(const PaintRecord& record, std::span<const PixelRect> areas, DrawingTarget& target) {
    using Op = PaintRecord::Op;
    // Tracks what the target has in force, starting from its own state, so that a setter is called
    // only when the next replayed entry needs another value. Skipped entries do not touch the
    // state.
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
        // This must come before the call and applies to clips too, because a clip's four values
        // are local coordinates under the transform of its push.
        if (!Same(e.transform, applied)) {
            target.SetTransform(e.transform);
            applied = e.transform;
        }
        if (e.antialias != appliedAntialias) {
            target.SetAntialiasMode(e.antialias);
            appliedAntialias = e.antialias;
        }
        switch (e.op) {
#define ZUMVO_DRAWING_CALL(Name, Parameters, Arguments, Box)                                                           \
    case Op::Name:                                                                                                     \
        std::apply([&](const auto&... kept) { target.Name(Use(record.resources, kept)...); },                          \
                   *std::get_if<static_cast<std::size_t>(Op::Name)>(&e.arguments));                                    \
        break;
#include "engine/platform/canvas/DrawingCalls.inc"
#undef ZUMVO_DRAWING_CALL
        case Op::PushClip: {
            const float* v = record.clips[*std::get_if<static_cast<std::size_t>(Op::PushClip)>(&e.arguments)].values;
            target.PushClip(v[0], v[1], v[2], v[3]);
            break;
        }
        case Op::PopClip:
            target.PopClip();
            break;
        }
    }
}

} // namespace platform
