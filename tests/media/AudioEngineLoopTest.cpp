// The engine's own loop carries the end of a sound to its Audio: a game plays a range, sends its
// commands from GameUpdate, and quits when the Audio notifies it. Alone in its program, because Run
// ends the engine.
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "engine/core/GameEngine.h"
#include "engine/events/Callable.h"
#include "engine/media/Audio.h"
#include "engine/platform/ProgramInstance.h"
#include "tests/media/AudioTestSupport.h"

namespace {

struct Outcome {
    int ends = 0;
    bool ranOnMainThread = false;
    bool timedOut = false;
};

class SoundGame : public AbstractGame, public Callable {
public:
    explicit SoundGame(Outcome& result) : outcome(result) {}

    void GameConfigure(HINSTANCE instance) override {
        AbstractGame::GameConfigure(instance);
        GameEngine::Instance()->SetTitle(String("Sound"));
        GameEngine::Instance()->EnableFrameLoop(true);
    }
    void GameBegin() override {
        audio = std::make_unique<Audio>(String("tone.wav"));
        audio->AddListener(this);
        audio->Play(1200, 1500);
    }
    void GameUpdate(double seconds) override {
        audio->SendNextCommand();
        waited += seconds;
        if (waited > 10) {
            outcome.timedOut = true;
            GameEngine::Instance()->RequestQuit();
        }
    }
    void HandleAction(Caller* caller) override {
        ++outcome.ends;
        outcome.ranOnMainThread = caller == audio.get() && std::this_thread::get_id() == mainThread;
        GameEngine::Instance()->RequestQuit();
    }
    void GameFinish() override { audio.reset(); }

private:
    Outcome& outcome;
    std::unique_ptr<Audio> audio;
    double waited = 0;
    const std::thread::id mainThread = std::this_thread::get_id();
};

TEST(AudioEngineLoopTest, TheEndOfARangeReachesTheGameThroughTheLoop) {
    const testing_support::AudioTestFolder sounds;
    Outcome outcome;
    GameEngine::Instance()->SetGame(new SoundGame(outcome));
    EXPECT_EQ(GameEngine::Instance()->Run(platform::ProgramInstance(), 1), 0);
    EXPECT_FALSE(outcome.timedOut);
    EXPECT_EQ(outcome.ends, 1);
    EXPECT_TRUE(outcome.ranOnMainThread);
}

} // namespace
