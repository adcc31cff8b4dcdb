#pragma once
// Input for the controls: the main window's mouse and keyboard events, offered to the controls
// before the game sees them. Main thread.

#include <string_view>

#include "engine/platform/WinTypes.h"

namespace platform {

/// Milliseconds and pixels within which a second press on a control is a double click.
constexpr DWORD kDoubleClickTime = 500;
constexpr int kDoubleClickDistance = 4;

/// Offers a mouse message of the main window (WM_MOUSEMOVE, WM_LBUTTONDOWN/UP, WM_RBUTTONDOWN/UP with
/// the position in the parent's client area in lParam) to the controls. The control holding the mouse,
/// or else the topmost shown control under the point, receives it in its client coordinates; a
/// second quick press on the same spot arrives as WM_LBUTTONDBLCLK. Returns true when a control took
/// the message (a disabled one swallows it), false when it belongs to the game. Records the position
/// for GetCursorPos in every case.
bool RouteMouse(UINT message, WPARAM wParam, LPARAM lParam);

/// Whether a shown control lies under the point (client coordinates). The wheel over a control is
/// neither the control's (no control scrolls) nor the game's.
bool IsOverControl(POINT point);

/// Offers a key message (WM_KEYDOWN, repeated while the key is held, or WM_KEYUP, with the virtual-key
/// code in wParam; or WM_CHAR with a typed character) to the focused control. After a key-down of Tab
/// or Enter the same control also receives its character (9 or 13), as typed characters follow their
/// keys. Returns true when an enabled control has the focus and received it.
bool RouteKey(UINT message, WPARAM wParam, LPARAM lParam);

/// Offers typed text (UTF-8, as the text input of any keyboard layout delivers it) to the focused
/// control as one WM_CHAR per character. Returns true when an enabled control has the focus.
bool RouteText(std::string_view utf8);

} // namespace platform
