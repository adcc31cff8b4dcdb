// Keys: watches a few keys and reports each finished key stroke, and counts frames while one is held.
#include "engine/core/GameEngine.h"
#include "engine/platform/ProgramInstance.h"

class KeysGame : public AbstractGame {
public:
    void GameConfigure(HINSTANCE instance) override {
        AbstractGame::GameConfigure(instance);
        GameEngine* engine = GameEngine::Instance();
        engine->SetTitle(String("Keys"));
        engine->EnableFrameLoop(true);
        engine->SetWatchedKeys(String("wasd ")); // lower case means the letter's key
    }

    void KeyStroke(wchar_t key) override {
        GameEngine::Instance()->DebugOutput(String("released ") + key + "\n");
        if (key == L' ') GameEngine::Instance()->RequestQuit();
    }

    void GameUpdate(double seconds) override {
        if (GameEngine::Instance()->IsKeyHeld('W')) heldSeconds += seconds;
    }

    void GameFinish() override {
        GameEngine::Instance()->DebugOutput(String("W was held for ") + heldSeconds + " seconds\n");
    }

private:
    double heldSeconds = 0;
};

int main() {
    GameEngine::Instance()->SetGame(new KeysGame());
    return GameEngine::Instance()->Run(platform::ProgramInstance(), 1);
}
