#pragma once
// The standard-error side of the program's messages: every message as a line, and a burst of the same
// message collapsed into one line and a count.

#include <chrono>
#include <functional>
#include <mutex>
#include <string>

namespace platform {

/// Writes message entries to a sink (standard error for the program's own log). When asked to collapse,
/// an entry equal to the last one written less than a second ago is only counted; the count is written,
/// as "  (repeated N more times)", before the next entry that is written and when the log ends.
/// Any thread.
class MessageLog {
public:
    using Sink = std::function<void(const std::string& text)>;
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    /// A log that writes to `sink` and reads the time from `clock`.
    MessageLog(Sink sink, Clock clock);
    /// Writes the count of a pending burst.
    ~MessageLog();
    MessageLog(const MessageLog&) = delete;
    MessageLog& operator=(const MessageLog&) = delete;

    /// Writes `entry` (one or more whole lines), or only counts it when `collapse` is set and it repeats
    /// the last entry within the second after that was written.
    void Write(const std::string& entry, bool collapse);

    /// The log of the process, writing to standard error.
    static MessageLog& Standard();

private:
    void WriteRepeats();

    std::mutex mutex;
    Sink sink;
    Clock clock;
    std::string last;
    std::chrono::steady_clock::time_point lastWritten{};
    long repeats = 0;
};

} // namespace platform
