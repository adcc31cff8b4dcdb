#include "engine/events/Button.h"

#include <vector>

#include "engine/core/GameEngine.h"
#include "engine/platform/controls/ChildWindows.h"

namespace {
constexpr DWORD kButtonStyle =
    platform::WS_CHILD | platform::WS_CLIPSIBLINGS | platform::WS_BORDER | platform::WS_TABSTOP;
constexpr std::size_t kFaceNameLimit = 31; // the face field holds 32 characters with the terminator
} // namespace

void Button::FontDeleter::operator()(platform::ControlFont* doomed) const {
    platform::ForgetFont(doomed);
    delete doomed;
}

Button::Button() : Button(String("")) {}

Button::Button(String text) {
    controlWindow = platform::CreateChildWindow(L"BUTTON", text.ToWideText(), kButtonStyle, 0, 0, 0, 0,
                                                GameEngine::Instance()->GetWindowHandle());
    previousProc = platform::SetWindowProcedure(controlWindow, &Button::ButtonProc);
    platform::SetWindowUserData(controlWindow, this);
}

Button::~Button() {
    *alive = false;
    if (font) {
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
    RECT client{0, 0, 0, 0};
    platform::GetClientRect(controlWindow, &client);
    return RECT2(boundsLeft + client.left, boundsTop + client.top, boundsLeft + client.right,
                 boundsTop + client.bottom);
}

void Button::SetText(String text) {
    platform::SendMessage(controlWindow, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.ToWideText()));
}

String Button::GetText() const {
    const auto length = static_cast<std::size_t>(platform::SendMessage(controlWindow, WM_GETTEXTLENGTH, 0, 0));
    std::vector<wchar_t> buffer(length + 1, L'\0');
    platform::SendMessage(controlWindow, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(buffer.data()));
    return String(buffer.data());
}

void Button::SetFont(String fontName, bool bold, bool italic, bool underline, int size) {
    platform::LogicalFont description;
    description.faceName = std::wstring(fontName.ToWideText()).substr(0, kFaceNameLimit);
    description.height = size;
    description.weight = bold ? platform::FW_BOLD : platform::FW_DONTCARE;
    description.italic = italic;
    description.underline = underline;
    font.reset(new platform::ControlFont{description});
    platform::InvalidateRect(controlWindow, true);
}

void Button::SetEnabled(bool enable) { platform::EnableWindow(controlWindow, enable); }

void Button::Show() {
    platform::ShowWindow(controlWindow, platform::SW_SHOW);
    platform::UpdateWindow(controlWindow);
}

void Button::Hide() {
    platform::ShowWindow(controlWindow, platform::SW_HIDE);
    platform::UpdateWindow(controlWindow);
}

void Button::Refresh() { platform::UpdateWindow(controlWindow); }

LRESULT Button::ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* const button = static_cast<Button*>(platform::GetWindowUserData(window));
    if (button == nullptr) return platform::DefaultChildProcedure(window, message, wParam, lParam);
    return button->HandleMessage(window, message, wParam, lParam);
}

bool Button::NotifyAndSurvive() {
    const std::weak_ptr<bool> life = alive;
    NotifyListeners();
    return !life.expired();
}

LRESULT Button::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Kept apart from the object: a listener may destroy the button before the message is passed on.
    const platform::WindowProcedure next = previousProc;
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        pressed = true;
        break;
    case WM_LBUTTONUP:
        if (pressed) {
            pressed = false;
            RECT area;
            POINT cursor;
            platform::GetWindowRect(controlWindow, &area);
            platform::GetCursorPos(&cursor);
            if (platform::PtInRect(&area, cursor) && !NotifyAndSurvive()) {
                return platform::CallWindowProcedure(next, window, message, wParam, lParam);
            }
        }
        break;
    case WM_KEYDOWN:
        if (wParam == VK_TAB) {
            GameEngine* const engine = GameEngine::Instance();
            if (engine->IsKeyHeld(VK_SHIFT))
                engine->FocusPreviousControl(controlWindow);
            else
                engine->FocusNextControl(controlWindow);
            return 0;
        }
        if (wParam == VK_ESCAPE) {
            platform::SetFocus(GameEngine::Instance()->GetWindowHandle());
            return 0;
        }
        if (wParam == VK_SPACE && !NotifyAndSurvive()) {
            return platform::CallWindowProcedure(next, window, message, wParam, lParam);
        }
        break;
    case WM_CHAR:
        if (wParam == L'\t' || wParam == L'\r') return 0;
        break;
    case WM_CTLCOLOREDIT:
        if (font) {
            const platform::HFONT replaced =
                platform::SelectObject(reinterpret_cast<platform::HDC>(wParam), font.get());
            if (previousFont == nullptr) previousFont = replaced;
        }
        return 0;
    default:
        break;
    }
    return platform::CallWindowProcedure(next, window, message, wParam, lParam);
}
