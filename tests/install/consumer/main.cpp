// Configures a game against the installed engine and checks what the engine stored.
#include "engine/core/GameEngine.h"

class TinyGame : public AbstractGame {
public:
    void GameConfigure(HINSTANCE instance) override {
        AbstractGame::GameConfigure(instance);
        GameEngine::Instance()->SetTitle(String("Tiny"));
        GameEngine::Instance()->SetWidth(320);
    }
};

int main() {
    GameEngine* engine = GameEngine::Instance();
    TinyGame game;
    game.GameConfigure(nullptr);
    const bool stored = engine->GetWidth() == 320 && engine->GetHeight() == 480 &&
                        String(engine->GetTitle()).Equals(String("Tiny"));
    delete engine;
    return stored ? 0 : 1;
}
