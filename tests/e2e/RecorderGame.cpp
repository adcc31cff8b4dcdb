// A game for the end-to-end tests: it runs on the real engine, window and loop and reports on standard
// output what the engine did, one line per event.
//   zumvo_e2e_recorder [--frame-loop] [--size WxH] [--fullscreen] [--console] [--many-keys]
//                      [--message] [--title T] [--textbox] [--scene] [--no-vsync] [--stall]
//                      [--lose-target] [--missing-picture]
// --scene paints a fixed picture of shapes and text; --stall blocks the main thread in GameBegin for a
// minute; --missing-picture makes a bitmap from a file that does not exist in GameBegin; --lose-target marks the render
// target lost in the third paint. With the frame loop it reports the times of the 30th and the 90th update. Watches
// Left, Escape, F and L (or, with --many-keys, keys of every kind); F asks for full screen and L for the window again
// (from the next frame, as both are main-thread operations). --textbox shows a text box at 0, 0, 100 x 30.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include <unistd.h>

#include "engine/core/GameEngine.h"
#include "engine/events/TextBox.h"
#include "engine/media/Bitmap.h"
#include "engine/platform/canvas/Canvas.h"

namespace {

struct Options {
    bool frameLoop = false;
    bool fullScreenAtBegin = false;
    bool console = false;
    bool manyKeys = false;
    bool message = false;
    bool missingPicture = false;
    bool scene = false;
    bool verticalSync = true;
    bool stall = false;
    bool loseTarget = false;
    bool textBox = false;
    int width = 300;
    int height = 200;
    std::string title = "Recorder";
};

// The standard output the harness reads, kept apart from the process's standard output, which an
// opened console may take over.
std::FILE* ReportStream() {
    static std::FILE* stream = fdopen(dup(STDOUT_FILENO), "w");
    return stream;
}

void Report(const std::string& line) {
    std::fprintf(ReportStream(), "%s\n", line.c_str());
    std::fflush(ReportStream());
}

// The same clock in every process of the machine, so a harness can time key strokes against it.
long long MonotonicMicroseconds() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

std::string Position() {
    const POINT position = GameEngine::Instance()->GetWindowPosition();
    return std::to_string(position.x) + " " + std::to_string(position.y);
}

class RecorderGame : public AbstractGame {
public:
    explicit RecorderGame(Options chosen) : options(std::move(chosen)) {}

    void GameConfigure(HINSTANCE instance) override {
        AbstractGame::GameConfigure(instance);
        GameEngine* engine = GameEngine::Instance();
        engine->SetTitle(String(options.title.c_str()));
        engine->SetWidth(options.width);
        engine->SetHeight(options.height);
        engine->EnableFrameLoop(options.frameLoop);
        engine->EnableVerticalSync(options.verticalSync);
        if (options.manyKeys) {
            // A, 1, F12, Space, Tab, keypad 0, comma, Shift, Home. (F1 to F11 and keypad 1 to 9 share
            // their codes with lower-case letters, which the list turns into upper-case ones.)
            engine->SetWatchedKeys(String(L"A1\x7b \t\x60\xbc\x10\x24"));
        } else {
            engine->SetWatchedKeys(String(L"%\x1b"
                                          L"FL"));
        }
    }
    void GameBegin() override {
        Report("begin " + Position() + " at " + std::to_string(MonotonicMicroseconds()));
        if (options.fullScreenAtBegin) EnterFullScreen();
        if (options.console) OpenConsole();
        if (options.textBox) {
            textBox = std::make_unique<TextBox>(String("wheel"));
            textBox->SetBounds(0, 0, 100, 30);
            textBox->Show();
        }
        if (options.message) {
            Report("message");
            GameEngine::Instance()->ShowMessage(String("A box on the screen"));
            Report("message closed");
        }
        if (options.missingPicture) {
            Report("picture");
            const Bitmap missing(String("missing sheet.png"));
            Report("picture closed");
        }
        if (options.stall) {
            Report("stalling");
            std::this_thread::sleep_for(std::chrono::minutes(1));
            Report("stalled");
        }
    }
    void KeyStroke(wchar_t key) override {
        Report("key " + std::to_string(static_cast<int>(key)) + " at " + std::to_string(MonotonicMicroseconds()));
        if (key == 'F') wantFullScreen = true;
        if (key == 'L') wantWindow = true;
        // Without the frame loop nothing runs on the main thread by itself: a repaint brings it round.
        GameEngine::Instance()->RequestRepaint();
    }
    void MouseWheelEvent(int x, int y, int distance, WPARAM flags) override {
        Report("wheel " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(distance) + " " +
               std::to_string(flags));
    }
    void GameUpdate(double) override {
        ++updates;
        if (updates == 30 || updates == 90)
            Report("update " + std::to_string(updates) + " at " + std::to_string(MonotonicMicroseconds()));
        ActOnRequests();
    }
    void GamePaint(RECT) override {
        ++paints;
        if (options.scene) PaintScene();
        if (options.loseTarget && paints == 3) {
            Report("losing the target");
            GameEngine::Instance()->GetRenderTarget()->MarkLost();
        }
        if (!options.frameLoop) ActOnRequests();
    }
    void GameFinish() override {
        textBox.reset();
        Report("updates " + std::to_string(updates));
        Report("paints " + std::to_string(paints));
        Report("finish at " + std::to_string(MonotonicMicroseconds()));
    }

private:
    void ActOnRequests() {
        if (wantFullScreen.exchange(false)) EnterFullScreen();
        if (wantWindow.exchange(false)) {
            const bool left = GameEngine::Instance()->LeaveFullScreen();
            Report(std::string("windowed ") + (left ? "1 " : "0 ") + Position());
        }
    }
    // Opaque and translucent fills, antialiased curves, thin lines and text: whatever a present path
    // could change shows in it.
    static void PaintScene() {
        GameEngine* engine = GameEngine::Instance();
        engine->FillWindow(30, 60, 90);
        engine->EnableAntialiasing(true);
        engine->SetColor(COLOR(240, 200, 40, 255));
        engine->FillEllipse(80, 70, 50, 35);
        engine->SetColor(COLOR(200, 30, 60, 128));
        engine->FillRoundedRect(60, 40, 220, 150, 12, 8);
        engine->SetColor(COLOR(255, 255, 255, 255));
        engine->DrawLine(DOUBLE2(5.5, 190.5), DOUBLE2(295.5, 120.5), 1.0);
        engine->DrawEllipse(230.0, 60.0, 40, 25, 2.5);
        engine->DrawString(String("Present 123"), 100, 160, 300, 200);
    }
    void OpenConsole() {
        GameEngine* engine = GameEngine::Instance();
        engine->OpenConsole();
        engine->SetConsoleForegroundColor(false, true, false, true);
        engine->ConsolePrint("console text");
        Report("console " + std::to_string(engine->GetConsoleAttributes()));
    }
    void EnterFullScreen() {
        const bool entered = GameEngine::Instance()->EnterFullScreen();
        Report(std::string("fullscreen ") + (entered ? "1 " : "0 ") + Position());
    }

    Options options;
    std::unique_ptr<TextBox> textBox;
    std::atomic<bool> wantFullScreen{false};
    std::atomic<bool> wantWindow{false};
    int updates = 0;
    int paints = 0;
};

Options Parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--frame-loop") options.frameLoop = true;
        if (argument == "--fullscreen") options.fullScreenAtBegin = true;
        if (argument == "--console") options.console = true;
        if (argument == "--many-keys") options.manyKeys = true;
        if (argument == "--message") options.message = true;
        if (argument == "--missing-picture") options.missingPicture = true;
        if (argument == "--scene") options.scene = true;
        if (argument == "--no-vsync") options.verticalSync = false;
        if (argument == "--stall") options.stall = true;
        if (argument == "--lose-target") options.loseTarget = true;
        if (argument == "--textbox") options.textBox = true;
        if (argument == "--size" && i + 1 < argc) std::sscanf(argv[++i], "%dx%d", &options.width, &options.height);
        if (argument == "--title" && i + 1 < argc) options.title = argv[++i];
    }
    return options;
}

PlatformInstance* ProgramInstance() {
    static char token;
    return reinterpret_cast<PlatformInstance*>(&token);
}

} // namespace

int main(int argc, char** argv) {
    GameEngine* engine = GameEngine::Instance();
    engine->SetGame(new RecorderGame(Parse(argc, argv)));
    return engine->Run(ProgramInstance(), 1);
}
