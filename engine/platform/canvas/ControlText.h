#pragma once
// One line of a control's text laid out with Pango in the control's font: measured for the caret and
// drawn into the canvas.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/text/LogicalFont.h"
#include "engine/platform/text/TextMeasure.h"

struct _cairo;
struct _PangoLayout;

namespace platform {

/// The default face and pixel size of control text.
constexpr const wchar_t* kDefaultControlFace = L"Sans";
constexpr int kDefaultControlTextSize = 13;
/// The largest pixel size control text is laid out at; larger (and more negative) heights are
/// clamped to it, so that no size overflows the text library's fixed-point units.
constexpr int kMaxControlTextSize = 1024;

/// Lays out single lines in one font. The line is kept as a row of pieces of at most a few hundred
/// characters, each laid out on its own: when the text changes, only the pieces the change touches
/// are laid out again, and drawing shows only the pieces inside the clip. A position is measured
/// within its piece, so every query costs the piece's length plus the number of pieces, never the
/// text's length squared. Main thread.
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
    /// The font the text is laid out in.
    const LogicalFont& GetFont() const { return font; }
    std::vector<int> CaretOffsets(std::wstring_view text) const override;
    int CaretX(std::wstring_view text, int position) const override;
    int PositionAt(std::wstring_view text, int x) const override;
    /// The height of a line in pixels.
    int LineHeight() const;
    /// The width of the text in pixels.
    int Width(std::wstring_view text) const { return TextMeasure::Width(text); }
    /// Draws the text with its top-left corner at (x, y) in the context's current source.
    void Draw(_cairo* context, std::wstring_view text, double x, double y) const;

private:
    struct LayoutRelease {
        void operator()(_PangoLayout* layout) const;
    };
    struct Piece {
        std::wstring text;
        std::string utf8;
        std::unique_ptr<_PangoLayout, LayoutRelease> layout;
        int width = 0; // in the text library's units
    };

    void Sync(std::wstring_view text) const;
    void Rebuild(std::size_t first, std::size_t count, std::wstring_view replacement) const;
    Piece MakePiece(std::wstring_view text) const;
    _PangoLayout* NewLayout(const std::string& utf8) const;
    // The piece holding `position` (the last one for the end) and the piece's first position and x.
    std::size_t Locate(int position, int& pieceStart, long long& pieceX) const;
    int XInPiece(const Piece& piece, int offset) const;
    void DropPieces() const;

    LogicalFont font;
    mutable int lineHeight = -1;
    mutable std::wstring laidOutText;
    mutable std::vector<Piece> pieces;
};

} // namespace platform
