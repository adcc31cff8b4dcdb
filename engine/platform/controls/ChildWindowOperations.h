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

} // namespace platform
