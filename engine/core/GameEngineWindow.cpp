// Window, message and frame loop, and mouse dispatch of the engine.
#include "engine/core/GameEngine.h"

#include <string>

#include "engine/events/StopWatch.h"
#include "engine/platform/Backend.h"
#include "engine/platform/Diagnostics.h"
#include "engine/platform/EventSource.h"
#include "engine/platform/GameWindow.h"
#include "engine/platform/Gamepads.h"
#include "engine/platform/KeyFrames.h"
#include "engine/platform/MessageQueue.h"
#include "engine/platform/SignalWatch.h"
#include "engine/platform/Utf8.h"
#include "engine/platform/controls/ChildWindows.h"
#include "engine/platform/controls/ControlInput.h"
#include "engine/platform/headless/DrivenRun.h"
#include "engine/platform/record/PaintCycle.h"
#include "engine/platform/resources/Resources.h"

namespace {
constexpr double kLongestFrame = 0.05;
// Not the quit code of any orderly end: a program without its window has failed.
constexpr int kNoWindowExitCode = 1;
// A run setting that does not fit: the run never started.
constexpr int kBadSettingExitCode = 2;

std::span<const std::byte> FindIcon(WORD iconId, WORD smallIconId) {
    // SDL has one icon per window: the large one, else the small one.
    for (const WORD id : {iconId, smallIconId}) {
        if (const auto icon = platform::FindResource(id, L"ICON"); icon && !icon->empty()) return *icon;
    }
    return {};
}
} // namespace

int GameEngine::Run(HINSTANCE instance, int showCommand) {
    if (Instance() == nullptr) return 0;
    // Outlives the engine, so that a termination request during GameFinish or the clean-up still works.
    const auto signals = platform::SignalWatch::Start();
    SetInstanceHandle(instance);
    if (!PrepareRun()) return kBadSettingExitCode;
    const bool driven = drivenRun != nullptr;
    frameWatch = std::make_unique<StopWatch>();
    frameWatch->Reset();
    {
        auto lock = LockGame();
        if (game) game->GameConfigure(instance);
    }
    if (!CreateGameWindow(showCommand)) {
        if (driven) EndDrivenServices();
        return kNoWindowExitCode;
    }
    CreateDeviceResources();
    if (driven) PrepareDrivenWindow();
    {
        auto lock = LockGame();
        if (game) game->GameBegin();
    }
    RequestRepaint();
    // The key table is process-wide, so the keyboard thread needs no attaching to this thread's input.
    const int exitCode = driven ? RunDrivenLoop() : RunMessageLoop();
    if (signals) signals->LoopEnded();
    {
        auto lock = LockGame();
        if (game) game->GameFinish();
    }
    delete this; // the destructor also clears the singleton pointer
    if (driven) EndDrivenServices();
    return exitCode;
}

int GameEngine::RunMessageLoop() {
    platform::PostedMessage message{};
    for (;;) {
        if (betweenFrames) betweenFrames(0);
        if (eventSource->Poll(message)) {
            if (message.message == WM_QUIT) return static_cast<int>(message.wParam);
            DispatchPosted(message);
        } else if (paused || !frameLoop) {
            eventSource->Wait();
        } else {
            RunFrame();
        }
    }
}

void GameEngine::DispatchPosted(const platform::PostedMessage& message) {
    if (message.target == nullptr || message.target == windowHandle) {
        HandleMessage(windowHandle, message.message, message.wParam, message.lParam);
    } else {
        platform::DeliverToMessageTarget(message);
    }
}

void GameEngine::RunFrame() {
    double elapsed = frameWatch->GetElapsedTime();
    frameWatch->Reset();
    keyFrames->NextFrame();
    {
        auto lock = LockGame();
        if (game) game->PollKeyboard();
    }
    if (elapsed > kLongestFrame) elapsed = kLongestFrame;
    {
        auto lock = LockGame();
        if (game) game->GameUpdate(elapsed);
    }
    PaintFrame();
}

bool GameEngine::CreateGameWindow(int) {
    platform::WindowSettings settings;
    settings.title = platform::ToUtf8(title.ToWideText());
    settings.width = width;
    settings.height = height;
    settings.icon = FindIcon(iconId, smallIconId);
    std::string error;
    // Outside Run (the engine's tests) the window is the desktop's.
    if (!backend) backend = platform::Backend::Start(platform::Backend::Kind::Desktop);
    auto created = backend->CreateGameWindow(settings, error);
    if (!created) {
        platform::Diagnostics::Report((settings.title.empty() ? std::string("Game") : settings.title) +
                                      ": cannot open the window: " + error);
        return false;
    }
    window = std::move(created);
    gamepads = std::make_unique<platform::Gamepads>();
    eventSource = backend->CreateEventSource(*window, gamepads.get());
    window->ShowCursor(cursorCount >= 0);
    HandleMessage(window->GetHandle(), WM_CREATE, 0, 0);
    windowHandle = window->GetHandle();
    platform::SetRepaintHandler([](HWND) {
        if (gameEngine != nullptr) gameEngine->RequestRepaint();
    });
    return true;
}

LRESULT GameEngine::WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return Instance()->HandleMessage(window, message, wParam, lParam);
}

LRESULT GameEngine::HandleMessage(HWND target, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        windowHandle = target;
        return 0;
    case WM_DESTROY:
        if (eventSource) eventSource->PostQuit(0);
        return 0;
    case WM_SIZE:
        // The window's picture is to be shown anew; the last frame is no guide to what it shows.
        if (paintCycle) paintCycle->Invalidate();
        if (wParam == SIZE_MAXIMIZED && window) window->SetBordered(false);
        return 0;
    case WM_ACTIVATE:
        if (wParam == WA_INACTIVE) ReleaseFrameKeys();
        SetPaused(wParam == WA_INACTIVE);
        return 0;
    case WM_PAINT:
        // An exposed or repainted window is drawn and presented whole, also by the frame loop.
        if (paintCycle) paintCycle->Invalidate();
        if (!frameLoop && deviceReady) PaintFrame();
        return 0;
    case WM_EXPOSED:
        PresentKeptPicture();
        return 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        // Over a shown control the mouse is the control's, not the game's.
        if (!platform::RouteMouse(message, wParam, lParam)) DispatchMouse(message, wParam, lParam);
        return 0;
    case WM_MOUSEWHEEL:
        if (!platform::IsOverControl({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)})) DispatchWheel(wParam, lParam);
        return 0;
    case WM_GAMEPADBUTTON:
        DispatchGamepadButton(wParam, lParam);
        return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
        platform::RouteKey(message, wParam, lParam);
        DispatchKey(message, wParam);
        return 0;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
        // Each kind of control answers its own colour message: a text box the edit one, a button the
        // button one.
        return platform::SendMessage(reinterpret_cast<HWND>(lParam), message, wParam, lParam);
    case WM_ENTERSIZEMOVE:
        SetPaused(true);
        return 0;
    case WM_EXITSIZEMOVE:
        SetPaused(false);
        return 0;
    default:
        // What the default window procedure would do: nothing that this platform needs (Alt opens no
        // menu, keys are read by polling).
        return 0;
    }
}

void GameEngine::DispatchMouse(UINT message, WPARAM wParam, LPARAM lParam) {
    const int x = LOWORD(static_cast<std::uintptr_t>(lParam));
    const int y = HIWORD(static_cast<std::uintptr_t>(lParam));
    auto lock = LockGame();
    if (message == WM_MOUSEMOVE) {
        mouseX = x;
        mouseY = y;
        if (game) game->MouseMoveEvent(x, y, wParam);
        return;
    }
    const bool isLeft = message == WM_LBUTTONDOWN || message == WM_LBUTTONUP;
    const bool isDown = message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN;
    if (game) game->MouseButtonEvent(isLeft, isDown, x, y, wParam);
}

void GameEngine::DispatchWheel(WPARAM wParam, LPARAM lParam) {
    auto lock = LockGame();
    if (game)
        game->MouseWheelEvent(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), GET_WHEEL_DELTA_WPARAM(wParam),
                              GET_KEYSTATE_WPARAM(wParam));
}

void GameEngine::SetPaused(bool newPaused) {
    if (!frameWatch) return;
    paused = newPaused;
    if (paused) {
        frameWatch->Stop();
    } else {
        frameWatch->Start();
    }
}

void GameEngine::RequestQuit() { platform::PostMessageToMainThread({windowHandle, WM_DESTROY, 0, 0}); }

void GameEngine::RequestRepaint() {
    if (eventSource) eventSource->Invalidate();
}

void GameEngine::SetCursorVisible(bool visible) {
    cursorCount += visible ? 1 : -1;
    if (window) window->ShowCursor(cursorCount >= 0);
    RequestRepaint();
}
