// Full screen: F switches between full screen and the window, the arrow keys move the window, C opens
// the console and prints the window's position in it.
#include <vector>

#include "engine/core/GameEngine.h"
#include "engine/platform/ProgramInstance.h"

namespace {
constexpr int kStep = 20;
} // namespace

class FullScreenGame : public AbstractGame {
public:
    void GameConfigure(HINSTANCE instance) override {
        AbstractGame::GameConfigure(instance);
        GameEngine* engine = GameEngine::Instance();
        engine->SetTitle(String("Full screen"));
        engine->EnableFrameLoop(true);
        const wchar_t keys[] = {L'f', L'c', VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN, 0};
        engine->SetWatchedKeys(String(keys));
    }

    // Keyboard thread: the window belongs to the main thread, so the keys wait for the next GameUpdate.
    // The engine never runs KeyStroke beside another callback, so the list needs no lock of its own.
    void KeyStroke(wchar_t key) override { pendingKeys.push_back(key); }

    void GameUpdate(double) override {
        for (const wchar_t key : pendingKeys) Apply(key);
        pendingKeys.clear();
    }

    void GamePaint(RECT) override {
        GameEngine* engine = GameEngine::Instance();
        engine->FillWindow(240, 236, 250);
        const POINT position = engine->GetWindowPosition();
        engine->SetColor(COLOR(50, 40, 80, 255));
        engine->DrawString(String(engine->IsFullScreen() ? "Full screen" : "Windowed") + " at " + position.x + ", " +
                               position.y + "\r\n" + lastResult +
                               "\r\n\r\nF: full screen   Arrows: move the window   C: print to the console",
                           20, 20, -1, -1);
        // A frame on the client area's edge shows where it ends once the caption is gone.
        engine->SetColor(COLOR(120, 90, 200, 255));
        engine->DrawRect(RECT2(2, 2, engine->GetWidth() - 2, engine->GetHeight() - 2), 4.0);
    }

    // The engine leaves the display as it is when the game ends.
    void GameFinish() override { GameEngine::Instance()->LeaveFullScreen(); }

private:
    void Apply(wchar_t key) {
        GameEngine* engine = GameEngine::Instance();
        const POINT position = engine->GetWindowPosition();
        switch (key) {
        case L'F':
            if (engine->IsFullScreen()) {
                lastResult = String("LeaveFullScreen: ") + (engine->LeaveFullScreen() ? "done" : "refused");
            } else {
                // Refused when the display has no mode of exactly the window's size.
                lastResult = String("EnterFullScreen: ") + (engine->EnterFullScreen() ? "done" : "refused");
            }
            break;
        case L'C':
            engine->OpenConsole(); // only the first call opens one
            engine->ConsolePrint(String("Window at ") + position.x + ", " + position.y +
                                 (engine->IsFullScreen() ? " (full screen)" : ""));
            break;
        case VK_LEFT:
            engine->SetWindowPosition(position.x - kStep, position.y);
            break;
        case VK_RIGHT:
            engine->SetWindowPosition(position.x + kStep, position.y);
            break;
        case VK_UP:
            engine->SetWindowPosition(position.x, position.y - kStep);
            break;
        case VK_DOWN:
            engine->SetWindowPosition(position.x, position.y + kStep);
            break;
        }
    }

    std::vector<wchar_t> pendingKeys;
    String lastResult{""};
};

int main() {
    GameEngine::Instance()->SetGame(new FullScreenGame());
    return GameEngine::Instance()->Run(platform::ProgramInstance(), 1);
}
