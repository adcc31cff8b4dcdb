#pragma once
// What a single-line edit control does with keys, typed text and the mouse, apart from how it looks.

#include <string>

namespace platform {

class TextMeasure;

/// The text, the caret and the selection (from the anchor to the caret), and the horizontal scroll
/// that keeps the caret inside the view. Positions count characters, 0 to the text's length; x values
/// are pixels in the view (0 at its left edge). Main thread.
/// The text holds at most kMaxLength characters: typing at the limit does nothing, a paste is cut to
/// fit, and SetText keeps the first kMaxLength. Each change asks the measure only for the caret's x
/// and the text's width, so an edit costs no more than the measure's answers to those.
class EditBehavior {
public:
    /// The most characters the text holds.
    static constexpr int kMaxLength = 30000;

    /// `measure` must outlive this object.
    EditBehavior(std::wstring text, const TextMeasure& measure);

    const std::wstring& GetText() const { return text; }
    /// Replaces the text (its first kMaxLength characters); the caret goes to its start with nothing
    /// selected.
    void SetText(std::wstring newText);

    int GetCaret() const { return caret; }
    int GetSelectionStart() const;
    int GetSelectionEnd() const;
    bool HasSelection() const { return anchor != caret; }
    /// Pixels of text scrolled out on the left.
    int GetScroll() const { return scroll; }
    /// The view's width in pixels; the caret is kept inside it.
    void SetViewWidth(int pixels);
    /// Measures again (the font changed) and keeps the caret visible.
    void Remeasure();
    /// x of a caret position in the view (scroll applied).
    int CaretX(int position) const;

    /// Navigation and editing keys, by virtual-key code, with the modifiers held. Returns true when
    /// the key was one of them.
    bool KeyDown(int virtualKey, bool shift, bool control);
    /// A typed character: replaces the selection. Control characters other than Tab are ignored, and
    /// so is a character that would make the text longer than kMaxLength.
    void Char(wchar_t character);

    /// A left press at x: places the caret (extends the selection with Shift) and starts a drag.
    void MouseDown(int x, bool shift);
    /// A second press in a row: selects the word (or the run of spaces or signs) under x.
    void DoubleClick(int x);
    /// Extends the selection to x while dragging.
    void MouseMove(int x);
    void MouseUp() { dragging = false; }
    bool IsDragging() const { return dragging; }

    void SelectAll();
    void Copy() const;
    void Cut();
    /// Inserts the clipboard's first line in place of the selection, cut to what fits in kMaxLength.
    void Paste();

private:
    void MoveCaret(int position, bool extend);
    void ReplaceSelection(const std::wstring& insert);
    void DeleteSelection();
    int PositionAt(int x) const;
    int WordStart(int from) const;
    int WordEnd(int from) const;
    void TextChanged();
    void KeepCaretVisible();

    std::wstring text;
    const TextMeasure& measure;
    int caret = 0;
    int anchor = 0;
    int scroll = 0;
    int viewWidth = 0;
    bool dragging = false;
};

} // namespace platform
