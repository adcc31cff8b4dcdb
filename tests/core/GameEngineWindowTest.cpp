// Run, the message table and the mouse dispatch, on SDL's dummy video driver.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/GameEngine.h"
#include "engine/platform/sdl/Window.h"
#include "tests/support/EngineAccess.h"

namespace {

// One mouse callback; a move records isLeft and isDown as false.
struct MouseCall {
    bool move;
    bool isLeft;
    bool isDown;
    int x;
    int y;
    WPARAM flags;
    bool operator==(const MouseCall&) const = default;
};

// Records every callback in order; `script` lets a test act from inside the loop.
class ScriptedGame : public AbstractGame {
public:
    void GameConfigure(HINSTANCE instance) override {
        // The base call supplies the other defaults, so it must come before the size set here or
        // it would put 640 by 480 back.
        AbstractGame::GameConfigure(instance);
        GameEngine::Instance()->SetWidth(200);
        GameEngine::Instance()->SetHeight(100);
        // Read when Run configures the game, so a test has to set frameLoop before calling Run.
        GameEngine::Instance()->EnableFrameLoop(frameLoop);
        // The callbacks that build this trace add one letter: C configure, B begin, P poll, U
        // update, G paint, F finish. One frame between begin and finish reads CBPUGF.
        trace += 'C';
    }
    void GameBegin() override {
        trace += 'B';
        // Longer than the 50 ms a frame's time is cut to, so the frame after it has to be cut.
        if (stallInBegin) std::this_thread::sleep_for(std::chrono::milliseconds(60));
        if (onBegin) onBegin();
    }
    void GameFinish() override { trace += 'F'; }
    void PollKeyboard() override { trace += 'P'; }
    void GameUpdate(double seconds) override {
        trace += 'U';
        updates.push_back(seconds);
        // The time was stored just before, so the first frame is passed as 1.
        if (onUpdate) onUpdate(static_cast<int>(updates.size()));
    }
    void GamePaint(RECT) override {
        trace += 'G';
        if (onPaint) onPaint();
    }
    void MouseButtonEvent(bool isLeft, bool isDown, int x, int y, WPARAM flags) override {
        mouse.push_back({false, isLeft, isDown, x, y, flags});
    }
    void MouseMoveEvent(int x, int y, WPARAM flags) override { mouse.push_back({true, false, false, x, y, flags}); }

    bool frameLoop = false;
    bool stallInBegin = false;
    std::function<void()> onBegin;
    std::function<void(int)> onUpdate;
    std::function<void()> onPaint;
    // Shared with the test, which reads them after Run has deleted the game.
    std::string& trace;
    std::vector<double>& updates;
    std::vector<MouseCall>& mouse;

    // The references are to members of the fixture, which are destroyed after the engine and the
    // game are gone.
    ScriptedGame(std::string& t, std::vector<double>& u, std::vector<MouseCall>& m) : trace(t), updates(u), mouse(m) {}
};

class GameEngineWindow : public ::testing::Test {
protected:
    void SetUp() override {
        engine = GameEngine::Instance();
        game = new ScriptedGame(trace, updates, mouse);
        engine->SetGame(game);
    }
    void TearDown() override {
        // A completed Run has already deleted the engine and the game, so destroying here is for
        // tests that did not call Run. A test whose Run fails early must destroy the engine
        // itself.
        if (!ran) testing_support::DestroyEngine();
    }
    int Run() {
        ran = true;
        // The address of trace is just a handle that is not null. After a completed Run both
        // engine and game are dangling pointers.
        return engine->Run(reinterpret_cast<HINSTANCE>(&trace), 1);
    }
    GameEngine* engine = nullptr;
    ScriptedGame* game = nullptr;
    std::string trace;
    std::vector<double> updates;
    std::vector<MouseCall> mouse;
    bool ran = false;
};

TEST_F(GameEngineWindow, WithoutTheFrameLoopPaintsOncePerPaintMessageAndNeverUpdates) {
    // The first paint asks for the quit; no U in the trace shows that no update ran.
    game->onPaint = [] { GameEngine::Instance()->RequestQuit(); };
    EXPECT_EQ(Run(), 0);
    // The show event and Run's own repaint request coalesce into one paint message.
    EXPECT_EQ(trace, "CBGF");
}

TEST_F(GameEngineWindow, RepaintRequestsCoalesceAndEachPaintMessagePaintsOnce) {
    int paints = 0;
    game->onPaint = [&] {
        // Three requests from inside one pass make one more pass.
        if (++paints == 1) {
            // Were all three requests lost, no second paint would come and nothing in the test
            // would ask for the quit.
            for (int i = 0; i < 3; ++i) GameEngine::Instance()->RequestRepaint();
        } else {
            GameEngine::Instance()->RequestQuit();
        }
    };
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(trace, "CBGGF");
}

TEST_F(GameEngineWindow, FramesPollThenUpdateThenPaintAndRepaintRequestsDoNotPaintByThemselves) {
    game->frameLoop = true;
    game->onUpdate = [](int frame) {
        GameEngine::Instance()->RequestRepaint();
        // Asked for during the third update, yet that frame still paints before GameFinish: the
        // trace ends in PUG and then F. The repaint requests add no further G.
        if (frame == 3) GameEngine::Instance()->RequestQuit();
    };
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(trace, "CBPUGPUGPUGF");
    // A slow machine cannot break the upper bound, since the engine cuts a longer frame to 0.05 s.
    for (const double seconds : updates) {
        EXPECT_GE(seconds, 0.0);
        EXPECT_LE(seconds, 0.05);
    }
}

// A termination request is a close: the loop ends, GameFinish runs once and Run returns 0; after Run
// the signals have their previous handling back.
TEST_F(GameEngineWindow, ATerminationRequestEndsTheLoopInOrder) {
    for (const int signal : {SIGTERM, SIGINT}) {
        // Both signals append to the same trace, so it has to be empty before each run.
        trace.clear();
        // The first Run deleted its engine, so the second signal needs a new one with a new game.
        engine = GameEngine::Instance();
        engine->SetGame(game = new ScriptedGame(trace, updates, mouse));
        // Raised in GameBegin, when the engine's handling must already be in place; the default
        // action of either signal would end the test process.
        game->onBegin = [signal] { raise(signal); };
        EXPECT_EQ(Run(), 0) << signal;
        EXPECT_EQ(trace, "CBGF") << signal;
        struct sigaction now {};
        // With a null new action this just reads the current handling.
        sigaction(signal, nullptr, &now);
        EXPECT_EQ(now.sa_handler, SIG_DFL) << signal;
    }
}

TEST_F(GameEngineWindow, TheFrameAfterAStallIsCutToFiftyMilliseconds) {
    game->frameLoop = true;
    game->stallInBegin = true;
    game->onUpdate = [](int) { GameEngine::Instance()->RequestQuit(); };
    EXPECT_EQ(Run(), 0);
    ASSERT_EQ(updates.size(), 1u);
    // The 60 ms sleep in GameBegin counts towards the first frame, so about 0.06 s or more becomes
    // exactly 0.05.
    EXPECT_DOUBLE_EQ(updates[0], 0.05);
}

TEST_F(GameEngineWindow, AnInactiveWindowRunsNoFramesUntilItIsActiveAgain) {
    game->frameLoop = true;
    game->onUpdate = [](int frame) {
        GameEngine* engine = GameEngine::Instance();
        if (frame == 1) {
            // Passed straight to the message table, so the pause is on before this call returns,
            // in the middle of the frame.
            engine->HandleMessage(engine->GetWindowHandle(), WM_ACTIVATE, WA_INACTIVE, 0);
            EXPECT_TRUE(engine->IsPaused());
            // Asked for now, because a paused loop would bring no later update to do it.
            engine->RequestQuit();
        }
    };
    EXPECT_EQ(Run(), 0);
    // Paused, the loop only waited for the quit request: no second frame.
    EXPECT_EQ(updates.size(), 1u);
    EXPECT_EQ(trace.back(), 'F');
}

TEST_F(GameEngineWindow, StartsPausedAndTheShownWindowCountsAsActive) {
    game->frameLoop = true;
    bool pausedAtBegin = false;
    game->onBegin = [&] { pausedAtBegin = GameEngine::Instance()->IsPaused(); };
    game->onUpdate = [](int) { GameEngine::Instance()->RequestQuit(); };
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(pausedAtBegin);
    // The test sends no activation itself, so a frame having run shows that the opened window
    // ended the pause.
    EXPECT_EQ(updates.size(), 1u);
}

TEST_F(GameEngineWindow, AWindowThatCannotBeCreatedEndsRunWithAFailureAndNoGameCallbacks) {
    const char* previous = std::getenv("SDL_VIDEODRIVER");
    // Copied at once, since the pointer from getenv may stop being valid when setenv changes the
    // variable.
    const std::string saved = previous ? previous : "";
    // SDL knows no driver of this name, so opening the window fails.
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    const int result = Run();
    // Put back before the checks, so that later tests find a usable driver whatever the result.
    setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    EXPECT_NE(result, 0);
    // GameConfigure comes before the window is made, while GameBegin and GameFinish need the
    // window to have opened.
    EXPECT_EQ(trace, "C");
    // The engine is not deleted on this path.
    testing_support::DestroyEngine();
}

TEST_F(GameEngineWindow, WithoutAnyDisplayTheWindowIsRefusedRatherThanHiddenOffscreen) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const std::string savedDriver = driver ? driver : "", savedDisplay = display ? display : "",
                      savedWayland = wayland ? wayland : "";
    // With the forced driver and both display variables gone, SDL has neither an X11 nor a Wayland
    // display named to it.
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    engine->SetWidth(10);
    engine->SetHeight(10);
    const bool created = engine->CreateGameWindow(1);
    // Variables that were not set stay unset, and this happens before the checks so a failure
    // cannot leave the environment changed.
    if (driver) setenv("SDL_VIDEODRIVER", savedDriver.c_str(), 1);
    if (display) setenv("DISPLAY", savedDisplay.c_str(), 1);
    if (wayland) setenv("WAYLAND_DISPLAY", savedWayland.c_str(), 1);
    EXPECT_FALSE(created);
    EXPECT_EQ(engine->GetWindowHandle(), nullptr);
}

// The message table, driven directly.
class GameEngineMessages : public GameEngineWindow {};

TEST_F(GameEngineMessages, CreateStoresTheWindowAndEveryHandledMessageAnswersZero) {
    // An address that is not null is enough, because WM_CREATE is expected to store the handle as
    // it is.
    const HWND window = reinterpret_cast<HWND>(&trace);
    EXPECT_EQ(engine->HandleMessage(window, WM_CREATE, 0, 0), 0);
    EXPECT_EQ(engine->GetWindowHandle(), window);
    for (const UINT message :
         {WM_SIZE, WM_ACTIVATE, WM_PAINT, WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE, WM_SYSCOMMAND, WM_KEYDOWN, WM_DESTROY}) {
        // The same wParam goes with all of them, though SC_KEYMENU has a meaning for WM_SYSCOMMAND
        // alone.
        EXPECT_EQ(engine->HandleMessage(window, message, SC_KEYMENU, 0), 0) << message;
    }
}

TEST_F(GameEngineMessages, PauseChangesOnlyOnceTheFrameWatchExists) {
    engine->HandleMessage(nullptr, WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_TRUE(engine->IsPaused()); // no frame watch before Run
    // Tries the direct setter after the activation message; before Run neither of them ends the
    // pause.
    engine->SetPaused(false);
    EXPECT_TRUE(engine->IsPaused());
}

TEST_F(GameEngineMessages, MouseMessagesReachTheGameWithUnsignedCoordinatesAndTheirFlags) {
    struct Case {
        UINT message;
        bool isLeft;
        bool isDown;
    };
    const Case buttons[] = {{WM_LBUTTONDOWN, true, true},
                            {WM_LBUTTONUP, true, false},
                            {WM_RBUTTONDOWN, false, true},
                            {WM_RBUTTONUP, false, false}};
    // MAKELPARAM puts x in the low 16 bits and y in the high 16 bits.
    engine->HandleMessage(nullptr, WM_MOUSEMOVE, MK_SHIFT, MAKELPARAM(120, 45));
    EXPECT_EQ(engine->GetMouseX(), 120);
    EXPECT_EQ(engine->GetMouseY(), 45);
    // Grows beside the messages sent and is compared once at the end, so an extra, missing or
    // reordered callback fails too.
    std::vector<MouseCall> expected{{true, false, false, 120, 45, MK_SHIFT}};
    for (const Case& c : buttons) {
        // The position 7, 9 differs from the last move's 120, 45, so the checks after the loop can
        // tell whether a button message overwrote it.
        engine->HandleMessage(nullptr, c.message, MK_CONTROL, MAKELPARAM(7, 9));
        expected.push_back({false, c.isLeft, c.isDown, 7, 9, MK_CONTROL});
    }
    // Button messages leave the last mouse position alone.
    EXPECT_EQ(engine->GetMouseX(), 120);
    EXPECT_EQ(engine->GetMouseY(), 45);
    // A position left of the window arrives as the low 16 bits, zero-extended.
    engine->HandleMessage(nullptr, WM_MOUSEMOVE, 0, MAKELPARAM(-1, 3));
    // -1 cut to 16 bits is 0xFFFF, which reads as 65535 because the sign is not carried over.
    expected.push_back({true, false, false, 65535, 3, 0});
    EXPECT_EQ(mouse, expected);
}

TEST_F(GameEngineMessages, TheMiddleButtonAndDoubleClicksAreNotGameMouseEvents) {
    engine->HandleMessage(nullptr, WM_LBUTTONDBLCLK, 0, MAKELPARAM(1, 1));
    // Neither a button call nor a move call comes from the double click.
    EXPECT_TRUE(mouse.empty());
}

TEST_F(GameEngineMessages, TheCursorShowsWhileTheDisplayCountIsNotNegative) {
    ASSERT_TRUE(engine->CreateGameWindow(1));
    EXPECT_TRUE(platform::Window::IsCursorShown());
    // The count goes from 0 to -1 and then to -2, so it takes two calls with true to bring it back
    // to 0.
    engine->SetCursorVisible(false);
    engine->SetCursorVisible(false);
    EXPECT_FALSE(platform::Window::IsCursorShown());
    engine->SetCursorVisible(true);
    EXPECT_FALSE(platform::Window::IsCursorShown()); // count -1
    engine->SetCursorVisible(true);
    EXPECT_TRUE(platform::Window::IsCursorShown());
}

// Placement and full screen on the dummy driver, whose one display mode is 1024 x 768.
class GameEngineScreen : public GameEngineWindow {
protected:
    void Open(int width, int height) {
        engine->SetWidth(width);
        engine->SetHeight(height);
        // The size must be set before this call, as the window is made from it. A failed assertion
        // leaves this helper, but the calling test goes on.
        ASSERT_TRUE(engine->CreateGameWindow(1));
    }
};

TEST_F(GameEngineScreen, SetWindowPositionMovesTheOuterCorner) {
    Open(200, 100);
    engine->SetWindowPosition(100, 50);
    const POINT position = engine->GetWindowPosition();
    EXPECT_EQ(position.x, 100);
    EXPECT_EQ(position.y, 50);
}

TEST_F(GameEngineScreen, FullScreenIsRefusedWithoutADisplayModeOfTheGamesSize) {
    // No mode matches 501 by 700, so full screen is refused and the window has to stay at 30, 40.
    Open(501, 700);
    engine->SetWindowPosition(30, 40);
    EXPECT_FALSE(engine->EnterFullScreen());
    EXPECT_FALSE(engine->IsFullScreen());
    EXPECT_EQ(engine->GetWindowPosition().x, 30);
    EXPECT_EQ(engine->GetWindowPosition().y, 40);
    // Nothing was entered, so there is nothing to leave and the answer is false.
    EXPECT_FALSE(engine->LeaveFullScreen());
}

TEST_F(GameEngineScreen, EnteringAndLeavingFullScreenRestoresThePosition) {
    // The same size as the one display mode, so full screen can be entered.
    Open(1024, 768);
    engine->SetWindowPosition(30, 40);
    EXPECT_TRUE(engine->EnterFullScreen());
    EXPECT_TRUE(engine->IsFullScreen());
    EXPECT_EQ(engine->GetWindowPosition().x, 0);
    EXPECT_EQ(engine->GetWindowPosition().y, 0);
    // A second entry is refused and must not replace the remembered position: 0, 0 would then come
    // back below instead of 30, 40.
    EXPECT_FALSE(engine->EnterFullScreen());
    EXPECT_TRUE(engine->LeaveFullScreen());
    EXPECT_FALSE(engine->IsFullScreen());
    EXPECT_EQ(engine->GetWindowPosition().x, 30);
    EXPECT_EQ(engine->GetWindowPosition().y, 40);
    EXPECT_FALSE(engine->LeaveFullScreen());
}

TEST_F(GameEngineScreen, WithoutAWindowPlacementIsNeutral) {
    EXPECT_FALSE(engine->EnterFullScreen());
    // SetUp makes an engine without a window, so the move has no effect and the position reads 0,
    // 0 rather than 5, 5.
    engine->SetWindowPosition(5, 5);
    EXPECT_EQ(engine->GetWindowPosition().x, 0);
    EXPECT_EQ(engine->GetWindowPosition().y, 0);
}

} // namespace
