#pragma once
// ZUMVO_GAME(<class>): the program's entry for a game class. Built as an ordinary program it is main(),
// which runs one game of the class until its window closes. Built as a reloadable game library
// (zumvo_add_game(<target> RELOADABLE ...), which defines ZUMVO_RELOADABLE) it is the library's entry
// points instead, through which zumvo-run makes the game and loads the library again after each build.

#include "engine/core/GameEngine.h"
#include "engine/platform/ProgramInstance.h"

/// Changes whenever a game library built against an older engine can no longer be loaded into the
/// host: the game interface's virtual operations or the entry points changed.
inline constexpr int kZumvoGameInterfaceVersion = 1;

#if defined(ZUMVO_RELOADABLE)
#define ZUMVO_GAME(GameClass)                                                                                          \
    extern "C" __attribute__((visibility("default"))) AbstractGame* ZumvoCreateGame();                                 \
    extern "C" __attribute__((visibility("default"))) int ZumvoGameInterfaceVersion();                                 \
    extern "C" AbstractGame* ZumvoCreateGame() { return new GameClass(); }                                             \
    extern "C" int ZumvoGameInterfaceVersion() { return kZumvoGameInterfaceVersion; }
#else
#define ZUMVO_GAME(GameClass)                                                                                          \
    int main() {                                                                                                       \
        GameEngine* engine = GameEngine::Instance();                                                                   \
        if (engine == nullptr) return 0;                                                                               \
        engine->SetGame(new GameClass());                                                                              \
        return GameEngine::Instance()->Run(platform::ProgramInstance(), 1);                                            \
    }
#endif
