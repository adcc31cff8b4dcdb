#pragma once
// Reaches into the engine's private state for tests, under the same locks the engine uses.

#include <mutex>

#include "engine/core/GameEngine.h"

class GameEngineTestAccess {
public:
    static DWORD KeyMask(GameEngine& engine) {
        std::lock_guard lock(engine.keyListMutex);
        return engine.keyMask;
    }
    /// Runs `action` while the keyboard thread cannot poll.
    template <typename Action> static void WhileKeyboardHeld(GameEngine& engine, Action action) {
        std::lock_guard lock(engine.keyListMutex);
        action();
    }
    static std::unique_lock<std::recursive_mutex> LockGame(GameEngine& engine) { return engine.LockGame(); }
    static bool KeyboardThreadJoinable(const GameEngine& engine) { return engine.keyboardThread.joinable(); }
    static bool KeyboardRunning(const GameEngine& engine) { return engine.keyboardRunning.load(); }
    static const WORD* WatchedKeys(GameEngine& engine) {
        std::lock_guard lock(engine.keyListMutex);
        return engine.watchedKeys.get();
    }
    static AbstractGame* Game(GameEngine& engine) { return engine.game.get(); }
};

namespace testing_support {

/// Deletes the engine singleton, if there is one, so each test starts from a fresh engine.
inline void DestroyEngine() {
    // Instance() would create one; the destructor clears the singleton pointer.
    delete GameEngine::Instance();
}

} // namespace testing_support
