// Program entry: the engine runs one Zumvo puzzle until its window closes.
#include "engine/core/GameEngine.h"
#include "game/GameZumvo.h"

namespace {
// A non-null handle naming this program; nothing is ever read through it.
PlatformInstance* ProgramInstance() {
    static char token;
    return reinterpret_cast<PlatformInstance*>(&token);
}
constexpr int kShowNormal = 1;
} // namespace

int main() {
    GameEngine* engine = GameEngine::Instance();
    if (engine == nullptr) return 0;
    engine->SetGame(new GameZumvo());
    return GameEngine::Instance()->Run(ProgramInstance(), kShowNormal);
}
