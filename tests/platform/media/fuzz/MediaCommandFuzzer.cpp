// libFuzzer entry for the sound-command parser (built with clang only).

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "tests/platform/media/fuzz/MediaCommandFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A broken promise is a finding: abort, so that the fuzzer keeps the input.
    if (testing_support::RunMediaCommandFuzzInput(data, size) != 0) std::abort();
    return 0;
}
