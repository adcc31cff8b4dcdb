// Plays its embedded sound once to the end and quits; says where the sound was taken to.
#include <cstdio>
#include <memory>

#include "GameEngine.h"

// Plays one embedded sound under the engine's loop, with the game as its own listener. GameBegin
// opens the sound, reports it, registers the game and queues the play; GameUpdate then sends the
// queued commands frame by frame. The end of the sound arrives in HandleAction, which asks the
// engine to quit.
class SoundGame : public AbstractGame, public Callable {
public:
    void GameBegin() override {
        sound = std::make_unique<Audio>(5, String("WAV"));
        std::printf("open %d length %d path %ls\n", sound->IsOpen() ? 1 : 0, sound->GetLength(),
                    sound->GetPath().ToWideText());
        std::fflush(stdout);
        // An unopened sound would never report an end, so the quit is requested here.
        if (!sound->IsOpen()) {
            GameEngine::Instance()->RequestQuit();
            return;
        }
        sound->AddListener(this);
        sound->Play();
        GameEngine::Instance()->EnableFrameLoop(true);
    }
    void GameUpdate(double) override { sound->SendNextCommand(); }
    void GameFinish() override { sound.reset(); }
    void HandleAction(Caller*) override {
        std::printf("played\n");
        std::fflush(stdout);
        GameEngine::Instance()->RequestQuit();
    }

private:
    std::unique_ptr<Audio> sound;
};

int main() {
    GameEngine::Instance()->SetGame(new SoundGame());
    return GameEngine::Instance()->Run(platform::ProgramInstance(), 1);
}
