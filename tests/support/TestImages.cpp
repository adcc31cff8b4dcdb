/*
 * Creates a separate folder for test pictures, fills it by running convert through the shell, and
 * supplies the pixel arithmetic for checking the results.
 */
#include "tests/support/TestImages.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>

#include <unistd.h>

namespace testing_support {

TestImageFolder::TestImageFolder() {
    static std::atomic<int> counter{0};
    // The process id keeps test programs running at once apart, and the counter keeps folders
    // within one program apart.
    folder = std::filesystem::path(testing::TempDir()) /
             ("zumvo_images_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::create_directories(folder);
}

TestImageFolder::~TestImageFolder() {
    std::error_code error;
    std::filesystem::remove_all(folder, error);
}

std::filesystem::path TestImageFolder::Make(const std::string& name, const std::string& arguments,
                                            const std::string& format) const {
    const std::filesystem::path path = folder / name;
    // A format prefix makes convert use that format whatever ending the file name has.
    const std::string output = format.empty() ? path.string() : format + ":" + path.string();
    const std::string command = "convert " + arguments + " '" + output + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return path;
}

std::uint32_t Premultiplied(int red, int green, int blue, int alpha) {
    // Adding 127 rounds to the nearest value: channel 100 at alpha 130 gives 13127 / 255 = 51,
    // where plain division would give 50.
    const auto scale = [alpha](int channel) { return static_cast<std::uint32_t>((channel * alpha + 127) / 255); };
    return (static_cast<std::uint32_t>(alpha) << 24) | (scale(red) << 16) | (scale(green) << 8) | scale(blue);
}

bool PixelNear(std::uint32_t actual, std::uint32_t expected, int tolerance) {
    for (int shift = 0; shift < 32; shift += 8) {
        // Signed values let the difference fall below zero before abs.
        const int a = static_cast<int>((actual >> shift) & 0xFF);
        const int e = static_cast<int>((expected >> shift) & 0xFF);
        if (std::abs(a - e) > tolerance) return false;
    }
    return true;
}

} // namespace testing_support
