#pragma once
// The clipboard, as text: the desktop's (engine/platform/sdl) or, in a headless run, one kept in the
// process (engine/platform/headless). The window system in use (Backend) chooses which.

#include <string>

namespace platform {

/// One clipboard. Main thread.
class Clipboard {
public:
    virtual ~Clipboard() = default;

    /// Puts text on the clipboard.
    virtual void SetText(const std::wstring& text) = 0;
    /// The clipboard's text; empty when it holds none.
    virtual std::wstring GetText() = 0;

    /// The clipboard in use: the one installed, else the desktop's.
    static Clipboard& Current();
    /// Makes `clipboard` the one in use until another is installed; null gives the desktop's again. The
    /// clipboard must stay alive while it is installed.
    static void Install(Clipboard* clipboard);
    /// The desktop's through SDL while SDL's video runs, else one kept by this process.
    static Clipboard& Desktop();

protected:
    Clipboard() = default;
    Clipboard(const Clipboard&) = delete;
    Clipboard& operator=(const Clipboard&) = delete;
};

/// Puts text on the clipboard in use. Main thread.
void SetClipboardText(const std::wstring& text);

/// The text of the clipboard in use; empty when it holds none. Main thread.
std::wstring GetClipboardText();

} // namespace platform
