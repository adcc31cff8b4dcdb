#pragma once
// Child controls of the main window, drawn by the engine: a push button ("BUTTON") and a single-line
// edit field ("EDIT"). Each has a handle, a window procedure that may be replaced (unhandled messages
// go on to the class's own procedure), user data, bounds in the parent's client area, a shown and an
// enabled state, and a device context. Handles are never reused: a destroyed control's handle, like
// any unknown one, makes every function below do nothing and return a neutral result.
// Everything here runs on the main thread.

#include <functional>
#include <vector>

#include "engine/platform/WinTypes.h"
#include "engine/platform/controls/ControlTypes.h"

namespace platform {

/// Creates a hidden or shown (WS_VISIBLE) control of the class "BUTTON" or "EDIT" with the text,
/// style and bounds, as a child of `parent`. Null for an unknown class.
HWND CreateChildWindow(const wchar_t* className, const wchar_t* text, DWORD style, int x, int y, int width, int height,
                       HWND parent);
/// Destroys a control; it loses the focus and the mouse, and its parent is repainted.
bool DestroyChildWindow(HWND window);
/// Whether the handle names a live control.
bool IsChildWindow(HWND window);

/// Replaces the control's procedure; returns the one it had (null for an unknown handle).
WindowProcedure SetWindowProcedure(HWND window, WindowProcedure procedure);
void SetWindowUserData(HWND window, void* data);
void* GetWindowUserData(HWND window);

/// Sends a message to the control's current procedure and returns its answer; 0 for an unknown handle.
LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
/// Calls a procedure with a message, as a replaced procedure passes messages on.
LRESULT CallWindowProcedure(WindowProcedure procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
/// The class's own procedure: the behaviour of a button or an edit field.
LRESULT DefaultChildProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

/// Places the control in its parent's client area.
bool MoveWindow(HWND window, int x, int y, int width, int height, bool repaint);
/// The client area: (0, 0) to the size less the border on both sides, never negative.
bool GetClientRect(HWND window, RECT* rect);
/// The whole control, border included, in the parent's client coordinates.
bool GetWindowRect(HWND window, RECT* rect);
/// The mouse position last seen by RouteMouse, in the parent's client coordinates.
bool GetCursorPos(POINT* point);
bool PtInRect(const RECT* rect, POINT point);

/// SW_SHOW or SW_HIDE; returns whether it was shown before. Hiding drops its mouse hold.
bool ShowWindow(HWND window, int command);
bool IsWindowVisible(HWND window);
/// Returns whether it was disabled before. A disabled control gets no mouse or keyboard input.
bool EnableWindow(HWND window, bool enable);
/// Whether a button is held by a left press that started on it and has not been released, hidden
/// or disabled since. False for an edit field and an unknown handle.
bool IsButtonHeld(HWND window);
/// Asks for the parent to be repainted (the controls are drawn with its picture).
bool InvalidateRect(HWND window, bool erase);
bool UpdateWindow(HWND window);
/// The control's own device context, kept between paints.
HDC GetDC(HWND window);
/// Takes the font out of every control's device context, which then uses the default font; call it
/// before the font is deleted so that no context keeps it.
void ForgetFont(HFONT font);

/// Gives the keyboard focus to a control (WM_KILLFOCUS to the one that had it, WM_SETFOCUS to the new
/// one); any other handle (the parent window, null) gives it back to the main window. Returns the
/// control that had it, or null.
HWND SetFocus(HWND window);
/// The control with the focus, or null while the main window has it.
HWND GetFocus();
/// Sends the mouse's messages to this control until ReleaseCapture.
HWND SetCapture(HWND window);
bool ReleaseCapture();
HWND GetCapture();

/// The live children of `parent` in creation order, shown or not, enabled or not.
std::vector<HWND> EnumChildWindows(HWND parent);

/// Called with the parent window whenever a control needs the picture drawn again.
void SetRepaintHandler(std::function<void(HWND parent)> handler);

} // namespace platform
