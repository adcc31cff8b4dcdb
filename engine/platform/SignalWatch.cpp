#include "engine/platform/SignalWatch.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iterator>

#include "engine/platform/Diagnostics.h"
#include "engine/platform/MessageBox.h"
#include "engine/platform/PostedMessages.h"
#include "engine/platform/PrivateFolder.h"

namespace platform {

namespace {
constexpr int kWatchedSignals[] = {SIGINT, SIGTERM};
// How often the watcher looks at the loop and the message boxes once a first signal came.
constexpr int kCheckMilliseconds = 20;
constexpr unsigned char kStopByte = 0;

// The handler's only state: where to write. Lock-free, so reading it inside the handler is safe.
std::atomic<int> signalPipe{-1};
static_assert(std::atomic<int>::is_always_lock_free);
std::atomic<bool> watchActive{false};
struct sigaction previousActions[std::size(kWatchedSignals)];

void OnSignal(int number) {
    const int savedErrno = errno;
    const int fd = signalPipe.load();
    if (fd >= 0) {
        const auto byte = static_cast<unsigned char>(number);
        [[maybe_unused]] const ssize_t written = write(fd, &byte, 1);
    }
    errno = savedErrno;
}

const char* SignalName(int number) {
    switch (number) {
    case SIGINT:
        return "SIGINT";
    case SIGTERM:
        return "SIGTERM";
    default:
        return "a signal";
    }
}

[[noreturn]] void EndNow(int number, const char* reason) {
    // _exit skips the exit handlers, so the engine's temporary files go here (a thread, not the handler).
    PrivateFolder::RemoveNow();
    char line[256];
    const int length =
        std::snprintf(line, sizeof line, "%s%s: %s %s; ending at once with exit code %d\n", Diagnostics::kEngineTag,
                      program_invocation_short_name, SignalName(number), reason, 128 + number);
    if (length > 0) {
        [[maybe_unused]] const ssize_t written =
            write(STDERR_FILENO, line, static_cast<std::size_t>(std::min<int>(length, sizeof line - 1)));
    }
    _exit(128 + number);
}

// The loop ends on it as on a closed window, whichever event source it takes its events from.
void AskLoopToEnd() { PostMessageToMainThread({nullptr, WM_DESTROY, 0, 0}); }

void InstallHandlers() {
    for (std::size_t i = 0; i < std::size(kWatchedSignals); ++i) {
        struct sigaction action {};
        action.sa_handler = OnSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(kWatchedSignals[i], &action, &previousActions[i]);
    }
}

void RestoreHandlers() {
    for (std::size_t i = 0; i < std::size(kWatchedSignals); ++i)
        sigaction(kWatchedSignals[i], &previousActions[i], nullptr);
}
} // namespace

std::unique_ptr<SignalWatch> SignalWatch::Start() {
    if (watchActive.exchange(true)) return nullptr;
    int ends[2];
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
        watchActive.store(false);
        return nullptr;
    }
    std::unique_ptr<SignalWatch> watch(new SignalWatch(ends[0], ends[1]));
    watch->watcher = std::thread(&SignalWatch::Watch, watch.get());
    signalPipe.store(ends[1]);
    InstallHandlers();
    return watch;
}

SignalWatch::~SignalWatch() {
    RestoreHandlers();
    signalPipe.store(-1);
    [[maybe_unused]] const ssize_t written = write(writeFd, &kStopByte, 1);
    if (watcher.joinable()) watcher.join();
    close(readFd);
    close(writeFd);
    watchActive.store(false);
}

void SignalWatch::Watch() {
    // The process's signals go to its other threads, as they did before this one existed.
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);
    const int first = WaitForFirst();
    if (first != 0) Escalate(first);
}

int SignalWatch::WaitForFirst() const {
    for (;;) {
        pollfd ready{readFd, POLLIN, 0};
        if (poll(&ready, 1, -1) < 0 && errno != EINTR) return 0;
        unsigned char byte = kStopByte;
        if (read(readFd, &byte, 1) == 1) return byte;
    }
}

void SignalWatch::Escalate(int first) {
    if (!loopEnded.load()) AskLoopToEnd();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kGraceMilliseconds);
    for (;;) {
        if (IsMessageBoxOpen()) EndNow(first, "while a message box is open");
        if (!loopEnded.load() && std::chrono::steady_clock::now() >= deadline)
            EndNow(first, "and the game did not end within 2 seconds");
        pollfd ready{readFd, POLLIN, 0};
        poll(&ready, 1, kCheckMilliseconds);
        unsigned char byte = kStopByte;
        if ((ready.revents & POLLIN) != 0 && read(readFd, &byte, 1) == 1) {
            if (byte == kStopByte) return;
            EndNow(byte, "a second time");
        }
    }
}

} // namespace platform
