#pragma once
// Modal message boxes, and the hook that lets tests capture them instead.

#include <functional>
#include <string>

namespace platform {

enum class MessageKind { Warning, Error };

using MessageHandler = std::function<void(const std::wstring& caption, const std::wstring& text, MessageKind kind)>;

/// Shows a modal box with caption and text and waits until it is dismissed. The text also goes to
/// standard error ("[warning] caption: text", and a "  cause: ..." line after it when one was given
/// with ExplainNextMessage). When a handler is installed, the handler receives the box instead. With
/// ZUMVO_MESSAGES=stderr, or without a display, standard error alone receives it and returns at once,
/// as after OK; there the same message repeated within a second is written once, with a count. Main
/// thread for the box; any thread otherwise.
void ShowMessageBox(const std::wstring& caption, const std::wstring& text, MessageKind kind);

/// Whether a box is on the screen now, waiting to be dismissed. Any thread.
bool IsMessageBoxOpen();

/// Gives the next message shown on this thread one more line on standard error, naming a cause that
/// its text does not say; a box on the screen shows it too, under the text ("Cause: ..."). A handler
/// receives the text as it is.
void ExplainNextMessage(const std::wstring& cause);

/// Writes "[zumvo] text" to standard error: a note that is not a failure, so never a box. The same
/// note repeated within a second is written once, with a count.
void WriteNotice(const std::wstring& text);

/// Installs the handler that receives boxes instead of the screen; an empty handler removes it.
/// Returns the handler that was installed before.
MessageHandler SetMessageHandler(MessageHandler handler);

/// The window (the window layer's native window) that owns the boxes, or null. Set by the window layer.
void SetMessageBoxOwner(void* window);

/// Writes text unchanged to standard error, for whoever watches the program's diagnostics.
void WriteDebugOutput(const std::wstring& text);

} // namespace platform
