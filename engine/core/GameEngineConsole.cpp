// Console of the engine.
#include "engine/core/GameEngine.h"

#include <string>

#include "engine/platform/Utf8.h"
#include "engine/platform/console/Console.h"

namespace {
// Each channel is one bit: the low four hold the text colour, the high four the background. Bright
// yellow on blue is 0x04 | 0x02 | 0x08 | 0x10 = 0x1E.
constexpr WORD kForegroundBlue = 0x01, kForegroundGreen = 0x02, kForegroundRed = 0x04, kForegroundIntensity = 0x08;
constexpr WORD kBackgroundBlue = 0x10, kBackgroundGreen = 0x20, kBackgroundRed = 0x40, kBackgroundIntensity = 0x80;

// Narrow text: every byte is one character of its own value.
String Widen(const char* text) {
    // A null pointer gives an empty string, like "".
    std::wstring wide;
    for (const char* c = text; c != nullptr && *c != '\0'; ++c)
        wide += static_cast<wchar_t>(static_cast<unsigned char>(*c));
    // The detour over unsigned char above keeps bytes from 128 up positive where char is signed:
    // 0xE9 becomes character 0xE9.
    return String(wide.c_str());
}
} // namespace

void GameEngine::OpenConsole() {
    // A second call keeps the console that is already open.
    if (consoleOutput) return;
    consoleOutput = platform::Console::Open(platform::ToUtf8((String("Console ") + title).ToWideText()));
}

void GameEngine::ConsolePrint(String text) { platform::Console::Write(platform::ToUtf8(text.ToWideText()) + "\n"); }

void GameEngine::ConsolePrint(String text, int column, int row) {
    // The cursor moves first because the text starts where it stands. Without an open console the
    // move does nothing.
    MoveConsoleCursor(column, row);
    ConsolePrint(text);
}

void GameEngine::ConsolePrint(const char* text) { ConsolePrint(Widen(text)); }

void GameEngine::ConsolePrint(const char* text, int column, int row) {
    MoveConsoleCursor(column, row);
    ConsolePrint(text);
}

WORD GameEngine::GetConsoleAttributes() const { return consoleOutput ? consoleOutput->GetAttributes() : 0; }

void GameEngine::SetConsoleForegroundColor(bool red, bool green, bool blue, bool intensity) {
    // Keeps the background bits and drops the old text colour: with 0x1E set, asking for red alone
    // gives 0x10 | 0x04 = 0x14.
    WORD attributes = GetConsoleAttributes() & 0xF0;
    if (red) attributes |= kForegroundRed;
    if (green) attributes |= kForegroundGreen;
    if (blue) attributes |= kForegroundBlue;
    if (intensity) attributes |= kForegroundIntensity;
    if (consoleOutput) consoleOutput->SetAttributes(attributes);
}

void GameEngine::SetConsoleBackgroundColor(bool red, bool green, bool blue, bool intensity) {
    // The mirror case: the text colour stays and the background is built anew.
    WORD attributes = GetConsoleAttributes() & 0x0F;
    if (red) attributes |= kBackgroundRed;
    if (green) attributes |= kBackgroundGreen;
    if (blue) attributes |= kBackgroundBlue;
    if (intensity) attributes |= kBackgroundIntensity;
    if (consoleOutput) consoleOutput->SetAttributes(attributes);
}

void GameEngine::MoveConsoleCursor(int column, int row) {
    if (consoleOutput) consoleOutput->MoveCursor(column, row);
}

void GameEngine::ClearConsole() {
    if (consoleOutput) consoleOutput->Clear();
}
