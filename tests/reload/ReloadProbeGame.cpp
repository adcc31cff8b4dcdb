// A game for the live-reload tests, built as several libraries that differ in colour and in what
// they do with the saved state. Each frame counts one; the picture is the probe's colour with a black
// bar as long as the count along the top. It says on standard output how it started.
#include <cstdio>

#include "engine/core/GameEngine.h"
#include "engine/core/GameMain.h"
#include "engine/events/Timer.h"

#ifndef PROBE_RED
#error "PROBE_RED, PROBE_GREEN and PROBE_BLUE give the probe's colour"
#endif

class ReloadProbe : public AbstractGame, public Callable {
public:
    void GameConfigure(HINSTANCE instance) override {
        AbstractGame::GameConfigure(instance);
        GameEngine::Instance()->SetTitle(String("Reload probe"));
        GameEngine::Instance()->SetWidth(160);
        GameEngine::Instance()->SetHeight(120);
#ifndef PROBE_PAINTS_ON_DEMAND
        GameEngine::Instance()->EnableFrameLoop(true);
#endif
    }
    void GameBegin() override {
        Say("begin");
#ifdef PROBE_LEAKS_TIMER
        // A timer the game never deletes, listening to the game: it outlives the game and its code.
        (new Timer(10, this))->Start();
#endif
    }
    void HandleAction(Caller*) override { ++ticks; }
    void GameUpdate(double) override { ++frames; }
    void GamePaint(RECT) override {
        GameEngine* engine = GameEngine::Instance();
        engine->FillWindow(PROBE_RED, PROBE_GREEN, PROBE_BLUE);
        engine->SetColor(COLOR(0, 0, 0, 255));
        engine->FillRect(0, 0, static_cast<int>(frames % 160), 10);
    }
    bool GameSave(GameState& state) override {
        state.SetInt("frames", frames);
        return true;
    }
    bool GameLoad(const GameState& state) override {
#ifdef PROBE_REJECTS_STATE
        (void)state;
        Say("rejects the state");
        return false;
#else
        frames = state.GetInt("frames", -1);
        Say("load");
        return frames >= 0;
#endif
    }

private:
    void Say(const char* what) const {
        std::printf("probe %d %d %d %s at %lld\n", PROBE_RED, PROBE_GREEN, PROBE_BLUE, what, frames);
        std::fflush(stdout);
    }
    long long frames = 0;
    long long ticks = 0;
};

ZUMVO_GAME(ReloadProbe)
