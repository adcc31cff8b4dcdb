#pragma once
// The Windows vocabulary of child controls: window procedures, styles, show commands, and the device
// context and brush that the colour message carries (the font is text's: text/LogicalFont.h).

#include <string>

#include "engine/platform/WinTypes.h"
#include "engine/platform/text/LogicalFont.h"

namespace platform {

/// A window procedure: what a control does with each message it receives.
using WindowProcedure = LRESULT (*)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_TABSTOP = 0x00010000;
constexpr DWORD ES_AUTOHSCROLL = 0x0080;

constexpr int SW_HIDE = 0;
constexpr int SW_SHOW = 5;

/// The border every control is drawn with, in pixels.
constexpr int kControlBorder = 1;

/// A solid brush; the colour message answers with one to give an edit control its background.
struct ControlBrush {
    COLORREF color = 0; ///< The fill colour.
};
using HBRUSH = const ControlBrush*;

/// What a control paints with: set by the colour message's answer, kept by the control between paints
/// (the font stays selected until it is replaced).
struct DeviceContext {
    COLORREF backgroundColor = RGB(255, 255, 255); ///< Behind the text.
    COLORREF textColor = RGB(0, 0, 0);             ///< The text.
    HFONT font = nullptr;                          ///< The selected font; null for the default.
};
using HDC = DeviceContext*;

/// Selects a font into a device context; returns the font it replaced (null for the default).
HFONT SelectObject(HDC context, HFONT font);
/// Sets the colour behind text; returns the previous one.
COLORREF SetBkColor(HDC context, COLORREF color);
/// Sets the colour of text; returns the previous one.
COLORREF SetTextColor(HDC context, COLORREF color);

} // namespace platform
