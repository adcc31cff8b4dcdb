/*
 * Reads environment variables by way of a table that holds their names, accepted words or limits,
 * and the wording for bad values. Value fetches the raw text, the Read functions parse it and
 * check it against its table row, and Choice and Whole wrap two of them: on a bad value they
 * return nothing and hand the line to Fallback, which reports a given line once. Variables are
 * looked up afresh on every call; the only state that changes is the set of reported lines,
 * guarded by the mutex.
 */
#include "engine/platform/Settings.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/platform/MessageBox.h"
#include "engine/platform/Utf8.h"

namespace platform {

namespace {

// ReadChoice returns an index into these arrays, so callers depend on the order of the words:
// ShowsBoxes, for one, compares with 1 to recognise "stderr".
constexpr std::array<const char* const, 2> kOffOn = {"0", "1"};
constexpr std::array<const char* const, 2> kPresentPaths = {"renderer", "surface"};
constexpr std::array<const char* const, 2> kMessageChannels = {"box", "stderr"};

// A step above a second runs the keyboard's 16 ms polls and every timer due meanwhile dozens of times a
// frame, and far larger ones stall the frame or overflow the frame clock; below a microsecond the clock
// (whole nanoseconds) barely moves.
constexpr double kShortestStep = 0.000001;
constexpr double kLongestStep = 1.0;
constexpr double kLargestSeed = 4294967295.0;
// Well below 2^53, so a double holds this bound and the whole numbers up to it exactly, which the
// range check in ReadWhole relies on.
constexpr double kLargestFrame = 1e12;
constexpr double kMostThreads = 64;

constexpr const char* kRefused = "the run is refused";

// Info uses the enum's value as the index here, so the rows must stand in the order of Setting; a
// row out of place would give a setting another one's name and limits.
const std::array<SettingInfo, 11> kKnown = {{
    {Setting::Headless, "ZUMVO_HEADLESS", SettingKind::Choice, kOffOn, 0, 0, "1 (no window) or 0", kRefused, true},
    {Setting::FixedStep,
     "ZUMVO_FIXED_STEP",
     SettingKind::Seconds,
     {},
     kShortestStep,
     kLongestStep,
     "seconds per frame from 0.000001 to 1, such as 0.016667",
     kRefused,
     true},
    {Setting::Seed,
     "ZUMVO_SEED",
     SettingKind::Whole,
     {},
     0,
     kLargestSeed,
     "a whole number from 0 to 4294967295",
     kRefused,
     true},
    {Setting::Input, "ZUMVO_INPUT", SettingKind::Text, {}, 0, 0, "an input script file", kRefused, true},
    {Setting::Capture,
     "ZUMVO_CAPTURE",
     SettingKind::Text,
     {},
     0,
     0,
     "a file name with one frame number field such as out/frame-%04d.png",
     kRefused,
     true},
    {Setting::CaptureFrames,
     "ZUMVO_CAPTURE_FRAMES",
     SettingKind::Text,
     {},
     0,
     0,
     "\"all\" or frame numbers from 1 and ranges such as 10,50,100-120",
     kRefused,
     true},
    {Setting::Frames,
     "ZUMVO_FRAMES",
     SettingKind::Whole,
     {},
     1,
     kLargestFrame,
     "a number of frames from 1",
     kRefused,
     true},
    {Setting::FullRedraw, "ZUMVO_FULL_REDRAW", SettingKind::Choice, kOffOn, 0, 0, "1 (every frame whole) or 0",
     "frames are redrawn in part as usual", false},
    {Setting::Threads,
     "ZUMVO_THREADS",
     SettingKind::Whole,
     {},
     1,
     kMostThreads,
     "a whole number from 1 to 64",
     "using the default count",
     false},
    {Setting::Present, "ZUMVO_PRESENT", SettingKind::Choice, kPresentPaths, 0, 0, "renderer or surface",
     "choosing by the machine", false},
    {Setting::Messages, "ZUMVO_MESSAGES", SettingKind::Choice, kMessageChannels, 0, 0, "box or stderr",
     "using the default", false},
}};

// from_chars would also take "inf", "nan" and a leading minus; asking for a digit or a point first
// shuts them out, while ".5" still passes.
bool StartsAsNumber(const std::string& text) {
    return !text.empty() && (text.front() == '.' || (text.front() >= '0' && text.front() <= '9'));
}

} // namespace

Settings::Settings(Lookup lookupIn, Report reportIn) : lookup(std::move(lookupIn)), report(std::move(reportIn)) {}

Settings& Settings::Process() {
    static Settings settings([](const char* name) { return static_cast<const char*>(std::getenv(name)); },
                             [](const std::string& line) { WriteNotice(FromUtf8(line)); });
    return settings;
}

std::span<const SettingInfo> Settings::Known() { return kKnown; }

const SettingInfo& Settings::Info(Setting setting) { return kKnown[static_cast<std::size_t>(setting)]; }

std::optional<std::string> Settings::Value(Setting setting) const {
    const char* found = lookup(Info(setting).name);
    // An empty value ends here, which is why ReadWhole can call front() on the result without a
    // check.
    if (found == nullptr || *found == '\0') return std::nullopt;
    return std::string(found);
}

std::string Settings::Problem(Setting setting, const std::string& value) {
    const SettingInfo& info = Info(setting);
    return std::string(info.name) + "=" + value + ": expected " + info.accepted;
}

bool Settings::ReadChoice(Setting setting, std::optional<std::size_t>& out, std::string& problem) const {
    out.reset();
    const auto value = Value(setting);
    if (!value) return true;
    const auto choices = Info(setting).choices;
    for (std::size_t i = 0; i < choices.size(); ++i) {
        if (*value == choices[i]) {
            out = i;
            return true;
        }
    }
    problem = Problem(setting, *value);
    return false;
}

bool Settings::ReadWhole(Setting setting, std::optional<long long>& out, std::string& problem) const {
    out.reset();
    const auto value = Value(setting);
    if (!value) return true;
    const SettingInfo& info = Info(setting);
    long long number = 0;
    const char* end = value->data() + value->size();
    // from_chars accepts a minus sign, so without this "-0" would pass as zero where the range
    // starts at 0.
    const bool digits = value->front() >= '0' && value->front() <= '9';
    const auto [stop, error] = std::from_chars(value->data(), end, number);
    // Comparing stop with end refuses trailing text: "12abc" parses as 12 but stops early. "65"
    // for ZUMVO_THREADS parses whole and fails on the high bound of 64.
    if (!digits || error != std::errc() || stop != end || static_cast<double>(number) < info.low ||
        static_cast<double>(number) > info.high) {
        problem = Problem(setting, *value);
        return false;
    }
    out = number;
    return true;
}

bool Settings::ReadSeconds(Setting setting, std::optional<double>& out, std::string& problem) const {
    out.reset();
    const auto value = Value(setting);
    if (!value) return true;
    const SettingInfo& info = Info(setting);
    double seconds = 0.0;
    const char* end = value->data() + value->size();
    const auto [stop, error] = std::from_chars(value->data(), end, seconds);
    // An exponent is allowed, so "1e-3" gives 0.001 and is in range for ZUMVO_FIXED_STEP, while
    // "0.5s" stops before the end and is refused.
    if (!StartsAsNumber(*value) || error != std::errc() || stop != end || !std::isfinite(seconds) ||
        seconds < info.low || seconds > info.high) {
        problem = Problem(setting, *value);
        return false;
    }
    out = seconds;
    return true;
}

std::optional<std::size_t> Settings::Choice(Setting setting) const {
    std::optional<std::size_t> chosen;
    std::string problem;
    // A failed read leaves `chosen` empty, since ReadChoice resets it first and sets it only on a
    // match.
    if (!ReadChoice(setting, chosen, problem)) Fallback(setting, problem);
    return chosen;
}

std::optional<long long> Settings::Whole(Setting setting) const {
    std::optional<long long> number;
    std::string problem;
    if (!ReadWhole(setting, number, problem)) Fallback(setting, problem);
    return number;
}

void Settings::Fallback(Setting setting, const std::string& problem) const {
    const std::string line = problem + "; " + Info(setting).otherwise;
    {
        std::lock_guard lock(mutex);
        // The line contains the value, so the same bad value is reported once however often it is
        // read, but a different bad value gets its own line.
        if (!reported.insert(line).second) return;
    }
    // Called after the lock is released, so a report that reads a setting itself does not deadlock
    // on the mutex.
    if (report) report(line);
}

} // namespace platform
