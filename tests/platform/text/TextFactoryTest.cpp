#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/platform/text/TextFactory.h"
#include "engine/platform/text/TextFormat.h"

namespace {

// The first font map of a process loads the font configuration. If that went on in the background,
// a thread would be reading the environment while the game changes it: glibc's setenv moves the
// variable table and a getenv beside it reads freed memory (AddressSanitizer reports it; a plain
// build may crash in getenv). The program changes its environment as soon as the factory exists.
TEST(TextFactoryDeathTest, TheEnvironmentMayChangeAsSoonAsTheFirstFactoryExists) {
    EXPECT_EXIT(
        {
            const auto factory = platform::TextFactory::Create();
            if (!factory) std::_Exit(2);
            for (int i = 0; i < 4000; ++i) {
                const std::string name = "ZUMVO_TEST_FILLER_" + std::to_string(i);
                setenv(name.c_str(), "x", 1);
                if (i % 2 == 0) unsetenv(name.c_str());
            }
            const auto format = factory->CreateTextFormat(L"DejaVu Sans", 12);
            std::_Exit(format && !factory->GetUsedFamily(*format).empty() ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
