/*
 * Splits a pattern once into the text around its number field, then builds each file name by
 * joining those two texts around the formatted frame number.
 */
#include "engine/platform/headless/CapturePattern.h"

namespace platform {

namespace {
constexpr int kWidestField = 20;
}

bool CapturePattern::Parse(std::string_view text, CapturePattern& out, std::string& error) {
    out = CapturePattern();
    const std::string expected = "expected a file name with one frame number field such as out/frame-%04d.png";
    bool found = false;
    // Literal text goes where this points: to before until the field is read, to after from then
    // on.
    std::string* part = &out.before;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            *part += text[i];
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == '%') {
            *part += '%';
            ++i;
            continue;
        }
        std::size_t at = i + 1;
        const bool zero = at < text.size() && text[at] == '0';
        if (zero) ++at;
        int width = 0;
        // Stopping once the width passes the limit keeps it from overflowing: it can reach 209 at
        // most, and the check below rejects it.
        while (at < text.size() && text[at] >= '0' && text[at] <= '9' && width <= kWidestField) {
            width = width * 10 + (text[at++] - '0');
        }
        if (found || at >= text.size() || text[at] != 'd' || width > kWidestField) {
            error = expected + " (only one %d, %0Nd or %%)";
            return false;
        }
        found = true;
        out.zeroPadded = zero;
        out.width = width;
        part = &out.after;
        // at is on the 'd', and the loop's own increment steps past it.
        i = at;
    }
    if (!found) {
        error = expected;
        return false;
    }
    return true;
}

std::string CapturePattern::FileName(long long frame) const {
    std::string number = std::to_string(frame);
    // The width is a minimum: with %04d frame 7 gives 0007, and 12345 stays whole.
    if (static_cast<int>(number.size()) < width) {
        number.insert(0, static_cast<std::size_t>(width) - number.size(), zeroPadded ? '0' : ' ');
    }
    return before + number + after;
}

} // namespace platform
