// Scenes for whole-process measurements: the puzzle's picture with one tile moving, or with the whole
// picture changing on every frame. The puzzle itself is the idle scene.
//   zumvo_bench_scenes tile|whole
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/core/GameEngine.h"
#include "engine/platform/ProgramInstance.h"
#include "game/GameZumvo.h"

namespace {

constexpr int kShowNormal = 1;

enum class Scene { Tile, Whole };

class SceneGame : public GameZumvo {
public:
    explicit SceneGame(Scene scene) : scene(scene) {}

    void GameUpdate(double) override { ++frame; }

    void GamePaint(RECT clientRect) override {
        GameEngine* engine = GameEngine::Instance();
        if (scene == Scene::Whole) {
            // Every pixel changes: a background of a new shade, the picture moved by a new amount.
            engine->SetWorldMatrix(MATRIX3X2::CreateTranslationMatrix(3.0 * std::sin(frame * 0.1), 2.0 * (frame % 3)));
        }
        GameZumvo::GamePaint(clientRect);
        if (scene == Scene::Whole) {
            engine->SetWorldMatrix(MATRIX3X2::CreateIdentityMatrix());
            engine->SetColor(COLOR(255, 245, 234, static_cast<unsigned char>(20 + frame % 40)));
            engine->FillRect(0, 0, 500, 700);
            return;
        }
        // One tile sliding to and fro along the second row, one pixel per frame.
        const int span = 3 * 121;
        const int step = frame % (2 * span);
        const int left = 15 + (step < span ? step : 2 * span - step);
        const int top = 15 * 2 + 106 + 100;
        engine->SetColor(GetTileColor(8));
        engine->FillRoundedRect(left, top, left + 106, top + 106, 5, 5);
        engine->SetColor(COLOR(238, 228, 218, 255));
        engine->DrawString(String("8"), left, top, left + 106, top + 106);
    }

private:
    Scene scene;
    long long frame = 0;
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 2 || (std::strcmp(argv[1], "tile") != 0 && std::strcmp(argv[1], "whole") != 0)) {
        std::fprintf(stderr, "usage: %s tile|whole\n", argv[0]);
        return 2;
    }
    GameEngine* engine = GameEngine::Instance();
    if (engine == nullptr) return 0;
    engine->SetGame(new SceneGame(std::strcmp(argv[1], "tile") == 0 ? Scene::Tile : Scene::Whole));
    return GameEngine::Instance()->Run(platform::ProgramInstance(), kShowNormal);
}
