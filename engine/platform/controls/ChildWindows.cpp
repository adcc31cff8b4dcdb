/*
 * Gives the drawn controls a window-style interface over the records in ChildRegistry. SendMessage
 * calls a control's current procedure directly; a replacement passes messages on with
 * CallWindowProcedure, usually to DefaultChildProcedure, which answers the text messages and hands
 * others to ButtonMessage or EditMessage. Those two update the behaviour object and ask for a
 * repaint. Nothing is drawn here: a repaint request only reaches the handler set by
 * SetRepaintHandler. Focus and capture live in the registry, one of each for all controls.
 */
#include "engine/platform/controls/ChildWindows.h"

#include <algorithm>
#include <cwchar>
#include <utility>

#include "engine/platform/KeyTable.h"
#include "engine/platform/controls/ChildRegistry.h"

namespace platform {

namespace {
ChildRegistry& Registry() { return ChildRegistry::Instance(); }
ChildWindow* Find(HWND window) { return Registry().Find(window); }

// Client coordinates start inside the border, so a point on the left or top border is negative.
// The right and bottom limits are exclusive.
bool IsInside(const ChildWindow& window, LPARAM lParam) {
    // Client coordinates; the border belongs to the control too.
    const int x = GET_X_LPARAM(lParam);
    const int y = GET_Y_LPARAM(lParam);
    return x >= -kControlBorder && y >= -kControlBorder && x < window.GetClientWidth() + kControlBorder &&
           y < window.GetClientHeight() + kControlBorder;
}

// Turns a client x into one measured from the start of the text area: with a padding of 2, x 10
// becomes 8.
int EditX(LPARAM lParam) { return GET_X_LPARAM(lParam) - kEditPadding; }

void SetText(ChildWindow& window, const wchar_t* text) {
    // A null pointer counts as empty text; building a wstring from null would be undefined.
    std::wstring value = text != nullptr ? std::wstring(text) : std::wstring();
    if (window.edit)
        window.edit->SetText(std::move(value));
    else
        window.button.SetText(std::move(value));
    RequestChildRepaint(window);
}

// The capacity includes the terminator: "hello" with capacity 4 copies "hel" and returns 3. Zero
// capacity must leave early, since capacity - 1 would wrap to a huge count.
LRESULT GetText(const ChildWindow& window, WPARAM capacity, LPARAM buffer) {
    auto* const out = reinterpret_cast<wchar_t*>(buffer);
    if (out == nullptr || capacity == 0) return 0;
    const std::wstring& text = window.GetText();
    const std::size_t count = std::min<std::size_t>(text.size(), capacity - 1);
    std::wmemcpy(out, text.data(), count);
    out[count] = L'\0';
    return static_cast<LRESULT>(count);
}

LRESULT ButtonMessage(ChildWindow& window, UINT message, LPARAM lParam) {
    ButtonBehavior& button = window.button;
    switch (message) {
    case WM_LBUTTONDOWN:
    // The second press of a quick pair arrives as a double click and must push the button like any
    // other press.
    case WM_LBUTTONDBLCLK:
        SetFocus(window.handle);
        // The capture keeps moves and the release coming here after the cursor leaves the button,
        // so the hold can end anywhere.
        SetCapture(window.handle);
        button.Press(IsInside(window, lParam));
        break;
    case WM_MOUSEMOVE:
        // Moves and releases without a hold change nothing, so they return before the repaint
        // request below.
        if (!button.IsHeld()) return 0;
        button.Move(IsInside(window, lParam));
        break;
    case WM_LBUTTONUP:
        if (!button.IsHeld()) return 0;
        button.Release();
        if (GetCapture() == window.handle) ReleaseCapture();
        break;
    default:
        return 0;
    }
    RequestChildRepaint(window);
    return 0;
}

LRESULT EditMessage(ChildWindow& window, UINT message, WPARAM wParam, LPARAM lParam) {
    EditBehavior& edit = *window.edit;
    switch (message) {
    case WM_LBUTTONDOWN:
        SetFocus(window.handle);
        SetCapture(window.handle);
        edit.MouseDown(EditX(lParam), (wParam & MK_SHIFT) != 0);
        break;
    case WM_LBUTTONDBLCLK:
        SetFocus(window.handle);
        edit.DoubleClick(EditX(lParam));
        break;
    case WM_MOUSEMOVE:
        if (!edit.IsDragging()) return 0;
        edit.MouseMove(EditX(lParam));
        break;
    case WM_LBUTTONUP:
        edit.MouseUp();
        if (GetCapture() == window.handle) ReleaseCapture();
        break;
    case WM_KEYDOWN:
        // A key the field does not handle returns early and costs no repaint.
        if (!edit.KeyDown(static_cast<int>(wParam), IsKeyDown(VK_SHIFT), IsKeyDown(VK_CONTROL))) return 0;
        break;
    case WM_CHAR:
        // Control shortcuts arrive as keys; their characters insert nothing.
        if (IsKeyDown(VK_CONTROL) && !IsKeyDown(VK_MENU)) return 0;
        edit.Char(static_cast<wchar_t>(wParam));
        break;
    case WM_KILLFOCUS:
        // Losing the focus ends a selection drag, so later mouse moves do not go on extending it.
        edit.MouseUp();
        break;
    default:
        return 0;
    }
    RequestChildRepaint(window);
    return 0;
}
} // namespace

// The class name must match exactly, including case. No repaint is requested here, even for a
// control created visible.
HWND CreateChildWindow(const wchar_t* className, const wchar_t* text, DWORD style, int x, int y, int width, int height,
                       HWND parent) {
    if (className == nullptr) return nullptr;
    ChildClass kind;
    if (std::wcscmp(className, L"BUTTON") == 0)
        kind = ChildClass::Button;
    else if (std::wcscmp(className, L"EDIT") == 0)
        kind = ChildClass::Edit;
    else
        return nullptr;
    const HWND handle = Registry().Add(kind, text != nullptr ? text : L"", style, parent);
    ChildWindow& window = *Find(handle);
    // Add leaves the procedure null, and SendMessage drops every message until one is set.
    window.procedure = &DefaultChildProcedure;
    // Sets the bounds, which start empty, and gives an edit field its view width.
    MoveWindow(handle, x, y, width, height, false);
    return handle;
}

bool DestroyChildWindow(HWND window) {
    ChildWindow* const record = Find(window);
    if (record == nullptr) return false;
    // Read the parent first: Remove frees the record.
    const HWND parent = record->parent;
    Registry().Remove(window);
    if (Registry().repaint) Registry().repaint(parent);
    return true;
}

bool IsChildWindow(HWND window) { return Find(window) != nullptr; }

// Keep the returned procedure: a replacement needs it to pass on the messages it does not handle.
// Setting null makes SendMessage answer 0 for this control.
WindowProcedure SetWindowProcedure(HWND window, WindowProcedure procedure) {
    ChildWindow* const record = Find(window);
    if (record == nullptr) return nullptr;
    return std::exchange(record->procedure, procedure);
}

// The pointer is only stored; destroying the control does not free what it points to.
void SetWindowUserData(HWND window, void* data) {
    if (ChildWindow* const record = Find(window)) record->userData = data;
}

void* GetWindowUserData(HWND window) {
    const ChildWindow* const record = Find(window);
    return record != nullptr ? record->userData : nullptr;
}

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const ChildWindow* const record = Find(window);
    if (record == nullptr || record->procedure == nullptr) return 0;
    return record->procedure(window, message, wParam, lParam);
}

LRESULT CallWindowProcedure(WindowProcedure procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return procedure != nullptr ? procedure(window, message, wParam, lParam) : 0;
}

LRESULT DefaultChildProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    ChildWindow* const record = Find(window);
    if (record == nullptr) return 0;
    switch (message) {
    case WM_SETTEXT:
        SetText(*record, reinterpret_cast<const wchar_t*>(lParam));
        return 1;
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(record->GetText().size());
    case WM_GETTEXT:
        return GetText(*record, wParam, lParam);
    // Breaks instead of returning, so the message still reaches the class's own handler after the
    // repaint request.
    case WM_SETFOCUS:
        RequestChildRepaint(*record);
        break;
    default:
        break;
    }
    if (record->edit) return EditMessage(*record, message, wParam, lParam);
    // Only buttons get here; EditMessage asks for its own repaint when the focus is lost.
    if (message == WM_KILLFOCUS) RequestChildRepaint(*record);
    return ButtonMessage(*record, message, lParam);
}

bool MoveWindow(HWND window, int x, int y, int width, int height, bool repaint) {
    ChildWindow* const record = Find(window);
    if (record == nullptr) return false;
    // A negative size becomes zero, so right and bottom never fall below left and top: x 10 with
    // width -5 gives left and right both 10.
    record->bounds = RECT{x, y, x + std::max(width, 0), y + std::max(height, 0)};
    if (record->edit) record->edit->SetViewWidth(record->GetClientWidth() - 2 * kEditPadding);
    if (repaint) RequestChildRepaint(*record);
    return true;
}

bool GetClientRect(HWND window, RECT* rect) {
    const ChildWindow* const record = Find(window);
    if (record == nullptr || rect == nullptr) return false;
    *rect = RECT{0, 0, record->GetClientWidth(), record->GetClientHeight()};
    return true;
}

bool GetWindowRect(HWND window, RECT* rect) {
    const ChildWindow* const record = Find(window);
    if (record == nullptr || rect == nullptr) return false;
    *rect = record->bounds;
    return true;
}

bool GetCursorPos(POINT* point) {
    if (point == nullptr) return false;
    *point = Registry().cursor;
    return true;
}

// Left and top are inside, right and bottom are not: a rectangle from 0 to 10 holds 0 to 9. Two
// controls that share an edge never both claim a point, and an empty rectangle holds none.
bool PtInRect(const RECT* rect, POINT point) {
    return rect != nullptr && point.x >= rect->left && point.x < rect->right && point.y >= rect->top &&
           point.y < rect->bottom;
}

// Any command other than SW_HIDE shows the control. A repaint is requested only when the
// visibility changes.
bool ShowWindow(HWND window, int command) {
    ChildWindow* const record = Find(window);
    if (record == nullptr) return false;
    const bool wasVisible = record->IsVisible();
    if (command == SW_HIDE) {
        record->style &= ~WS_VISIBLE;
        record->button.Cancel();
        if (GetCapture() == window) ReleaseCapture();
    } else {
        record->style |= WS_VISIBLE;
    }
    if (wasVisible != record->IsVisible()) RequestChildRepaint(*record);
    return wasVisible;
}

bool IsWindowVisible(HWND window) {
    const ChildWindow* const record = Find(window);
    return record != nullptr && record->IsVisible();
}

// The focus stays where it is. While the focused control is disabled, RouteKey and RouteText offer
// it nothing, and it receives input again once enabled.
bool EnableWindow(HWND window, bool enable) {
    ChildWindow* const record = Find(window);
    if (record == nullptr) return false;
    const bool wasDisabled = !record->IsEnabled();
    if (enable) {
        record->style &= ~WS_DISABLED;
    } else {
        record->style |= WS_DISABLED;
        record->button.Cancel();
        if (record->edit) record->edit->MouseUp();
        if (GetCapture() == window) ReleaseCapture();
    }
    // Equal values mean a change: disabled before and now enabling (both true), or enabled before
    // and now disabling (both false).
    if (wasDisabled == enable) RequestChildRepaint(*record);
    return wasDisabled;
}

bool IsButtonHeld(HWND window) {
    const ChildWindow* const record = Find(window);
    // Every record has a button member, even an edit field's, so the kind is checked through edit.
    return record != nullptr && !record->edit && record->button.IsHeld();
}

bool InvalidateRect(HWND window, bool) {
    const ChildWindow* const record = Find(window);
    if (record == nullptr) return false;
    RequestChildRepaint(*record);
    return true;
}

// Draws nothing at once; it is one more repaint request.
bool UpdateWindow(HWND window) { return InvalidateRect(window, false); }

// The context is part of the control's record, so the pointer is valid only until the control is
// destroyed.
HDC GetDC(HWND window) {
    ChildWindow* const record = Find(window);
    return record != nullptr ? &record->context : nullptr;
}

void ForgetFont(HFONT font) {
    if (font == nullptr) return;
    for (const auto& [id, window] : Registry().All()) {
        if (window->context.font == font) window->context.font = nullptr;
    }
}

HWND SetFocus(HWND window) {
    const HWND previous = Registry().focus;
    const HWND next = IsChildWindow(window) ? window : nullptr;
    if (next == previous) return previous;
    // Stored before the messages go out, so a procedure that calls GetFocus during WM_KILLFOCUS
    // already sees the new control.
    Registry().focus = next;
    if (previous != nullptr) SendMessage(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(next), 0);
    if (next != nullptr) SendMessage(next, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    return previous;
}

HWND GetFocus() { return Registry().focus; }

// Returns the previous holder, which gets no message about its loss. A handle that is not a live
// control clears the capture.
HWND SetCapture(HWND window) { return std::exchange(Registry().capture, IsChildWindow(window) ? window : nullptr); }

bool ReleaseCapture() {
    Registry().capture = nullptr;
    return true;
}

HWND GetCapture() { return Registry().capture; }

// The result is a separate list of handles, so callers may create or destroy controls while
// walking it.
std::vector<HWND> EnumChildWindows(HWND parent) {
    std::vector<HWND> children;
    for (const auto& [id, window] : Registry().All()) {
        if (window->parent == parent) children.push_back(window->handle);
    }
    return children;
}

// An empty handler turns repaint requests off; both places that call it check first.
void SetRepaintHandler(std::function<void(HWND parent)> handler) { Registry().repaint = std::move(handler); }

// Returns the font selected before, so the caller can put it back. The context does not own the
// font, and null selects the default.
HFONT SelectObject(HDC context, HFONT font) {
    if (context == nullptr) return nullptr;
    return std::exchange(context->font, font);
}

COLORREF SetBkColor(HDC context, COLORREF color) {
    if (context == nullptr) return 0;
    return std::exchange(context->backgroundColor, color);
}

COLORREF SetTextColor(HDC context, COLORREF color) {
    if (context == nullptr) return 0;
    return std::exchange(context->textColor, color);
}

} // namespace platform
