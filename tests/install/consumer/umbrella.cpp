// The consumer of a build without CMake: one include brings the whole API. Checks a setting, a value
// type of each folder, and its own embedded resource.
#include "GameEngine.h"

#include <cstring>

int main() {
    GameEngine* engine = GameEngine::Instance();
    engine->SetWidth(200);
    const bool stored = engine->GetWidth() == 200;
    delete engine;
    const bool types = DOUBLE2(3, 4).Length() == 5.0 && RECT2(0, 0, 2, 2).right == 2 && COLOR(1, 2, 3, 4).alpha == 4 &&
                       StopWatch().GetDeltaTime() == -1.0;
    const auto greeting = platform::FindResource(7, L"TEXT");
    const char expected[] = "Hello from a resource\n";
    const bool embedded = greeting && greeting->size() == sizeof expected - 1 &&
                          std::memcmp(greeting->data(), expected, sizeof expected - 1) == 0;
    return stored && types && embedded ? 0 : 1;
}
