// Configures a game against the installed engine, checks what the engine stored, and finds its own
// embedded resource.
#include <cstring>

#include "engine/core/GameEngine.h"
#include "engine/platform/resources/Resources.h"

// Configures a small game by calling its GameConfigure directly, so no engine loop runs, then
// reads the settings back through the engine singleton. The settings are read before the engine is
// deleted; the resource lookup comes after and needs no engine. The exit code is 0 only when both
// checks hold.
class TinyGame : public AbstractGame {
public:
    void GameConfigure(HINSTANCE instance) override {
        AbstractGame::GameConfigure(instance);
        GameEngine::Instance()->SetTitle(String("Tiny"));
        GameEngine::Instance()->SetWidth(320);
    }
};

int main() {
    GameEngine* engine = GameEngine::Instance();
    TinyGame game;
    game.GameConfigure(nullptr);
    // The game never sets a height, so 480 checks a value it left alone beside the two it changed.
    const bool stored =
        engine->GetWidth() == 320 && engine->GetHeight() == 480 && String(engine->GetTitle()).Equals(String("Tiny"));
    delete engine;
    const auto greeting = platform::FindResource(7, L"TEXT");
    const char expected[] = "Hello from a resource\n";
    const bool embedded = greeting && greeting->size() == sizeof expected - 1 &&
                          std::memcmp(greeting->data(), expected, sizeof expected - 1) == 0;
    return stored && embedded ? 0 : 1;
}
