/*
 * Reads a written choice of frames into a list of inclusive ranges, where a single number is a
 * range of itself. The ranges stay in the order written, unsorted and unmerged, so the queries
 * look through the whole list instead of relying on order. Overlaps and duplicates do no harm to
 * either query.
 */
#include "engine/platform/headless/FrameSelection.h"

#include <algorithm>
#include <charconv>

namespace platform {

namespace {
constexpr long long kLargestFrame = 1'000'000'000'000LL;

// A frame number from 1, in decimal digits only.
std::optional<long long> FrameNumber(std::string_view text) {
    // The digit check turns away a sign, which from_chars would accept as a minus.
    if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
    long long value = 0;
    const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Checking end refuses trailing characters as in "12x"; a number too large for the type is
    // reported through problem.
    if (problem != std::errc() || end != text.data() + text.size() || value < 1 || value > kLargestFrame)
        return std::nullopt;
    return value;
}
} // namespace

bool FrameSelection::Parse(std::string_view text, FrameSelection& out, std::string& error) {
    out = FrameSelection();
    if (text == "all") {
        out.all = true;
        return true;
    }
    // Ranges gather in a local object, so a bad item late in the list leaves out empty and not
    // half filled.
    FrameSelection parsed;
    const std::string expected = "expected \"all\" or frame numbers from 1 and ranges such as 10,50,100-120";
    if (text.empty()) {
        error = expected;
        return false;
    }
    std::size_t start = 0;
    // The <= lets a trailing comma yield one more, empty item, which is then refused: "10," fails.
    // After the last real item start is size + 1 and the loop ends.
    while (start <= text.size()) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const std::string_view item = text.substr(start, comma - start);
        const std::size_t dash = item.find('-');
        const auto first = FrameNumber(item.substr(0, dash));
        // For "100-120" this gives 100 and 120. In "1-2-3" the second part is "2-3", which is no
        // number, so the item fails.
        const auto last = dash == std::string_view::npos ? first : FrameNumber(item.substr(dash + 1));
        if (!first || !last || *last < *first) {
            error = expected + ", found \"" + std::string(item) + "\"";
            return false;
        }
        parsed.ranges.emplace_back(*first, *last);
        start = comma + 1;
    }
    out = std::move(parsed);
    return true;
}

bool FrameSelection::Contains(long long frame) const {
    if (all) return frame >= 1;
    return std::any_of(ranges.begin(), ranges.end(),
                       [frame](const auto& range) { return frame >= range.first && frame <= range.second; });
}

std::optional<long long> FrameSelection::Last() const {
    if (all || ranges.empty()) return std::nullopt;
    long long last = 0;
    for (const auto& range : ranges) last = std::max(last, range.second);
    return last;
}

} // namespace platform
