// The engine's side of the controls: focus cycling, and the window procedure handing mouse, keys and
// colour messages to them.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/GameEngine.h"
#include "engine/events/Button.h"
#include "engine/events/TextBox.h"
#include "engine/platform/controls/ChildWindows.h"
#include "tests/support/EngineAccess.h"

namespace {

class MouseGame : public AbstractGame {
public:
    int buttonEvents = 0;
    int moves = 0;
    // A press and a release count separately, so one click adds 2.
    void MouseButtonEvent(bool, bool, int, int, WPARAM) override { ++buttonEvents; }
    void MouseMoveEvent(int, int, WPARAM) override { ++moves; }
    struct Wheel {
        int x, y, distance;
        WPARAM flags;
    };
    std::vector<Wheel> wheels;
    void MouseWheelEvent(int x, int y, int distance, WPARAM flags) override {
        wheels.push_back({x, y, distance, flags});
    }
};

class Counter : public Callable {
public:
    int count = 0;
    void HandleAction(Caller*) override { ++count; }
};

class GameEngineControlsTest : public ::testing::Test {
protected:
    GameEngine* engine = GameEngine::Instance();
    MouseGame* game = new MouseGame();

    void SetUp() override { engine->SetGame(game); }
    void TearDown() override {
        platform::SetFocus(nullptr);
        testing_support::DestroyEngine();
    }

    // Calls the message handler directly, with no queue between, so a test can check the effects
    // as soon as this returns.
    LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam) {
        return engine->HandleMessage(engine->GetWindowHandle(), message, wParam, lParam);
    }
    // The tests rely on creation order here: index 0 is the first control made and back() the
    // latest.
    std::vector<HWND> Controls() const { return platform::EnumChildWindows(engine->GetWindowHandle()); }
};

TEST_F(GameEngineControlsTest, FocusCyclesOverTheLiveControlsInCreationOrder) {
    Button a;
    TextBox b;
    // On the heap so that it can be destroyed in the middle of the test while a and b live on.
    auto c = std::make_unique<Button>();
    const std::vector<HWND> all = Controls();
    ASSERT_EQ(all.size(), 3u);
    // Each step sets the focus itself, so the rows do not depend on one another. The third and the
    // last wrap round the ends.
    const struct {
        bool next;
        HWND from;
        HWND to;
    } cases[] = {{true, all[0], all[1]},  {true, all[1], all[2]},  {true, all[2], all[0]},
                 {false, all[2], all[1]}, {false, all[1], all[0]}, {false, all[0], all[2]}};
    for (const auto& step : cases) {
        platform::SetFocus(step.from);
        if (step.next)
            engine->FocusNextControl(step.from);
        else
            engine->FocusPreviousControl(step.from);
        EXPECT_EQ(platform::GetFocus(), step.to);
    }
    const HWND gone = all[2];
    c.reset();
    platform::SetFocus(all[1]);
    // With c gone, b is the last control, so the next one is a again.
    engine->FocusNextControl(all[1]);
    EXPECT_EQ(platform::GetFocus(), all[0]) << "a destroyed control leaves the order";
    engine->FocusNextControl(gone);
    engine->FocusPreviousControl(gone);
    EXPECT_EQ(platform::GetFocus(), all[0]) << "an unknown control changes nothing";
}

TEST_F(GameEngineControlsTest, MouseOverAShownControlGoesToItInsteadOfTheGame) {
    Counter counter;
    Button button(String("OK"));
    button.SetBounds(10, 10, 80, 30);
    button.AddListener(&counter);
    Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20));
    Send(WM_LBUTTONUP, 0, MAKELPARAM(20, 20));
    EXPECT_EQ(game->buttonEvents, 2) << "a hidden button leaves the click to the game";
    button.Show();
    // The button covers x 10 to 90 and y 10 to 40, so (20, 20) is over it and (150, 80) is not.
    // Now that it is shown, the move, press and release all stay away from the game, whose count
    // remains at the 2 from the hidden button's click.
    Send(WM_MOUSEMOVE, 0, MAKELPARAM(20, 20));
    Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20));
    Send(WM_LBUTTONUP, 0, MAKELPARAM(20, 20));
    EXPECT_EQ(counter.count, 1);
    EXPECT_EQ(game->buttonEvents, 2);
    EXPECT_EQ(game->moves, 0);
    Send(WM_MOUSEMOVE, 0, MAKELPARAM(150, 80));
    EXPECT_EQ(game->moves, 1);
    EXPECT_EQ(engine->GetMouseX(), 150);
}

TEST_F(GameEngineControlsTest, TheWheelReachesTheGameExceptOverAShownControl) {
    TextBox box(String("text"));
    box.SetBounds(10, 10, 100, 30);
    Button button(String("OK"));
    button.SetBounds(10, 60, 80, 30);
    // The high word carries the distance and the low word the key flags. A distance of -240 is
    // stored as the word 65296, so the handler has to read it back as signed to give the game
    // -240.
    const WPARAM up = (static_cast<WPARAM>(WHEEL_DELTA) << 16) | MK_SHIFT;
    const WPARAM down = static_cast<WPARAM>(static_cast<WORD>(-2 * WHEEL_DELTA)) << 16;
    // The box is still hidden, so this message becomes wheels[0]; the same message sent after Show
    // does not reach the game.
    Send(WM_MOUSEWHEEL, up, MAKELPARAM(20, 20));
    box.Show();
    button.Show();
    Send(WM_MOUSEWHEEL, up, MAKELPARAM(20, 20));   // over the text box
    Send(WM_MOUSEWHEEL, down, MAKELPARAM(20, 70)); // over the button
    EXPECT_EQ(box.GetText().ToWideText(), std::wstring(L"text"));
    Send(WM_MOUSEWHEEL, down, MAKELPARAM(150, 80));
    ASSERT_EQ(game->wheels.size(), 2u);
    EXPECT_EQ(game->wheels[0].x, 20);
    EXPECT_EQ(game->wheels[0].y, 20);
    EXPECT_EQ(game->wheels[0].distance, 120);
    EXPECT_EQ(game->wheels[0].flags, MK_SHIFT);
    EXPECT_EQ(game->wheels[1].x, 150);
    EXPECT_EQ(game->wheels[1].y, 80);
    EXPECT_EQ(game->wheels[1].distance, -240);
    EXPECT_EQ(game->wheels[1].flags, 0u);
    EXPECT_EQ(game->moves, 0);
    EXPECT_EQ(game->buttonEvents, 0);
}

TEST_F(GameEngineControlsTest, KeysAndCharactersReachTheFocusedControl) {
    Counter counter;
    TextBox box;
    box.AddListener(&counter);
    // Key messages name no control; they go to the one with the focus, here the text box.
    platform::SetFocus(Controls().back());
    for (const wchar_t c : std::wstring(L"hi")) Send(WM_CHAR, static_cast<WPARAM>(c), 1);
    // Return notifies the listener once for the press and release together, and adds nothing to
    // the text.
    Send(WM_KEYDOWN, VK_RETURN, 0);
    Send(WM_KEYUP, VK_RETURN, 0);
    EXPECT_STREQ(box.GetText().ToWideText(), L"hi");
    EXPECT_EQ(counter.count, 1);
}

TEST_F(GameEngineControlsTest, ColourMessagesAreAnsweredByTheControlTheyName) {
    TextBox box;
    box.SetBackgroundColor(1, 2, 3);
    box.SetForegroundColor(4, 5, 6);
    box.SetFont(String("Serif"), false, false, false, 12);
    // Taken before the button is made, since back() means the button from then on.
    const HWND boxHandle = Controls().back();
    Button button;
    button.SetFont(String("Sans"), false, false, false, 12);
    const HWND buttonHandle = Controls().back();
    // A text box answers the edit message only; a button selects its font for either.
    const struct {
        UINT message;
        HWND control;
        bool answered;
    } cases[] = {{WM_CTLCOLOREDIT, boxHandle, true},
                 {WM_CTLCOLORBTN, boxHandle, false},
                 {WM_CTLCOLORBTN, buttonHandle, true},
                 {WM_CTLCOLOREDIT, buttonHandle, true}};
    for (const auto& c : cases) {
        // A new context for each row keeps a font selected by an earlier row from looking like an
        // answer.
        platform::DeviceContext context;
        // As in Win32, wParam carries the device context, lParam the control's handle, and the
        // result is the background brush.
        const auto brush = reinterpret_cast<platform::HBRUSH>(
            Send(c.message, reinterpret_cast<WPARAM>(&context), reinterpret_cast<LPARAM>(c.control)));
        const bool isBox = c.control == boxHandle;
        // The selected font is the sign of an answer. The brush cannot be, because a button
        // returns null even when it answers.
        EXPECT_EQ(context.font != nullptr, c.answered) << c.message << (isBox ? " box" : " button");
        if (isBox && c.answered) {
            ASSERT_NE(brush, nullptr);
            EXPECT_EQ(brush->color, RGB(1, 2, 3));
            EXPECT_EQ(context.textColor, RGB(4, 5, 6));
        } else {
            EXPECT_EQ(brush, nullptr) << c.message << (isBox ? " box" : " button");
        }
    }
}

} // namespace
