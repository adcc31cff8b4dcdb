// Gamepads through the whole engine: a virtual pad plugged in, pressed and unplugged while the frame
// loop runs, with the game told of its buttons on the main thread.
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "engine/core/GameEngine.h"
#include "tests/support/EngineAccess.h"
#include "tests/support/VirtualGamepad.h"

namespace {

using testing_support::VirtualGamepad;

// One GamepadButtonEvent call as the game got it; the defaulted equality lets the test compare the
// whole sequence at once, order included.
struct ButtonEvent {
    int pad;
    int button;
    bool isDown;
    bool operator==(const ButtonEvent&) const = default;
};

/// What the game saw, kept outside it: the engine deletes the game at the end of Run.
struct Seen {
    // Starts at -1 rather than the expected 0, so the check also fails if GameBegin did not run.
    int countBefore = -1;
    int countPlugged = 0;
    double stickUp = 0;
    // This flag and the next start as the opposite of what the test expects, so a step that was
    // skipped cannot pass as a success.
    bool heldAWithB = true;
    bool connectedAfter = true;
    int step = 0;
    std::vector<ButtonEvent> events;
    std::vector<std::thread::id> threads;
};

class PadGame : public AbstractGame {
public:
    // Keeps a reference, so the Seen object must outlive the engine's Run.
    explicit PadGame(Seen& seen) : seen(seen) {}

    void GameConfigure(HINSTANCE) override {
        GameEngine* engine = GameEngine::Instance();
        engine->SetTitle(String("Pads"));
        engine->SetWidth(64);
        engine->SetHeight(64);
        // The steps advance inside GameUpdate, which is called when the frame loop is on.
        engine->EnableFrameLoop(true);
        engine->EnableVerticalSync(false);
    }
    void GameBegin() override {
        seen.countBefore = GameEngine::Instance()->GetGamepadCount();
        pad = std::make_unique<VirtualGamepad>();
    }
    void GamepadButtonEvent(int number, int button, bool isDown) override {
        seen.events.push_back({number, button, isDown});
        seen.threads.push_back(std::this_thread::get_id());
    }
    // One step a frame, each waiting for what the step before asked of the pad.
    void GameUpdate(double) override {
        GameEngine* engine = GameEngine::Instance();
        // Gives up after 2000 frames so a pad that goes unnoticed cannot hang the test. The kDone
        // case returns before seen.step is written, which leaves it at the last step completed.
        if (++frames > 2000) step = kDone;
        // In cases 0 to 3 a return retries the same step on the next frame, and a break moves on
        // to the next one.
        switch (step) {
        case 0:
            if (engine->GetGamepadCount() != 1) return;
            seen.countPlugged = engine->GetGamepadCount();
            pad->SetButton(GAMEPAD_BUTTON_A, true);
            // The lowest value of a 16-bit axis, which the test expects back as -1.0.
            pad->SetAxis(GAMEPAD_AXIS_LEFT_Y, -32768);
            break;
        case 1:
            if (!engine->IsGamepadButtonHeld(0, GAMEPAD_BUTTON_A)) return;
            seen.stickUp = engine->GetGamepadAxis(0, GAMEPAD_AXIS_LEFT_Y);
            pad->SetButton(GAMEPAD_BUTTON_A, false);
            pad->SetButton(GAMEPAD_BUTTON_B, true);
            break;
        case 2:
            if (!engine->IsGamepadButtonHeld(0, GAMEPAD_BUTTON_B)) return;
            // A was released before B was pressed, so A must read as up once B reads as held.
            seen.heldAWithB = engine->IsGamepadButtonHeld(0, GAMEPAD_BUTTON_A);
            // Unplugged with B still down, so the engine has to produce the release itself.
            pad->Unplug();
            break;
        case 3:
            if (engine->GetGamepadCount() != 0) return;
            seen.connectedAfter = engine->IsGamepadConnected(0);
            break;
        case kDone:
            engine->RequestQuit();
            return;
        default:
            return;
        }
        seen.step = ++step;
    }

private:
    static constexpr int kDone = 4;
    Seen& seen;
    std::unique_ptr<VirtualGamepad> pad;
    int frames = 0;
    int step = 0;
};

TEST(GameEngineGamepad, APadIsFoundReadReportedAndLostWhileTheGameRuns) {
    VirtualGamepad::AllowWithoutFocus();
    testing_support::DestroyEngine();
    GameEngine* engine = GameEngine::Instance();
    EXPECT_EQ(engine->GetGamepadCount(), 0) << "no window, no pads";
    EXPECT_FALSE(engine->IsGamepadConnected(0));
    EXPECT_FALSE(engine->IsGamepadButtonHeld(0, GAMEPAD_BUTTON_A));
    EXPECT_EQ(engine->GetGamepadAxis(0, GAMEPAD_AXIS_LEFT_X), 0.0);
    Seen seen;
    engine->SetGame(new PadGame(seen));
    static int instanceToken;
    EXPECT_EQ(engine->Run(reinterpret_cast<HINSTANCE>(&instanceToken), 1), 0);

    // Steps 0 to 3 add one each, giving 4; a run that timed out leaves a smaller number here.
    EXPECT_EQ(seen.step, 4) << "every step was reached";
    EXPECT_EQ(seen.countBefore, 0);
    EXPECT_EQ(seen.countPlugged, 1);
    EXPECT_DOUBLE_EQ(seen.stickUp, -1.0);
    EXPECT_FALSE(seen.heldAWithB);
    EXPECT_FALSE(seen.connectedAfter);
    // B was still held when the pad went: it goes up with it.
    EXPECT_EQ(seen.events, (std::vector<ButtonEvent>{{0, GAMEPAD_BUTTON_A, true},
                                                     {0, GAMEPAD_BUTTON_A, false},
                                                     {0, GAMEPAD_BUTTON_B, true},
                                                     {0, GAMEPAD_BUTTON_B, false}}));
    // Run was called on this thread, so equal ids show that the callbacks came from the thread
    // running the loop.
    for (const auto& thread : seen.threads) EXPECT_EQ(thread, std::this_thread::get_id());
}

} // namespace
