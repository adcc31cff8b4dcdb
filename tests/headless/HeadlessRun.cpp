/*
 * Starts a game as a child process without a display and hands back its exit code and its output
 * for tests to search. RunHeadless builds the environment and the command, waits for the end and
 * then collects the text; RunResult splits that text into lines on demand. The file helpers give
 * tests a folder of their own for scripts and captures.
 */
#include "tests/headless/HeadlessRun.h"

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace headless {

bool RunResult::HasLine(const std::string& line) const {
    std::istringstream lines(output);
    // getline drops the line break, so callers pass the text without one. A last line that lacks
    // its break is found too.
    for (std::string each; std::getline(lines, each);) {
        if (each == line) return true;
    }
    return false;
}

std::vector<std::string> RunResult::LinesStartingWith(const std::string& prefix) const {
    std::vector<std::string> found;
    std::istringstream lines(output);
    for (std::string each; std::getline(lines, each);) {
        if (each.starts_with(prefix)) found.push_back(each);
    }
    return found;
}

RunResult RunHeadless(const std::vector<std::string>& arguments, const std::map<std::string, std::string>& settings) {
    e2e::Environment environment{{"DISPLAY", std::nullopt},
                                 {"WAYLAND_DISPLAY", std::nullopt},
                                 {"SDL_VIDEODRIVER", std::nullopt},
                                 {"ZUMVO_HEADLESS", "1"}};
    // Applied after the defaults, so {"HEADLESS", "0"} replaces the 1 above.
    for (const auto& [name, value] : settings) environment["ZUMVO_" + name] = value;
    // Standard error joins standard output, which the harness reads.
    std::vector<std::string> command{"/bin/sh", "-c", "exec \"$0\" \"$@\" 2>&1"};
    // The first argument becomes the shell's $0 and the rest its "$@". As exec replaces the shell,
    // the exit code is the game's own.
    command.insert(command.end(), arguments.begin(), arguments.end());
    RunResult result;
    auto process = e2e::Process::Start(command, environment);
    // A process that did not start gives no exit code and an empty output.
    if (!process) return result;
    result.exitCode = process->Wait(std::chrono::seconds(60));
    result.output = process->Output();
    return result;
}

std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream contents;
    contents << file.rdbuf();
    return contents.str();
}

// The stream is a temporary, closed at the end of the statement, so a game started next reads the
// complete file.
void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string FreshFolder(const std::string& name) {
    // The process id keeps test programs that run side by side apart, and the name does so for the
    // tests within one.
    const auto folder =
        std::filesystem::temp_directory_path() / ("zumvo-headless-" + name + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // The closing slash lets callers append a file name directly.
    return folder.string() + "/";
}

} // namespace headless
