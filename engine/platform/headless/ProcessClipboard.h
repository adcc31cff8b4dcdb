#pragma once
// A headless run's clipboard: kept inside the process, so that copy and paste work with no desktop.

#include <string>

#include "engine/platform/Clipboard.h"

namespace platform {

/// Starts empty. Main thread.
class ProcessClipboard : public Clipboard {
public:
    void SetText(const std::wstring& newText) override { text = newText; }
    std::wstring GetText() override { return text; }

private:
    std::wstring text;
};

} // namespace platform
