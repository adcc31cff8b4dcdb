// The process's private folder: made so that nothing planted can take its place, and gone when the
// process ends, in order or at once after a signal.
#include "engine/platform/PrivateFolder.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/SignalWatch.h"
#include "tests/support/TestSounds.h"

namespace {

namespace fs = std::filesystem;

// Each test makes its folders below a TMPDIR of its own, so what is left there is what the test left.
class PrivateFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        base = testing_support::MakeTestFolder("private-folder");
        const char* old = std::getenv("TMPDIR");
        if (old != nullptr) previous = old;
        hadPrevious = old != nullptr;
        setenv("TMPDIR", base.c_str(), 1);
        // The children re-run this test from the start, so they see this TMPDIR and a fresh process.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
    }
    void TearDown() override {
        platform::PrivateFolder::RemoveNow();
        if (hadPrevious) {
            setenv("TMPDIR", previous.c_str(), 1);
        } else {
            unsetenv("TMPDIR");
        }
        std::error_code ignored;
        fs::remove_all(base, ignored);
    }
    // The private folders a child left below the base ("zumvo-" and six characters). A child re-runs
    // this fixture, so its own test folder is below the base too, and its private folder below that.
    std::vector<fs::path> Left() const {
        std::vector<fs::path> left;
        for (const auto& entry : fs::recursive_directory_iterator(base)) {
            const std::string name = entry.path().filename().string();
            if (name.size() == 12 && name.rfind("zumvo-", 0) == 0) left.push_back(entry.path());
        }
        return left;
    }

    fs::path base;
    std::string previous;
    bool hadPrevious = false;
};

TEST_F(PrivateFolderTest, IsMadeOnceWithAnUnforeseeableNameForThisUserAlone) {
    std::string error;
    const fs::path folder = platform::PrivateFolder::Path(error);
    ASSERT_FALSE(folder.empty()) << error;
    EXPECT_EQ(folder.parent_path(), base);
    EXPECT_EQ(folder.filename().string().rfind("zumvo-", 0), 0u) << folder;
    EXPECT_NE(folder.filename().string(), "zumvo-XXXXXX");
    struct stat status {};
    ASSERT_EQ(lstat(folder.c_str(), &status), 0);
    EXPECT_TRUE(S_ISDIR(status.st_mode));
    EXPECT_EQ(status.st_mode & 07777, 0700u);
    EXPECT_EQ(platform::PrivateFolder::Path(error), folder) << "one folder per process";
}

TEST_F(PrivateFolderTest, RemovingTakesTheFolderAndTheGivenFilesButNoFolderThatIsNotEmpty) {
    std::string error;
    const fs::path folder = platform::PrivateFolder::Path(error);
    ASSERT_FALSE(folder.empty()) << error;
    std::ofstream(folder / "inside") << "x";
    const fs::path own = base / "own", kept = base / "kept";
    fs::create_directory(own);
    fs::create_directory(kept);
    std::ofstream(own / "extracted") << "x";
    std::ofstream(kept / "someone-else's") << "x";
    platform::PrivateFolder::RemoveAtExit(own);
    platform::PrivateFolder::RemoveAtExit(own / "extracted");
    platform::PrivateFolder::RemoveAtExit(kept);

    platform::PrivateFolder::RemoveNow();
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_FALSE(fs::exists(own));
    EXPECT_TRUE(fs::exists(kept / "someone-else's"));
    platform::PrivateFolder::RemoveNow(); // again: nothing left to do

    const fs::path next = platform::PrivateFolder::Path(error);
    EXPECT_TRUE(fs::is_directory(next)) << "a new folder after the removal";
}

TEST_F(PrivateFolderTest, IsGoneWhenTheProgramExits) {
    EXPECT_EXIT(
        {
            std::string error;
            if (platform::PrivateFolder::Path(error).empty()) std::_Exit(1);
            std::ofstream(platform::PrivateFolder::Path(error) / "file") << "x";
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(Left(), std::vector<fs::path>{});
}

TEST_F(PrivateFolderTest, AForkedChildThatExitsLeavesTheFolderToItsParent) {
    std::string error;
    const fs::path folder = platform::PrivateFolder::Path(error);
    ASSERT_FALSE(folder.empty()) << error;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) std::exit(0); // runs the exit handlers, as a game's own forked helper would
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(fs::is_directory(folder));
}

TEST_F(PrivateFolderTest, IsGoneWhenASignalEndsTheProgramAtOnce) {
    EXPECT_EXIT(
        {
            const auto watch = platform::SignalWatch::Start();
            std::string error;
            if (!watch || platform::PrivateFolder::Path(error).empty()) std::_Exit(1);
            std::ofstream(platform::PrivateFolder::Path(error) / "file") << "x";
            raise(SIGTERM);
            raise(SIGTERM);
            for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
        },
        ::testing::ExitedWithCode(128 + SIGTERM), "SIGTERM a second time");
    EXPECT_EQ(Left(), std::vector<fs::path>{});
}

} // namespace
