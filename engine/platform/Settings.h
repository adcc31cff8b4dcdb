#pragma once
// The ZUMVO_* environment variables: every one the engine reads, its type, the values it accepts, and
// what a value outside them gets. Games get these settings without code; the guide lists the same table.

#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <string>

namespace platform {

/// Every variable, in the order the guide lists them.
enum class Setting {
    Headless,
    FixedStep,
    Seed,
    Input,
    Capture,
    CaptureFrames,
    Frames,
    FullRedraw,
    Threads,
    Present,
    Messages,
};

/// What a variable holds.
enum class SettingKind {
    Choice,  // one of a few words
    Whole,   // a whole number from low to high
    Seconds, // a decimal number of seconds from low to high
    Text,    // a file name, a pattern or a list, read by its own reader
};

/// One variable of the table.
struct SettingInfo {
    Setting setting;
    const char* name;
    SettingKind kind;
    std::span<const char* const> choices; // Choice: the words, the first one the default
    double low;                           // Whole, Seconds
    double high;
    const char* accepted;  // the accepted values, as the line about a bad value names them
    const char* otherwise; // what a value that is not understood gets
    bool refusesRun;       // such a value ends the program before it starts (exit code 2)
};

/// Reads the variables through a lookup (the environment for the process). A value that is not
/// understood gets one line: "ZUMVO_THREADS=abc: expected a whole number from 1 to 64", and for a
/// setting that falls back, "; " and what it uses instead. An empty value counts as unset. Any thread.
class Settings {
public:
    /// Looks a variable up; null when unset.
    using Lookup = std::function<const char*(const char* name)>;
    /// Receives the line about a value that is not understood and falls back.
    using Report = std::function<void(const std::string& line)>;

    /// Settings read through `lookup`; each line about a fallback goes to `report` once.
    Settings(Lookup lookup, Report report);

    /// The process's settings: the environment, with each fallback line written once as a notice.
    static Settings& Process();

    /// The whole table.
    static std::span<const SettingInfo> Known();
    static const SettingInfo& Info(Setting setting);

    /// The value, or nothing when unset or empty.
    std::optional<std::string> Value(Setting setting) const;
    /// "NAME=value: expected <accepted>".
    static std::string Problem(Setting setting, const std::string& value);

    // Readers for settings that refuse the run: nothing in `out` when unset; false with the line in
    // `problem` when the value is not understood.

    /// The index of the chosen word (Choice).
    bool ReadChoice(Setting setting, std::optional<std::size_t>& out, std::string& problem) const;
    /// A whole number in range (Whole).
    bool ReadWhole(Setting setting, std::optional<long long>& out, std::string& problem) const;
    /// A number of seconds in range (Seconds).
    bool ReadSeconds(Setting setting, std::optional<double>& out, std::string& problem) const;

    // Readers for settings that fall back: nothing when unset or not understood; the latter reported.

    std::optional<std::size_t> Choice(Setting setting) const;
    std::optional<long long> Whole(Setting setting) const;

private:
    void Fallback(Setting setting, const std::string& problem) const;

    Lookup lookup;
    Report report;
    mutable std::mutex mutex;
    mutable std::set<std::string> reported;
};

} // namespace platform
