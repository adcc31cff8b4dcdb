// Test entry: no test may ever wait on a message box, so a silent handler is installed before any
// test runs; tests that check boxes install a MessageCapture on top of it.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include "engine/platform/MessageBox.h"
#include "tests/support/SuiteTempFolder.h"

int main(int argc, char** argv) {
    // A test dies with the runner that started it (CTest killed halfway leaves no test running), and
    // the programs a test starts die with the test.
    const pid_t runner = getppid();
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != runner) return 1;
    platform::SetMessageHandler([](const std::wstring&, const std::wstring&, platform::MessageKind) {});
    testsupport::SuiteTempFolder temp;
    ::testing::InitGoogleTest(&argc, argv);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const int result = RUN_ALL_TESTS();
    temp.KeepAfterFailure(result != 0);
    return result;
}
