/*
 * Keeps the process's one set of live controls: Add stores a record under a new number that serves
 * as its handle, and Find turns a handle back into the record until Remove frees it.
 */
#include "engine/platform/controls/ChildRegistry.h"

namespace platform {

ChildRegistry& ChildRegistry::Instance() {
    static ChildRegistry registry;
    return registry;
}

HWND ChildRegistry::Add(ChildClass kind, const std::wstring& text, DWORD style, HWND parent) {
    // Small counting numbers: never the address of a window, and a stale one never names a new control.
    const std::uintptr_t id = nextHandle++;
    const HWND handle = reinterpret_cast<HWND>(id);
    windows.emplace(id, std::make_unique<ChildWindow>(handle, kind, text, style, parent));
    return handle;
}

// Focus and capture are cleared without a message to the control. lastPressWindow may keep the old
// handle, which matches no later control.
void ChildRegistry::Remove(HWND window) {
    if (focus == window) focus = nullptr;
    if (capture == window) capture = nullptr;
    windows.erase(reinterpret_cast<std::uintptr_t>(window));
}

ChildWindow* ChildRegistry::Find(HWND window) {
    const auto found = windows.find(reinterpret_cast<std::uintptr_t>(window));
    return found == windows.end() ? nullptr : found->second.get();
}

void RequestChildRepaint(const ChildWindow& window) {
    const auto& handler = ChildRegistry::Instance().repaint;
    if (handler) handler(window.parent);
}

} // namespace platform
