/*
 * Reads the settings of a run from a lookup function and checks them together, stopping at the
 * first that does not fit. Plain values come first, then the capture pair, which depends on the
 * frame count already read, and last the input script, whose file is loaded at once. On failure
 * `error` holds the message and `out` may be partly filled, so callers should use it only after
 * true.
 */
#include "engine/platform/headless/RunSettings.h"

#include <cstdlib>

#include "engine/platform/Settings.h"

namespace platform {

bool RunSettings::Read(RunSettings& out, std::string& error) {
    // The cast gives the lambda the const char* result that Lookup declares, as getenv returns
    // char*.
    return Read([](const char* name) { return static_cast<const char*>(std::getenv(name)); }, out, error);
}

bool RunSettings::Read(const Lookup& lookup, RunSettings& out, std::string& error) {
    out = RunSettings();
    const Settings settings(lookup, nullptr);
    std::optional<std::size_t> headless;
    std::optional<long long> seed;
    if (!settings.ReadChoice(Setting::Headless, headless, error) ||
        !settings.ReadSeconds(Setting::FixedStep, out.fixedStep, error) ||
        !settings.ReadWhole(Setting::Seed, seed, error) || !settings.ReadWhole(Setting::Frames, out.frames, error))
        return false;
    // An unset choice holds no value and so compares unequal to 1, which leaves the run with a
    // window.
    out.headless = headless == 1u;
    if (seed) out.seed = static_cast<unsigned>(*seed);

    const auto pattern = settings.Value(Setting::Capture);
    const auto chosen = settings.Value(Setting::CaptureFrames);
    // True when just one of the two is set; past this check, a pattern guarantees that `chosen`
    // has a value too.
    if (pattern.has_value() != chosen.has_value()) {
        error =
            pattern
                ? "ZUMVO_CAPTURE=" + *pattern + ": expected ZUMVO_CAPTURE_FRAMES beside it, such as 10,50 or all"
                : "ZUMVO_CAPTURE_FRAMES=" + *chosen + ": expected ZUMVO_CAPTURE beside it, such as out/frame-%04d.png";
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
            error = "ZUMVO_CAPTURE_FRAMES=" + *chosen +
                    ": expected ZUMVO_FRAMES beside it, such as 300: \"all\" needs an end";
            return false;
        }
    }
    if (const auto script = settings.Value(Setting::Input)) {
        // The script's message already names its file and line, so it is passed on without a
        // setting's name in front.
        if (!InputScript::Load(*script, out.script, error)) return false;
        out.hasScript = true;
        out.scriptPath = *script;
    }
    return true;
}

} // namespace platform
