#pragma once
// A text console on a terminal: the one the program runs in, or a terminal window opened for it.

#include <memory>
#include <string>
#include <string_view>

#include "engine/platform/WinTypes.h"

namespace platform {

class TerminalWindow;

/// The console: colours and cursor moves as terminal escape sequences on standard output. Main thread.
class Console {
public:
    /// A terminal starts as light grey on black.
    static constexpr WORD kInitialAttributes = 0x07;

    /// When standard output is a terminal, that terminal; otherwise a terminal window on a new
    /// pseudo-terminal that becomes standard output. Sets the terminal's title. Returns null when
    /// neither can be had.
    static std::unique_ptr<Console> Open(std::string_view title);

    /// Gives standard output back when a terminal window was opened for it.
    ~Console();
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    /// The current text attribute: foreground in bits 0-3 (blue 1, green 2, red 4, intensity 8),
    /// background in bits 4-7 the same way.
    WORD GetAttributes() const { return attributes; }
    /// Applies an attribute to text written afterwards.
    void SetAttributes(WORD attributes);
    /// Moves the cursor to column, row, counted from 0 at the top left; negative places are ignored.
    void MoveCursor(int column, int row);
    /// Clears the screen and puts the cursor at the top left.
    void Clear();

    /// Writes UTF-8 text to standard output and flushes it at once.
    static void Write(std::string_view text);
    /// The escape sequence that selects an attribute's colours.
    static std::string ColorSequence(WORD attributes);
    /// The escape sequence that sets the terminal's title; control characters are left out.
    static std::string TitleSequence(std::string_view title);

private:
    Console() = default;

    WORD attributes = kInitialAttributes;
    bool coloured = false;
    std::unique_ptr<TerminalWindow> terminal;
};

} // namespace platform
