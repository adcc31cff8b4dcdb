#pragma once
// The keyboard as the main thread sees it, frame by frame: which keys are held, and which went down or
// up between the previous frame and this one.

#include <bitset>
#include <vector>

namespace platform {

/// Fed with the window's key messages in the order they arrive, turned over once per frame. Codes
/// outside 0..255 are never held. Main thread.
class KeyFrames {
public:
    /// The key went down; returns true when it was held already (an auto-repeat).
    bool Press(int virtualKey);
    /// The key went up; returns true when it was held.
    bool Release(int virtualKey);
    /// Lets go of every held key (the window lost the focus) and returns their codes, lowest first.
    std::vector<int> ReleaseAll();
    /// Starts a frame: what went down or up since the previous call is what this frame reports.
    void NextFrame();

    /// Whether the key is held, as the messages so far say.
    bool IsDown(int virtualKey) const;
    /// Whether the key went down between the previous frame and this one.
    bool WasPressed(int virtualKey) const;
    /// Whether the key went up between the previous frame and this one.
    bool WasReleased(int virtualKey) const;

private:
    static constexpr int kKeyCount = 256;
    static bool InRange(int virtualKey) { return virtualKey >= 0 && virtualKey < kKeyCount; }

    std::bitset<kKeyCount> held;
    std::bitset<kKeyCount> pressedSoFar; // since the last NextFrame
    std::bitset<kKeyCount> releasedSoFar;
    std::bitset<kKeyCount> pressed; // what this frame reports
    std::bitset<kKeyCount> released;
    bool changedSoFar = false; // a bit of pressedSoFar or releasedSoFar is set
    bool reporting = false;    // a bit of pressed or released is set
};

} // namespace platform
