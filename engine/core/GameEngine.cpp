/*
 * Builds and tears down the single engine object, stores its settings and runs the thread that
 * reports released watched keys. Key input takes two paths: DispatchKey feeds window messages to
 * keyFrames and the game, while KeyboardLoop polls the platform and calls KeyStroke. Both hold
 * gameMutex around the game's callbacks. A new watched-key list is swapped in under keyListMutex,
 * and NudgeKeyboard then wakes the polling thread, as it does when the platform observes a
 * key-down.
 */
#include "engine/core/GameEngine.h"

#include <chrono>
#include <cstdlib>

#include "engine/drawing/Font.h"
#include "engine/events/StopWatch.h"
#include "engine/platform/Backend.h"
#include "engine/platform/Clock.h"
#include "engine/platform/EventSource.h"
#include "engine/platform/GameWindow.h"
#include "engine/platform/Gamepads.h"
#include "engine/platform/KeyFrames.h"
#include "engine/platform/KeyTable.h"
#include "engine/platform/MessageBox.h"
#include "engine/platform/SyntheticInput.h"
#include "engine/platform/canvas/Canvas.h"
#include "engine/platform/console/Console.h"
#include "engine/platform/headless/DrivenRun.h"
#include "engine/platform/record/PaintCycle.h"

GameEngine* GameEngine::gameEngine = nullptr;

namespace {
constexpr auto kKeyboardPollInterval = std::chrono::milliseconds(16);
} // namespace

GameEngine* GameEngine::Instance() {
    // The null check takes no lock, so the first call must finish before other threads call. The
    // destructor clears the pointer, so a later call makes a new engine.
    if (gameEngine == nullptr) gameEngine = new GameEngine();
    return gameEngine;
}

GameEngine::GameEngine() {
    std::srand(platform::GetTickCount());
    keyFrames = std::make_unique<platform::KeyFrames>();
    CreateFactories();
    // The thread starts polling at once; it does nothing until keys are watched.
    keyboardThread = std::thread(&GameEngine::KeyboardThreadEntry, this);
    keyboardThreadId = keyboardThread.get_id();
    platform::SetKeyDownObserver([this] { NudgeKeyboard(); });
}

GameEngine::~GameEngine() {
    consoleOutput.reset();
    // The observer captures this, so it is removed before the members it uses go away.
    platform::SetKeyDownObserver(nullptr);
    {
        // Clearing the flag under the wake mutex keeps the thread from testing its condition just
        // before the change and then sleeping through the notification.
        std::lock_guard lock(keyboardWakeMutex);
        keyboardRunning.store(false);
    }
    keyboardWake.notify_all();
    // The thread calls into the game and reads watchedKeys, so it must have ended before either is
    // freed.
    if (keyboardThread.joinable()) keyboardThread.join();
    watchedKeys.reset();
    frameWatch.reset();
    game.reset();
    defaultFont.reset();
    ReleaseDeviceResources();
    ReleaseFactories();
    if (gameEngine == this) gameEngine = nullptr;
}

void GameEngine::SetGame(AbstractGame* newGame) {
    // Replacing the game deletes the old one; the lock keeps that from happening while its
    // KeyStroke runs.
    auto lock = LockGame();
    game.reset(newGame);
}

void GameEngine::SetTitle(String newTitle) { title = newTitle; }
void GameEngine::SetIcon(WORD id) { iconId = id; }
void GameEngine::SetSmallIcon(WORD id) { smallIconId = id; }
void GameEngine::SetWidth(int pixels) { width = pixels; }
void GameEngine::SetHeight(int pixels) { height = pixels; }
void GameEngine::EnableFrameLoop(bool on) { frameLoop = on; }
void GameEngine::EnableVerticalSync(bool on) { verticalSync = on; }
void GameEngine::SetInstanceHandle(HINSTANCE instance) { instanceHandle = instance; }

void GameEngine::SetWatchedKeys(String keys) {
    const int count = keys.GetLength();
    auto list = std::make_unique<WORD[]>(static_cast<std::size_t>(count) + 1);
    for (int i = 0; i < count; ++i) {
        const wchar_t key = keys.CharAt(i);
        // For example, L'a' (97) becomes 65, the virtual-key code of A; other characters pass
        // unchanged.
        list[i] = static_cast<WORD>(key >= L'a' && key <= L'z' ? key - 32 : key);
    }
    list[count] = 0;
    ReplaceWatchedKeys(std::move(list));
}

void GameEngine::SetWatchedKeyCodes(std::initializer_list<int> codes) { SetWatchedKeyCodes(std::vector<int>(codes)); }

void GameEngine::SetWatchedKeyCodes(const std::vector<int>& codes) {
    auto list = std::make_unique<WORD[]>(codes.size() + 1);
    std::size_t count = 0;
    // 0 would end the list early; codes past 255 are no key's.
    for (const int code : codes) {
        // Kept codes are packed together: 0, 65, 300 gives the list 65, 0.
        if (code >= 1 && code < platform::kKeyCount) list[count++] = static_cast<WORD>(code);
    }
    list[count] = 0;
    ReplaceWatchedKeys(std::move(list));
}

void GameEngine::ReplaceWatchedKeys(std::unique_ptr<WORD[]> list) {
    {
        std::lock_guard lock(keyListMutex);
        // The old list is freed here, under the mutex PollWatchedKeys holds while reading it.
        watchedKeys = std::move(list);
    }
    NudgeKeyboard(); // a key already held becomes visible without waiting for the next key-down
}

void GameEngine::NudgeKeyboard() {
    {
        std::lock_guard lock(keyboardWakeMutex);
        // The flag outlasts the notification, so a nudge that arrives while the thread is still
        // polling prevents the next long sleep.
        keyboardNudged = true;
    }
    keyboardWake.notify_all();
}

// Asks the platform directly, as the polling does, so it can differ from IsKeyDown until the key's
// message is dispatched.
bool GameEngine::IsKeyHeld(int virtualKey) const { return platform::IsKeyDown(virtualKey); }

bool GameEngine::IsKeyDown(int virtualKey) const { return keyFrames->IsDown(virtualKey); }

bool GameEngine::IsKeyPressed(int virtualKey) const { return keyFrames->WasPressed(virtualKey); }

bool GameEngine::IsKeyReleased(int virtualKey) const { return keyFrames->WasReleased(virtualKey); }

void GameEngine::DispatchKey(UINT message, WPARAM wParam) {
    auto lock = LockGame();
    // A character message carries text, not a key code, so it must not reach keyFrames.
    if (message == WM_CHAR) {
        if (game) game->TextEvent(String(static_cast<wchar_t>(wParam)));
        return;
    }
    const int key = static_cast<int>(wParam);
    if (message == WM_KEYDOWN) {
        // Press runs even without a game, which keeps the key state current for one installed
        // later.
        const bool isRepeat = keyFrames->Press(key);
        if (game) game->KeyDownEvent(key, isRepeat);
    } else if (keyFrames->Release(key) && game) {
        game->KeyUpEvent(key);
    }
}

void GameEngine::ReleaseFrameKeys() {
    auto lock = LockGame();
    for (const int key : keyFrames->ReleaseAll()) {
        if (game) game->KeyUpEvent(key);
    }
}

// The mutex is recursive, so a callback may call an engine method that locks again on the same
// thread. The caller must keep the returned lock for as long as the game has to stay still.
std::unique_lock<std::recursive_mutex> GameEngine::LockGame() { return std::unique_lock(gameMutex); }

DWORD GameEngine::KeyboardThreadEntry(GameEngine* engine) { return engine->KeyboardLoop(); }

int GameEngine::PollWatchedKeys(wchar_t (&released)[kPolledKeyLimit]) {
    std::lock_guard lock(keyListMutex);
    int count = 0;
    if (!watchedKeys) return count;
    for (int i = 0; i < kPolledKeyLimit && watchedKeys[i] != 0; ++i) {
        // Bits belong to list positions, not key codes. With A first in the list, holding it sets
        // bit 0; the first poll that finds it up reports A and clears the bit.
        const DWORD bit = DWORD{1} << i;
        if (platform::IsKeyDown(watchedKeys[i])) {
            keyMask |= bit;
        } else if (keyMask & bit) {
            released[count++] = static_cast<wchar_t>(watchedKeys[i]);
            keyMask &= ~bit;
        }
    }
    return count;
}

DWORD GameEngine::KeyboardLoop() {
    while (keyboardRunning.load()) {
        // Once the stepped flag is seen, the other loop takes over for the rest of the thread's
        // life.
        if (keyboardStepped.load()) return SteppedKeyboardLoop();
        wchar_t released[kPolledKeyLimit];
        const int count = PollWatchedKeys(released);
        for (int i = 0; i < count && keyboardRunning.load(); ++i) {
            // Locked per key, after PollWatchedKeys has let go of keyListMutex, so KeyStroke can
            // itself replace the watched keys without deadlock.
            auto lock = LockGame();
            if (game) game->KeyStroke(released[i]);
        }
        // While no watched key is held nothing can be released, so the thread sleeps until a key goes
        // down instead of waking 60 times a second; while one is held it polls every 16 ms.
        std::unique_lock lock(keyboardWakeMutex);
        const auto woken = [this] { return !keyboardRunning.load() || keyboardNudged; };
        if (keyMask == 0) {
            keyboardWake.wait(lock, woken);
        } else {
            // A nudge does not shorten this wait, since the next poll is at most about 16 ms away;
            // shutdown does.
            keyboardWake.wait_for(lock, kKeyboardPollInterval, [this] { return !keyboardRunning.load(); });
        }
        keyboardNudged = false;
    }
    return 0;
}

void GameEngine::ShowMessage(String text) {
    if (title.GetLength() == 0) title = String("No Title");
    platform::ShowMessageBox(title.ToWideText(), text.ToWideText(), platform::MessageKind::Warning);
}

void GameEngine::ShowMessage(int value) { ShowMessage(String("") + value); }
void GameEngine::ShowMessage(unsigned int value) { ShowMessage(String("") + value); }
void GameEngine::ShowMessage(double value) { ShowMessage(String("") + value); }

void GameEngine::DebugOutput(String text) const { platform::WriteDebugOutput(text.ToWideText()); }
