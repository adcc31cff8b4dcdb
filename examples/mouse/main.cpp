// Mouse: a ring follows the pointer, a left click leaves a dot there and a right click clears them.
// There is no frame loop: every mouse event asks for the one repaint it needs.
#include <vector>

#include "engine/core/GameEngine.h"
#include "engine/platform/ProgramInstance.h"

// Keeps the last pointer position and a list of clicked points, and redraws both from scratch on
// each paint. The mouse events only change this state and request a repaint; the drawing itself is
// left to GamePaint. A new event that changes what is shown must request a repaint too, or the
// window stays as it was.
class MouseGame : public AbstractGame {
public:
    void GameConfigure(HINSTANCE instance) override {
        AbstractGame::GameConfigure(instance);
        GameEngine* engine = GameEngine::Instance();
        engine->SetTitle(String("Mouse"));
        engine->EnableAntialiasing(true);
    }

    void MouseMoveEvent(int x, int y, WPARAM) override {
        pointer = POINT{x, y};
        GameEngine::Instance()->RequestRepaint();
    }

    void MouseButtonEvent(bool isLeft, bool isDown, int x, int y, WPARAM) override {
        // Releases are dropped here, so a click adds one dot, not two.
        if (!isDown) return;
        if (isLeft) {
            dots.push_back(POINT{x, y});
        } else {
            dots.clear();
        }
        GameEngine::Instance()->RequestRepaint();
    }

    void GamePaint(RECT) override {
        GameEngine* engine = GameEngine::Instance();
        engine->FillWindow(245, 245, 250);
        engine->SetColor(COLOR(200, 50, 80, 255));
        // Dots come before the ring, so the ring stays visible on top of them.
        for (const POINT& dot : dots) engine->FillEllipse(dot.x, dot.y, 6, 6);
        engine->SetColor(COLOR(40, 90, 200, 255));
        engine->DrawEllipse(static_cast<double>(pointer.x), static_cast<double>(pointer.y), 14, 14, 2.0);
        engine->SetColor(COLOR(40, 40, 40, 255));
        engine->DrawString(String("Pointer at ") + pointer.x + ", " + pointer.y +
                               "   dots: " + static_cast<int>(dots.size()) + "\r\nLeft click: dot   Right click: clear",
                           10, 10, -1, 60);
    }

private:
    // Until the first move event the ring sits at the top left corner.
    POINT pointer{0, 0};
    std::vector<POINT> dots;
};

int main() {
    GameEngine::Instance()->SetGame(new MouseGame());
    return GameEngine::Instance()->Run(platform::ProgramInstance(), 1);
}
