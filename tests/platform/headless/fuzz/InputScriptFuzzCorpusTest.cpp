// Replays the input-script fuzz corpus in every build, so CI covers it without a fuzzer.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "tests/platform/headless/fuzz/InputScriptFuzzInput.h"

namespace {

TEST(InputScriptFuzzCorpus, EveryInputKeepsTheParsersPromises) {
    int replayed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(ZUMVO_INPUT_SCRIPT_FUZZ_CORPUS)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(testing_support::RunInputScriptFuzzInput(bytes.data(), bytes.size()), 0) << entry.path();
        ++replayed;
    }
    EXPECT_GE(replayed, 10);
}

} // namespace
