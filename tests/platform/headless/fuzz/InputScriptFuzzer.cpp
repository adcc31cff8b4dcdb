// libFuzzer entry for the input-script parser (built with clang only).

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "tests/platform/headless/fuzz/InputScriptFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A broken promise is a finding: abort, so that the fuzzer keeps the input.
    if (testing_support::RunInputScriptFuzzInput(data, size) != 0) std::abort();
    return 0;
}
