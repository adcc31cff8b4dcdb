#include "tests/e2e/Process.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>

extern char** environ;

namespace e2e {

namespace {
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// How long an ended program has for SIGTERM before SIGKILL (stretched like every limit).
constexpr auto kEndGrace = 2s;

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

// The program's path: a name with a slash as it is, any other searched in PATH.
std::optional<std::string> FindProgram(const std::string& name) {
    if (name.find('/') != std::string::npos) return name;
    const char* path = std::getenv("PATH");
    const std::string folders = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= folders.size()) {
        const std::size_t end = folders.find(':', start);
        const std::string folder = folders.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const std::string candidate = (folder.empty() ? std::string(".") : folder) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return std::nullopt;
}

// Between fork and exec. Another thread of the test may have held a lock of the allocator (the
// sanitizers' too) at the fork, so only system calls run here: nothing allocates.
[[noreturn]] void RunChild(pid_t parent, const char* program, char* const* argv, char* const* envp, int outputFd,
                           int failureFd) {
    setpgid(0, 0);
    // Ended with the test even when the test is killed and never runs its destructors.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(127);
    dup2(outputFd, STDOUT_FILENO);
    execve(program, argv, envp);
    const int error = errno;
    [[maybe_unused]] const ssize_t written = write(failureFd, &error, sizeof error);
    _exit(127);
}

// The test process itself dies with the runner that started it (CTest): a runner killed halfway then
// takes the tests' programs with it, through their own PR_SET_PDEATHSIG.
void EndWithRunner() {
    static const bool done = [] {
        const pid_t runner = getppid();
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != runner) _exit(1);
        return true;
    }();
    (void)done;
}

bool Sanitized() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
    return true;
#else
    return false;
#endif
#else
    return false;
#endif
}

// The processors this process may run on (taskset and cgroups limit them).
int UsableProcessors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
    return std::max(1, CPU_COUNT(&set));
}

// Runnable work per processor over the last minute, 0 when it cannot be read.
double LoadPerProcessor() {
    std::ifstream file("/proc/loadavg");
    double load = 0;
    if (!(file >> load)) return 0;
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    return online > 0 ? load / static_cast<double>(online) : 0;
}

double ComputeTimeFactor() {
    double factor = 1;
    // The real programs start several times slower under the sanitizers.
    if (Sanitized()) factor *= 3;
    // The X server, the window manager, the program and the tools share the processors.
    const int processors = UsableProcessors();
    if (processors < 4) factor *= 4.0 / processors;
    factor *= std::clamp(LoadPerProcessor(), 1.0, 4.0);
    if (const char* extra = std::getenv("ZUMVO_TEST_TIME_FACTOR")) {
        char* end = nullptr;
        const double value = std::strtod(extra, &end);
        if (end != extra && value > 0) factor *= value;
    }
    return factor;
}
} // namespace

double TimeFactor() {
    static const double factor = ComputeTimeFactor();
    return factor;
}

std::chrono::milliseconds TimeLimit(std::chrono::milliseconds limit) {
    return std::chrono::milliseconds(static_cast<std::int64_t>(static_cast<double>(limit.count()) * TimeFactor()));
}

std::optional<Process> Process::Start(const std::vector<std::string>& arguments, const Environment& changes) {
    if (arguments.empty()) return std::nullopt;
    const std::optional<std::string> program = FindProgram(arguments[0]);
    if (!program) return std::nullopt;
    int outputEnds[2];
    if (pipe2(outputEnds, O_CLOEXEC) != 0) return std::nullopt;
    // Carries the exec's errno back; closed unwritten when the exec succeeds.
    int failureEnds[2];
    if (pipe2(failureEnds, O_CLOEXEC) != 0) {
        close(outputEnds[0]);
        close(outputEnds[1]);
        return std::nullopt;
    }
    EndWithRunner();
    std::vector<std::string> argumentCopy = arguments;
    std::vector<std::string> environment = MergedEnvironment(changes);
    auto argv = Pointers(argumentCopy);
    auto envp = Pointers(environment);
    const pid_t parent = getpid();
    const pid_t id = fork();
    if (id == 0) RunChild(parent, program->c_str(), argv.data(), envp.data(), outputEnds[1], failureEnds[1]);
    close(outputEnds[1]);
    close(failureEnds[1]);
    if (id < 0) {
        close(outputEnds[0]);
        close(failureEnds[0]);
        return std::nullopt;
    }
    // Either side may come first; the child's own call covers a parent that is too late.
    setpgid(id, id);
    int childError = 0;
    ssize_t got = 0;
    do {
        got = read(failureEnds[0], &childError, sizeof childError);
    } while (got < 0 && errno == EINTR);
    close(failureEnds[0]);
    if (got > 0) {
        close(outputEnds[0]);
        waitpid(id, nullptr, 0);
        return std::nullopt;
    }
    return Process(id, outputEnds[0]);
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
    EndGroup(kEndGrace);
    if (outputFd >= 0) close(outputFd);
    id = -1;
    outputFd = -1;
}

void Process::EndGroup(std::chrono::milliseconds grace) {
    if (id <= 0 || exitCode) return;
    kill(-id, SIGTERM);
    if (Wait(grace)) return;
    kill(-id, SIGKILL);
    while (!Reap(true)) {
    }
}

bool Process::Reap(bool block) {
    // The exit is looked at without reaping: until it is reaped, the leader holds its id, so the group
    // signal reaches what it left in its group and nobody else (a reaped id may soon be another's).
    siginfo_t info{};
    const int flags = WEXITED | WNOWAIT | (block ? 0 : WNOHANG);
    if (waitid(P_PID, static_cast<id_t>(id), &info, flags) != 0) {
        if (errno == EINTR) return false;
        exitCode = -1; // not ours to wait for (any more)
        return true;
    }
    if (info.si_pid != id) return false;
    kill(-id, SIGKILL);
    int status = 0;
    while (waitpid(id, &status, 0) < 0 && errno == EINTR) {
    }
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return true;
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
    const auto deadline = Clock::now() + TimeLimit(limit);
    while (output.find(text) == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return false;
        if (!ReadFor(left) && outputFd < 0) return output.find(text) != std::string::npos;
    }
    return true;
}

std::optional<int> Process::Wait(std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + TimeLimit(limit);
    while (!exitCode) {
        if (Reap(false)) break;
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
