/*
 * Collapses a burst by comparing an entry with the last one written and counting instead of
 * writing; the count goes to the sink ahead of the next written entry, or from the destructor.
 */
#include "engine/platform/MessageLog.h"

#include <cstdio>

namespace platform {

namespace {
constexpr std::chrono::seconds kRepeatWindow{1};
} // namespace

MessageLog::MessageLog(Sink sink, Clock clock) : sink(std::move(sink)), clock(std::move(clock)) {}

MessageLog::~MessageLog() { WriteRepeats(); }

void MessageLog::Write(const std::string& entry, bool collapse) {
    std::lock_guard lock(mutex);
    const auto now = clock();
    // lastWritten stays put while repeats are counted, so an endless burst still writes its entry
    // about once a second.
    if (collapse && entry == last && now - lastWritten < kRepeatWindow) {
        ++repeats;
        return;
    }
    WriteRepeats();
    sink(entry);
    last = entry;
    lastWritten = now;
}

// Takes no lock itself, because Write calls it with the mutex held.
void MessageLog::WriteRepeats() {
    if (repeats == 0) return;
    sink("  (repeated " + std::to_string(repeats) + (repeats == 1 ? " more time)\n" : " more times)\n"));
    repeats = 0;
}

MessageLog& MessageLog::Standard() {
    static MessageLog log(
        [](const std::string& text) {
            std::fwrite(text.data(), 1, text.size(), stderr);
            std::fflush(stderr);
        },
        [] { return std::chrono::steady_clock::now(); });
    return log;
}

} // namespace platform
