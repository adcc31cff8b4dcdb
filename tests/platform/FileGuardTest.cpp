/*
 * Checks that whole-file reads and writes refuse anything but regular files, with the exact
 * message for each reason, and that two paths to one file are recognised as the same. Each test
 * works in a folder the fixture clears and refills, including a FIFO with no partner, so code that
 * opened it in blocking mode would hang instead of failing.
 */
#include "engine/platform/FileGuard.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using platform::FileGuard;
using platform::FileKind;

// A folder of its own for each test, with a FIFO that nobody writes to or reads from.
class FileGuardTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time apart. Tests in one process
        // reuse the name, so the folder is emptied first.
        folder = std::filesystem::path(testing::TempDir()) / ("zumvo-file-guard-" + std::to_string(getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        fifo = (folder / "fifo").string();
        // mkfifo fails on an existing path, so this relies on the folder having just been cleared.
        ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::string Write(const std::string& name, const std::string& text) const {
        const std::string path = (folder / name).string();
        // The temporary stream is closed at the end of the statement, so the content is complete
        // when the path is returned.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    std::filesystem::path folder;
    std::string fifo;
};

// Nothing that is not a regular file is ever read: a FIFO would block, a device never end.
TEST_F(FileGuardTest, OnlyRegularFilesWithinTheirKindsSizeAreRead) {
    const std::string big = (folder / "big.svg").string();
    // One byte over the limit, the smallest size that must be refused.
    std::filesystem::resize_file(Write("big.svg", ""), FileGuard::kMaxGeometry + 1); // sparse: no disk used
    const struct {
        std::string path;
        FileKind kind;
        std::string problem;
    } refused[] = {
        {(folder / "missing").string(), FileKind::Script, "no such file"},
        {folder.string(), FileKind::Script, "not a regular file (a directory)"},
        {fifo, FileKind::Geometry, "not a regular file (a FIFO)"},
        {"/dev/zero", FileKind::Picture, "not a regular file (a character device)"},
        {big, FileKind::Geometry,
         "too large: " + std::to_string(FileGuard::kMaxGeometry + 1) +
             " bytes, and an SVG file may have at most 64 MiB"},
    };
    // ReadWhole and CheckReadable must refuse the same paths for the same reason, so a check made
    // beforehand predicts the read.
    for (const auto& c : refused) {
        SCOPED_TRACE(c.path);
        std::string problem;
        EXPECT_FALSE(FileGuard::ReadWhole(c.path, c.kind, problem).has_value());
        EXPECT_EQ(problem, c.problem);
        // Cleared so that the second call cannot pass on the text left by the first.
        problem.clear();
        EXPECT_FALSE(FileGuard::CheckReadable(c.path, c.kind, problem));
        EXPECT_EQ(problem, c.problem);
    }
    // The same size is fine for a kind that may be larger.
    std::string problem;
    EXPECT_TRUE(FileGuard::CheckReadable(big, FileKind::Font, problem)) << problem;

    const auto bytes = FileGuard::ReadWhole(Write("script.txt", "1 quit\n"), FileKind::Script, problem);
    ASSERT_TRUE(bytes.has_value()) << problem;
    // The bytes carry no terminating zero, so the string is built with their size.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes->data()), bytes->size()), "1 quit\n");
    EXPECT_EQ(FileGuard::Describe("a.png", "no such file"), L"a.png: no such file");
}

// Written files are never a FIFO (which would block without a reader, or feed one) nor a device.
TEST_F(FileGuardTest, WritesGoToRegularFilesOnly) {
    const std::vector<std::uint8_t> bytes = {'p', 'n', 'g'};
    // The device is refused for its type, before a write could fail on it. A missing parent folder
    // is reported, not created.
    const struct {
        std::string path;
        std::string problem;
    } refused[] = {
        {fifo, "not a regular file (a FIFO), so not written"},
        {"/dev/full", "not a regular file (a character device), so not written"},
        {folder.string(), "not a regular file (a directory), so not written"},
        {(folder / "no" / "folder.png").string(), "cannot be written: No such file or directory"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.path);
        std::string problem;
        EXPECT_FALSE(FileGuard::WriteWhole(c.path, bytes, problem));
        EXPECT_EQ(problem, c.problem);
    }
    // The old content is 25 bytes and the new one 3, so reading back exactly "png" shows that no
    // old tail remains.
    const std::string file = Write("old.png", "a much longer old content");
    std::string problem;
    ASSERT_TRUE(FileGuard::WriteWhole(file, bytes, problem)) << problem;
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "png");
}

TEST_F(FileGuardTest, TheSameFileIsKnownThroughOtherNames) {
    const std::string file = Write("a.png", "a");
    const std::string other = Write("b.png", "b");
    std::filesystem::create_symlink(file, folder / "link.png");
    // The paths differ as text, so comparing strings would not do: one has an extra dot, the next
    // goes through a symbolic link.
    EXPECT_TRUE(FileGuard::IsSameFile(file, (folder / "." / "a.png").string()));
    EXPECT_TRUE(FileGuard::IsSameFile(file, (folder / "link.png").string()));
    EXPECT_FALSE(FileGuard::IsSameFile(file, other));
    // A path that does not exist counts as a different file, with no error raised.
    EXPECT_FALSE(FileGuard::IsSameFile(file, (folder / "missing.png").string()));
}

} // namespace
