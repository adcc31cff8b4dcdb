#include "engine/platform/Clipboard.h"

#include <atomic>

namespace platform {

namespace {
std::atomic<Clipboard*> installed{nullptr};
} // namespace

Clipboard& Clipboard::Current() {
    Clipboard* const clipboard = installed.load();
    return clipboard != nullptr ? *clipboard : Desktop();
}

void Clipboard::Install(Clipboard* clipboard) { installed.store(clipboard); }

void SetClipboardText(const std::wstring& text) { Clipboard::Current().SetText(text); }

std::wstring GetClipboardText() { return Clipboard::Current().GetText(); }

} // namespace platform
