#pragma once
// How wide text is: what an edit control needs to place its caret and scroll.

#include <string_view>
#include <vector>

namespace platform {

/// Measures one line of text in some font. An edit control asks only for the positions it needs, so
/// a measure that keeps what it laid out can answer each in far less than the text's length.
class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    /// The x of every caret position of the text, from before the first character (0) to after the
    /// last: text.size() + 1 non-decreasing values in pixels.
    virtual std::vector<int> CaretOffsets(std::wstring_view text) const = 0;
    /// The x of one caret position (clamped to 0 .. text.size()). By default taken from CaretOffsets;
    /// a list shorter than the positions repeats its last value (0 when empty).
    virtual int CaretX(std::wstring_view text, int position) const;
    /// The caret position whose x is nearest to `x`, the lower one on a tie. By default from
    /// CaretOffsets.
    virtual int PositionAt(std::wstring_view text, int x) const;
    /// The x after the last character.
    int Width(std::wstring_view text) const { return CaretX(text, static_cast<int>(text.size())); }
};

} // namespace platform
