/*
 * Makes a uniquely named folder, points the temporary-folder variables at it and deletes it on
 * destruction unless it is to be kept; an empty path means it was never made.
 */
#include "tests/support/SuiteTempFolder.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace testsupport {

SuiteTempFolder::SuiteTempFolder() {
    std::error_code error;
    std::string pattern = (std::filesystem::temp_directory_path(error) / "zumvo-test-XXXXXX").string();
    if (error) return;
    // mkdtemp writes the final name over the X's, so it needs a writable, zero-terminated buffer.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (mkdtemp(name.data()) == nullptr) return;
    path = name.data();
    setenv("TMPDIR", path.c_str(), 1);
    setenv("TEST_TMPDIR", path.c_str(), 1);
}

SuiteTempFolder::~SuiteTempFolder() {
    if (path.empty()) return;
    if (keep) {
        std::fprintf(stderr, "test files kept in %s\n", path.c_str());
        return;
    }
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

} // namespace testsupport
