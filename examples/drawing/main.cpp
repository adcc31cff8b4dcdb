// Drawing: shapes, a star, text in boxes and a turning world matrix, in the current colour.
#include <cmath>
#include <memory>

#include "engine/core/GameEngine.h"
#include "engine/drawing/Font.h"
#include "engine/platform/ProgramInstance.h"

// Paints a fixed scene with one bar and a pair of axes that turn. The frame loop has GameUpdate
// advance the angle, which GamePaint turns into a world matrix. GameBegin makes the font that
// GamePaint selects by raw pointer, so the game keeps owning it. Colour and font stay set between
// calls, so the order in GamePaint matters.
class DrawingGame : public AbstractGame {
public:
    void GameConfigure(HINSTANCE instance) override {
        AbstractGame::GameConfigure(instance);
        GameEngine* engine = GameEngine::Instance();
        engine->SetTitle(String("Drawing"));
        engine->EnableFrameLoop(true);
        engine->EnableAntialiasing(true);
    }

    void GameBegin() override {
        font = std::make_unique<Font>(String("Verdana"), 24);
        font->CenterHorizontally();
        font->CenterVertically();
    }

    void GameUpdate(double seconds) override { angle += seconds; }

    void GamePaint(RECT) override {
        GameEngine* engine = GameEngine::Instance();
        engine->FillWindow(250, 248, 240);
        engine->SetColor(COLOR(40, 120, 200, 255));
        engine->FillRoundedRect(20, 20, 220, 120, 20, 10);
        // Alpha 160 of 255 lets the blue rectangle show through where the ellipse covers its
        // corner.
        engine->SetColor(COLOR(200, 60, 40, 160));
        engine->FillEllipse(200, 110, 70, 50);
        engine->SetColor(COLOR(30, 30, 30, 255));
        engine->DrawRect(RECT2(20, 20, 220, 120), 3.0);

        DOUBLE2 star[5];
        for (int i = 0; i < 5; ++i) {
            // Starts at the top, as y grows downwards, and steps 144 degrees, so the outline joins
            // every second corner and crosses itself. For i = 0 the point is (480, 40), for i = 1
            // about (533, 203).
            const double a = -std::acos(-1.0) / 2 + i * 4 * std::acos(-1.0) / 5;
            star[i] = DOUBLE2(480 + 90 * std::cos(a), 130 + 90 * std::sin(a));
        }
        engine->SetColor(COLOR(230, 180, 30, 255));
        engine->FillPolygon(star, 5);

        engine->SetFont(font.get());
        engine->SetColor(COLOR(30, 30, 30, 255));
        engine->DrawString(String("Centred\r\nin its box"), 20, 260, 300, 400);
        engine->DrawRect(20, 260, 300, 400);
        engine->SetDefaultFont();
        engine->DrawString(String("The default font: Consolas 12, left and top."), 340, 260, 620, 400);

        // Everything after the matrix turns about (470, 380); the next pass starts untransformed.
        engine->SetWorldMatrix(MATRIX3X2::CreateRotationMatrix(angle) * MATRIX3X2::CreateTranslationMatrix(470, 380));
        engine->SetColor(COLOR(40, 160, 90, 255));
        // Centred on the origin, so the bar spins about its own middle.
        engine->FillRect(-40, -10, 40, 10);
        engine->DrawAxes(40);
    }

private:
    std::unique_ptr<Font> font;
    double angle = 0;
};

int main() {
    GameEngine::Instance()->SetGame(new DrawingGame());
    return GameEngine::Instance()->Run(platform::ProgramInstance(), 1);
}
