#pragma once
// The process-wide state of the keyboard by virtual-key code: the main thread writes it from the
// window's key events, any thread reads it.

#include <functional>

namespace platform {

constexpr int kKeyCount = 256;

/// Whether the key with this virtual-key code is held; false for codes outside 0..255. Any thread.
bool IsKeyDown(int virtualKey);

/// Records a key as held or released; codes outside 0..255 are ignored. Any thread.
void SetKeyDown(int virtualKey, bool down);

/// Installs the function called whenever a key goes down (on the thread that records it), so a poller
/// may sleep while nothing is held; an empty function removes it. Any thread.
void SetKeyDownObserver(std::function<void()> observer);

/// Marks every key as released (the window lost the keyboard focus). Any thread.
void ReleaseAllKeys();

} // namespace platform
