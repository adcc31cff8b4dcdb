/*
 * Gives a game without its own configuration a default title, icon ids and client size through the
 * engine's setters.
 */
#include "engine/core/AbstractGame.h"

#include "engine/core/GameEngine.h"

void AbstractGame::GameConfigure(HINSTANCE) {
    GameEngine* engine = GameEngine::Instance();
    engine->SetTitle(String("Game Engine version 2_13 jan 2014"));
    engine->SetIcon(1000);
    engine->SetSmallIcon(1001);
    engine->SetWidth(640);
    engine->SetHeight(480);
}
