/*
 * Keeps a short list of damaged rectangles of which no two touch. Add clips a rectangle to the
 * picture, absorbs the listed ones it touches and stores the result. When the list grows too long,
 * Reduce joins the pair that wastes least and sends the union back through Add.
 */
#include "engine/platform/record/DamageList.h"

#include <algorithm>
#include <limits>

namespace platform {

namespace {

PixelRect Union(const PixelRect& a, const PixelRect& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

// Sharing an edge or a corner is enough: spans 0 to 10 and 10 to 20 touch.
bool Touches(const PixelRect& a, const PixelRect& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

} // namespace

void DamageList::Add(PixelRect rect) {
    rect = {std::max(rect.left, bounds.left), std::max(rect.top, bounds.top), std::min(rect.right, bounds.right),
            std::min(rect.bottom, bounds.bottom)};
    if (rect.IsEmpty()) return;
    // A merged rectangle may now touch others: merge until nothing touches it.
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < rects.size(); ++i) {
            if (!Touches(rects[i], rect)) continue;
            rect = Union(rects[i], rect);
            rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(i));
            merged = true;
            // Scan again from the start, as the grown rectangle may reach ones already passed.
            break;
        }
    }
    rects.push_back(rect);
    if (rects.size() > kMaxRects) Reduce();
}

void DamageList::Reduce() {
    while (rects.size() > kMaxRects) {
        std::size_t bestA = 0, bestB = 1;
        long long bestWaste = std::numeric_limits<long long>::max();
        for (std::size_t a = 0; a < rects.size(); ++a) {
            for (std::size_t b = a + 1; b < rects.size(); ++b) {
                // Pixels only the union covers: 10 x 10 squares at left 0 and 20 waste 300 - 100 -
                // 100 = 100.
                const long long waste = Union(rects[a], rects[b]).Area() - rects[a].Area() - rects[b].Area();
                if (waste < bestWaste) {
                    bestWaste = waste;
                    bestA = a;
                    bestB = b;
                }
            }
        }
        const PixelRect merged = Union(rects[bestA], rects[bestB]);
        // bestB is the higher index, so erasing it first keeps bestA valid.
        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(bestB));
        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(bestA));
        // The union may touch others; adding it again merges those too.
        Add(merged);
    }
}

} // namespace platform
