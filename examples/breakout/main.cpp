// Breakout: keys read each frame (held, pressed this frame) and as callbacks, a ball drawn as a spinning
// sprite tinted by the last brick it hit, a picture tried from a file with a fallback, and collisions
// from the quick overlap tests. Left/Right (or A/D) move the paddle, Space serves, F1 shows the keys,
// P pauses, Escape ends the game.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/GameEngine.h"
#include "engine/media/Bitmap.h"
#include "engine/platform/ProgramInstance.h"
#include "engine/types/Overlap.h"

namespace {
constexpr int kBallResource = 1;
constexpr double kBallRadius = 8;
constexpr double kPaddleSpeed = 420;
constexpr double kBallSpeed = 300;

struct Brick {
    RECT2 box;
    COLOR color;
    bool alive = true;
};
} // namespace

class BreakoutGame : public AbstractGame {
public:
    void GameConfigure(HINSTANCE instance) override {
        AbstractGame::GameConfigure(instance);
        GameEngine* engine = GameEngine::Instance();
        engine->SetTitle(String("Breakout"));
        engine->EnableFrameLoop(true);
        // By code: the string form would read F1 (0x70) as the letter p.
        engine->SetWatchedKeyCodes({VK_ESCAPE, VK_F1});
    }

    void GameBegin() override {
        // A picture of one's own beside the program replaces the built-in ball; without one (the usual
        // case) Load says so in one line and the game goes on.
        ball = Bitmap::Load(String("breakout-ball.png"));
        if (!ball) ball = Bitmap::Load(kBallResource);
        for (int row = 0; row < 5; ++row) {
            const COLOR color(static_cast<unsigned char>(230 - row * 30), static_cast<unsigned char>(80 + row * 35),
                              static_cast<unsigned char>(60 + row * 40), 255);
            for (int column = 0; column < 10; ++column) {
                const double left = 20 + column * 60.0;
                bricks.push_back({RECT2(left, 50 + row * 24.0, left + 56, 70 + row * 24.0), color});
            }
        }
        Serve();
    }

    // Keyboard thread: only what is safe from any thread.
    void KeyStroke(wchar_t key) override {
        if (key == VK_ESCAPE) GameEngine::Instance()->RequestQuit();
    }

    void KeyDownEvent(int key, bool isRepeat) override {
        if (key == VK_F1 && !isRepeat) showHelp = !showHelp;
    }

    void GameUpdate(double seconds) override {
        const GameEngine* engine = GameEngine::Instance();
        if (engine->IsKeyPressed('P')) paused = !paused;
        if (paused) return;
        const bool left = engine->IsKeyDown(VK_LEFT) || engine->IsKeyDown('A');
        const bool right = engine->IsKeyDown(VK_RIGHT) || engine->IsKeyDown('D');
        const double step = (right ? 1 : 0) - (left ? 1 : 0);
        paddle.left = std::clamp(paddle.left + step * kPaddleSpeed * seconds, 0.0, 640 - 90.0);
        paddle.right = paddle.left + 90;
        if (!moving) {
            position = DOUBLE2((paddle.left + paddle.right) / 2, paddle.top - kBallRadius - 1);
            if (engine->IsKeyPressed(VK_SPACE)) moving = true;
            return;
        }
        position += velocity * seconds;
        spin += velocity.x * seconds / kBallRadius;
        Bounce();
    }

    void GamePaint(RECT) override {
        GameEngine* engine = GameEngine::Instance();
        engine->FillWindow(20, 24, 40);
        for (const Brick& brick : bricks) {
            if (!brick.alive) continue;
            engine->SetColor(brick.color);
            engine->FillRoundedRect(brick.box, DOUBLE2(4.5, 4.5));
        }
        engine->SetColor(COLOR(90, 110, 160, 255));
        engine->FillEllipse(bumper, kBumperRadius, kBumperRadius);
        engine->SetColor(COLOR(230, 230, 240, 255));
        engine->FillRoundedRect(paddle, DOUBLE2(6, 6));
        if (ball) {
            engine->DrawSprite(ball.get(), position, {.origin = {8, 8}, .angle = spin, .tint = tint});
        } else {
            engine->SetColor(tint);
            engine->FillEllipse(position, kBallRadius, kBallRadius);
        }
        engine->SetColor(COLOR(200, 200, 210, 255));
        engine->DrawString(String("Score ") + score, RECT2(20, 12, 300, 40));
        if (showHelp)
            engine->DrawString(String("Left/Right or A/D move, Space serves, P pauses"), RECT2(20, 420, 620, 460));
        if (paused) engine->DrawString(String("Paused"), RECT2(290, 300, 400, 330));
    }

private:
    static constexpr double kBumperRadius = 22;

    void Serve() {
        moving = false;
        velocity = DOUBLE2(0.6, -0.8) * kBallSpeed;
    }

    void Bounce() {
        if (position.x < kBallRadius || position.x > 640 - kBallRadius) velocity.x = -velocity.x;
        if (position.y < kBallRadius) velocity.y = -velocity.y;
        if (position.y > 480 + kBallRadius) Serve();
        if (velocity.y > 0 && CircleOverlapsRect(position, kBallRadius, paddle)) {
            // Off-centre hits angle the ball away from the middle.
            const double off = (position.x - (paddle.left + paddle.right) / 2) / 45;
            velocity = DOUBLE2(off * 0.8, -1).Normalized(0.001) * kBallSpeed;
        }
        if (CirclesOverlap(position, kBallRadius, bumper, kBumperRadius)) {
            const DOUBLE2 away = (position - bumper).Normalized(0.001);
            velocity = velocity - away * (2 * velocity.DotProduct(away));
            position = bumper + away * (kBallRadius + kBumperRadius + 0.5);
        }
        const RECT2 ballBox(position.x - kBallRadius, position.y - kBallRadius, position.x + kBallRadius,
                            position.y + kBallRadius);
        for (Brick& brick : bricks) {
            if (!brick.alive || !brick.box.Intersects(ballBox) || !CircleOverlapsRect(position, kBallRadius, brick.box))
                continue;
            brick.alive = false;
            score += 10;
            tint = brick.color;
            // A flatter overlap than tall means the ball met the top or bottom face.
            const RECT2 overlap = brick.box.Intersection(ballBox);
            if (overlap.right - overlap.left > overlap.bottom - overlap.top) {
                velocity.y = -velocity.y;
            } else {
                velocity.x = -velocity.x;
            }
            break;
        }
    }

    std::unique_ptr<Bitmap> ball;
    std::vector<Brick> bricks;
    RECT2 paddle{275, 440, 365, 452};
    DOUBLE2 bumper{320, 250};
    DOUBLE2 position;
    DOUBLE2 velocity;
    double spin = 0;
    COLOR tint{255, 255, 255, 255};
    int score = 0;
    bool moving = false;
    bool paused = false;
    bool showHelp = false;
};

int main() {
    GameEngine::Instance()->SetGame(new BreakoutGame());
    return GameEngine::Instance()->Run(platform::ProgramInstance(), 1);
}
