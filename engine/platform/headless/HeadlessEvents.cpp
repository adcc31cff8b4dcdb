#include "engine/platform/headless/HeadlessEvents.h"

#include <utility>

#include "engine/platform/GameWindow.h"
#include "engine/platform/Gamepads.h"
#include "engine/platform/headless/HeadlessInput.h"

namespace platform {

HeadlessEvents::HeadlessEvents(GameWindow& target, Gamepads* pads)
    : window(target), gamepads(pads), translator(target.GetHandle()) {
    Queue(Input{});
    RoutePostedMessages(this);
}

HeadlessEvents::~HeadlessEvents() { RoutePostedMessages(nullptr); }

bool HeadlessEvents::Poll(PostedMessage& out) {
    Entry entry;
    while (translator.IsEmpty() && Take(entry)) {
        if (entry.posted) {
            out = entry.message;
            if (out.message == WM_PAINT && out.target == window.GetHandle()) paintPending.store(false);
            return true;
        }
        Apply(entry.input);
    }
    if (translator.IsEmpty()) TakeGamepadEvents();
    if (translator.Take(out)) return true;
    if (!quitPosted) return false;
    out = PostedMessage{nullptr, WM_QUIT, static_cast<WPARAM>(quitCode), 0};
    return true;
}

void HeadlessEvents::Wait() {
    if (!translator.IsEmpty() || quitPosted) return;
    std::unique_lock lock(mutex);
    arrived.wait(lock, [this] { return !queue.empty(); });
}

void HeadlessEvents::PostQuit(int code) {
    if (quitPosted) return;
    quitPosted = true;
    quitCode = code;
}

void HeadlessEvents::Invalidate() {
    if (paintPending.exchange(true)) return;
    Post({window.GetHandle(), WM_PAINT, 0, 0});
}

std::unique_ptr<SyntheticInput> HeadlessEvents::MakeSyntheticInput() { return std::make_unique<HeadlessInput>(*this); }

bool HeadlessEvents::Post(const PostedMessage& message) {
    {
        std::lock_guard lock(mutex);
        queue.push_back(Entry{true, message, {}});
    }
    arrived.notify_one();
    return true;
}

void HeadlessEvents::Queue(Input input) {
    {
        std::lock_guard lock(mutex);
        queue.push_back(Entry{false, {}, std::move(input)});
    }
    arrived.notify_one();
}

bool HeadlessEvents::Take(Entry& entry) {
    std::lock_guard lock(mutex);
    if (queue.empty()) return false;
    entry = std::move(queue.front());
    queue.pop_front();
    return true;
}

void HeadlessEvents::Apply(const Input& input) {
    switch (input.kind) {
    case Input::Kind::Shown:
        translator.Shown();
        Invalidate();
        break;
    case Input::Kind::Key:
        translator.Key(input.scancode, input.down);
        break;
    case Input::Kind::Text:
        translator.Text(input.text);
        break;
    case Input::Kind::MouseMove:
        translator.MouseMove(input.x, input.y);
        break;
    case Input::Kind::MouseButton:
        translator.MouseButton(input.button, input.down, input.x, input.y);
        break;
    case Input::Kind::Wheel:
        translator.Wheel(input.notches, input.x, input.y);
        break;
    case Input::Kind::Close:
        translator.Add(WM_DESTROY, 0, 0);
        break;
    }
}

void HeadlessEvents::TakeGamepadEvents() {
    if (gamepads == nullptr) return;
    gamepads->TakeQueuedEvents([this](const Gamepads::ButtonChange& change) {
        translator.Add(WM_GAMEPADBUTTON, static_cast<WPARAM>(change.pad),
                       MAKELPARAM(change.button, change.down ? 1 : 0));
    });
}

} // namespace platform
