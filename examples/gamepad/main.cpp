// Gamepads: every connected pad is a row with its sticks, triggers and held buttons; the A button of a
// pad changes its colour. Plug pads in and out while it runs.
#include <array>

#include "engine/core/GameEngine.h"
#include "engine/platform/ProgramInstance.h"

namespace {
// Polls the pads while painting and shows their state in rows; only the colour change comes
// through an event. GamePaint hands each connected pad to PaintPad, which reads the axes and
// buttons afresh, so nothing but the colour counter is kept between frames. The names here are
// looked up by button number, so their order must match the GAMEPAD_BUTTON constants, and a list
// that is too short would leave null pointers at its end.
const std::array<const char*, GAMEPAD_BUTTON_COUNT> kButtonNames = {
    "A", "B", "X", "Y", "Back", "Guide", "Start", "LS", "RS", "LB", "RB", "Up", "Down", "Left", "Right"};
const std::array<COLOR, 3> kColors = {COLOR(40, 90, 200, 255), COLOR(200, 60, 60, 255), COLOR(40, 160, 80, 255)};
constexpr int kRowHeight = 110;
} // namespace

class GamepadGame : public AbstractGame {
public:
    void GameConfigure(HINSTANCE instance) override {
        AbstractGame::GameConfigure(instance);
        GameEngine* engine = GameEngine::Instance();
        engine->SetTitle(String("Gamepads"));
        engine->EnableFrameLoop(true);
        engine->EnableAntialiasing(true);
    }
    void GamepadButtonEvent(int pad, int button, bool isDown) override {
        // Only counts up; the painting code wraps the count, so a fourth press gives 4 % 3 = 1,
        // the red.
        if (button == GAMEPAD_BUTTON_A && isDown) ++colorIndex[pad];
    }

    void GamePaint(RECT) override {
        GameEngine* engine = GameEngine::Instance();
        engine->FillWindow(245, 245, 250);
        engine->SetColor(COLOR(40, 40, 40, 255));
        engine->DrawString(String("Pads connected: ") + engine->GetGamepadCount(), 10, 10, -1, 30);
        int row = 0;
        for (int pad = 0; pad < GAMEPAD_MAX_PADS; ++pad) {
            // The row advances only for connected pads, so there are no gaps: with pads 0 and 2
            // connected, the rows start at 40 and 150.
            if (engine->IsGamepadConnected(pad)) PaintPad(pad, 40 + kRowHeight * row++);
        }
    }

private:
    void PaintPad(int pad, int top) {
        GameEngine* engine = GameEngine::Instance();
        engine->SetColor(COLOR(40, 40, 40, 255));
        engine->DrawString(String("Pad ") + pad, 10, top, 80, top + 20);
        // The sticks as dots in their squares, the triggers as bars.
        for (int stick = 0; stick < 2; ++stick) {
            const int left = 80 + stick * 100;
            engine->SetColor(COLOR(40, 40, 40, 255));
            engine->DrawRect(left, top, left + 80, top + 80);
            const double x = engine->GetGamepadAxis(pad, stick == 0 ? GAMEPAD_AXIS_LEFT_X : GAMEPAD_AXIS_RIGHT_X);
            const double y = engine->GetGamepadAxis(pad, stick == 0 ? GAMEPAD_AXIS_LEFT_Y : GAMEPAD_AXIS_RIGHT_Y);
            engine->SetColor(kColors[colorIndex[pad] % kColors.size()]);
            // A travel of 34 plus the dot's radius of 6 makes 40, half the square, so at an axis
            // value of 1 or -1 the dot just touches the edge.
            engine->FillEllipse(left + 40 + 34 * x, top + 40 + 34 * y, 6, 6);
        }
        for (int trigger = 0; trigger < 2; ++trigger) {
            const double pressed =
                engine->GetGamepadAxis(pad, trigger == 0 ? GAMEPAD_AXIS_LEFT_TRIGGER : GAMEPAD_AXIS_RIGHT_TRIGGER);
            const double left = 280 + trigger * 30;
            engine->SetColor(COLOR(40, 40, 40, 255));
            engine->DrawRect(left, top, left + 20, top + 80.0, 1.0);
            engine->SetColor(kColors[colorIndex[pad] % kColors.size()]);
            // The bar grows from the bottom: pressed at 0.25 it reaches from top + 60 down to top
            // + 80.
            engine->FillRect(left, top + 80 * (1 - pressed), left + 20, top + 80.0);
        }
        String held("");
        for (int button = 0; button < GAMEPAD_BUTTON_COUNT; ++button) {
            if (engine->IsGamepadButtonHeld(pad, button)) held += String(kButtonNames[button]) + " ";
        }
        engine->SetColor(COLOR(40, 40, 40, 255));
        engine->DrawString(String("Held: ") + held, 350, top, -1, top + 80);
    }

    // Indexed by pad number and not reset on unplugging, so a pad that takes the same number later
    // gets the colour left there.
    std::array<int, GAMEPAD_MAX_PADS> colorIndex{};
};

int main() {
    GameEngine::Instance()->SetGame(new GamepadGame());
    return GameEngine::Instance()->Run(platform::ProgramInstance(), 1);
}
