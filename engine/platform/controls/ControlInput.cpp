/*
 * Decides whether an input event of the main window goes to a control or to the game. RouteMouse
 * picks the target by capture, then by position, and translates the point; RouteKey and RouteText
 * use the focused control if it is enabled. Delivery is through SendMessage, so the control has
 * finished with the event when these functions return. The registry holds the capture, focus,
 * cursor and last press between calls.
 */
#include "engine/platform/controls/ControlInput.h"

#include <cstdlib>

#include "engine/platform/Clock.h"
#include "engine/platform/KeyTable.h"
#include "engine/platform/Utf8.h"
#include "engine/platform/controls/ChildRegistry.h"
#include "engine/platform/controls/ChildWindows.h"

namespace platform {

namespace {
bool IsMouseMessage(UINT message) {
    return message == WM_MOUSEMOVE || message == WM_LBUTTONDOWN || message == WM_LBUTTONUP ||
           message == WM_RBUTTONDOWN || message == WM_RBUTTONUP;
}

/// The topmost shown control under the point: the last created, as it is painted last.
ChildWindow* ControlAt(POINT point) {
    const auto& all = ChildRegistry::Instance().All();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        ChildWindow& window = *it->second;
        if (window.Visible() && PtInRect(&window.bounds, point)) return &window;
    }
    return nullptr;
}

/// WM_LBUTTONDOWN, or WM_LBUTTONDBLCLK when it completes a double click: the previous press was on
/// the same control, near and recent.
UINT PressMessage(const ChildWindow& window, POINT point) {
    ChildRegistry& registry = ChildRegistry::Instance();
    const DWORD now = GetTickCount();
    // Presses on one spot at 1000, 1400 and 1700 ms arrive as press, double click, press: the
    // second clears lastPressWindow, so the third has nothing to pair with.
    const bool isDouble = registry.lastPressWindow == window.handle &&
                          now - registry.lastPressTime <= kDoubleClickTime &&
                          std::abs(point.x - registry.lastPress.x) <= kDoubleClickDistance &&
                          std::abs(point.y - registry.lastPress.y) <= kDoubleClickDistance;
    // A third press starts a new pair.
    registry.lastPressWindow = isDouble ? nullptr : window.handle;
    registry.lastPressTime = now;
    registry.lastPress = point;
    return isDouble ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN;
}

ChildWindow* FocusedControl() {
    ChildRegistry& registry = ChildRegistry::Instance();
    ChildWindow* const window = registry.Find(registry.focus);
    return window != nullptr && window->Enabled() ? window : nullptr;
}
} // namespace

bool RouteMouse(UINT message, WPARAM wParam, LPARAM lParam) {
    ChildRegistry& registry = ChildRegistry::Instance();
    const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    registry.cursor = point;
    if (!IsMouseMessage(message)) return false;
    // Without a capture the handle is null, and Find returns null because handles count from 1.
    ChildWindow* window = registry.Find(registry.capture);
    if (window == nullptr) window = ControlAt(point);
    if (window == nullptr) {
        // A press outside the controls breaks the pair, so the next press on a control is a single
        // one.
        if (message == WM_LBUTTONDOWN) registry.lastPressWindow = nullptr;
        return false;
    }
    if (!window->Enabled()) return true;
    const UINT delivered = message == WM_LBUTTONDOWN ? PressMessage(*window, point) : message;
    // The origin is the inner corner of the border. With the mouse captured the point may lie left
    // of or above the control, which gives negative coordinates.
    const LPARAM local =
        MAKELPARAM(point.x - window->bounds.left - kControlBorder, point.y - window->bounds.top - kControlBorder);
    SendMessage(window->handle, delivered, wParam, local);
    return true;
}

bool IsOverControl(POINT point) { return ControlAt(point) != nullptr; }

bool RouteKey(UINT message, WPARAM wParam, LPARAM lParam) {
    ChildWindow* const window = FocusedControl();
    if (window == nullptr) return false;
    // The handle is copied because the key-down may move the focus or destroy the control. After
    // Tab moves the focus, the tab character still goes to the old control, not into the new one;
    // a dead handle ignores it.
    const HWND target = window->handle;
    SendMessage(target, message, wParam, lParam);
    if (message != WM_KEYDOWN || IsKeyDown(VK_CONTROL) || IsKeyDown(VK_MENU)) return true;
    if (wParam == VK_TAB) SendMessage(target, WM_CHAR, L'\t', lParam);
    if (wParam == VK_RETURN) SendMessage(target, WM_CHAR, L'\r', lParam);
    return true;
}

bool RouteText(std::string_view utf8) {
    if (FocusedControl() == nullptr) return false;
    for (const wchar_t character : FromUtf8(utf8)) {
        // Looked up again for each character, since handling one may move the focus or disable the
        // control. The remaining text follows the focus, or is dropped when no enabled control has
        // it.
        ChildWindow* const window = FocusedControl();
        if (window == nullptr) break;
        SendMessage(window->handle, WM_CHAR, static_cast<WPARAM>(character), 1);
    }
    return true;
}

} // namespace platform
