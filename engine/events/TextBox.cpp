/*
 * Wraps a child edit window and routes its messages through the object. The constructor puts
 * TextBoxProc in place of the window's procedure and keeps the old one. TextBoxProc finds the
 * object through the window's user data, and HandleMessage passes on whatever it does not answer
 * itself. The font and colour setters only store values and invalidate the window; the values
 * reach the drawing context when WM_CTLCOLOREDIT arrives.
 */
#include "engine/events/TextBox.h"

#include "engine/core/GameEngine.h"
#include "engine/platform/controls/ChildWindows.h"

namespace {
constexpr DWORD kTextBoxStyle = platform::WS_CHILD | platform::WS_CLIPSIBLINGS | platform::WS_BORDER |
                                platform::WS_TABSTOP | platform::ES_AUTOHSCROLL;

// The casts keep the low 8 bits of each component, so -1 becomes 255.
COLORREF ToColorRef(int red, int green, int blue) {
    return RGB(static_cast<BYTE>(red), static_cast<BYTE>(green), static_cast<BYTE>(blue));
}

COLOR ToColor(COLORREF color) { return COLOR(GetRValue(color), GetGValue(color), GetBValue(color), 255); }
} // namespace

TextBox::TextBox() : TextBox(String("")) {}

TextBox::TextBox(String text) {
    controlWindow = platform::CreateChildWindow(L"EDIT", text.ToWideText(), kTextBoxStyle, 0, 0, 0, 0,
                                                GameEngine::Instance()->GetWindowHandle());
    previousProc = platform::SetWindowProcedure(controlWindow, &TextBox::TextBoxProc);
    platform::SetWindowUserData(controlWindow, this);
}

TextBox::~TextBox() {
    backgroundBrush.reset();
    if (font) {
        platform::SelectObject(platform::GetDC(controlWindow), previousFont);
        font.reset();
    }
    platform::DestroyChildWindow(controlWindow);
}

void TextBox::SetBounds(int x, int y, int width, int height) {
    // Kept because GetBounds hands them to GetChildBounds as the left and top.
    boundsLeft = x;
    boundsTop = y;
    platform::MoveWindow(controlWindow, x, y, width, height, true);
}

RECT2 TextBox::GetBounds() const {
    const RECT bounds = platform::GetChildBounds(controlWindow, boundsLeft, boundsTop);
    return RECT2(bounds.left, bounds.top, bounds.right, bounds.bottom);
}

void TextBox::SetText(String text) { platform::SetChildText(controlWindow, text.ToWideText()); }

String TextBox::GetText() const { return String(platform::GetChildText(controlWindow).c_str()); }

void TextBox::SetFont(String fontName, bool bold, bool italic, bool underline, int size) {
    font = platform::MakeControlFont(fontName.ToWideText(), bold, italic, underline, size);
    platform::InvalidateRect(controlWindow, true);
}

void TextBox::SetBackgroundColor(int red, int green, int blue) {
    backgroundColor = ToColorRef(red, green, blue);
    // HandleMessage returns this brush as a raw pointer, so the object must go on owning it
    // between paints.
    backgroundBrush = std::make_unique<platform::ControlBrush>(platform::ControlBrush{backgroundColor});
    platform::InvalidateRect(controlWindow, true);
}

void TextBox::SetForegroundColor(int red, int green, int blue) {
    foregroundColor = ToColorRef(red, green, blue);
    platform::InvalidateRect(controlWindow, true);
}

COLOR TextBox::GetBackgroundColor() const { return ToColor(backgroundColor); }
COLOR TextBox::GetForegroundColor() const { return ToColor(foregroundColor); }

void TextBox::SetEnabled(bool enable) { platform::EnableWindow(controlWindow, enable); }

void TextBox::Show() { platform::ShowChild(controlWindow, true); }

void TextBox::Hide() { platform::ShowChild(controlWindow, false); }

void TextBox::Refresh() { platform::UpdateWindow(controlWindow); }

LRESULT TextBox::TextBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* const textBox = static_cast<TextBox*>(platform::GetWindowUserData(window));
    // The constructor attaches the object only after installing this procedure, so a message in
    // between has no object to go to.
    if (textBox == nullptr) return platform::DefaultChildProcedure(window, message, wParam, lParam);
    return textBox->HandleMessage(window, message, wParam, lParam);
}

LRESULT TextBox::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Kept apart from the object: a listener may destroy the field before the message is passed on.
    const platform::WindowProcedure next = previousProc;
    switch (message) {
    case WM_KEYDOWN:
        // A key consumed here reaches neither the listeners nor the edit window's own procedure.
        if (platform::HandleFocusKey(GameEngine::Instance()->GetWindowHandle(), controlWindow, wParam)) return 0;
        // False means a listener destroyed this object, so from here only the parameters and the
        // local `next` may be used, no members.
        if (wParam == VK_RETURN && !NotifyAndSurvive()) {
            return platform::CallWindowProcedure(next, window, message, wParam, lParam);
        }
        break;
    case WM_CHAR:
        // The key-down case has already acted on these keys; dropping their characters keeps them
        // out of the text.
        if (wParam == L'\t' || wParam == L'\r') return 0;
        break;
    case WM_CTLCOLOREDIT: {
        const auto context = reinterpret_cast<platform::HDC>(wParam);
        platform::SetBkColor(context, backgroundColor);
        platform::SetTextColor(context, foregroundColor);
        if (font) {
            const platform::HFONT replaced = platform::SelectObject(context, font.get());
            // Only the first replaced font is remembered, since a later paint may get back a font
            // this box selected earlier.
            if (previousFont == nullptr) previousFont = replaced;
        }
        return reinterpret_cast<LRESULT>(backgroundBrush.get());
    }
    default:
        break;
    }
    return platform::CallWindowProcedure(next, window, message, wParam, lParam);
}
