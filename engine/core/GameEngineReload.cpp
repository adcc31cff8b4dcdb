// What a host needs to swap the game's code while the engine runs: a call between frames, the game
// held still, and the game deleted with nothing of it left in use.
#include "engine/core/GameEngine.h"
#include "engine/platform/record/PaintCycle.h"
#include "engine/platform/timer/TimerQueue.h"

void GameEngine::SetBetweenFramesHook(std::function<void(long long frame)> hook) { betweenFrames = std::move(hook); }

void GameEngine::HoldGameStill(const std::function<void()>& work) {
    // Timers first: a timer callback never waits for the game lock, so holding them cannot deadlock.
    platform::TimerQueue& timers = platform::TimerQueue::Instance();
    timers.Hold(true);
    {
        auto lock = LockGame();
        work();
    }
    timers.Hold(false);
}

void GameEngine::DeleteGame() {
    auto lock = LockGame();
    game.reset();
    SetDefaultFont();
    if (paintCycle) paintCycle->Invalidate();
}
