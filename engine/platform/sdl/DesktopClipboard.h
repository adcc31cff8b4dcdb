#pragma once
// The desktop's clipboard through SDL.

#include "engine/platform/Clipboard.h"

namespace platform {

/// SDL's clipboard while SDL's video runs; without it (tools and tests with no window) copy and paste
/// still work inside the process. Main thread.
class DesktopClipboard : public Clipboard {
public:
    void SetText(const std::wstring& text) override;
    std::wstring GetText() override;

private:
    std::wstring local; // the text while SDL's video is not running
};

} // namespace platform
