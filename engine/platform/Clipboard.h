#pragma once
// The desktop's clipboard, as text; the implementation is on SDL (engine/platform/sdl).

#include <string>

namespace platform {

/// Puts text on the clipboard: the desktop's through SDL while SDL's video runs, else one kept by
/// this process. Main thread.
void SetClipboardText(const std::wstring& text);

/// The clipboard's text; empty when it holds none. Main thread.
std::wstring GetClipboardText();

} // namespace platform
