#pragma once
// Modal message boxes, and the hook that lets tests capture them instead.

#include <functional>
#include <string>

namespace platform {

enum class MessageKind { Warning, Error };

using MessageHandler = std::function<void(const std::wstring& caption, const std::wstring& text, MessageKind kind)>;

/// Shows a modal box with caption and text and waits until it is dismissed. The text also goes to
/// standard error. When a handler is installed, or there is no display to show it on, the handler (or
/// standard error alone) receives the box instead. Main thread for the box; any thread otherwise.
void ShowMessageBox(const std::wstring& caption, const std::wstring& text, MessageKind kind);

/// Whether a box is on the screen now, waiting to be dismissed. Any thread.
bool IsMessageBoxOpen();

/// Installs the handler that receives boxes instead of the screen; an empty handler removes it.
/// Returns the handler that was installed before.
MessageHandler SetMessageHandler(MessageHandler handler);

/// The window (an SDL_Window*) that owns the boxes, or null. Set by the window layer.
void SetMessageBoxOwner(void* window);

/// Writes text unchanged to standard error, for whoever watches the program's diagnostics.
void WriteDebugOutput(const std::wstring& text);

} // namespace platform
