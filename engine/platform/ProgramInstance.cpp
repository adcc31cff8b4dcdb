/*
 * Uses the address of a static byte as the program's handle.
 */
#include "engine/platform/ProgramInstance.h"

namespace platform {

HINSTANCE ProgramInstance() {
    static char token;
    return reinterpret_cast<HINSTANCE>(&token);
}

} // namespace platform
