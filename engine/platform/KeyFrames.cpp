/*
 * Collects key changes as they arrive and hands them over as one frame's report when the frame
 * turns. A key pressed and released between two turns is reported as both, though it is no longer
 * held.
 */
#include "engine/platform/KeyFrames.h"

namespace platform {

bool KeyFrames::Press(int virtualKey) {
    if (!InRange(virtualKey)) return false;
    const auto key = static_cast<std::size_t>(virtualKey);
    if (held[key]) return true;
    held[key] = true;
    pressedSoFar[key] = true;
    changedSoFar = true;
    return false;
}

bool KeyFrames::Release(int virtualKey) {
    if (!InRange(virtualKey)) return false;
    const auto key = static_cast<std::size_t>(virtualKey);
    // A key up that follows ReleaseAll finds the key not held, so it is not recorded twice.
    if (!held[key]) return false;
    held[key] = false;
    releasedSoFar[key] = true;
    changedSoFar = true;
    return true;
}

std::vector<int> KeyFrames::ReleaseAll() {
    std::vector<int> codes;
    if (held.none()) return codes;
    for (int code = 0; code < kKeyCount; ++code) {
        if (Release(code)) codes.push_back(code);
    }
    return codes;
}

void KeyFrames::NextFrame() {
    // Most frames see no key go down or up: then there is nothing to move.
    if (!changedSoFar && !reporting) return;
    // This stays true for one turn after the last change, so that the next call still runs and
    // clears the old report.
    reporting = changedSoFar;
    changedSoFar = false;
    pressed = pressedSoFar;
    released = releasedSoFar;
    pressedSoFar.reset();
    releasedSoFar.reset();
}

bool KeyFrames::IsDown(int virtualKey) const {
    return InRange(virtualKey) && held[static_cast<std::size_t>(virtualKey)];
}

bool KeyFrames::WasPressed(int virtualKey) const {
    return InRange(virtualKey) && pressed[static_cast<std::size_t>(virtualKey)];
}

bool KeyFrames::WasReleased(int virtualKey) const {
    return InRange(virtualKey) && released[static_cast<std::size_t>(virtualKey)];
}

} // namespace platform
