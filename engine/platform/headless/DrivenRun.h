#pragma once
// The plan of a run that the engine drives frame by frame: which script events come before which frame,
// how far the frame clock has gone, which frames are captured, and when the run ends.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/platform/headless/RunSettings.h"

namespace platform {

/// Frames count from 1. With a fixed step, frame n ends at frame time n x step; the keyboard is polled
/// at frame times 0, 16, 32 ... ms. Main thread.
class DrivenRun {
public:
    /// Nanoseconds of frame time from one keyboard poll to the next (16 ms).
    static constexpr std::int64_t kPollIntervalNs = 16'000'000;

    explicit DrivenRun(RunSettings settings);

    bool HasFixedStep() const { return settings.fixedStep.has_value(); }
    /// The fixed step in seconds (0 without one).
    double Step() const { return settings.fixedStep.value_or(0.0); }

    /// The script's events for this frame that were not taken yet, in their order; later calls do not
    /// return them again.
    std::span<const ScriptEvent> TakeEvents(long long frame);

    /// The frame time in nanoseconds at the end of this frame (fixed step only).
    std::int64_t FrameEndTime(long long frame) const;
    /// The frame time of the next keyboard poll, and moving on to the one after it.
    std::int64_t NextPollTime() const { return polls * kPollIntervalNs; }
    void CountPoll() { ++polls; }

    bool CapturesFrame(long long frame) const;
    std::string CaptureFileName(long long frame) const;
    /// The input script's file name, empty without one.
    const std::string& ScriptPath() const { return settings.scriptPath; }
    /// Whether the run ends after this frame (ZUMVO_FRAMES).
    bool IsLastFrame(long long frame) const;

    /// One line for each thing the run never reached once `lastFrame` was its last frame: script events
    /// not yet taken, and captured frames after it. Empty when everything was reached.
    std::vector<std::string> Unreached(long long lastFrame) const;

private:
    RunSettings settings;
    std::size_t nextEvent = 0;
    std::int64_t polls = 0;
};

} // namespace platform
