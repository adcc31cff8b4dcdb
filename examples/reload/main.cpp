// Reload: change the code while the game runs. Build it as a game library, start it with
//     zumvo-run build/examples/reload/libexample_reload.so
// then change kBallColor or kSpeed below, rebuild (cmake --build build --target example_reload) and
// watch the window: the ball takes the new colour or speed at once, and the score carries on.
// The same source builds as an ordinary program too (example_reload_program).
#include "engine/core/GameEngine.h"
#include "engine/core/GameMain.h"

namespace {
constexpr COLOR kBallColor(220, 80, 40, 255);
constexpr COLOR kBackground(245, 240, 225, 255);
constexpr double kSpeed = 240; // pixels a second
constexpr int kRadius = 24;
constexpr int kWidth = 480;
constexpr int kHeight = 240;
} // namespace

class Reload : public AbstractGame {
public:
    void GameConfigure(HINSTANCE instance) override {
        AbstractGame::GameConfigure(instance);
        GameEngine::Instance()->SetTitle(String("Reload"));
        GameEngine::Instance()->SetWidth(kWidth);
        GameEngine::Instance()->SetHeight(kHeight);
        GameEngine::Instance()->EnableFrameLoop(true);
    }

    void GameUpdate(double seconds) override {
        x += direction * kSpeed * seconds;
        if (x < kRadius || x > kWidth - kRadius) {
            // Each bounce scores a point.
            direction = -direction;
            x = x < kRadius ? kRadius : kWidth - kRadius;
            ++score;
        }
    }

    void GamePaint(RECT) override {
        GameEngine* engine = GameEngine::Instance();
        engine->FillWindow(kBackground.red, kBackground.green, kBackground.blue);
        engine->SetColor(kBallColor);
        engine->FillEllipse(static_cast<int>(x), kHeight / 2, kRadius, kRadius);
        engine->SetColor(COLOR(40, 40, 40, 255));
        engine->DrawString(String("Score: ") + score, 10, 10, kWidth, 40);
    }

    // What the new code carries on with after a rebuild.
    bool GameSave(GameState& state) override {
        state.SetInt("score", score);
        state.SetDouble("x", x);
        state.SetDouble("direction", direction);
        return true;
    }
    bool GameLoad(const GameState& state) override {
        score = static_cast<int>(state.GetInt("score"));
        x = state.GetDouble("x", kWidth / 2.0);
        direction = state.GetDouble("direction", 1);
        return true;
    }

private:
    double x = kWidth / 2.0;
    double direction = 1;
    int score = 0;
};

ZUMVO_GAME(Reload)
