// Sound effects: the chime of examples/sound, decoded once into memory as a SoundEffect. Space fires one
// shot at a random pitch and pan, B a burst of 32 at once on all the voices. Plays start straight from
// KeyStroke on the keyboard thread: SoundEffect::Play does not wait and may be called from there.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/core/GameEngine.h"
#include "engine/media/SoundEffect.h"
#include "engine/platform/ProgramInstance.h"

namespace {
constexpr int CHIME_RESOURCE = 1;

// A number from `low` to `high`, from rand() (seeded by ZUMVO_SEED in a driven run).
double Between(double low, double high) {
    return low + (high - low) * static_cast<double>(std::rand()) / static_cast<double>(RAND_MAX);
}
} // namespace

class EffectsGame : public AbstractGame {
public:
    void GameConfigure(HINSTANCE instance) override {
        AbstractGame::GameConfigure(instance);
        GameEngine* engine = GameEngine::Instance();
        engine->SetTitle(String("Effects"));
        engine->SetWidth(420);
        engine->SetHeight(170);
        engine->EnableFrameLoop(true);
        const wchar_t keys[] = {L' ', L'b', 0};
        engine->SetWatchedKeys(String(keys));
    }

    void GameBegin() override { shot = std::make_unique<SoundEffect>(CHIME_RESOURCE, String("WAV")); }

    // Keyboard thread. The engine never runs KeyStroke beside another callback, so the ids need no lock.
    void KeyStroke(wchar_t key) override {
        if (key == L' ') {
            voices.push_back(shot->Play(0.8, Between(-0.8, 0.8), Between(0.7, 1.4)));
            ++shots;
        } else if (key == L'B') {
            // Every voice at once, from an octave down to an octave up.
            burst.clear();
            for (int i = 0; i < GameEngine::VOICES; ++i) {
                burst.push_back(shot->Play(1.0 / 8, -1.0 + i / 16.0, 0.5 + 1.5 * i / (GameEngine::VOICES - 1)));
            }
            shots += GameEngine::VOICES;
        }
    }

    void GameUpdate(double) override {
        ++frame;
        GameEngine* engine = GameEngine::Instance();
        std::erase_if(voices, [engine](int id) { return !engine->IsVoicePlaying(id); });
        if (!burst.empty() &&
            std::none_of(burst.begin(), burst.end(), [engine](int id) { return engine->IsVoicePlaying(id); })) {
            std::printf("burst ended in frame %d\n", frame);
            std::fflush(stdout);
            burst.clear();
        }
    }

    void GamePaint(RECT) override {
        GameEngine* engine = GameEngine::Instance();
        engine->FillWindow(30, 34, 48);
        engine->SetColor(COLOR(230, 230, 240, 255));
        engine->DrawString(String(shot->IsLoaded() ? "Chime loaded, " : "Chime not loaded, ") +
                               static_cast<int>(shot->GetLength() * 1000 + 0.5) + " ms\r\nShots fired: " + shots +
                               "\r\n\r\nSpace: a shot   B: a burst of 32",
                           20, 20, -1, -1);
        // One bar per voice of the last burst that still sounds, then the single shots.
        engine->SetColor(COLOR(250, 190, 70, 255));
        int slot = 0;
        for (const int id : burst) {
            if (engine->IsVoicePlaying(id)) engine->FillRect(20 + 12 * slot, 130, 28 + 12 * slot, 150);
            ++slot;
        }
        engine->SetColor(COLOR(110, 200, 250, 255));
        for (std::size_t i = 0; i < voices.size() && i < 32; ++i) {
            engine->FillRect(20 + 12 * static_cast<int>(i), 155, 28 + 12 * static_cast<int>(i), 162);
        }
    }

private:
    std::unique_ptr<SoundEffect> shot;
    std::vector<int> voices;
    std::vector<int> burst;
    int shots = 0;
    int frame = 0;
};

int main() {
    GameEngine::Instance()->SetGame(new EffectsGame());
    return GameEngine::Instance()->Run(platform::ProgramInstance(), 1);
}
