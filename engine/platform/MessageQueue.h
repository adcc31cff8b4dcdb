#pragma once
// The hidden targets (windows without a picture, like a sound's notification window) that receive
// messages posted to the main thread; the posting itself is in PostedMessages.

#include <functional>

#include "engine/platform/PostedMessages.h"
#include "engine/platform/WinTypes.h"

namespace platform {

using MessageTargetProc = std::function<LRESULT(UINT message, WPARAM wParam, LPARAM lParam)>;

/// Creates a hidden target that receives posted messages through `proc`. Main thread.
HWND CreateMessageTarget(MessageTargetProc proc);

/// Destroys a hidden target; messages still queued for it are dropped when taken. Main thread.
void DestroyMessageTarget(HWND target);

/// Hands a posted message to its hidden target. Returns false (and does nothing) when the target is not
/// a live hidden target: a message for a target that is gone is dropped. Main thread.
bool DeliverToMessageTarget(const PostedMessage& message);

} // namespace platform
