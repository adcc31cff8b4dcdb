#pragma once
// A choice of frame numbers, written as "10,50,100-120" or "all".

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

/// Frames numbered from 1. Empty (chooses nothing) until parsed. Any thread.
class FrameSelection {
public:
    /// Reads a comma-separated list of frame numbers and ranges "first-last" (first not above last), or
    /// the word "all". Spaces are not allowed. Returns false with what was expected in `error`.
    static bool Parse(std::string_view text, FrameSelection& out, std::string& error);

    bool Contains(long long frame) const;
    bool IsEmpty() const { return !all && ranges.empty(); }
    /// The highest chosen frame; nothing for "all" or an empty choice.
    std::optional<long long> Last() const;

private:
    bool all = false;
    std::vector<std::pair<long long, long long>> ranges;
};

} // namespace platform
