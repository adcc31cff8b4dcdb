#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/core/AbstractGame.h"
#include "engine/platform/WinTypes.h"
#include "engine/types/String.h"

class StopWatch;

/// The process-wide engine: owns the window, the loops, the device resources and the game. Reached
/// through Instance(); created on the first call and deleted at the end of Run. Everything but
/// IsKeyHeld and the keyboard thread's own work runs on the main thread.
class GameEngine {
public:
    /// The single engine, constructed on the first call. Main thread.
    static GameEngine* Instance();

    virtual ~GameEngine();
    GameEngine(const GameEngine&) = delete;
    GameEngine& operator=(const GameEngine&) = delete;

    /// Installs the game; the engine owns it from now on and deletes it when the engine is deleted.
    void SetGame(AbstractGame* game);

    /// Runs the program: configure, window, device resources, GameBegin, the loop, GameFinish. Deletes
    /// the engine at its end. Returns the quit code, or 0 when the window could not be created.
    int Run(HINSTANCE instance, int showCommand);

    // Settings: read when the window and the render target are created, so they take effect inside
    // GameConfigure.
    void SetTitle(String title);
    void SetIcon(WORD id);
    void SetSmallIcon(WORD id);
    void SetWidth(int pixels);
    void SetHeight(int pixels);
    void EnableFrameLoop(bool on);
    /// One character per watched key, as its virtual-key code; lower-case letters mean their key.
    void SetWatchedKeys(String keys);
    void EnableVerticalSync(bool on);
    void SetInstanceHandle(HINSTANCE instance);

    HINSTANCE GetInstanceHandle() const { return instanceHandle; }
    HWND GetWindowHandle() const { return windowHandle; }
    int GetWidth() const { return width; }
    int GetHeight() const { return height; }
    String GetTitle() const { return title; }
    WORD GetIconId() const { return iconId; }
    WORD GetSmallIconId() const { return smallIconId; }
    bool IsFrameLoopEnabled() const { return frameLoop; }
    bool IsVerticalSyncEnabled() const { return verticalSync; }

    // Keyboard and mouse.
    /// Whether the key is down at this moment. Any thread.
    bool IsKeyHeld(int virtualKey) const;
    int GetMouseX() const { return mouseX; }
    int GetMouseY() const { return mouseY; }

    // Window and frame loop.
    bool CreateGameWindow(int showCommand);
    static LRESULT WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    /// The engine's window procedure: every window event arrives here as its Windows message.
    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void SetPaused(bool paused);
    bool IsPaused() const { return paused; }
    /// Ends the loop with exit code 0. Any thread.
    void RequestQuit();
    void RequestRepaint();
    void SetCursorVisible(bool visible);

    // Diagnostics.
    /// A warning box captioned with the title ("No Title", kept from then on, while it is empty).
    void ShowMessage(String text);
    void ShowMessage(int value);
    void ShowMessage(unsigned int value);
    void ShowMessage(double value);
    /// Text for whoever watches the program's diagnostics, unchanged (no line end added).
    void DebugOutput(String text) const;

protected:
    GameEngine();

    /// The keyboard thread's body: polls the watched keys every 16 ms and reports releases. Returns 0.
    virtual DWORD KeyboardLoop();

private:
    static DWORD KeyboardThreadEntry(GameEngine* engine);
    /// Polls every watched key once; returns the keys released since the last poll, in list order.
    int PollWatchedKeys(wchar_t (&released)[32]);
    /// Holds the game still: the keyboard thread takes it around KeyStroke, the main thread around
    /// every other callback, so no callback sees another's half-done work.
    [[nodiscard]] std::unique_lock<std::recursive_mutex> LockGame();

    static GameEngine* gameEngine;

    HINSTANCE instanceHandle = nullptr;
    HWND windowHandle = nullptr;
    String title{""};
    WORD iconId = 0;
    WORD smallIconId = 0;
    int width = 0;
    int height = 0;
    bool paused = true;
    bool frameLoop = false;
    std::thread keyboardThread;
    std::thread::id keyboardThreadId;
    std::atomic<bool> keyboardRunning{true};
    std::unique_ptr<WORD[]> watchedKeys;
    DWORD keyMask = 0;
    std::unique_ptr<AbstractGame> game;
    bool fullScreen = false;
    int mouseX = 0;
    int mouseY = 0;
    bool painting = false;
    bool verticalSync = true;
    int windowedLeft = 0;
    int windowedTop = 0;
    bool deviceReady = false;
    std::unique_ptr<StopWatch> frameWatch;

    std::recursive_mutex gameMutex;
    std::mutex keyListMutex; // guards watchedKeys against replacement while the keyboard thread reads it
    std::mutex keyboardWakeMutex;
    std::condition_variable keyboardWake; // cuts the keyboard thread's sleep short when it must stop

    friend class GameEngineTestAccess;
};
