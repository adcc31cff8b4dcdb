#include "engine/platform/Clipboard.h"

#include <SDL.h>

#include "engine/platform/Utf8.h"

namespace platform {

namespace {
// Without SDL's video (headless tools and tests) copy and paste still work inside the process.
std::wstring& LocalClipboard() {
    static std::wstring text;
    return text;
}

bool DesktopClipboardAvailable() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }
} // namespace

void SetClipboardText(const std::wstring& text) {
    if (DesktopClipboardAvailable() && SDL_SetClipboardText(ToUtf8(text).c_str()) == 0) return;
    LocalClipboard() = text;
}

std::wstring GetClipboardText() {
    if (!DesktopClipboardAvailable()) return LocalClipboard();
    char* const utf8 = SDL_GetClipboardText();
    if (utf8 == nullptr) return LocalClipboard();
    std::wstring text = FromUtf8(utf8);
    SDL_free(utf8);
    return text;
}

} // namespace platform
