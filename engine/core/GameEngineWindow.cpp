// Window, frame loop and input dispatch of the engine.
#include "engine/core/GameEngine.h"

#include "engine/events/StopWatch.h"

int GameEngine::Run(HINSTANCE instance, int showCommand) {
    if (Instance() == nullptr) return 0;
    SetInstanceHandle(instance);
    frameWatch = std::make_unique<StopWatch>();
    frameWatch->Reset();
    {
        auto lock = LockGame();
        if (game) game->GameConfigure(instance);
    }
    if (!CreateGameWindow(showCommand)) return 0;
    return 0;
}

// The window comes with the platform window layer; until then there is none to create.
bool GameEngine::CreateGameWindow(int) { return false; }

LRESULT GameEngine::WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return Instance()->HandleMessage(window, message, wParam, lParam);
}

LRESULT GameEngine::HandleMessage(HWND, UINT, WPARAM, LPARAM) { return 0; }

void GameEngine::SetPaused(bool newPaused) {
    if (!frameWatch) return;
    paused = newPaused;
    if (paused) {
        frameWatch->Stop();
    } else {
        frameWatch->Start();
    }
}

void GameEngine::RequestQuit() {}
void GameEngine::RequestRepaint() {}
void GameEngine::SetCursorVisible(bool) {}
