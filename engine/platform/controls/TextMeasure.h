#pragma once
// How wide text is: what an edit control needs to place its caret and scroll.

#include <string_view>
#include <vector>

namespace platform {

/// Measures one line of text in some font.
class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    /// The x of every caret position of the text, from before the first character (0) to after the
    /// last: text.size() + 1 non-decreasing values in pixels.
    virtual std::vector<int> CaretOffsets(std::wstring_view text) const = 0;
};

} // namespace platform
