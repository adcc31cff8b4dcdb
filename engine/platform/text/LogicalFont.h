#pragma once
// A font as text in controls asks for it, in the Windows vocabulary: the description, and the made font
// (what CreateFontIndirect gives) that a device context selects.

#include <string>

namespace platform {

constexpr int FW_DONTCARE = 0;
constexpr int FW_BOLD = 700;

/// A font as a control asks for it: the face, the height in pixels (0 for the default, negative
/// values count by their size), the weight (FW_BOLD or more draws bold) and two styles.
struct LogicalFont {
    std::wstring faceName;    ///< The family name.
    int height = 0;           ///< Pixels; see above.
    int weight = FW_DONTCARE; ///< FW_BOLD or more is bold.
    bool italic = false;      ///< Slanted.
    bool underline = false;   ///< Underlined.
};

/// A made font: what CreateFontIndirect gives. Owned by whoever made it.
struct ControlFont {
    LogicalFont description; ///< What was asked for.
};
using HFONT = const ControlFont*;

} // namespace platform
