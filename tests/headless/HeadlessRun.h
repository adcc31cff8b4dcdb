#pragma once
// Runs a game's binary headless, with DISPLAY unset and the ZUMVO_* settings a test gives.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/Process.h"

namespace headless {

struct RunResult {
    std::optional<int> exitCode; ///< nothing when the run did not end in time
    std::string output;          ///< standard output and standard error, interleaved
    /// Whether the output holds this line exactly.
    bool HasLine(const std::string& line) const;
    /// The lines that start with `prefix`, in order.
    std::vector<std::string> LinesStartingWith(const std::string& prefix) const;
};

/// Runs `arguments` with no display at all and the settings given (name without the ZUMVO_ prefix,
/// e.g. {"FRAMES", "10"}); ZUMVO_HEADLESS=1 unless the settings say otherwise.
RunResult RunHeadless(const std::vector<std::string>& arguments, const std::map<std::string, std::string>& settings);

/// The whole file's bytes; empty when it cannot be read.
std::string ReadFile(const std::string& path);
/// Writes text to a file, replacing it.
void WriteFile(const std::string& path, const std::string& text);
/// A fresh folder for one test's files.
std::string FreshFolder(const std::string& name);

} // namespace headless
