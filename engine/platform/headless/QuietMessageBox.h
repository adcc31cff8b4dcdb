#pragma once
// A headless run's message box: nobody could dismiss a box, so a message is its line on standard error
// (which ShowMessageBox writes through the diagnostics channel) and returns at once, as after OK.

#include "engine/platform/SystemMessageBox.h"

namespace platform {

/// Any thread.
class QuietMessageBox : public SystemMessageBox {
public:
    bool CanShow() const override { return false; }
    /// Shows nothing (false).
    bool Show(const std::string&, const std::string&, bool) override { return false; }
};

} // namespace platform
