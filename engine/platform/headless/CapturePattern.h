#pragma once
// The file names of captured frames, from a pattern with one frame-number field: "out/frame-%04d.png".

#include <string>
#include <string_view>

namespace platform {

/// A file name pattern holding exactly one field %d, optionally with a zero flag and a width (%04d,
/// %6d); "%%" stands for a percent sign. Any thread.
class CapturePattern {
public:
    /// Returns false with what was expected in `error` when the pattern has no field, more than one, or
    /// any other percent sequence.
    static bool Parse(std::string_view text, CapturePattern& out, std::string& error);

    /// The file name for this frame.
    std::string FileName(long long frame) const;

private:
    std::string before;
    std::string after;
    bool zeroPadded = false;
    int width = 0;
};

} // namespace platform
