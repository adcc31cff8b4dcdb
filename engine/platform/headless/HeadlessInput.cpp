/*
 * Turns each synthetic action into an Input record and queues it on the event source. Nothing is
 * delivered during the call: the messages arise when Poll reaches the record. The last pointer
 * position is remembered here, because button and wheel calls carry none of their own.
 */
#include "engine/platform/headless/HeadlessInput.h"

#include <string>
#include <utility>

#include "engine/platform/KeyMap.h"
#include "engine/platform/headless/HeadlessEvents.h"

namespace platform {

namespace {
using Input = HeadlessEvents::Input;

Input Of(Input::Kind kind) {
    Input input;
    input.kind = kind;
    return input;
}
} // namespace

bool HeadlessInput::Key(int virtualKey, bool down) {
    // Through the scancode, as a desktop key event travels: a shared modifier code arrives as its left key.
    const int scancode = ScancodeFromVirtualKey(virtualKey);
    // A key without a scancode is refused and nothing is queued.
    if (scancode == 0) return false;
    Input input = Of(Input::Kind::Key);
    input.scancode = scancode;
    input.down = down;
    events.Queue(std::move(input));
    return true;
}

void HeadlessInput::Text(std::string_view utf8) {
    // Each piece becomes its own event. The loop ends only if TextPiece returns at least 1 for
    // text that is not empty.
    while (!utf8.empty()) {
        const std::size_t length = TextPiece(utf8);
        Input input = Of(Input::Kind::Text);
        // A text event's text ends at its first zero byte.
        const std::string_view piece = utf8.substr(0, length);
        // A piece without a zero byte is kept whole, since find then returns npos.
        input.text = std::string(piece.substr(0, piece.find('\0')));
        events.Queue(std::move(input));
        utf8.remove_prefix(length);
    }
}

void HeadlessInput::MouseMove(int x, int y) {
    // Stored for later MouseButton and Wheel calls: after a move to 30, 40 a click is reported at
    // 30, 40.
    pointerX = x;
    pointerY = y;
    Input input = Of(Input::Kind::MouseMove);
    input.x = x;
    input.y = y;
    events.Queue(std::move(input));
}

void HeadlessInput::MouseButton(bool left, bool down) {
    Input input = Of(Input::Kind::MouseButton);
    input.button = left ? InputTranslator::Button::Left : InputTranslator::Button::Right;
    input.down = down;
    input.x = pointerX;
    input.y = pointerY;
    events.Queue(std::move(input));
}

void HeadlessInput::Wheel(int notches) {
    Input input = Of(Input::Kind::Wheel);
    input.notches = notches;
    input.x = pointerX;
    input.y = pointerY;
    events.Queue(std::move(input));
}

void HeadlessInput::Close() { events.Queue(Of(Input::Kind::Close)); }

} // namespace platform
