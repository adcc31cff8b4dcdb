// Full-screen mode and window placement of the engine.
#include "engine/core/GameEngine.h"
#include "engine/platform/GameWindow.h"

bool GameEngine::EnterFullScreen() {
    if (fullScreen || !window) return false;
    // The position is read before the switch, which moves the window; it is kept only on success.
    const POINT windowed = GetWindowPosition();
    if (!window->EnterFullScreen(width, height)) return false;
    windowedLeft = windowed.x;
    windowedTop = windowed.y;
    window->SetBordered(false);
    window->SetOuterPosition(0, 0);
    RequestRepaint();
    fullScreen = true;
    return true;
}

bool GameEngine::LeaveFullScreen() {
    if (!fullScreen) return false;
    window->LeaveFullScreen();
    window->SetBordered(true);
    window->SetOuterPosition(windowedLeft, windowedTop);
    RequestRepaint();
    fullScreen = false;
    return true;
}

POINT GameEngine::GetWindowPosition() const {
    if (!window) return POINT{0, 0};
    return window->GetOuterPosition();
}

void GameEngine::SetWindowPosition(int x, int y) {
    if (!window) return;
    window->SetOuterPosition(x, y);
    RequestRepaint();
}
