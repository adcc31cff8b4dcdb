#include "engine/platform/headless/RunSettings.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace platform {

namespace {

constexpr long long kLargestFrame = 1'000'000'000'000LL;

std::string Problem(const char* name, const std::string& value, const std::string& expected) {
    return std::string(name) + "=" + value + ": expected " + expected;
}

template <typename Number> bool ReadWhole(const std::string& text, Number low, Number high, Number& out) {
    if (text.empty() || text.front() < '0' || text.front() > '9') return false;
    const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), out);
    return problem == std::errc() && end == text.data() + text.size() && out >= low && out <= high;
}

bool ReadSeconds(const std::string& text, double& out) {
    if (text.empty() || !(text.front() == '.' || (text.front() >= '0' && text.front() <= '9'))) return false;
    const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), out);
    return problem == std::errc() && end == text.data() + text.size() && std::isfinite(out) && out > 0.0;
}

} // namespace

bool RunSettings::Read(RunSettings& out, std::string& error) {
    return Read([](const char* name) { return static_cast<const char*>(std::getenv(name)); }, out, error);
}

bool RunSettings::Read(const Lookup& lookup, RunSettings& out, std::string& error) {
    out = RunSettings();
    const auto value = [&](const char* name) -> std::optional<std::string> {
        const char* found = lookup(name);
        if (found == nullptr || *found == '\0') return std::nullopt;
        return std::string(found);
    };

    if (const auto headless = value("ZUMVO_HEADLESS")) {
        if (*headless != "1" && *headless != "0") {
            error = Problem("ZUMVO_HEADLESS", *headless, "1 (no window) or 0");
            return false;
        }
        out.headless = *headless == "1";
    }
    if (const auto step = value("ZUMVO_FIXED_STEP")) {
        double seconds = 0.0;
        if (!ReadSeconds(*step, seconds)) {
            error = Problem("ZUMVO_FIXED_STEP", *step, "seconds per frame above 0, such as 0.016667");
            return false;
        }
        out.fixedStep = seconds;
    }
    if (const auto seed = value("ZUMVO_SEED")) {
        unsigned number = 0;
        if (!ReadWhole(*seed, 0u, std::numeric_limits<unsigned>::max(), number)) {
            error = Problem("ZUMVO_SEED", *seed, "a whole number from 0 to 4294967295");
            return false;
        }
        out.seed = number;
    }
    if (const auto frames = value("ZUMVO_FRAMES")) {
        long long number = 0;
        if (!ReadWhole(*frames, 1LL, kLargestFrame, number)) {
            error = Problem("ZUMVO_FRAMES", *frames, "a number of frames from 1");
            return false;
        }
        out.frames = number;
    }
    const auto pattern = value("ZUMVO_CAPTURE");
    const auto chosen = value("ZUMVO_CAPTURE_FRAMES");
    if (pattern.has_value() != chosen.has_value()) {
        error = pattern
                    ? Problem("ZUMVO_CAPTURE", *pattern, "ZUMVO_CAPTURE_FRAMES beside it, such as 10,50 or all")
                    : Problem("ZUMVO_CAPTURE_FRAMES", *chosen, "ZUMVO_CAPTURE beside it, such as out/frame-%04d.png");
        return false;
    }
    if (pattern) {
        std::string problem;
        CapturePattern parsed;
        if (!CapturePattern::Parse(*pattern, parsed, problem)) {
            error = std::string("ZUMVO_CAPTURE=") + *pattern + ": " + problem;
            return false;
        }
        out.capture = parsed;
        if (!FrameSelection::Parse(*chosen, out.captureFrames, problem)) {
            error = std::string("ZUMVO_CAPTURE_FRAMES=") + *chosen + ": " + problem;
            return false;
        }
        // Without an end every frame would be written for as long as the run lasts.
        if (!out.captureFrames.Last() && !out.frames) {
            error =
                Problem("ZUMVO_CAPTURE_FRAMES", *chosen, "ZUMVO_FRAMES beside it, such as 300: \"all\" needs an end");
            return false;
        }
    }
    if (const auto script = value("ZUMVO_INPUT")) {
        if (!InputScript::Load(*script, out.script, error)) return false;
        out.hasScript = true;
    }
    return true;
}

} // namespace platform
