// Gamepads found, read and lost through the event pump, with SDL's virtual joysticks as the pads.
#include "engine/platform/Gamepads.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/MessageQueue.h"
#include "engine/platform/sdl/EventPump.h"
#include "engine/platform/sdl/Window.h"
#include "tests/support/VirtualGamepad.h"

namespace {

using testing_support::VirtualGamepad;

// One gamepad button message, unpacked. The defaulted comparison lets a test check a whole list of
// them, order included, with one EXPECT_EQ.
struct Press {
    int pad;
    int button;
    bool down;
    bool operator==(const Press&) const = default;
};

class GamepadsTest : public ::testing::Test {
protected:
    void SetUp() override {
        VirtualGamepad::AllowWithoutFocus();
        std::string error;
        window = platform::Window::Create({"Pads", 100, 100, {}}, error);
        ASSERT_TRUE(window) << error;
        pads = std::make_unique<platform::Gamepads>();
        // The pump gets a plain pointer and does not own the pads, so they have to outlive it.
        pump = std::make_unique<platform::EventPump>(*window, pads.get());
        Poll();
    }

    /// Takes every queued message; the gamepad button messages among them.
    std::vector<Press> Poll() {
        std::vector<Press> presses;
        platform::PostedMessage message{};
        while (pump->Poll(message)) {
            // Messages other than button changes are taken from the queue and dropped, so a call
            // leaves it empty whatever it returns.
            if (message.message != WM_GAMEPADBUTTON) continue;
            EXPECT_EQ(message.target, window->GetHandle());
            // wParam holds the pad number; lParam holds the button in its low word and a non-zero
            // high word for a press. An lParam of 0x00010002 therefore reads as button 2, down.
            presses.push_back({static_cast<int>(message.wParam), LOWORD(static_cast<std::uintptr_t>(message.lParam)),
                               HIWORD(static_cast<std::uintptr_t>(message.lParam)) != 0});
        }
        return presses;
    }

    std::unique_ptr<platform::Window> window;
    std::unique_ptr<platform::Gamepads> pads;
    // Members are destroyed in reverse order, so the pump goes before the pads and the window it
    // refers to.
    std::unique_ptr<platform::EventPump> pump;
};

TEST_F(GamepadsTest, APadPluggedInIsFoundAndItsButtonsReportChanges) {
    EXPECT_EQ(pads->Count(), 0);
    VirtualGamepad pad;
    ASSERT_TRUE(pad.Plugged());
    // Plugging in alone changes nothing in the pads; the pump has to handle the event first, so
    // each test polls between acting on a pad and asking for its state.
    Poll();
    ASSERT_EQ(pads->Count(), 1);
    EXPECT_TRUE(pads->IsConnected(0));
    EXPECT_FALSE(pads->IsConnected(1));

    pad.SetButton(GAMEPAD_BUTTON_A, true);
    pad.SetButton(GAMEPAD_BUTTON_DPAD_LEFT, true);
    // Both changes were made before the poll, and they come out as two messages in the order they
    // were made.
    EXPECT_EQ(Poll(), (std::vector<Press>{{0, GAMEPAD_BUTTON_A, true}, {0, GAMEPAD_BUTTON_DPAD_LEFT, true}}));
    EXPECT_TRUE(pads->IsButtonHeld(0, GAMEPAD_BUTTON_A));
    EXPECT_TRUE(pads->IsButtonHeld(0, GAMEPAD_BUTTON_DPAD_LEFT));
    EXPECT_FALSE(pads->IsButtonHeld(0, GAMEPAD_BUTTON_B));

    pad.SetButton(GAMEPAD_BUTTON_A, false);
    // Only the change is reported: the other button is still held and gives no message.
    EXPECT_EQ(Poll(), (std::vector<Press>{{0, GAMEPAD_BUTTON_A, false}}));
    EXPECT_FALSE(pads->IsButtonHeld(0, GAMEPAD_BUTTON_A));
    EXPECT_TRUE(pads->IsButtonHeld(0, GAMEPAD_BUTTON_DPAD_LEFT));

    // Out of range asks nothing of anybody.
    for (const auto& [number, button] :
         {std::pair{0, -1}, {0, GAMEPAD_BUTTON_COUNT}, {-1, 0}, {1, 0}, {GAMEPAD_MAX_PADS, 0}})
        EXPECT_FALSE(pads->IsButtonHeld(number, button)) << number << " " << button;
}

TEST_F(GamepadsTest, AxesReadFromMinusOneToOneWithADeadZoneAtRest) {
    VirtualGamepad pad;
    ASSERT_TRUE(pad.Plugged());
    Poll();
    // Readings inside a tenth of the range are 0, and the rest is stretched to start from 0 again.
    // Raw 2000 is 0.061 and -3000 is -0.092, both inside; 16384 is 0.5, which becomes (0.5 - 0.1)
    // / 0.9, about 0.444. A trigger at raw 0 counts as 16384 of 32767 and so gives the same value.
    const struct {
        int axis;
        std::int16_t raw;
        double reading;
    } cases[] = {
        {GAMEPAD_AXIS_LEFT_X, 32767, 1.0},
        {GAMEPAD_AXIS_LEFT_X, -32768, -1.0},
        {GAMEPAD_AXIS_LEFT_Y, 2000, 0.0},  // inside the dead zone
        {GAMEPAD_AXIS_LEFT_Y, -3000, 0.0}, // inside the dead zone
        {GAMEPAD_AXIS_RIGHT_X, 16384, (16384 / 32767.0 - 0.1) / 0.9},
        {GAMEPAD_AXIS_RIGHT_Y, -16384, -(16384 / 32767.0 - 0.1) / 0.9},
        // A virtual pad's triggers span the whole raw range: its lowest value is released, 0 half-way.
        {GAMEPAD_AXIS_LEFT_TRIGGER, 32767, 1.0},
        {GAMEPAD_AXIS_RIGHT_TRIGGER, -32768, 0.0},
        {GAMEPAD_AXIS_RIGHT_TRIGGER, 0, (16384 / 32767.0 - 0.1) / 0.9},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(::testing::Message() << entry.axis << " " << entry.raw);
        pad.SetAxis(entry.axis, entry.raw);
        Poll();
        // The tolerance also covers -32768, which lies one step further from zero than 32767.
        EXPECT_NEAR(pads->Axis(0, entry.axis), entry.reading, 1e-3);
    }
    // An unknown axis or a pad that is not there reads as exactly 0, like a stick at rest.
    EXPECT_EQ(pads->Axis(0, -1), 0.0);
    EXPECT_EQ(pads->Axis(0, GAMEPAD_AXIS_COUNT), 0.0);
    EXPECT_EQ(pads->Axis(1, GAMEPAD_AXIS_LEFT_X), 0.0);
}

TEST_F(GamepadsTest, UnpluggingLetsHeldButtonsGoAndNumbersStayWhileConnected) {
    auto first = std::make_unique<VirtualGamepad>();
    VirtualGamepad second;
    ASSERT_TRUE(first->Plugged() && second.Plugged());
    Poll();
    ASSERT_EQ(pads->Count(), 2);

    // The second pad is pressed first and holds a button of its own, so the checks after the
    // unplugging can tell whether its state was mixed up with the first one's.
    second.SetButton(GAMEPAD_BUTTON_START, true);
    first->SetButton(GAMEPAD_BUTTON_B, true);
    first->SetButton(GAMEPAD_BUTTON_Y, true);
    first->SetAxis(GAMEPAD_AXIS_LEFT_X, 32767);
    Poll();
    ASSERT_TRUE(pads->IsButtonHeld(1, GAMEPAD_BUTTON_START));

    first->Unplug();
    // The lost pad can no longer report releases, so they are made for it, one for each held
    // button. Without them, whoever follows the messages would see those buttons down for good.
    EXPECT_EQ(Poll(), (std::vector<Press>{{0, GAMEPAD_BUTTON_B, false}, {0, GAMEPAD_BUTTON_Y, false}}));
    // One pad is left, but its number is 1. The count is therefore no upper bound for the numbers
    // in use; IsConnected has to be asked for each.
    EXPECT_EQ(pads->Count(), 1);
    EXPECT_FALSE(pads->IsConnected(0));
    EXPECT_FALSE(pads->IsButtonHeld(0, GAMEPAD_BUTTON_B));
    EXPECT_EQ(pads->Axis(0, GAMEPAD_AXIS_LEFT_X), 0.0);
    // The other pad keeps its number and its state.
    EXPECT_TRUE(pads->IsConnected(1));
    EXPECT_TRUE(pads->IsButtonHeld(1, GAMEPAD_BUTTON_START));

    // The next pad takes the free number.
    VirtualGamepad third;
    ASSERT_TRUE(third.Plugged());
    Poll();
    EXPECT_EQ(pads->Count(), 2);
    EXPECT_TRUE(pads->IsConnected(0));
    // B was held when number 0 became free, and its new holder must not inherit that.
    EXPECT_FALSE(pads->IsButtonHeld(0, GAMEPAD_BUTTON_B));
    third.SetButton(GAMEPAD_BUTTON_X, true);
    EXPECT_EQ(Poll(), (std::vector<Press>{{0, GAMEPAD_BUTTON_X, true}}));
}

TEST_F(GamepadsTest, APumpWithoutPadsPassesControllerEventsBy) {
    // This pump is given no pads. Both pumps draw on SDL's one event queue, and only this one is
    // polled from here on, so the fixture's pads never hear of the new pad.
    platform::EventPump bare(*window);
    VirtualGamepad pad;
    ASSERT_TRUE(pad.Plugged());
    pad.SetButton(GAMEPAD_BUTTON_A, true);
    platform::PostedMessage message{};
    int gamepadMessages = 0;
    while (bare.Poll(message)) gamepadMessages += message.message == WM_GAMEPADBUTTON ? 1 : 0;
    EXPECT_EQ(gamepadMessages, 0);
    EXPECT_EQ(pads->Count(), 0) << "nothing fed the pads";
}

} // namespace
