#pragma once

#include "engine/platform/WinTypes.h"

namespace platform {

/// The handle that names this program to the engine: non-null and the same on every call; nothing is
/// ever read through it. Any thread.
HINSTANCE ProgramInstance();

} // namespace platform
