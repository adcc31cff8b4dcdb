// Test entry: no test may ever wait on a message box, so a silent handler is installed before any
// test runs; tests that check boxes install a MessageCapture on top of it.
#include <gtest/gtest.h>

#include "engine/platform/MessageBox.h"

int main(int argc, char** argv) {
    platform::SetMessageHandler([](const std::wstring&, const std::wstring&, platform::MessageKind) {});
    ::testing::InitGoogleTest(&argc, argv);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    return RUN_ALL_TESTS();
}
