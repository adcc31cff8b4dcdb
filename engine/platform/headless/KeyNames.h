#pragma once
// Keys named as X keysyms (Left, space, Return, a, F5, KP_0, Shift_L ...), as input scripts name them.

#include <string_view>

namespace platform {

/// The virtual-key code of the key with this X keysym name, or 0 for a name that is not a key's.
/// Letters and digits in either case; the keysyms of shifted symbols (exclam, plus) are not keys and give
/// 0. Any thread.
int VirtualKeyFromKeyName(std::string_view name);

} // namespace platform
