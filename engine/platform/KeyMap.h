#pragma once
// Physical keys (USB HID usage ids, which SDL's scancodes are) as the Windows virtual-key codes that
// games watch.

namespace platform {

/// The virtual-key code of the key at this scancode, or 0 for keys that have none. For the left and right
/// Shift, Ctrl and Alt this is the sided code (160 to 165); see GenericModifierKey. Any thread.
int VirtualKeyFromScancode(int scancode);

/// The scancode of a key with this virtual-key code, or 0 when no key has it. The shared modifier codes
/// (16 to 18) give the left key; a code two keys share (Enter and the keypad's Enter) gives the first.
/// Any thread.
int ScancodeFromVirtualKey(int virtualKey);

/// For a sided modifier code (160 to 165) the shared one (Shift 16, Ctrl 17, Alt 18); otherwise 0.
int GenericModifierKey(int virtualKey);

} // namespace platform
