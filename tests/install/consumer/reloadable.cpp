// A game built as a game library against the installed engine, for the installed zumvo-run.
#include <cstdio>

#include "GameEngine.h"

class Reloadable : public AbstractGame {
    void GameBegin() override {
        std::printf("reloadable game begins\n");
        std::fflush(stdout);
    }
};

ZUMVO_GAME(Reloadable)
