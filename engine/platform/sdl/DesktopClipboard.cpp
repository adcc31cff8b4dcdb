/*
 * Sends each copy to SDL and falls back to a string held in the process when video is not running
 * or SDL refuses the text. Whether video runs is asked anew on every call, so the route can change
 * during a run.
 */
#include "engine/platform/sdl/DesktopClipboard.h"

#include <SDL.h>

#include "engine/platform/Utf8.h"

namespace platform {

namespace {
bool DesktopClipboardAvailable() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }
} // namespace

Clipboard& Clipboard::Desktop() {
    static DesktopClipboard desktop;
    return desktop;
}

void DesktopClipboard::SetText(const std::wstring& text) {
    if (DesktopClipboardAvailable() && SDL_SetClipboardText(ToUtf8(text).c_str()) == 0) return;
    local = text;
}

std::wstring DesktopClipboard::GetText() {
    if (!DesktopClipboardAvailable()) return local;
    char* const utf8 = SDL_GetClipboardText();
    if (utf8 == nullptr) return local;
    std::wstring text = FromUtf8(utf8);
    // SDL hands over ownership of this buffer.
    SDL_free(utf8);
    return text;
}

} // namespace platform
