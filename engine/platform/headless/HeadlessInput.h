#pragma once
// Input made up by a headless run, queued straight into its event source.

#include "engine/platform/SyntheticInput.h"

namespace platform {

class HeadlessEvents;

/// Main thread.
class HeadlessInput : public SyntheticInput {
public:
    explicit HeadlessInput(HeadlessEvents& source) : events(source) {}

    bool Key(int virtualKey, bool down) override;
    /// One text event per piece of at most kLongestTextPiece bytes, as on the desktop.
    void Text(std::string_view utf8) override;
    void MouseMove(int x, int y) override;
    void MouseButton(bool left, bool down) override;
    void Wheel(int notches) override;
    void Close() override;

private:
    HeadlessEvents& events;
    int pointerX = 0;
    int pointerY = 0;
};

} // namespace platform
