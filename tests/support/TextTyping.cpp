/*
 * Pushes text input events addressed to a small window of its own, then polls the engine's event
 * pump until it is empty and delivers that window's keyboard messages. If the window cannot be
 * created, the pump stays null and Type returns 0. With the default delivery,
 * GameEngine::Instance() must already exist when Type is called.
 */
#include "tests/support/TextTyping.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/core/GameEngine.h"
#include "engine/platform/sdl/EventPump.h"
#include "engine/platform/sdl/Window.h"

namespace testing_support {

namespace {
void DeliverToEngine(const platform::PostedMessage& message) {
    GameEngine* const engine = GameEngine::Instance();
    engine->HandleMessage(engine->GetWindowHandle(), message.message, message.wParam, message.lParam);
}

bool IsKeyboardMessage(UINT message) { return message == WM_CHAR || message == WM_KEYDOWN || message == WM_KEYUP; }

// The longest prefix of whole UTF-8 sequences that fits one text input event.
std::size_t PieceLength(std::string_view utf8) {
    // One byte of the event's text array is reserved for the terminating zero.
    constexpr std::size_t kCapacity = SDL_TEXTINPUTEVENT_TEXT_SIZE - 1;
    if (utf8.size() <= kCapacity) return utf8.size();
    // Steps back while the cut would fall inside a character: if a two-byte character starts at
    // byte 30 and the capacity is 31, the piece ends after 30 bytes.
    std::size_t length = kCapacity;
    while (length > 0 && (static_cast<unsigned char>(utf8[length]) & 0xC0) == 0x80) --length;
    return length;
}
} // namespace

TextTyping::TextTyping(Delivery deliverTo) : deliver(deliverTo ? std::move(deliverTo) : Delivery(DeliverToEngine)) {
    std::string error;
    window = platform::Window::Create({"Typing", 32, 32, {}}, error);
    if (!window) {
        ADD_FAILURE() << "no window for the text input events: " << error;
        return;
    }
    pump = std::make_unique<platform::EventPump>(*window);
    // The window's own start-up events (shown, focus) are not the test's input.
    platform::PostedMessage ignored{};
    while (pump->Poll(ignored)) {
    }
}

// Defined here because the header only declares Window and EventPump, and unique_ptr needs the
// full types to delete them.
TextTyping::~TextTyping() = default;

int TextTyping::Type(std::string_view utf8) {
    if (!pump) return 0;
    while (!utf8.empty()) {
        const std::size_t length = PieceLength(utf8);
        // Zero-filled, so the copied piece is already terminated.
        SDL_Event event{};
        event.text.type = SDL_TEXTINPUT;
        event.text.windowID = window->GetId();
        std::memcpy(event.text.text, utf8.data(), length);
        if (SDL_PushEvent(&event) != 1) ADD_FAILURE() << "SDL refused a text input event: " << SDL_GetError();
        utf8.remove_prefix(length);
    }
    int characters = 0;
    platform::PostedMessage message{};
    while (pump->Poll(message)) {
        // Polling has already taken the message, so whatever is skipped here is gone.
        if (message.target != window->GetHandle() || !IsKeyboardMessage(message.message)) continue;
        if (message.message == WM_CHAR) ++characters;
        deliver(message);
    }
    return characters;
}

} // namespace testing_support
