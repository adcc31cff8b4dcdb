/*
 * The free functions look up the clipboard in use on each call, so an install takes effect from
 * the next one.
 */
#include "engine/platform/Clipboard.h"

#include "engine/platform/InstalledService.h"

namespace platform {

Clipboard& Clipboard::Current() { return InstalledService<Clipboard>::Or(Desktop()); }

void Clipboard::Install(Clipboard* clipboard) { InstalledService<Clipboard>::Install(clipboard); }

void SetClipboardText(const std::wstring& text) { Clipboard::Current().SetText(text); }

std::wstring GetClipboardText() { return Clipboard::Current().GetText(); }

} // namespace platform
