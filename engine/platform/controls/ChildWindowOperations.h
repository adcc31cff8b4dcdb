#pragma once
// Operations that every kind of drawn control performs the same way on its child window.

#include <memory>
#include <string>
#include <string_view>

#include "engine/platform/WinTypes.h"
#include "engine/platform/controls/ControlTypes.h"

namespace platform {

/// Deletes a control font after taking it out of every control that still selects it.
struct ControlFontDeleter {
    /// Deselects and deletes the font.
    void operator()(ControlFont* font) const;
};
using ControlFontPtr = std::unique_ptr<ControlFont, ControlFontDeleter>;

/// A control font of the face (31 characters at most are kept), styles and pixel height (0: default).
ControlFontPtr MakeControlFont(std::wstring_view face, bool bold, bool italic, bool underline, int size);

/// The client area of a control placed with its top-left corner at (left, top) of the main window's
/// client area.
RECT GetChildBounds(HWND control, int left, int top);

/// Replaces the control's text. Main thread.
void SetChildText(HWND control, const wchar_t* text);

/// The control's whole text. Main thread.
std::wstring GetChildText(HWND control);

/// Shows or hides the control and brings its picture up to date. Main thread.
void ShowChild(HWND control, bool visible);

/// Moves the focus from a child of parent to the next one (backwards: the previous one), wrapping
/// around; does nothing when control is not one of parent's children. Main thread.
void FocusSiblingControl(HWND parent, HWND control, bool backwards);

/// The focus keys of a control that is a child of parent: Tab and Shift+Tab move the focus to the next
/// or previous child, Escape gives it to parent. False, doing nothing, for any other key. Main thread.
bool HandleFocusKey(HWND parent, HWND control, WPARAM key);

} // namespace platform
