#pragma once
// Child processes for the end-to-end tests: started with an environment of our choosing, their standard
// output read through a pipe. Each runs in a process group of its own, which is ended as a whole, and
// dies with the test process (PR_SET_PDEATHSIG), so that no program outlives the test that started it.
//
// Every limit given to these calls is the limit on a quick, idle machine: the calls stretch it by
// TimeFactor(). A test's own waiting loops stretch theirs with TimeLimit().

#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace e2e {

/// Changes to the inherited environment: a value sets the variable, nothing removes it.
using Environment = std::map<std::string, std::optional<std::string>>;

/// How much longer than on a quick, idle machine things may take here: more in a sanitizer build, on
/// few processors and under load; ZUMVO_TEST_TIME_FACTOR, when set, multiplies it further.
double TimeFactor();
/// `limit` stretched by TimeFactor().
std::chrono::milliseconds TimeLimit(std::chrono::milliseconds limit);

/// Checks `done` every `every` until it holds or `limit` (stretched) passed; whether it held.
template <typename Condition>
bool WaitUntil(std::chrono::milliseconds limit, Condition done,
               std::chrono::milliseconds every = std::chrono::milliseconds(50)) {
    const auto deadline = std::chrono::steady_clock::now() + TimeLimit(limit);
    for (;;) {
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(every);
    }
}

/// One child process, the leader of its own process group. When the leader's exit is seen, whatever it
/// left in its group gets SIGKILL; when this is destroyed with the leader still running, the group is
/// ended: SIGTERM, then SIGKILL after a grace.
class Process {
public:
    /// Starts `arguments[0]` (searched in PATH) with its standard output on a pipe we read, standard
    /// error inherited. Returns nothing when it cannot be started. The program gets SIGKILL when the
    /// thread that started it ends, so start programs on the test's own thread.
    static std::optional<Process> Start(const std::vector<std::string>& arguments, const Environment& changes = {});

    Process(Process&& other) noexcept;
    Process& operator=(Process&& other) noexcept;
    Process(const Process&) = delete;
    ~Process();

    /// Waits up to `limit` for the exit; its exit code, or -1 for death by a signal, or nothing on timeout.
    std::optional<int> Wait(std::chrono::milliseconds limit);
    bool Running();
    /// Sends the signal to the program (not to its group).
    void Signal(int signal) const;
    pid_t Id() const { return id; }
    /// Ends the whole group now: SIGTERM, then SIGKILL after `grace` (stretched); the exit is reaped.
    void EndGroup(std::chrono::milliseconds grace);

    /// Reads output until a line containing `text` arrived or `limit` passed; true when it arrived.
    bool WaitForLine(const std::string& text, std::chrono::milliseconds limit);
    /// All output read so far (WaitForLine and Wait read it).
    const std::string& Output() const { return output; }
    /// Reads whatever output is ready now.
    void ReadAvailable();

private:
    Process(pid_t processId, int pipeFd) : id(processId), outputFd(pipeFd) {}
    bool ReadFor(std::chrono::milliseconds limit);
    /// Reaps the leader once it has exited (waiting for that when `block`), after ending its group;
    /// true when it was reaped, or when there is nothing left to wait for.
    bool Reap(bool block);
    void End();

    pid_t id = -1; ///< also the group's id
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
