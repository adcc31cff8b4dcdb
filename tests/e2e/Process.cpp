#include "tests/e2e/Process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <thread>

extern char** environ;

namespace e2e {

namespace {
using Clock = std::chrono::steady_clock;

std::vector<std::string> MergedEnvironment(const Environment& changes) {
    std::vector<std::string> merged;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string variable = *entry;
        const std::string name = variable.substr(0, variable.find('='));
        if (changes.find(name) == changes.end()) merged.push_back(variable);
    }
    for (const auto& [name, value] : changes) {
        if (value) merged.push_back(name + "=" + *value);
    }
    return merged;
}

std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& s : strings) pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}
} // namespace

std::optional<Process> Process::Start(const std::vector<std::string>& arguments, const Environment& changes) {
    int pipeEnds[2];
    if (arguments.empty() || pipe2(pipeEnds, O_CLOEXEC) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    std::vector<std::string> argumentCopy = arguments;
    std::vector<std::string> environment = MergedEnvironment(changes);
    auto argv = Pointers(argumentCopy);
    auto envp = Pointers(environment);
    pid_t id = -1;
    const int result = posix_spawnp(&id, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (result != 0) {
        close(pipeEnds[0]);
        return std::nullopt;
    }
    return Process(id, pipeEnds[0]);
}

Process::Process(Process&& other) noexcept
    : id(other.id), outputFd(other.outputFd), exitCode(other.exitCode), output(std::move(other.output)) {
    other.id = -1;
    other.outputFd = -1;
}

Process& Process::operator=(Process&& other) noexcept {
    if (this == &other) return *this;
    End();
    id = other.id;
    outputFd = other.outputFd;
    exitCode = other.exitCode;
    output = std::move(other.output);
    other.id = -1;
    other.outputFd = -1;
    return *this;
}

Process::~Process() { End(); }

void Process::End() {
    if (id > 0 && !exitCode) {
        kill(id, SIGKILL);
        waitpid(id, nullptr, 0);
    }
    if (outputFd >= 0) close(outputFd);
    id = -1;
    outputFd = -1;
}

bool Process::ReadFor(std::chrono::milliseconds limit) {
    if (outputFd < 0) return false;
    pollfd ready{outputFd, POLLIN, 0};
    if (poll(&ready, 1, static_cast<int>(limit.count())) != 1) return false;
    char buffer[4096];
    const ssize_t count = read(outputFd, buffer, sizeof buffer);
    if (count <= 0) {
        close(outputFd);
        outputFd = -1;
        return false;
    }
    output.append(buffer, static_cast<std::size_t>(count));
    return true;
}

void Process::ReadAvailable() {
    while (ReadFor(std::chrono::milliseconds(0))) {
    }
}

bool Process::WaitForLine(const std::string& text, std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    while (output.find(text) == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return false;
        if (!ReadFor(left) && outputFd < 0) return output.find(text) != std::string::npos;
    }
    return true;
}

std::optional<int> Process::Wait(std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    while (!exitCode) {
        int status = 0;
        const pid_t done = waitpid(id, &status, WNOHANG);
        if (done == id) {
            exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            break;
        }
        if (Clock::now() > deadline) return std::nullopt;
        if (!ReadFor(std::chrono::milliseconds(10))) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ReadAvailable();
    return exitCode;
}

bool Process::Running() {
    if (exitCode) return false;
    return !Wait(std::chrono::milliseconds(0)).has_value();
}

void Process::Signal(int signal) const {
    if (id > 0 && !exitCode) kill(id, signal);
}

std::optional<std::string> RunCommand(const std::vector<std::string>& arguments, const Environment& changes,
                                      std::chrono::milliseconds limit) {
    auto process = Process::Start(arguments, changes);
    if (!process) return std::nullopt;
    const auto code = process->Wait(limit);
    if (!code || *code != 0) return std::nullopt;
    return process->Output();
}

bool IsInstalled(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string folders = path != nullptr ? path : "";
    std::size_t start = 0;
    while (start <= folders.size()) {
        const std::size_t end = folders.find(':', start);
        const std::string folder = folders.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!folder.empty() && access((folder + "/" + program).c_str(), X_OK) == 0) return true;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return false;
}

} // namespace e2e
