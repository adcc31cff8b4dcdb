// Hello: the smallest game, the one the README shows.
#include "engine/core/GameEngine.h"
#include "engine/platform/ProgramInstance.h"

class Hello : public AbstractGame {
    void GameConfigure(HINSTANCE instance) override {
        AbstractGame::GameConfigure(instance); // 640 x 480, default title and icons
        GameEngine::Instance()->SetTitle(String("Hello"));
    }
    void GamePaint(RECT) override {
        GameEngine::Instance()->SetColor(COLOR(40, 90, 160, 255));
        GameEngine::Instance()->FillEllipse(320, 240, 100, 60);
    }
};

int main() {
    GameEngine::Instance()->SetGame(new Hello());
    return GameEngine::Instance()->Run(platform::ProgramInstance(), 1);
}
