/*
 * Keeps the text, caret, selection anchor and horizontal scroll of a single-line edit field in
 * step with keys, typed characters, the mouse and the clipboard. Most input ends in one of two
 * helpers: MoveCaret, which moves the caret and keeps or drops the selection, and
 * ReplaceSelection, through which all edits after SetText pass and which enforces the length
 * limit. Both finish by adjusting the scroll in KeepCaretVisible. Pixel positions come from the
 * measure, which knows nothing of the scroll, so CaretX subtracts it and PositionAt adds it.
 */
#include "engine/platform/controls/EditBehavior.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cwctype>

#include "engine/platform/Clipboard.h"
#include "engine/platform/WinTypes.h"
#include "engine/platform/text/TextMeasure.h"

namespace platform {

namespace {
enum class CharClass { Space, Word, Sign };

CharClass ClassOf(wchar_t c) {
    if (std::iswspace(static_cast<wint_t>(c))) return CharClass::Space;
    // The underscore counts as a word character, so a name such as "max_size" is one word.
    if (c == L'_' || std::iswalnum(static_cast<wint_t>(c))) return CharClass::Word;
    return CharClass::Sign;
}

// Filters both typing and pasting. Backspace (0x08) and Enter (0x0D) arriving as characters are
// rejected here, so deletion happens through KeyDown alone.
bool IsTypeable(wchar_t c) {
    if (c == L'\t') return true;
    if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0)) return false;
    return !(c >= 0xD800 && c <= 0xDFFF) && c <= 0x10FFFF;
}
} // namespace

// The measure is bound before SetText runs, which already needs it to work out the scroll.
EditBehavior::EditBehavior(std::wstring initial, const TextMeasure& textMeasure) : measure(textMeasure) {
    SetText(std::move(initial));
}

void EditBehavior::SetText(std::wstring newText) {
    text = std::move(newText);
    if (text.size() > static_cast<std::size_t>(kMaxLength)) text.resize(kMaxLength);
    // Caret and anchor must lie inside the new text before TextChanged measures it. A drag is
    // ended because it belonged to the old text.
    caret = anchor = 0;
    scroll = 0;
    dragging = false;
    TextChanged();
}

int EditBehavior::GetSelectionStart() const { return std::min(anchor, caret); }
int EditBehavior::GetSelectionEnd() const { return std::max(anchor, caret); }

void EditBehavior::SetViewWidth(int pixels) {
    viewWidth = std::max(pixels, 0);
    KeepCaretVisible();
}

void EditBehavior::Remeasure() { TextChanged(); }

int EditBehavior::CaretX(int position) const {
    // The result can be negative or beyond the view when the position is scrolled out.
    return measure.CaretX(text, std::clamp(position, 0, static_cast<int>(text.size()))) - scroll;
}

bool EditBehavior::KeyDown(int virtualKey, bool shift, bool control) {
    const int length = static_cast<int>(text.size());
    switch (virtualKey) {
    case VK_LEFT:
        // A plain arrow with a selection drops it and goes to its edge: with 3 to 7 selected, Left
        // goes to 3 and Right to 7. With Shift or Control the caret itself moves; steps past
        // either end are clamped in MoveCaret.
        if (HasSelection() && !shift && !control)
            MoveCaret(GetSelectionStart(), false);
        else
            MoveCaret(control ? WordStart(caret) : caret - 1, shift);
        return true;
    case VK_RIGHT:
        if (HasSelection() && !shift && !control)
            MoveCaret(GetSelectionEnd(), false);
        else
            MoveCaret(control ? WordEnd(caret) : caret + 1, shift);
        return true;
    case VK_HOME:
        MoveCaret(0, shift);
        return true;
    case VK_END:
        MoveCaret(length, shift);
        return true;
    case VK_BACK:
        // With nothing selected, the anchor is moved to select what should go, and the deletion is
        // then the same as for a real selection. At position 0 anchor and caret stay equal and
        // nothing is deleted.
        if (!HasSelection()) anchor = control ? WordStart(caret) : std::max(caret - 1, 0);
        DeleteSelection();
        return true;
    case VK_DELETE:
        // Shift+Delete cuts, but with Control held as well it deletes like Control+Delete.
        if (shift && !control) {
            Cut();
            return true;
        }
        if (!HasSelection()) anchor = control ? WordEnd(caret) : std::min(caret + 1, length);
        DeleteSelection();
        return true;
    case VK_INSERT:
        if (control)
            Copy();
        else if (shift)
            Paste();
        // Insert without a modifier is reported as not handled.
        return control || shift;
    default:
        break;
    }
    if (!control) return false;
    switch (virtualKey) {
    case 'A':
        SelectAll();
        return true;
    case 'C':
        Copy();
        return true;
    case 'X':
        Cut();
        return true;
    case 'V':
        Paste();
        return true;
    default:
        return false;
    }
}

void EditBehavior::Char(wchar_t character) {
    if (!IsTypeable(character)) return;
    ReplaceSelection(std::wstring(1, character));
}

void EditBehavior::MouseDown(int x, bool shift) {
    MoveCaret(PositionAt(x), shift);
    dragging = true;
}

void EditBehavior::DoubleClick(int x) {
    const int at = PositionAt(x);
    const int length = static_cast<int>(text.size());
    if (length == 0) return;
    // The character under the point: the one after the caret position, or the last one at the end.
    const int index = std::min(at, length - 1);
    const CharClass kind = ClassOf(text[static_cast<std::size_t>(index)]);
    int start = index;
    int end = index + 1;
    while (start > 0 && ClassOf(text[static_cast<std::size_t>(start - 1)]) == kind) --start;
    while (end < length && ClassOf(text[static_cast<std::size_t>(end)]) == kind) ++end;
    anchor = start;
    caret = end;
    // Otherwise the next mouse move would pull the caret to the pointer and lose the word.
    dragging = false;
    KeepCaretVisible();
}

void EditBehavior::MouseMove(int x) {
    // x may lie outside the view: at a scroll of 40, x = -10 asks for the position at 30 in the
    // text, and the scroll follows the caret there.
    if (dragging) MoveCaret(PositionAt(x), true);
}

void EditBehavior::SelectAll() {
    anchor = 0;
    caret = static_cast<int>(text.size());
    KeepCaretVisible();
}

void EditBehavior::Copy() const {
    if (HasSelection()) SetClipboardText(text.substr(GetSelectionStart(), GetSelectionEnd() - GetSelectionStart()));
}

void EditBehavior::Cut() {
    if (!HasSelection()) return;
    // Has to come before the deletion, which drops the selection that Copy reads.
    Copy();
    DeleteSelection();
}

void EditBehavior::Paste() {
    std::wstring pasted = GetClipboardText();
    // A single line takes the first line of what was copied.
    pasted = pasted.substr(0, pasted.find_first_of(L"\r\n"));
    // Done before the length limit is applied, so dropped characters take up no room. Tabs stay.
    std::erase_if(pasted, [](wchar_t c) { return !IsTypeable(c); });
    if (!pasted.empty() || HasSelection()) ReplaceSelection(pasted);
}

void EditBehavior::MoveCaret(int position, bool extend) {
    caret = std::clamp(position, 0, static_cast<int>(text.size()));
    if (!extend) anchor = caret;
    KeepCaretVisible();
}

void EditBehavior::ReplaceSelection(const std::wstring& insert) {
    const int start = GetSelectionStart();
    const int selected = GetSelectionEnd() - start;
    // Selected characters make room for new ones: a full text of 30000 with 5 selected has room
    // for 5, so a paste of 8 keeps its first 5.
    const int room = std::max(kMaxLength - (static_cast<int>(text.size()) - selected), 0);
    const std::size_t kept = std::min(insert.size(), static_cast<std::size_t>(room));
    if (kept == 0 && selected == 0) return; // nothing fits and nothing goes
    text.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(selected), insert, 0, kept);
    caret = anchor = start + static_cast<int>(kept);
    TextChanged();
}

void EditBehavior::DeleteSelection() {
    if (HasSelection()) ReplaceSelection(std::wstring());
}

int EditBehavior::PositionAt(int x) const {
    // Added in 64 bits, because x plus the scroll could overflow an int.
    const long long target = static_cast<long long>(x) + scroll;
    const int clamped = static_cast<int>(std::clamp<long long>(target, INT_MIN, INT_MAX));
    return std::clamp(measure.PositionAt(text, clamped), 0, static_cast<int>(text.size()));
}

// Skips spaces to the left, then one run of the same class. In "foo, bar", going left from 5 stops
// at 3, before the comma, and then at 0.
int EditBehavior::WordStart(int from) const {
    int at = from;
    while (at > 0 && ClassOf(text[static_cast<std::size_t>(at - 1)]) == CharClass::Space) --at;
    if (at == 0) return 0;
    const CharClass kind = ClassOf(text[static_cast<std::size_t>(at - 1)]);
    while (at > 0 && ClassOf(text[static_cast<std::size_t>(at - 1)]) == kind) --at;
    return at;
}

// Skips the run at the caret and then the spaces after it, so it stops where the next run begins.
// In "foo, bar" it goes from 0 to 3 and from 3 to 5; starting on a space, it skips just the
// spaces.
int EditBehavior::WordEnd(int from) const {
    const int length = static_cast<int>(text.size());
    int at = from;
    if (at < length) {
        const CharClass kind = ClassOf(text[static_cast<std::size_t>(at)]);
        if (kind != CharClass::Space) {
            while (at < length && ClassOf(text[static_cast<std::size_t>(at)]) == kind) ++at;
        }
    }
    while (at < length && ClassOf(text[static_cast<std::size_t>(at)]) == CharClass::Space) ++at;
    return at;
}

void EditBehavior::TextChanged() { KeepCaretVisible(); }

void EditBehavior::KeepCaretVisible() {
    const int caretX = measure.CaretX(text, caret);
    const int textWidth = measure.Width(text);
    // The caret is one pixel wide, so the last visible caret x is viewWidth - 1.
    const int lastX = std::max(viewWidth - 1, 0);
    if (caretX - scroll < 0) scroll = caretX;
    // With a view of 100, a caret at 150 and no scroll, lastX is 99 and the scroll becomes 51,
    // which puts the caret in the last column.
    if (caretX - scroll > lastX) scroll = caretX - lastX;
    // Never leave empty room on the right while text is scrolled out on the left.
    if (textWidth - scroll < lastX) scroll = std::max(textWidth - lastX, 0);
    // Together with the next line this keeps the scroll between 0 and the caret's x.
    if (scroll > caretX) scroll = caretX;
    scroll = std::max(scroll, 0);
}

} // namespace platform
