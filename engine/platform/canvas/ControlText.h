#pragma once
// One line of a control's text laid out with Pango in the control's font: measured for the caret and
// drawn into the canvas.

#include <string>
#include <string_view>

#include "engine/platform/controls/ControlTypes.h"
#include "engine/platform/controls/TextMeasure.h"

struct _cairo;
struct _PangoLayout;

namespace platform {

/// The default face and pixel size of control text.
constexpr const wchar_t* kDefaultControlFace = L"Sans";
constexpr int kDefaultControlTextSize = 13;

/// Lays out single lines in one font; keeps the last layout so that a text drawn and measured again
/// is not laid out again. Main thread.
class ControlText : public TextMeasure {
public:
    ControlText() = default;
    ~ControlText() override;
    ControlText(const ControlText&) = delete;
    ControlText& operator=(const ControlText&) = delete;

    /// Takes the font's description (null: the default font). Returns true when it differs from the
    /// one used so far.
    bool UseFont(HFONT font);
    /// The same for a font description.
    bool UseFont(const LogicalFont& font);
    /// Whether the text is laid out in exactly this font.
    bool Uses(const LogicalFont& font) const;
    const LogicalFont& GetFont() const { return font; }
    std::vector<int> CaretOffsets(std::wstring_view text) const override;
    /// The height of a line in pixels.
    int LineHeight() const;
    /// The width of the text in pixels.
    int Width(std::wstring_view text) const;
    /// Draws the text with its top-left corner at (x, y) in the context's current source.
    void Draw(_cairo* context, std::wstring_view text, double x, double y) const;

private:
    _PangoLayout* Layout(std::wstring_view text) const;
    void DropLayout() const;

    LogicalFont font;
    mutable int lineHeight = -1;
    mutable std::wstring laidOutText;
    mutable _PangoLayout* layout = nullptr;
};

} // namespace platform
