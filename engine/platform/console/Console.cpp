/*
 * Turns colour, cursor, clear and title requests into escape sequences and sends them through one
 * flushed write to standard output. Open settles where that output leads before anything is
 * written: a terminal already there is used as it is, otherwise a terminal window first takes over
 * standard output, so the title reaches whichever was chosen.
 */
#include "engine/platform/console/Console.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>

#include "engine/platform/console/TerminalWindow.h"

namespace platform {

namespace {
constexpr char kEscape = '\x1b';

// The console's colour bits are blue 1, green 2, red 4; the terminal's colour numbers red 1, green 2,
// blue 4.
int TerminalColor(int bits) { return ((bits & 4) ? 1 : 0) | (bits & 2) | ((bits & 1) ? 4 : 0); }
} // namespace

std::unique_ptr<Console> Console::Open(std::string_view title) {
    std::unique_ptr<Console> console(new Console());
    if (isatty(STDOUT_FILENO) == 0) {
        console->terminal = TerminalWindow::Open(title);
        if (!console->terminal) return nullptr;
    }
    Write(TitleSequence(title));
    return console;
}

// The body runs before the members are destroyed, so the reset still reaches an opened window.
Console::~Console() {
    // Leave the terminal in its usual colours for whatever writes to it next.
    if (coloured) Write(std::string{kEscape} + "[0m");
}

void Console::SetAttributes(WORD newAttributes) {
    attributes = static_cast<WORD>(newAttributes & 0xFF);
    coloured = true;
    Write(ColorSequence(attributes));
}

void Console::MoveCursor(int column, int row) {
    const auto x = static_cast<std::int16_t>(column);
    const auto y = static_cast<std::int16_t>(row);
    // The check follows the 16-bit narrowing, so column 40000 has become -25536 and is ignored.
    if (x < 0 || y < 0) return;
    Write(std::string{kEscape} + "[" + std::to_string(y + 1) + ";" + std::to_string(x + 1) + "H");
}

void Console::Clear() { Write(std::string{kEscape} + "[H" + kEscape + "[2J" + kEscape + "[3J"); }

void Console::Write(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

// For 0x1E, the foreground bits 6 map to 3 and intensity gives 93, the background bit 1 maps to 4
// and gives 44: "[0;93;44m".
std::string Console::ColorSequence(WORD value) {
    const int foreground = TerminalColor(value & 0x07) + ((value & 0x08) ? 90 : 30);
    const int background = TerminalColor((value >> 4) & 0x07) + ((value & 0x80) ? 100 : 40);
    return std::string{kEscape} + "[0;" + std::to_string(foreground) + ";" + std::to_string(background) + "m";
}

std::string Console::TitleSequence(std::string_view title) {
    std::string sequence{kEscape};
    sequence += "]0;";
    for (const char c : title) {
        const auto byte = static_cast<unsigned char>(c);
        // A BEL in the title would end the sequence early. UTF-8 bytes from 0x80 up pass.
        if (byte >= 0x20 && byte != 0x7F) sequence += c;
    }
    sequence += '\a';
    return sequence;
}

} // namespace platform
