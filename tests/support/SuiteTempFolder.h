#pragma once
// A private temporary folder for one test program: TMPDIR and TEST_TMPDIR point into it while the
// program runs, so every file a test or a program it starts puts in "the temporary folder" lands
// there. It is removed when the program ends with every test passed; after a failure it is kept, and
// its path printed, so the pictures and logs of the failure can be looked at.
#include <string>

namespace testsupport {

class SuiteTempFolder {
public:
    SuiteTempFolder();
    ~SuiteTempFolder();
    SuiteTempFolder(const SuiteTempFolder&) = delete;
    SuiteTempFolder& operator=(const SuiteTempFolder&) = delete;

    // Whether the folder could be made (when not, the environment is left as it was).
    bool Made() const { return !path.empty(); }
    const std::string& Path() const { return path; }
    void KeepAfterFailure(bool failed) { keep = failed; }

private:
    std::string path;
    bool keep = false;
};

} // namespace testsupport
