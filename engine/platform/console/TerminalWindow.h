#pragma once
// A terminal emulator window attached to a new pseudo-terminal that becomes standard output.

#include <sys/types.h>

#include <memory>
#include <string_view>

namespace platform {

/// A terminal window (xterm, which can serve a pseudo-terminal it did not open) showing what the
/// program writes to standard output. Main thread.
class TerminalWindow {
public:
    /// Opens a pseudo-terminal, starts the emulator on it, waits until it is ready and makes its slave
    /// side standard output. Returns null, with nothing changed, when there is no display, no emulator
    /// or the emulator does not start.
    static std::unique_ptr<TerminalWindow> Open(std::string_view title);

    /// Gives standard output back, closes the pseudo-terminal and ends the emulator.
    ~TerminalWindow();
    TerminalWindow(const TerminalWindow&) = delete;
    TerminalWindow& operator=(const TerminalWindow&) = delete;

private:
    TerminalWindow() = default;
    bool Start(std::string_view title);
    bool WaitUntilReady() const;

    int master = -1;
    int slave = -1;
    int savedOutput = -1;
    pid_t emulator = -1;
};

} // namespace platform
