#pragma once
// The desktop's message box through SDL.

#include "engine/platform/SystemMessageBox.h"

namespace platform {

/// SDL's simple message box. Any thread.
class DesktopMessageBox : public SystemMessageBox {
public:
    bool CanShow() const override;
    bool Show(const std::string& caption, const std::string& text, bool error) override;
};

} // namespace platform
