// Wheel and screenshot: the wheel grows and shrinks a disc under the pointer, a right click saves the
// picture as wheel.png in the current folder. The label is centred with MeasureString.
#include <algorithm>
#include <memory>

#include "engine/core/GameEngine.h"
#include "engine/drawing/Font.h"
#include "engine/platform/ProgramInstance.h"

class WheelGame : public AbstractGame {
public:
    void GameConfigure(HINSTANCE instance) override {
        AbstractGame::GameConfigure(instance);
        GameEngine* engine = GameEngine::Instance();
        engine->SetTitle(String("Wheel"));
        engine->EnableAntialiasing(true);
    }
    void GameBegin() override { font = std::make_unique<Font>(String("DejaVu Sans"), 20.0f); }
    void GameFinish() override { font.reset(); }

    void MouseWheelEvent(int x, int y, int distance, WPARAM) override {
        centre = POINT{x, y};
        // 120 is one notch; a fast wheel sends several at once.
        radius = std::clamp(radius + 4 * distance / WHEEL_DELTA, 4, 200);
        GameEngine::Instance()->RequestRepaint();
    }
    void MouseButtonEvent(bool isLeft, bool isDown, int, int, WPARAM) override {
        if (isLeft || !isDown) return;
        saved = GameEngine::Instance()->SaveScreenshot(String("wheel.png")) ? 1 : -1;
        GameEngine::Instance()->RequestRepaint();
    }

    void GamePaint(RECT clientRect) override {
        GameEngine* engine = GameEngine::Instance();
        engine->FillWindow(245, 245, 250);
        engine->SetColor(COLOR(40, 90, 200, 255));
        engine->FillEllipse(centre.x, centre.y, radius, radius);
        engine->SetFont(font.get());
        String label = String("Radius ") + radius + "  (wheel: size, right click: screenshot)";
        if (saved != 0) label += saved > 0 ? String("\nsaved wheel.png") : String("\nthe screenshot failed");
        const DOUBLE2 size = engine->MeasureString(label);
        const double left = (clientRect.right - size.x) / 2;
        engine->SetColor(COLOR(255, 255, 255, 220));
        engine->FillRect(left - 8, 12.0, left + size.x + 8, 20 + size.y);
        engine->SetColor(COLOR(40, 40, 40, 255));
        engine->DrawString(label, DOUBLE2(left, 16), left + size.x + 1, 16 + size.y + 1);
        engine->SetDefaultFont();
    }

private:
    std::unique_ptr<Font> font;
    POINT centre{320, 240};
    int radius = 40;
    int saved = 0; // 1 saved, -1 failed, 0 not tried
};

int main() {
    GameEngine::Instance()->SetGame(new WheelGame());
    return GameEngine::Instance()->Run(platform::ProgramInstance(), 1);
}
