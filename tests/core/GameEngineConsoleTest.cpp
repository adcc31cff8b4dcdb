// The console on a pseudo-terminal standing in for the program's standard output.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "engine/core/GameEngine.h"
#include "engine/platform/console/Console.h"
#include "tests/support/EngineAccess.h"

namespace {

// Makes a new pseudo-terminal the process's standard output while it lives.
class TerminalOutput {
public:
    // grantpt and unlockpt must come before the slave side can be opened. O_NOCTTY keeps either
    // side from becoming the process's controlling terminal. The flush sends text already buffered
    // to the old output before the descriptor is swapped, and dup keeps that output for Restore.
    TerminalOutput() {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        grantpt(master);
        unlockpt(master);
        slave = open(ptsname(master), O_RDWR | O_NOCTTY);
        std::fflush(stdout);
        saved = dup(STDOUT_FILENO);
        dup2(slave, STDOUT_FILENO);
    }
    ~TerminalOutput() {
        Restore();
        close(slave);
        close(master);
    }
    void Restore() {
        // saved is -1 once the output is back, so the destructor may follow an explicit call
        // without closing a descriptor twice.
        if (saved < 0) return;
        std::fflush(stdout);
        dup2(saved, STDOUT_FILENO);
        close(saved);
        saved = -1;
    }
    // Everything written so far, as the terminal received it.
    std::string Read() {
        std::string text;
        char buffer[512];
        pollfd ready{master, POLLIN, 0};
        // A timeout of 0 takes only what has already arrived, so reading does not hang when
        // nothing was written.
        while (poll(&ready, 1, 0) == 1) {
            const ssize_t count = read(master, buffer, sizeof buffer);
            if (count <= 0) break;
            text.append(buffer, static_cast<std::size_t>(count));
        }
        return text;
    }

private:
    int master = -1;
    int slave = -1;
    int saved = -1;
};

class GameEngineConsole : public ::testing::Test {
protected:
    void SetUp() override {
        engine = GameEngine::Instance();
        engine->SetTitle("Test");
    }
    // Destroying the engine after each test keeps one test's console attributes out of the next.
    void TearDown() override { testing_support::DestroyEngine(); }
    GameEngine* engine = nullptr;
};

TEST_F(GameEngineConsole, OnATerminalOpensOnceAndSetsTheTitle) {
    TerminalOutput terminal;
    engine->OpenConsole();
    engine->OpenConsole();
    const std::string written = terminal.Read();
    // The title sequence appears once, so the second OpenConsole wrote nothing.
    EXPECT_EQ(written, "\x1b]0;Console Test\a");
    EXPECT_EQ(engine->GetConsoleAttributes(), 0x07);
}

TEST_F(GameEngineConsole, ColoursFollowTheAttributeArithmetic) {
    TerminalOutput terminal;
    engine->OpenConsole();
    terminal.Read();
    // The arguments are red, green, blue and intensity. The high four bits hold the background,
    // with blue as 1, green as 2, red as 4 and intensity as 8, so blue turns 0x07 into 0x17;
    // bright red text, 4 + 8, then makes the low bits 0xC. ANSI counts red as 1 and blue as 4,
    // hence 44 for the blue background and 91 for bright red text.
    engine->SetConsoleBackgroundColor(false, false, true, false);
    EXPECT_EQ(engine->GetConsoleAttributes(), 0x17);
    engine->SetConsoleForegroundColor(true, false, false, true);
    EXPECT_EQ(engine->GetConsoleAttributes(), 0x1C);
    EXPECT_EQ(terminal.Read(), "\x1b[0;37;44m\x1b[0;91;44m");
    engine->SetConsoleBackgroundColor(false, false, false, false);
    EXPECT_EQ(engine->GetConsoleAttributes(), 0x0C);
    EXPECT_EQ(terminal.Read(), "\x1b[0;91;40m");
}

TEST_F(GameEngineConsole, PrintAtAPlaceMovesTheCursorThereAndEndsTheLine) {
    TerminalOutput terminal;
    engine->OpenConsole();
    terminal.Read();
    engine->ConsolePrint(String("abc"), 5, 2);
    // Row 2, column 5 from 0 is the terminal's row 3, column 6; the line end brings row 4's start.
    EXPECT_EQ(terminal.Read(), "\x1b[3;6Habc\r\n");
    engine->ConsolePrint("\xe9t\xe9", 0, 0);
    EXPECT_EQ(terminal.Read(), "\x1b[1;1H\xc3\xa9t\xc3\xa9\r\n"); // each byte one character
    // A negative column writes nothing: the only sequence read back comes from the next call.
    engine->MoveConsoleCursor(-1, 4);
    engine->MoveConsoleCursor(65536 + 3, 0); // truncated to 16 bits: column 3
    EXPECT_EQ(terminal.Read(), "\x1b[1;4H");
    engine->ClearConsole();
    EXPECT_EQ(terminal.Read(), "\x1b[H\x1b[2J\x1b[3J");
}

TEST_F(GameEngineConsole, WithoutATerminalOrAnEmulatorOpeningFailsSilently) {
    // Standard output is a pipe and no terminal emulator can be found.
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const char* path = std::getenv("PATH");
    // Copied, since setenv may invalidate the pointer getenv returned.
    const std::string savedPath = path ? path : "";
    setenv("PATH", "/nonexistent", 1);
    std::fflush(stdout);
    const int saved = dup(STDOUT_FILENO);
    dup2(pipeEnds[1], STDOUT_FILENO);
    engine->OpenConsole();
    engine->SetConsoleForegroundColor(true, true, true, true);
    engine->MoveConsoleCursor(1, 1);
    engine->ClearConsole();
    engine->ConsolePrint(String("plain"));
    // The text must leave the stdio buffer while standard output is still the pipe, or it would go
    // to the restored output.
    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    setenv("PATH", savedPath.c_str(), 1);
    // With the last write end closed, read returns 0 on an empty pipe instead of waiting.
    close(pipeEnds[1]);
    char buffer[64] = {};
    const ssize_t count = read(pipeEnds[0], buffer, sizeof buffer - 1);
    close(pipeEnds[0]);
    EXPECT_EQ(std::string(buffer, count > 0 ? static_cast<std::size_t>(count) : 0), "plain\n");
    EXPECT_EQ(engine->GetConsoleAttributes(), 0);
}

TEST(ConsoleSequences, ColoursAndTitles) {
    struct Case {
        WORD attributes;
        const char* sequence;
    };
    // 0x42 is a red background, 4, behind green text, 2, which ANSI writes as 41 and 32. Intensity
    // adds 60 to a code, so the bright white background of 0xF0 is 47 + 60 = 107.
    const Case cases[] = {{0x07, "\x1b[0;37;40m"},
                          {0x1C, "\x1b[0;91;44m"},
                          {0xF0, "\x1b[0;30;107m"},
                          {0x42, "\x1b[0;32;41m"},
                          {0x0F, "\x1b[0;97;40m"}};
    for (const Case& c : cases) EXPECT_EQ(platform::Console::ColorSequence(c.attributes), c.sequence) << c.attributes;
    // A title cannot smuggle escape sequences into the terminal.
    EXPECT_EQ(platform::Console::TitleSequence("a\x1b]0;b\ac"), "\x1b]0;a]0;bc\a");
}

} // namespace
