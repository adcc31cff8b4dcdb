/*
 * Merges made-up input and posted messages into one queue and hands them out through Poll. A
 * posted message leaves as it is, while input first passes through the translator, whose output is
 * emptied before the next entry is read, so the order holds. An end marker in the queue bounds
 * each drain. The mutex guards the queue and its marker flag; the translator and quit state are
 * used without it and belong to the main thread.
 */
#include "engine/platform/headless/HeadlessEvents.h"

#include <utility>

#include "engine/platform/GameWindow.h"
#include "engine/platform/Gamepads.h"
#include "engine/platform/headless/HeadlessInput.h"

namespace platform {

HeadlessEvents::HeadlessEvents(GameWindow& target, Gamepads* pads)
    : window(target), gamepads(pads), translator(target.GetHandle()) {
    // A default Input is of kind Shown. Queuing it before the route opens keeps it ahead of any
    // posted message.
    Queue(Input{});
    RoutePostedMessages(this);
}

HeadlessEvents::~HeadlessEvents() { EndRoute(this); }

bool HeadlessEvents::Poll(PostedMessage& out) {
    Entry entry;
    while (translator.IsEmpty() && Take(entry)) {
        if (entry.kind == Entry::Kind::Posted) {
            out = entry.message;
            // Cleared before the message is handled, so an Invalidate made while painting queues
            // another paint.
            if (out.message == WM_PAINT && out.target == window.GetHandle()) paintPending.store(false);
            return true;
        }
        Apply(entry.input);
    }
    if (translator.IsEmpty()) TakeGamepadEvents();
    if (translator.Take(out)) return true;
    // Quit comes only when nothing else is left, and the flag stays set, so later calls report it
    // again.
    if (!quitPosted) return false;
    out = PostedMessage{nullptr, WM_QUIT, static_cast<WPARAM>(quitCode), 0};
    return true;
}

void HeadlessEvents::Wait() {
    if (!translator.IsEmpty() || quitPosted) return;
    std::unique_lock lock(mutex);
    arrived.wait(lock, [this] {
        // The end of a drain is no event to wake for.
        if (!queue.empty() && queue.front().kind == Entry::Kind::EndOfDrain) {
            queue.pop_front();
            endQueued = false;
        }
        return !queue.empty();
    });
}

void HeadlessEvents::PostQuit(int code) {
    // The first exit code wins.
    if (quitPosted) return;
    quitPosted = true;
    quitCode = code;
}

void HeadlessEvents::Invalidate() {
    // Repeated calls collapse into one queued WM_PAINT until Poll hands it out.
    if (paintPending.exchange(true)) return;
    Post({window.GetHandle(), WM_PAINT, 0, 0});
}

std::unique_ptr<SyntheticInput> HeadlessEvents::MakeSyntheticInput() { return std::make_unique<HeadlessInput>(*this); }

bool HeadlessEvents::Post(const PostedMessage& message) {
    {
        std::lock_guard lock(mutex);
        queue.push_back(Entry{Entry::Kind::Posted, message, {}});
    }
    arrived.notify_one();
    return true;
}

void HeadlessEvents::Queue(Input input) {
    {
        std::lock_guard lock(mutex);
        queue.push_back(Entry{Entry::Kind::Input, {}, std::move(input)});
    }
    arrived.notify_one();
}

// endQueued is true exactly while a marker is in the queue. The queue is therefore never empty at
// front(), and Wait must clear the flag when it removes the marker.
bool HeadlessEvents::Take(Entry& entry) {
    std::lock_guard lock(mutex);
    // A drain begins: it ends where the queue ends now.
    if (!endQueued) {
        queue.push_back(Entry{});
        endQueued = true;
    }
    entry = std::move(queue.front());
    queue.pop_front();
    if (entry.kind != Entry::Kind::EndOfDrain) return true;
    endQueued = false;
    return false;
}

void HeadlessEvents::Apply(const Input& input) {
    switch (input.kind) {
    case Input::Kind::Shown:
        translator.Shown();
        // The current drain's marker is already queued, so this paint lands behind it. Apply must
        // run with the mutex free, because Invalidate locks it through Post.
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
        // The pad goes into wParam, the button into the low word of lParam and 1 or 0 for down or
        // up into the high word.
        translator.Add(WM_GAMEPADBUTTON, static_cast<WPARAM>(change.pad),
                       MAKELPARAM(change.button, change.down ? 1 : 0));
    });
}

} // namespace platform
