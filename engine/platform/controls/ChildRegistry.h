#pragma once
// The live controls of the process, private to the control layer.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "engine/platform/controls/ChildWindow.h"

namespace platform {

/// Padding between an edit field's border and its text, in pixels.
constexpr int kEditPadding = 2;

/// Controls by handle (in creation order, since handles only grow), the focus, the mouse capture and
/// the last known cursor position. Main thread.
class ChildRegistry {
public:
    static ChildRegistry& Instance();

    HWND Add(ChildClass kind, const std::wstring& text, DWORD style, HWND parent);
    void Remove(HWND window);
    /// The record, or null for a handle that is not live.
    ChildWindow* Find(HWND window);
    const std::map<std::uintptr_t, std::unique_ptr<ChildWindow>>& All() const { return windows; }

    HWND focus = nullptr;
    HWND capture = nullptr;
    POINT cursor{0, 0};
    // The last left press on a control, which a second one may complete into a double click.
    HWND lastPressWindow = nullptr;
    DWORD lastPressTime = 0;
    POINT lastPress{0, 0};
    std::function<void(HWND)> repaint;

private:
    std::map<std::uintptr_t, std::unique_ptr<ChildWindow>> windows;
    std::uintptr_t nextHandle = 1;
};

/// Asks for the picture under the control to be drawn again.
void RequestChildRepaint(const ChildWindow& window);

} // namespace platform
