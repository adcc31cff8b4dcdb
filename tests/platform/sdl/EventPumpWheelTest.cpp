// The wheel's SDL events as the engine's WM_MOUSEWHEEL, on the dummy video driver.
#include <SDL.h>
#include <gtest/gtest.h>

#include <optional>

#include "engine/platform/KeyTable.h"
#include "engine/platform/MessageQueue.h"
#include "engine/platform/sdl/EventPump.h"
#include "engine/platform/sdl/Window.h"

namespace {

// Gives each test its own window and pump, and turns one pushed SDL event into the message that
// the pump makes of it.
class EventPumpWheelTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        window = platform::Window::Create({"Wheel", 200, 100, {}}, error);
        ASSERT_TRUE(window) << error;
        pump = std::make_unique<platform::EventPump>(*window);
        // Creating the window can queue messages of its own; they are taken out so that the tests
        // start from an empty queue.
        Drain();
    }
    // Held keys are kept outside this fixture, so those pressed by one test would otherwise show
    // up as modifiers in the next.
    void TearDown() override { platform::ReleaseAllKeys(); }

    void Drain() {
        platform::PostedMessage message{};
        while (pump->Poll(message)) {
        }
    }
    /// Pushes one wheel event and returns the WM_MOUSEWHEEL it became, if any.
    std::optional<platform::PostedMessage> Wheel(int x, int y, Uint32 direction, Uint32 windowId) {
        SDL_Event event{};
        event.type = SDL_MOUSEWHEEL;
        event.wheel.windowID = windowId;
        event.wheel.x = x;
        event.wheel.y = y;
        event.wheel.direction = direction;
        // The two coordinates differ, so swapping them on the way to the message would be noticed.
        event.wheel.mouseX = 31;
        event.wheel.mouseY = 47;
        // SDL returns 1 when the event was queued, 0 when a filter dropped it and a negative value
        // on an error.
        EXPECT_EQ(SDL_PushEvent(&event), 1);
        std::optional<platform::PostedMessage> found;
        platform::PostedMessage message{};
        // Polling goes on after a match, so that nothing remains for the next call. Should several
        // wheel messages arrive, the last one is returned.
        while (pump->Poll(message)) {
            if (message.message == WM_MOUSEWHEEL) found = message;
        }
        return found;
    }

    std::unique_ptr<platform::Window> window;
    // Declared after the window so that it is destroyed first, since it was built on a reference
    // to that window.
    std::unique_ptr<platform::EventPump> pump;
};

TEST_F(EventPumpWheelTest, VerticalNotchesBecomeSignedDistancesAtTheMouse) {
    // One notch is 120, and a flipped direction reverses the sign: -2 flipped gives 240. The
    // distance travels in a signed 16-bit half of wParam, so 1000 notches (120000) must stop at
    // 32767 and -1000 at -32768; plain truncation would give unrelated values.
    const struct {
        int x, y;
        Uint32 direction;
        int distance;
    } cases[] = {
        {0, 1, SDL_MOUSEWHEEL_NORMAL, 120},      {0, -1, SDL_MOUSEWHEEL_NORMAL, -120},
        {0, 3, SDL_MOUSEWHEEL_NORMAL, 360},      {0, 1, SDL_MOUSEWHEEL_FLIPPED, -120},
        {0, -2, SDL_MOUSEWHEEL_FLIPPED, 240},    {2, 1, SDL_MOUSEWHEEL_NORMAL, 120}, // the horizontal part is dropped
        {0, 1000, SDL_MOUSEWHEEL_NORMAL, 32767}, {0, -1000, SDL_MOUSEWHEEL_NORMAL, -32768},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(::testing::Message() << entry.x << " " << entry.y << " " << entry.direction);
        const auto message = Wheel(entry.x, entry.y, entry.direction, window->GetId());
        ASSERT_TRUE(message);
        EXPECT_EQ(message->target, window->GetHandle());
        EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(message->wParam), entry.distance);
        EXPECT_EQ(GET_KEYSTATE_WPARAM(message->wParam), 0);
        EXPECT_EQ(GET_X_LPARAM(message->lParam), 31);
        EXPECT_EQ(GET_Y_LPARAM(message->lParam), 47);
    }
}

TEST_F(EventPumpWheelTest, HorizontalWheelsAndOtherWindowsGiveNothing) {
    EXPECT_FALSE(Wheel(1, 0, SDL_MOUSEWHEEL_NORMAL, window->GetId()));
    EXPECT_FALSE(Wheel(-3, 0, SDL_MOUSEWHEEL_FLIPPED, window->GetId()));
    // One more than the window's id stands for a foreign window; this event has a vertical notch,
    // so only the id can be the reason for the empty result.
    EXPECT_FALSE(Wheel(0, 1, SDL_MOUSEWHEEL_NORMAL, window->GetId() + 1));
}

TEST_F(EventPumpWheelTest, TheFlagsCarryTheHeldModifiers) {
    platform::SetKeyDown(VK_SHIFT, true);
    platform::SetKeyDown(VK_CONTROL, true);
    const auto message = Wheel(0, -1, SDL_MOUSEWHEEL_NORMAL, window->GetId());
    ASSERT_TRUE(message);
    EXPECT_EQ(GET_KEYSTATE_WPARAM(message->wParam), MK_SHIFT | MK_CONTROL);
    // Flags are in the low half of wParam and the distance in the high half. A negative distance
    // together with flags shows that the sign does not spill from one into the other.
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(message->wParam), -120);
}

} // namespace
