#pragma once
// Test pictures made with ImageMagick's convert in a fresh temporary folder, and pixel helpers.

#include <cstdint>
#include <filesystem>
#include <string>

namespace testing_support {

/// A folder of its own below the test temporary directory, removed when the object goes.
class TestImageFolder {
public:
    TestImageFolder();
    ~TestImageFolder();
    TestImageFolder(const TestImageFolder&) = delete;
    TestImageFolder& operator=(const TestImageFolder&) = delete;

    /// Runs `convert <arguments> [<format>:]<folder>/<name>` and returns the file's path; fails the test
    /// when convert fails. The arguments are fixed test text, never user input.
    std::filesystem::path Make(const std::string& name, const std::string& arguments,
                               const std::string& format = "") const;

    const std::filesystem::path& Path() const { return folder; }

private:
    std::filesystem::path folder;
};

/// Premultiplied 0xAARRGGBB built from straight colour bytes, rounded like SDL's premultiplication.
std::uint32_t Premultiplied(int red, int green, int blue, int alpha);

/// True when every channel of the two pixels differs by at most `tolerance`.
bool PixelNear(std::uint32_t actual, std::uint32_t expected, int tolerance);

} // namespace testing_support
