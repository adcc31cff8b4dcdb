#include "engine/platform/SystemMessageBox.h"

#include <atomic>

namespace platform {

namespace {
std::atomic<SystemMessageBox*> installed{nullptr};
} // namespace

SystemMessageBox& SystemMessageBox::Current() {
    SystemMessageBox* const box = installed.load();
    return box != nullptr ? *box : Desktop();
}

void SystemMessageBox::Install(SystemMessageBox* box) { installed.store(box); }

} // namespace platform
