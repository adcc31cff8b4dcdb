#pragma once
// The engine's one channel to standard error: every line the engine writes there goes through here, in
// one format.

#include <string>
#include <string_view>

namespace platform {

/// Writes the engine's lines to standard error (through MessageLog::Standard). Each is
/// "[<kind>] <text>": [warning] and [error] for the messages that are also shown as boxes (the text is
/// "<caption>: <message>"), [zumvo] for everything else the engine says (notes, refused calls, settings
/// that do not fit, the end of a driven run). Lines that belong to the one above follow it indented by
/// two spaces (a cause, a repeat count). Any thread.
class Diagnostics {
public:
    Diagnostics() = delete;

    /// What starts every line that is not a message box's; also for writers that cannot call in here
    /// (a signal handler).
    static constexpr char kEngineTag[] = "[zumvo] ";

    /// "[zumvo] text", always written.
    static void Report(std::string_view text);
    /// "[zumvo] text"; the same note again within a second is only counted.
    static void Note(std::string_view text);
    /// "[warning] caption: text" (or "[error] ..."), and "  cause: ..." under it when a cause is given;
    /// with `collapse` the same message again within a second is only counted.
    static void Message(bool error, std::string_view caption, std::string_view text, std::string_view cause,
                        bool collapse);
    /// The game's own text (DebugOutput), unchanged: no tag, no line end added.
    static void Raw(std::string_view text);

    /// The line Report writes for `text`.
    static std::string ReportLine(std::string_view text);
};

} // namespace platform
