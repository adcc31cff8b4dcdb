// A game for the end-to-end tests that fails as games do: it draws outside GamePaint every frame for a
// while, then makes a bitmap from a file that does not exist, which ends the program with -1.
#include <cstdio>

#include "engine/core/GameEngine.h"
#include "engine/media/Bitmap.h"
#include "engine/platform/ProgramInstance.h"

namespace {

constexpr int kFramesDrawnOutside = 30;

class FailingGame : public AbstractGame {
public:
    void GameConfigure(HINSTANCE instance) override {
        AbstractGame::GameConfigure(instance);
        GameEngine::Instance()->SetTitle(String("Failing"));
        GameEngine::Instance()->SetWidth(200);
        GameEngine::Instance()->SetHeight(100);
        GameEngine::Instance()->EnableFrameLoop(true);
    }
    void GameBegin() override {
        std::printf("begin\n");
        std::fflush(stdout);
    }
    void GameUpdate(double) override {
        if (++frames <= kFramesDrawnOutside) {
            GameEngine::Instance()->DrawLine(0, 0, 10, 10);
            return;
        }
        const Bitmap missing(String("missing sheet.png"));
    }

private:
    int frames = 0;
};

} // namespace

int main() {
    GameEngine::Instance()->SetGame(new FailingGame());
    return GameEngine::Instance()->Run(platform::ProgramInstance(), 1);
}
