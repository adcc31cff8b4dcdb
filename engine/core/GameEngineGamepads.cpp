// Gamepads: their state for polling, and their button changes for the game.
#include "engine/core/GameEngine.h"
#include "engine/platform/Gamepads.h"

// Answers polling from the gamepad object that is created together with the window; until then the
// count is 0, nothing is connected or held, and every axis reads 0. Button changes take another
// path: HandleMessage hands them to DispatchGamepadButton, which calls the game under the game
// lock.
int GameEngine::GetGamepadCount() const { return gamepads ? gamepads->Count() : 0; }

bool GameEngine::IsGamepadConnected(int pad) const { return gamepads && gamepads->IsConnected(pad); }

bool GameEngine::IsGamepadButtonHeld(int pad, int button) const {
    return gamepads && gamepads->IsButtonHeld(pad, button);
}

double GameEngine::GetGamepadAxis(int pad, int axis) const { return gamepads ? gamepads->Axis(pad, axis) : 0; }

void GameEngine::DispatchGamepadButton(WPARAM wParam, LPARAM lParam) {
    const int pad = static_cast<int>(wParam);
    // The low word is the button and a nonzero high word means pressed: 0x00010003 is button 3
    // going down, 0x00000003 the same button going up.
    const int button = LOWORD(static_cast<std::uintptr_t>(lParam));
    const bool isDown = HIWORD(static_cast<std::uintptr_t>(lParam)) != 0;
    auto lock = LockGame();
    if (game) game->GamepadButtonEvent(pad, button, isDown);
}
