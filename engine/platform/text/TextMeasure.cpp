/*
 * Answers both caret questions from the full list of offsets, which is asked for again on each
 * call, and copes with a list shorter than the text.
 */
#include "engine/platform/text/TextMeasure.h"

#include <algorithm>
#include <cstdlib>

namespace platform {

int TextMeasure::CaretX(std::wstring_view text, int position) const {
    const std::vector<int> offsets = CaretOffsets(text);
    if (offsets.empty()) return 0;
    const int index = std::clamp(position, 0, static_cast<int>(text.size()));
    return offsets[std::min(static_cast<std::size_t>(index), offsets.size() - 1)];
}

int TextMeasure::PositionAt(std::wstring_view text, int x) const {
    const std::vector<int> offsets = CaretOffsets(text);
    // An empty list makes this -1, so the loop is skipped and position 0 is returned.
    const int last = std::min(static_cast<int>(offsets.size()) - 1, static_cast<int>(text.size()));
    int best = 0;
    for (int i = 1; i <= last; ++i) {
        const long long distance = std::llabs(static_cast<long long>(offsets[static_cast<std::size_t>(i)]) - x);
        // The strict comparison keeps the lower position on a tie: with offsets 0, 10, 20 and x =
        // 15, position 1 stays.
        if (distance < std::llabs(static_cast<long long>(offsets[static_cast<std::size_t>(best)]) - x)) best = i;
    }
    return best;
}

} // namespace platform
