// Sound: a short chime embedded as the resource 1 of type "WAV". Space plays it from the start, L turns
// looping on and off, the up and down arrows change the volume. The game listens for the ends of plays.
#include <memory>
#include <vector>

#include "engine/core/GameEngine.h"
#include "engine/media/Audio.h"
#include "engine/platform/ProgramInstance.h"

namespace {
constexpr int kChimeResource = 1;
constexpr int kVolumeStep = 10;
} // namespace

class SoundGame : public AbstractGame, public Callable {
public:
    void GameConfigure(HINSTANCE instance) override {
        AbstractGame::GameConfigure(instance);
        GameEngine* engine = GameEngine::Instance();
        engine->SetTitle(String("Sound"));
        engine->SetWidth(420);
        engine->SetHeight(160);
        engine->EnableFrameLoop(true);
        const wchar_t keys[] = {L' ', L'l', VK_UP, VK_DOWN, 0};
        engine->SetWatchedKeys(String(keys));
    }

    void GameBegin() override {
        // Written to temp/ below the current folder and opened from there.
        chime = std::make_unique<Audio>(kChimeResource, String("WAV"));
        chime->AddListener(this);
    }

    // Keyboard thread: Audio belongs to the main thread, so the keys wait for the next GameUpdate. The
    // engine never runs KeyStroke beside another callback, so the list needs no lock of its own.
    void KeyStroke(wchar_t key) override { pendingKeys.push_back(key); }

    void GameUpdate(double) override {
        for (const wchar_t key : pendingKeys) Apply(key);
        pendingKeys.clear();
        // Commands are queued; one goes to the device per call.
        chime->SendNextCommand();
    }

    // A play ran to its end without looping. Main thread, between frames.
    void HandleAction(Caller*) override { ++endings; }

    void GamePaint(RECT) override {
        GameEngine* engine = GameEngine::Instance();
        engine->FillWindow(236, 244, 238);
        engine->SetColor(COLOR(30, 60, 40, 255));
        engine->DrawString(String(chime->IsOpen() ? "Opened " : "Could not open ") + chime->GetPath() + ", " +
                               chime->GetLength() + " ms\r\n" + (chime->IsPlaying() ? "Playing" : "Stopped") +
                               (chime->IsLooping() ? ", looping" : "") + "\r\nVolume " + chime->GetVolume() +
                               "\r\nPlayed to the end: " + endings + "\r\n\r\nSpace: play   L: loop   Up/Down: volume",
                           20, 20, -1, -1);
        engine->SetColor(COLOR(60, 160, 90, 255));
        engine->FillRect(380, 140 - chime->GetVolume(), 400, 140);
    }

private:
    void Apply(wchar_t key) {
        switch (key) {
        case L' ':
            chime->Stop(); // nothing when stopped; else the play restarts from the beginning
            chime->Play();
            break;
        case L'L':
            chime->SetLooping(!chime->IsLooping());
            break;
        case VK_UP:
            chime->SetVolume(chime->GetVolume() + kVolumeStep);
            break;
        case VK_DOWN:
            chime->SetVolume(chime->GetVolume() - kVolumeStep);
            break;
        }
    }

    std::unique_ptr<Audio> chime;
    std::vector<wchar_t> pendingKeys;
    int endings = 0;
};

int main() {
    GameEngine::Instance()->SetGame(new SoundGame());
    return GameEngine::Instance()->Run(platform::ProgramInstance(), 1);
}
