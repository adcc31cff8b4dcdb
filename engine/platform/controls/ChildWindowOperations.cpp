/*
 * Builds the steps shared by the drawn controls out of the calls in ChildWindows.h, so no control
 * record is touched directly. Text travels as messages through the control's current procedure,
 * and a replaced procedure therefore sees it too.
 */
#include "engine/platform/controls/ChildWindowOperations.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "engine/platform/KeyTable.h"
#include "engine/platform/controls/ChildWindows.h"

namespace platform {

namespace {
constexpr std::size_t kFaceNameLimit = 31; // the face field holds 32 characters with the terminator
}

void ControlFontDeleter::operator()(ControlFont* font) const {
    // The device contexts hold plain pointers to the font, so it must leave them before it is
    // deleted.
    ForgetFont(font);
    delete font;
}

ControlFontPtr MakeControlFont(std::wstring_view face, bool bold, bool italic, bool underline, int size) {
    LogicalFont description;
    description.faceName = std::wstring(face.substr(0, kFaceNameLimit));
    description.height = size;
    description.weight = bold ? FW_BOLD : FW_DONTCARE;
    description.italic = italic;
    description.underline = underline;
    return ControlFontPtr(new ControlFont{description});
}

// A client area of 80 by 20 placed at (10, 5) gives {10, 5, 90, 25}. For a dead handle the size
// stays zero.
RECT GetChildBounds(HWND control, int left, int top) {
    RECT client{0, 0, 0, 0};
    GetClientRect(control, &client);
    return RECT{left + client.left, top + client.top, left + client.right, top + client.bottom};
}

void SetChildText(HWND control, const wchar_t* text) {
    SendMessage(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

std::wstring GetChildText(HWND control) {
    const auto length = static_cast<std::size_t>(SendMessage(control, WM_GETTEXTLENGTH, 0, 0));
    // The extra element holds the terminator. A dead handle answers length 0, which leaves one
    // zero and so an empty string.
    std::vector<wchar_t> buffer(length + 1, L'\0');
    SendMessage(control, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(buffer.data()));
    return std::wstring(buffer.data());
}

void ShowChild(HWND control, bool visible) {
    ShowWindow(control, visible ? SW_SHOW : SW_HIDE);
    UpdateWindow(control);
}

void FocusSiblingControl(HWND parent, HWND control, bool backwards) {
    // With children A, B, C, going forwards from C wraps to A. Backwards the list is C, B, A, so A
    // wraps to C.
    std::vector<HWND> controls = EnumChildWindows(parent);
    if (backwards) std::reverse(controls.begin(), controls.end());
    const auto found = std::find(controls.begin(), controls.end(), control);
    if (found == controls.end()) return;
    const auto next = std::next(found);
    SetFocus(next == controls.end() ? controls.front() : *next);
}

bool HandleFocusKey(HWND parent, HWND control, WPARAM key) {
    if (key == VK_TAB) {
        FocusSiblingControl(parent, control, IsKeyDown(VK_SHIFT));
        return true;
    }
    if (key == VK_ESCAPE) {
        // The parent is not a registered control, so SetFocus stores null and the main window has
        // the keyboard again.
        SetFocus(parent);
        return true;
    }
    return false;
}

} // namespace platform
