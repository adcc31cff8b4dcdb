// libFuzzer entry for the SVG loader (built with clang only).

#include <cstddef>
#include <cstdint>

#include "engine/core/GameEngine.h"
#include "engine/platform/MessageBox.h"
#include "tests/geometry/fuzz/SVGFuzzInput.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::SetMessageHandler([](const std::wstring&, const std::wstring&, platform::MessageKind) {});
    // Made once up front, so that the engine's own start-up is not taken for a per-input leak.
    GameEngine::Instance();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return testing_support::RunSvgFuzzInput(data, size);
}
