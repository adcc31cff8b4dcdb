/*
 * Answers the questions a frame loop asks about its plan, from the settings and two counters.
 * Taking events moves nextEvent forward, and Unreached later reads the same counter to tell what
 * was left over. Capture and end-of-run answers depend on the settings and the frame number alone.
 */
#include "engine/platform/headless/DrivenRun.h"

#include <cmath>
#include <utility>

namespace platform {

DrivenRun::DrivenRun(RunSettings runSettings) : settings(std::move(runSettings)) {}

// Also returns events of earlier frames that were never asked for. The scan stops at the first
// later event, so it relies on the script being ordered by frame.
std::span<const ScriptEvent> DrivenRun::TakeEvents(long long frame) {
    const std::vector<ScriptEvent>& events = settings.script.Events();
    const std::size_t first = nextEvent;
    while (nextEvent < events.size() && events[nextEvent].frame <= frame) ++nextEvent;
    return std::span<const ScriptEvent>(events).subspan(first, nextEvent - first);
}

// With a step of 0.02, frame 3 ends at 60,000,000 ns. Without a fixed step the result is 0 for any
// frame.
std::int64_t DrivenRun::FrameEndTime(long long frame) const {
    // From the frame number each time, so that rounding never accumulates.
    return static_cast<std::int64_t>(std::llround(static_cast<double>(frame) * Step() * 1e9));
}

bool DrivenRun::CapturesFrame(long long frame) const {
    return settings.capture.has_value() && settings.captureFrames.Contains(frame);
}

std::string DrivenRun::CaptureFileName(long long frame) const {
    return settings.capture ? settings.capture->FileName(frame) : std::string();
}

bool DrivenRun::IsLastFrame(long long frame) const { return settings.frames && frame >= *settings.frames; }

std::vector<std::string> DrivenRun::Unreached(long long lastFrame) const {
    std::vector<std::string> lines;
    const std::string ended = "the run ended after frame " + std::to_string(lastFrame);
    const std::vector<ScriptEvent>& events = settings.script.Events();
    if (nextEvent < events.size()) {
        const ScriptEvent& first = events[nextEvent];
        const std::size_t left = events.size() - nextEvent;
        lines.push_back("ZUMVO_INPUT: " + std::to_string(left) + (left == 1 ? " event" : " events") +
                        " never happened: " + ended + ", and line " + std::to_string(first.line) + " is for frame " +
                        std::to_string(first.frame));
    }
    if (settings.capture) {
        const auto last = settings.captureFrames.Last();
        // Only the highest chosen frame is checked: with 10,30,50 and a run that ended after 20,
        // the one line names 50. A choice of "all" has no last frame and gives no line.
        if (last && *last > lastFrame) {
            lines.push_back("ZUMVO_CAPTURE_FRAMES: frame " + std::to_string(*last) + " was never captured: " + ended);
        }
    }
    return lines;
}

} // namespace platform
