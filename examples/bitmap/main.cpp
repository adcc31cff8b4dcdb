// Bitmap: a picture embedded as the resource 1 of type "IMAGE", drawn as it is, fading in and out, and
// travelling across the window turned and scaled by the world matrix.
#include <cmath>
#include <memory>

#include "engine/core/GameEngine.h"
#include "engine/media/Bitmap.h"
#include "engine/platform/ProgramInstance.h"

namespace {
constexpr int kFaceResource = 1;
}

class BitmapGame : public AbstractGame {
public:
    void GameConfigure(HINSTANCE instance) override {
        AbstractGame::GameConfigure(instance);
        GameEngine* engine = GameEngine::Instance();
        engine->SetTitle(String("Bitmap"));
        engine->EnableFrameLoop(true);
    }

    // A Bitmap needs the render target, which exists from GameBegin on.
    void GameBegin() override { face = std::make_unique<Bitmap>(kFaceResource); }

    void GameUpdate(double seconds) override { time += seconds; }

    void GamePaint(RECT) override {
        GameEngine* engine = GameEngine::Instance();
        engine->FillWindow(230, 236, 242);
        // Stripes behind the pictures show how much of them is transparent.
        engine->SetColor(COLOR(190, 200, 215, 255));
        for (int x = 0; x < engine->GetWidth(); x += 40) engine->FillRect(x, 0, x + 20, engine->GetHeight());

        face->SetOpacity(1.0);
        engine->DrawBitmap(face.get(), 20, 20);
        face->SetOpacity(0.5 + 0.5 * std::sin(time * 2));
        engine->DrawBitmap(face.get(), 140, 20);

        // Turned about its own centre, then scaled, then moved along a wave.
        const double centre = face->GetWidth() / 2.0;
        const DOUBLE2 position(320 + 180 * std::sin(time * 0.7), 280 + 50 * std::sin(time * 1.9));
        engine->SetWorldMatrix(
            MATRIX3X2::CreateTranslationMatrix(-centre, -centre) * MATRIX3X2::CreateRotationMatrix(time) *
            MATRIX3X2::CreateScalingMatrix(1.5 + 0.5 * std::sin(time)) * MATRIX3X2::CreateTranslationMatrix(position));
        face->SetOpacity(0.85);
        engine->DrawBitmap(face.get());
    }

private:
    std::unique_ptr<Bitmap> face;
    double time = 0;
};

int main() {
    GameEngine::Instance()->SetGame(new BitmapGame());
    return GameEngine::Instance()->Run(platform::ProgramInstance(), 1);
}
