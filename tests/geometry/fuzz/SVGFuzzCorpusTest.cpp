// Replays the fuzz corpus through the loader in every build, so CI covers it without a fuzzer.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "tests/geometry/fuzz/SVGFuzzInput.h"
#include "tests/support/MessageCapture.h"

namespace {

TEST(SVGFuzzCorpus, EveryInputLoadsOrFailsCleanly) {
    testing_support::MessageCapture capture;
    int replayed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(ZUMVO_SVG_FUZZ_CORPUS)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        testing::internal::CaptureStderr();
        EXPECT_EQ(testing_support::RunSvgFuzzInput(bytes.data(), bytes.size()), 0) << entry.path();
        testing::internal::GetCapturedStderr();
        ++replayed;
    }
    EXPECT_GE(replayed, 10);
}

} // namespace
