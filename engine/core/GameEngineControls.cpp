// Focus cycling over the engine window's controls.
#include <algorithm>
#include <vector>

#include "engine/core/GameEngine.h"
#include "engine/platform/controls/ChildWindows.h"

void GameEngine::FocusNextControl(HWND control) {
    const std::vector<HWND> controls = platform::EnumChildWindows(windowHandle);
    const auto found = std::find(controls.begin(), controls.end(), control);
    if (found == controls.end()) return;
    const auto next = std::next(found);
    platform::SetFocus(next == controls.end() ? controls.front() : *next);
}

void GameEngine::FocusPreviousControl(HWND control) {
    const std::vector<HWND> controls = platform::EnumChildWindows(windowHandle);
    const auto found = std::find(controls.rbegin(), controls.rend(), control);
    if (found == controls.rend()) return;
    const auto previous = std::next(found);
    platform::SetFocus(previous == controls.rend() ? controls.back() : *previous);
}
