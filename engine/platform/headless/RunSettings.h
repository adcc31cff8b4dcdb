#pragma once
// The ZUMVO_* environment settings that make a run headless, scripted and repeatable:
//   ZUMVO_HEADLESS=1              no window: the picture is drawn offscreen only
//   ZUMVO_FIXED_STEP=<seconds>    every frame is this long (0.000001 to 1), and all engine time follows the frames
//   ZUMVO_SEED=<n>                rand() is seeded with n
//   ZUMVO_INPUT=<file>            an input script (InputScript.h)
//   ZUMVO_CAPTURE=<pattern>       the picture after the frames of ZUMVO_CAPTURE_FRAMES, as PNG files
//   ZUMVO_CAPTURE_FRAMES=<list>   10,50,100-120 or all (all needs ZUMVO_FRAMES)
//   ZUMVO_FRAMES=<n>              the run ends after n frames, as a window close would
// An empty value counts as unset. Settings (engine/platform/Settings.h) holds the table of them all.

#include <functional>
#include <optional>
#include <string>

#include "engine/platform/headless/CapturePattern.h"
#include "engine/platform/headless/FrameSelection.h"
#include "engine/platform/headless/InputScript.h"

namespace platform {

struct RunSettings {
    /// Looks a variable up; null when unset. The default reads the environment.
    using Lookup = std::function<const char*(const char* name)>;

    /// Reads every setting and the input script it names. Returns false with one line in `error`
    /// ("ZUMVO_FRAMES=abc: expected ...", or the script's own message) when a value does not fit, or
    /// when one of ZUMVO_CAPTURE and ZUMVO_CAPTURE_FRAMES comes without the other. Main thread.
    static bool Read(const Lookup& lookup, RunSettings& out, std::string& error);
    static bool Read(RunSettings& out, std::string& error);

    /// Whether the engine runs the frames itself (any setting but the seed asks for it).
    bool IsDriven() const { return headless || fixedStep || hasScript || capture || frames; }

    bool headless = false;
    std::optional<double> fixedStep;
    std::optional<unsigned> seed;
    bool hasScript = false;
    /// The script's file name as given, so that nothing the run writes lands on it.
    std::string scriptPath;
    InputScript script;
    std::optional<CapturePattern> capture;
    FrameSelection captureFrames;
    std::optional<long long> frames;
};

} // namespace platform
