/*
 * Wraps a child window of class BUTTON and puts its own procedure in front of the window's
 * previous one. Messages arrive at the static ButtonProc, which finds the object through the
 * window's user data and calls HandleMessage. That notifies the listener on a click or the space
 * key, selects the font when colours are asked for, and passes most messages on to the previous
 * procedure.
 */
#include "engine/events/Button.h"

#include "engine/core/GameEngine.h"
#include "engine/platform/controls/ChildWindows.h"

namespace {
constexpr DWORD kButtonStyle =
    platform::WS_CHILD | platform::WS_CLIPSIBLINGS | platform::WS_BORDER | platform::WS_TABSTOP;
} // namespace

Button::Button() : Button(String("")) {}

// The window starts with zero size, so it covers nothing until SetBounds is called. Its parent is
// the engine's window handle at this moment, which is assigned when the game window is created,
// after GameConfigure and before GameBegin.
Button::Button(String text) {
    controlWindow = platform::CreateChildWindow(L"BUTTON", text.ToWideText(), kButtonStyle, 0, 0, 0, 0,
                                                GameEngine::Instance()->GetWindowHandle());
    previousProc = platform::SetWindowProcedure(controlWindow, &Button::ButtonProc);
    platform::SetWindowUserData(controlWindow, this);
}

Button::~Button() {
    if (font) {
        // The earlier font goes back into the device context first, so that the button's font is
        // not deleted while selected there.
        platform::SelectObject(platform::GetDC(controlWindow), previousFont);
        font.reset();
    }
    platform::DestroyChildWindow(controlWindow);
}

void Button::SetBounds(int x, int y, int width, int height) {
    boundsLeft = x;
    boundsTop = y;
    platform::MoveWindow(controlWindow, x, y, width, height, true);
}

RECT2 Button::GetBounds() const {
    const RECT bounds = platform::GetChildBounds(controlWindow, boundsLeft, boundsTop);
    return RECT2(bounds.left, bounds.top, bounds.right, bounds.bottom);
}

void Button::SetText(String text) { platform::SetChildText(controlWindow, text.ToWideText()); }

String Button::GetText() const { return String(platform::GetChildText(controlWindow).c_str()); }

// The font is not selected here: the repaint requested below leads to a colour message, and
// HandleMessage selects it then.
void Button::SetFont(String fontName, bool bold, bool italic, bool underline, int size) {
    font = platform::MakeControlFont(fontName.ToWideText(), bold, italic, underline, size);
    platform::InvalidateRect(controlWindow, true);
}

void Button::SetEnabled(bool enable) { platform::EnableWindow(controlWindow, enable); }

void Button::Show() { platform::ShowChild(controlWindow, true); }

void Button::Hide() { platform::ShowChild(controlWindow, false); }

void Button::Refresh() { platform::UpdateWindow(controlWindow); }

LRESULT Button::ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* const button = static_cast<Button*>(platform::GetWindowUserData(window));
    // Messages that arrive after the procedure is installed but before the user data is set find
    // no object and get the default handling.
    if (button == nullptr) return platform::DefaultChildProcedure(window, message, wParam, lParam);
    return button->HandleMessage(window, message, wParam, lParam);
}

LRESULT Button::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Kept apart from the object: a listener may destroy the button before the message is passed on.
    const platform::WindowProcedure next = previousProc;
    switch (message) {
    case WM_LBUTTONUP:
        // The press is the control's own hold: it starts on the press, and hiding or disabling the
        // button ends it. The hold itself ends when the message is passed on below.
        if (platform::IsButtonHeld(controlWindow)) {
            RECT area;
            POINT cursor;
            platform::GetWindowRect(controlWindow, &area);
            platform::GetCursorPos(&cursor);
            // Releasing outside the button cancels the click: press, drag off, release notifies
            // nobody. When NotifyAndSurvive returns false the object is gone, so only the locals
            // and parameters are used from there on.
            if (platform::PtInRect(&area, cursor) && !NotifyAndSurvive()) {
                return platform::CallWindowProcedure(next, window, message, wParam, lParam);
            }
        }
        break;
    case WM_KEYDOWN:
        // Focus keys are offered first, and one that is handled goes no further.
        if (platform::HandleFocusKey(GameEngine::Instance()->GetWindowHandle(), controlWindow, wParam)) return 0;
        // Space notifies on the key press, not on its release, and the key is still passed on
        // afterwards.
        if (wParam == VK_SPACE && !NotifyAndSurvive()) {
            return platform::CallWindowProcedure(next, window, message, wParam, lParam);
        }
        break;
    case WM_CHAR:
        // Tab and Return characters are swallowed, so the previous procedure never sees them.
        if (wParam == L'\t' || wParam == L'\r') return 0;
        break;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
        // The engine's window asks with the edit message for every child; a button's own message comes
        // from the controls' painter. Either selects the font.
        if (font) {
            const platform::HFONT replaced =
                platform::SelectObject(reinterpret_cast<platform::HDC>(wParam), font.get());
            // Only the first replaced font is kept. The first selection returns the font that was
            // there before the button's; later ones return a font this button selected itself,
            // which must not overwrite it.
            if (previousFont == nullptr) previousFont = replaced;
        }
        return 0;
    default:
        break;
    }
    return platform::CallWindowProcedure(next, window, message, wParam, lParam);
}
