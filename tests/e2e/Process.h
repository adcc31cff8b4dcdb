#pragma once
// Child processes for the end-to-end tests: started with an environment of our choosing, their standard
// output read through a pipe.

#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

/// Changes to the inherited environment: a value sets the variable, nothing removes it.
using Environment = std::map<std::string, std::optional<std::string>>;

/// One child process. Ended with SIGKILL if it still runs when this is destroyed.
class Process {
public:
    /// Starts `arguments[0]` (searched in PATH) with its standard output on a pipe we read, standard
    /// error inherited. Returns nothing when it cannot be started.
    static std::optional<Process> Start(const std::vector<std::string>& arguments, const Environment& changes = {});

    Process(Process&& other) noexcept;
    Process& operator=(Process&& other) noexcept;
    Process(const Process&) = delete;
    ~Process();

    /// Waits up to `limit` for the exit; its exit code, or -1 for death by a signal, or nothing on timeout.
    std::optional<int> Wait(std::chrono::milliseconds limit);
    bool Running();
    void Signal(int signal) const;
    pid_t Id() const { return id; }

    /// Reads output until a line containing `text` arrived or `limit` passed; true when it arrived.
    bool WaitForLine(const std::string& text, std::chrono::milliseconds limit);
    /// All output read so far (WaitForLine and Wait read it).
    const std::string& Output() const { return output; }
    /// Reads whatever output is ready now.
    void ReadAvailable();

private:
    Process(pid_t processId, int pipeFd) : id(processId), outputFd(pipeFd) {}
    bool ReadFor(std::chrono::milliseconds limit);
    void End();

    pid_t id = -1;
    int outputFd = -1;
    std::optional<int> exitCode;
    std::string output;
};

/// Runs a command to its end (at most `limit`) and returns its standard output, or nothing when it could
/// not run, failed or timed out.
std::optional<std::string> RunCommand(const std::vector<std::string>& arguments, const Environment& changes = {},
                                      std::chrono::milliseconds limit = std::chrono::seconds(10));

/// Whether a program of this name is in PATH.
bool IsInstalled(const std::string& program);

} // namespace e2e
