#pragma once
// The desktop's event source: SDL's events for the main window, translated into the engine's Windows
// messages, interleaved with the messages posted to the main thread (which travel in SDL's queue too).

#include <atomic>
#include <memory>

#include "engine/platform/EventSource.h"
#include "engine/platform/InputTranslator.h"

namespace platform {

class Gamepads;
class GameWindow;

/// Takes events from SDL's queue and hands them out one message at a time. Main thread, except
/// Invalidate.
class EventPump : public EventSource {
public:
    /// With `gamepads`, controller events update them and their button changes become WM_GAMEPADBUTTON
    /// messages; the pads must outlive the pump.
    explicit EventPump(GameWindow& window, Gamepads* gamepads = nullptr);
    /// Frees the posted messages still queued.
    ~EventPump() override;

    bool Poll(PostedMessage& out) override;
    void Wait() override;
    void PostQuit(int code) override;
    void Invalidate() override;
    /// Input pushed into SDL's queue as SDL's own events for this window.
    std::unique_ptr<SyntheticInput> MakeSyntheticInput() override;

private:
    void Translate(const void* sdlEvent);
    void TranslateWindowEvent(const void* sdlEvent);
    void TranslateGamepad(const void* sdlEvent);

    GameWindow& window;
    Gamepads* gamepads;
    InputTranslator translator;
    std::atomic<bool> paintPending{false};
    bool quitPosted = false;
    int quitCode = 0;
};

} // namespace platform
