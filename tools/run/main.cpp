// zumvo-run <game library>: runs a game built with zumvo_add_game(<target> RELOADABLE ...) and loads
// each new build of its library into the running program, between two frames, keeping the window.
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "engine/core/GameEngine.h"
#include "engine/platform/ProgramInstance.h"
#include "tools/run/GameReloader.h"

namespace {
constexpr int kShowNormal = 1;
constexpr int kUsageExitCode = 2;
constexpr int kNoGameExitCode = 1;

// ZUMVO_RELOAD_AT_FRAME: a frame number from 1, or nothing when unset or empty.
bool ReadReloadAtFrame(std::optional<long long>& frame) {
    const char* const text = std::getenv("ZUMVO_RELOAD_AT_FRAME");
    if (text == nullptr || *text == '\0') return true;
    long long value = 0;
    const char* const end = text + std::strlen(text);
    const auto [stop, problem] = std::from_chars(text, end, value);
    if (problem != std::errc() || stop != end || value < 1) {
        std::fprintf(stderr, "ZUMVO_RELOAD_AT_FRAME=%s: expected a frame number from 1, such as 120\n", text);
        return false;
    }
    frame = value;
    return true;
}
} // namespace

int main(int argumentCount, char** arguments) {
    if (argumentCount != 2) {
        std::fprintf(stderr, "usage: zumvo-run <game library>, e.g. zumvo-run ./libmygame.so\n");
        return kUsageExitCode;
    }
    std::optional<long long> reloadAtFrame;
    if (!ReadReloadAtFrame(reloadAtFrame)) return kUsageExitCode;
    std::string error;
    const std::unique_ptr<GameReloader> reloader = GameReloader::Start(arguments[1], reloadAtFrame, error);
    if (!reloader) {
        std::fprintf(stderr, "zumvo-run: %s\n", error.c_str());
        return kNoGameExitCode;
    }
    GameEngine* const engine = GameEngine::Instance();
    if (engine == nullptr) return 0;
    engine->SetGame(reloader->CreateGame());
    engine->SetBetweenFramesHook([&reloader, engine](long long frame) { reloader->BetweenFrames(*engine, frame); });
    // Run deletes the engine, and the game with it, while the library is still loaded.
    return engine->Run(platform::ProgramInstance(), kShowNormal);
}
