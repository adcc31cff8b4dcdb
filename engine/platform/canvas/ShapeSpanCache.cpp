/*
 * Records a path as points on Cairo's 1/256 pixel grid, relative to the whole pixel of its first
 * point, and keeps the drawn result as runs of covered pixels under a key made from the same data.
 * A path is begun, given its steps and then looked up. The first lookup only notes the key, and a
 * later one has Cairo draw the shape into an alpha mask that is cut into runs. Ending a pass drops
 * the entries that have gone unused.
 */
#include "engine/platform/canvas/ShapeSpanCache.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace platform {

namespace {

// Steps of a recorded path.
constexpr char kMoveTo = 'M';
constexpr char kLineTo = 'L';
constexpr char kCurveTo = 'C';
constexpr char kClose = 'Z';

// Points beyond this many pixels from the origin are not kept (Cairo's own grid ends at 2^23).
constexpr double kFarthest = 1 << 20;
// Shapes larger than this many pixels on a side are drawn by Cairo each time.
constexpr int kLargestSide = 2048;
// At most this many shapes are kept at once.
constexpr std::size_t kMostShapes = 8192;
// Cairo's default miter limit: a miter reaches at most this many half widths from its corner.
constexpr double kMiterLimit = 10.0;

std::int64_t FloorDiv(std::int64_t value, std::int64_t divisor) {
    // Rounds towards minus infinity, where plain division would round towards zero: -1 by 256
    // gives -(256 / 256) = -1, and -256 gives -(511 / 256) = -1 as well.
    return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor);
}

} // namespace

void ShapeSpanCache::Path::Begin(bool isStroke, double width, bool isSmooth, double x, double y) {
    key.clear();
    fixedPoints.clear();
    steps.clear();
    stroke = isStroke;
    strokeWidth = width;
    smooth = isSmooth;
    offsetX = x;
    offsetY = y;
    usable = true;
    hasOrigin = false;
    // The key opens with the flags and the exact bits of the width, so equal points drawn in
    // another way get their own entry.
    Add((stroke ? 1 : 0) | (smooth ? 2 : 0));
    std::int32_t widthWords[2];
    static_assert(sizeof widthWords == sizeof width);
    std::memcpy(widthWords, &width, sizeof width);
    Add(widthWords[0]);
    Add(widthWords[1]);
}

// A point as Cairo stores it: user space plus the translation in double, then rounded to the
// nearest 1/256 pixel with ties to even.
void ShapeSpanCache::Path::Point(double x, double y) {
    const double deviceX = x + offsetX;
    const double deviceY = y + offsetY;
    // Written as a negated "less than" so that NaN is refused too. The limit also keeps the fixed
    // values within 2^28, so the differences below fit in 32 bits.
    if (!(std::fabs(deviceX) < kFarthest && std::fabs(deviceY) < kFarthest)) {
        usable = false;
        return;
    }
    const auto fixedX = static_cast<std::int64_t>(std::nearbyint(deviceX * 256));
    const auto fixedY = static_cast<std::int64_t>(std::nearbyint(deviceY * 256));
    // The origin stays out of the key, so a shape moved by whole pixels finds the same entry. A
    // first x of 10.25 is 2624 in fixed point, giving origin 10 and relative 64; -0.25 gives
    // origin -1 and relative 192.
    if (!hasOrigin) {
        hasOrigin = true;
        originX = static_cast<int>(FloorDiv(fixedX, 256));
        originY = static_cast<int>(FloorDiv(fixedY, 256));
    }
    const auto relativeX = static_cast<std::int32_t>(fixedX - std::int64_t{256} * originX);
    const auto relativeY = static_cast<std::int32_t>(fixedY - std::int64_t{256} * originY);
    fixedPoints.push_back(relativeX);
    fixedPoints.push_back(relativeY);
    Add(relativeX);
    Add(relativeY);
}

// The step is recorded even when Point refuses its coordinates. Steps and points then no longer
// match, but the path is unusable and Find turns it away before they are replayed.
void ShapeSpanCache::Path::MoveTo(double x, double y) {
    steps.push_back(kMoveTo);
    Add(kMoveTo);
    Point(x, y);
}

void ShapeSpanCache::Path::LineTo(double x, double y) {
    steps.push_back(kLineTo);
    Add(kLineTo);
    Point(x, y);
}

void ShapeSpanCache::Path::CurveTo(double x1, double y1, double x2, double y2, double x3, double y3) {
    steps.push_back(kCurveTo);
    Add(kCurveTo);
    Point(x1, y1);
    Point(x2, y2);
    Point(x3, y3);
}

void ShapeSpanCache::Path::Close() {
    steps.push_back(kClose);
    Add(kClose);
}

// Null means there is no kept shape to draw from. The pointer leads into the entry itself, so it
// must not be used after a NextPass that erases it.
const ShapeSpanCache::Shape* ShapeSpanCache::Find(const Path& path) {
    if (!path.usable || !path.hasOrigin) return nullptr;
    auto found = entries.find(std::string_view(path.key));
    if (found == entries.end()) {
        // When the table is full a new key is not noted, and its shape stays unkept until NextPass
        // makes room.
        if (entries.size() < kMostShapes) entries.emplace(path.key, Entry{{}, false, true, pass});
        return nullptr;
    }
    Entry& entry = found->second;
    // Marked before the keepable test, so a refused shape that is still asked for stays known and
    // MakeShape is not tried on it again.
    entry.lastUsed = pass;
    if (!entry.keepable) return nullptr;
    if (!entry.made) {
        entry.made = true;
        entry.keepable = MakeShape(path, entry.shape);
        if (!entry.keepable) return nullptr;
    }
    return &entry.shape;
}

void ShapeSpanCache::NextPass() {
    ++pass;
    // An entry last used in pass 5 survives passes 6 and 7 and goes when the count reaches 8.
    std::erase_if(entries, [this](const auto& item) { return item.second.lastUsed + 2 < pass; });
}

bool ShapeSpanCache::MakeShape(const Path& path, Shape& shape) {
    // The points bound the shape (a cubic stays inside its control points); a stroke reaches out by
    // at most its miters.
    std::int32_t minX = std::numeric_limits<std::int32_t>::max(), minY = minX;
    std::int32_t maxX = std::numeric_limits<std::int32_t>::min(), maxY = maxX;
    for (std::size_t i = 0; i < path.fixedPoints.size(); i += 2) {
        minX = std::min(minX, path.fixedPoints[i]);
        maxX = std::max(maxX, path.fixedPoints[i]);
        minY = std::min(minY, path.fixedPoints[i + 1]);
        maxY = std::max(maxY, path.fixedPoints[i + 1]);
    }
    // A stroke 3 wide reaches up to 15 pixels out, so its margin is 17; a fill has just the 2
    // spare pixels.
    const int margin = 2 + (path.stroke ? static_cast<int>(std::ceil(path.strokeWidth * kMiterLimit / 2)) : 0);
    const int left = static_cast<int>(FloorDiv(minX, 256)) - margin;
    const int top = static_cast<int>(FloorDiv(minY, 256)) - margin;
    // For a fill with x from 64 to 2624, left is -2 and the width 10 + 1 + 2 + 2 = 15, which
    // covers columns -2 to 12.
    const int width = static_cast<int>(FloorDiv(maxX, 256)) + 1 + margin - left;
    const int height = static_cast<int>(FloorDiv(maxY, 256)) + 1 + margin - top;
    if (width > kLargestSide || height > kLargestSide) return false;

    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
    cairo_t* cr = cairo_create(mask);
    cairo_set_antialias(cr, path.smooth ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
    // Moving by whole pixels keeps every point on the same spot of Cairo's grid.
    const auto at = [&](std::size_t index, int base) { return path.fixedPoints[index] / 256.0 - base; };
    // Indexes the flat list of x and y values, so a move or line uses up two, a curve six and a
    // close none.
    std::size_t point = 0;
    cairo_new_path(cr);
    for (const char step : path.steps) {
        switch (step) {
        case kMoveTo:
            cairo_move_to(cr, at(point, left), at(point + 1, top));
            point += 2;
            break;
        case kLineTo:
            cairo_line_to(cr, at(point, left), at(point + 1, top));
            point += 2;
            break;
        case kCurveTo:
            cairo_curve_to(cr, at(point, left), at(point + 1, top), at(point + 2, left), at(point + 3, top),
                           at(point + 4, left), at(point + 5, top));
            point += 6;
            break;
        default:
            cairo_close_path(cr);
            break;
        }
    }
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    if (path.stroke) {
        cairo_set_line_width(cr, path.strokeWidth);
        cairo_stroke(cr);
    } else {
        cairo_fill(cr);
    }
    // Cairo's errors stick to the context, so one check covers every call above, but it has to
    // come before the context is destroyed.
    const bool drawn = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    cairo_surface_flush(mask);

    // After a failed drawing the loop is not entered, so the mask's data, which may be null, is
    // not read.
    bool whole = drawn;
    std::vector<Run>& runs = shape.runs;
    runs.clear();
    shape.coverage.clear();
    const unsigned char* data = cairo_image_surface_get_data(mask);
    const int stride = cairo_image_surface_get_stride(mask);
    for (int y = 0; whole && y < height; ++y) {
        const unsigned char* row = data + static_cast<std::size_t>(y) * stride;
        for (int x = 0; x < width;) {
            if (row[x] == 0) {
                ++x;
                continue;
            }
            const int start = x;
            if (row[x] == 0xFF) {
                while (x < width && row[x] == 0xFF) ++x;
                // Runs end before their last number and count from the path's origin, not the
                // mask's corner. The -1 marks full coverage, with no bytes stored.
                runs.push_back({y + top, start + left, x + left, -1});
                continue;
            }
            if (!path.smooth) { // partly covered: not what an aliased shape gives
                whole = false;
                break;
            }
            // A smooth row of 0, 80, 255, 255, 40, 0 gives three runs: [1, 2) with offset 0, [2,
            // 4) with -1 and [4, 5) with offset 1, if no coverage was stored before.
            const int offset = static_cast<int>(shape.coverage.size());
            while (x < width && row[x] != 0 && row[x] != 0xFF) shape.coverage.push_back(row[x++]);
            runs.push_back({y + top, start + left, x + left, offset});
        }
    }
    cairo_surface_destroy(mask);
    if (!whole) {
        runs.clear();
        shape.coverage.clear();
    }
    runs.shrink_to_fit();
    shape.coverage.shrink_to_fit();
    // These bounds are the mask's, margin included, so they can be wider than the runs.
    shape.left = left;
    shape.top = top;
    shape.right = left + width;
    shape.bottom = top + height;
    return whole;
}

} // namespace platform
