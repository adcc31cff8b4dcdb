/*
 * Builds each entry as one complete string and hands it to the standard message log, with a flag
 * that says whether repeats may be collapsed.
 */
#include "engine/platform/Diagnostics.h"

#include "engine/platform/MessageLog.h"

namespace platform {

std::string Diagnostics::ReportLine(std::string_view text) {
    std::string line(kEngineTag);
    line.append(text);
    line += '\n';
    return line;
}

void Diagnostics::Report(std::string_view text) { MessageLog::Standard().Write(ReportLine(text), false); }

void Diagnostics::Note(std::string_view text) { MessageLog::Standard().Write(ReportLine(text), true); }

// The cause goes into the same string as its message, so both reach the log in a single write and
// count as one entry when repeats are collapsed.
void Diagnostics::Message(bool error, std::string_view caption, std::string_view text, std::string_view cause,
                          bool collapse) {
    std::string entry = error ? "[error] " : "[warning] ";
    entry.append(caption);
    entry += ": ";
    entry.append(text);
    entry += '\n';
    if (!cause.empty()) {
        entry += "  cause: ";
        entry.append(cause);
        entry += '\n';
    }
    MessageLog::Standard().Write(entry, collapse);
}

void Diagnostics::Raw(std::string_view text) { MessageLog::Standard().Write(std::string(text), false); }

} // namespace platform
