#include "engine/events/TextBox.h"

#include <vector>

#include "engine/core/GameEngine.h"
#include "engine/platform/controls/ChildWindows.h"

namespace {
constexpr DWORD kTextBoxStyle = platform::WS_CHILD | platform::WS_CLIPSIBLINGS | platform::WS_BORDER |
                                platform::WS_TABSTOP | platform::ES_AUTOHSCROLL;
constexpr std::size_t kFaceNameLimit = 31; // the face field holds 32 characters with the terminator

COLORREF ToColorRef(int red, int green, int blue) {
    return RGB(static_cast<BYTE>(red), static_cast<BYTE>(green), static_cast<BYTE>(blue));
}

COLOR ToColor(COLORREF color) { return COLOR(GetRValue(color), GetGValue(color), GetBValue(color), 255); }
} // namespace

void TextBox::FontDeleter::operator()(platform::ControlFont* doomed) const {
    platform::ForgetFont(doomed);
    delete doomed;
}

TextBox::TextBox() : TextBox(String("")) {}

TextBox::TextBox(String text) {
    controlWindow = platform::CreateChildWindow(L"EDIT", text.ToWideText(), kTextBoxStyle, 0, 0, 0, 0,
                                                GameEngine::Instance()->GetWindowHandle());
    previousProc = platform::SetWindowProcedure(controlWindow, &TextBox::TextBoxProc);
    platform::SetWindowUserData(controlWindow, this);
}

TextBox::~TextBox() {
    *alive = false;
    backgroundBrush.reset();
    if (font) {
        platform::SelectObject(platform::GetDC(controlWindow), previousFont);
        font.reset();
    }
    platform::DestroyChildWindow(controlWindow);
}

void TextBox::SetBounds(int x, int y, int width, int height) {
    boundsLeft = x;
    boundsTop = y;
    platform::MoveWindow(controlWindow, x, y, width, height, true);
}

RECT2 TextBox::GetBounds() const {
    RECT client{0, 0, 0, 0};
    platform::GetClientRect(controlWindow, &client);
    return RECT2(boundsLeft + client.left, boundsTop + client.top, boundsLeft + client.right,
                 boundsTop + client.bottom);
}

void TextBox::SetText(String text) {
    platform::SendMessage(controlWindow, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.ToWideText()));
}

String TextBox::GetText() const {
    const auto length = static_cast<std::size_t>(platform::SendMessage(controlWindow, WM_GETTEXTLENGTH, 0, 0));
    std::vector<wchar_t> buffer(length + 1, L'\0');
    platform::SendMessage(controlWindow, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(buffer.data()));
    return String(buffer.data());
}

void TextBox::SetFont(String fontName, bool bold, bool italic, bool underline, int size) {
    platform::LogicalFont description;
    description.faceName = std::wstring(fontName.ToWideText()).substr(0, kFaceNameLimit);
    description.height = size;
    description.weight = bold ? platform::FW_BOLD : platform::FW_DONTCARE;
    description.italic = italic;
    description.underline = underline;
    font.reset(new platform::ControlFont{description});
    platform::InvalidateRect(controlWindow, true);
}

void TextBox::SetBackgroundColor(int red, int green, int blue) {
    backgroundColor = ToColorRef(red, green, blue);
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

void TextBox::Show() {
    platform::ShowWindow(controlWindow, platform::SW_SHOW);
    platform::UpdateWindow(controlWindow);
}

void TextBox::Hide() {
    platform::ShowWindow(controlWindow, platform::SW_HIDE);
    platform::UpdateWindow(controlWindow);
}

void TextBox::Refresh() { platform::UpdateWindow(controlWindow); }

LRESULT TextBox::TextBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* const textBox = static_cast<TextBox*>(platform::GetWindowUserData(window));
    if (textBox == nullptr) return platform::DefaultChildProcedure(window, message, wParam, lParam);
    return textBox->HandleMessage(window, message, wParam, lParam);
}

bool TextBox::NotifyAndSurvive() {
    const std::weak_ptr<bool> life = alive;
    NotifyListeners();
    return !life.expired();
}

LRESULT TextBox::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Kept apart from the object: a listener may destroy the field before the message is passed on.
    const platform::WindowProcedure next = previousProc;
    switch (message) {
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
        if (wParam == VK_RETURN && !NotifyAndSurvive()) {
            return platform::CallWindowProcedure(next, window, message, wParam, lParam);
        }
        break;
    case WM_CHAR:
        if (wParam == L'\t' || wParam == L'\r') return 0;
        break;
    case WM_CTLCOLOREDIT: {
        const auto context = reinterpret_cast<platform::HDC>(wParam);
        platform::SetBkColor(context, backgroundColor);
        platform::SetTextColor(context, foregroundColor);
        if (font) {
            const platform::HFONT replaced = platform::SelectObject(context, font.get());
            if (previousFont == nullptr) previousFont = replaced;
        }
        return reinterpret_cast<LRESULT>(backgroundBrush.get());
    }
    default:
        break;
    }
    return platform::CallWindowProcedure(next, window, message, wParam, lParam);
}
