#pragma once
// Termination requests (SIGINT, SIGTERM) that always end the program: the first one asks the message
// loop to end in order; when it cannot (a long call on the main thread, a modal message box) the
// program ends at once.

#include <atomic>
#include <memory>
#include <thread>

namespace platform {

/// While one exists, SIGINT and SIGTERM go to it. The first signal posts WM_DESTROY to the main thread
/// (what a closed window gives), so the game's GameFinish runs and the exit code stays 0.
/// The program instead ends at once, with exit code 128 + the signal's number and one line on standard
/// error, when a second signal arrives, when a message box is open (or opens) after the first, or when
/// the loop has not ended two seconds after the first. The handler only writes one byte to a pipe; a
/// watcher thread does the rest. At most one exists at a time; destroying it restores the handlers
/// that were installed before.
class SignalWatch {
public:
    /// Installs the handlers and starts the watcher; null when the pipe or the thread cannot be made
    /// (the signals then keep whatever handling they had).
    static std::unique_ptr<SignalWatch> Start();
    ~SignalWatch();
    SignalWatch(const SignalWatch&) = delete;
    SignalWatch& operator=(const SignalWatch&) = delete;

    /// The message loop has returned: a first signal's deadline no longer applies. Main thread.
    void LoopEnded() { loopEnded.store(true); }

    /// How long the loop has to end after a first signal.
    static constexpr int kGraceMilliseconds = 2000;

private:
    SignalWatch(int readEnd, int writeEnd) : readFd(readEnd), writeFd(writeEnd) {}
    void Watch();
    /// Waits for the first signal; its number, or 0 when the watch is being destroyed.
    int WaitForFirst() const;
    /// After the first signal: ends the program when one of the reasons arises; returns on destruction.
    void Escalate(int first);

    int readFd = -1;
    int writeFd = -1;
    std::atomic<bool> loopEnded{false};
    std::thread watcher;
};

} // namespace platform
