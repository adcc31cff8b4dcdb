// Program entry: the engine runs one Zumvo puzzle until its window closes.
#include "engine/core/GameEngine.h"
#include "engine/platform/ProgramInstance.h"
#include "game/GameZumvo.h"

namespace {
constexpr int kShowNormal = 1;
}

int main() {
    GameEngine* engine = GameEngine::Instance();
    if (engine == nullptr) return 0;
    engine->SetGame(new GameZumvo());
    return GameEngine::Instance()->Run(platform::ProgramInstance(), kShowNormal);
}
