/*
 * Leaves the choice of message box to InstalledService.
 */
#include "engine/platform/SystemMessageBox.h"

#include "engine/platform/InstalledService.h"

namespace platform {

// Desktop() runs on each call, even with another box installed.
SystemMessageBox& SystemMessageBox::Current() { return InstalledService<SystemMessageBox>::Or(Desktop()); }

void SystemMessageBox::Install(SystemMessageBox* box) { InstalledService<SystemMessageBox>::Install(box); }

} // namespace platform
