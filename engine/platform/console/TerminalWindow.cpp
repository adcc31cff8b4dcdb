/*
 * Runs xterm on a pseudo-terminal and points standard output at it. Start acquires the
 * pseudo-terminal, launches the emulator, waits for its first line and only then swaps standard
 * output. When a step fails, Open drops the half-built object, and the destructor releases what
 * was acquired so far.
 */
#include "engine/platform/console/TerminalWindow.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace platform {

namespace {
constexpr int kReadyTimeoutMs = 3000;

bool HasDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    return x11 != nullptr && *x11 != '\0';
}

// The emulator's full path from PATH, or empty.
std::string FindInPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    if (path == nullptr) return {};
    std::string folders = path;
    std::size_t start = 0;
    // An end equal to the length is still a valid start for substr; it yields an empty folder,
    // which is skipped like the one in "/bin::/usr/bin".
    while (start <= folders.size()) {
        const std::size_t end = folders.find(':', start);
        const std::string folder = folders.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!folder.empty()) {
            const std::string candidate = folder + "/" + program;
            if (access(candidate.c_str(), X_OK) == 0) return candidate;
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return {};
}
} // namespace

std::unique_ptr<TerminalWindow> TerminalWindow::Open(std::string_view title) {
    if (!HasDisplay()) return nullptr;
    std::unique_ptr<TerminalWindow> terminal(new TerminalWindow());
    if (!terminal->Start(title)) return nullptr;
    return terminal;
}

bool TerminalWindow::Start(std::string_view title) {
    const std::string xterm = FindInPath("xterm");
    if (xterm.empty()) return false;
    // Opened without close-on-exec because xterm must inherit this descriptor.
    master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return false;
    char name[128];
    if (ptsname_r(master, name, sizeof name) != 0) return false;
    // Close-on-exec keeps the slave end out of xterm, which works on the master.
    slave = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave < 0) return false;
    // An output-only console: the emulator's announcement and any typing are not echoed back into it.
    termios settings{};
    if (tcgetattr(slave, &settings) == 0) {
        settings.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(slave, TCSANOW, &settings);
    }

    // xterm's -S names the pseudo-terminal without "/dev/" and the inherited master descriptor after it.
    const std::string device = std::string(name).substr(std::string("/dev/").size());
    // For "/dev/pts/5" and master 3 this gives "-Spts/5/3".
    const std::string slaveOption = "-S" + device + "/" + std::to_string(master);
    const std::string titleText(title);
    std::vector<char*> arguments{const_cast<char*>(xterm.c_str()), const_cast<char*>("-T"),
                                 const_cast<char*>(titleText.c_str()), const_cast<char*>(slaveOption.c_str()), nullptr};
    if (posix_spawn(&emulator, xterm.c_str(), nullptr, nullptr, arguments.data(), environ) != 0) {
        // After a failed spawn the pid is unspecified, so it is reset to keep the destructor from
        // signalling or waiting for it.
        emulator = -1;
        return false;
    }
    if (!WaitUntilReady()) return false;

    // Text still buffered belongs to the old output, so it goes out before the descriptor changes.
    std::fflush(stdout);
    savedOutput = dup(STDOUT_FILENO);
    if (savedOutput < 0 || dup2(slave, STDOUT_FILENO) < 0) return false;
    return true;
}

// The emulator announces itself with its window id on one line; until then nothing it would show.
bool TerminalWindow::WaitUntilReady() const {
    pollfd ready{slave, POLLIN, 0};
    char c = 0;
    // The timeout applies to each wait for input, not to the whole line. Reading up to the newline
    // also keeps the announcement from being left as input.
    while (poll(&ready, 1, kReadyTimeoutMs) == 1 && read(slave, &c, 1) == 1) {
        if (c == '\n') return true;
    }
    return false;
}

TerminalWindow::~TerminalWindow() {
    // Buffered text must reach the window before standard output is handed back.
    std::fflush(stdout);
    if (savedOutput >= 0) {
        dup2(savedOutput, STDOUT_FILENO);
        close(savedOutput);
    }
    if (slave >= 0) close(slave);
    if (master >= 0) close(master);
    // Only a positive pid names one process: kill with 0 or -1 would signal a whole group or more.
    // Waiting afterwards reaps the child, so no zombie stays behind.
    if (emulator > 0) {
        kill(emulator, SIGTERM);
        waitpid(emulator, nullptr, 0);
    }
}

} // namespace platform
