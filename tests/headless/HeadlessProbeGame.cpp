// A game for the headless tests: it reports on standard output what the engine does to it, one line per
// event, with the frame it happened in (the number of GameUpdate calls so far, or of paints without the
// frame loop).
//   zumvo_headless_probe [--no-frame-loop] [--timer MS] [--sound] [--message] [--quit-at N] [--frame-keys]
// --frame-keys watches F1, the keypad's 3 and P by code and reports the main thread's key callbacks and
// each key IsKeyPressed or IsKeyReleased gives in a frame.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>

#include "engine/core/GameEngine.h"
#include "engine/events/StopWatch.h"
#include "engine/events/Timer.h"
#include "engine/media/Audio.h"
#include "engine/platform/Clock.h"
#include "engine/platform/ProgramInstance.h"

namespace {

// What the command line chose. Zero in timerMs or quitAt means that the feature is off.
struct Options {
    bool frameLoop = true;
    int timerMs = 0;
    bool sound = false;
    bool message = false;
    long quitAt = 0;
    bool frameKeys = false;
};

// Called from the timer's thread as well as the main one, so the lock keeps lines whole. The flush
// matters when the output is a pipe: a test waiting for a line would otherwise see it only once
// the buffer filled.
void Report(const std::string& line) {
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// The game and the listener for its own timer and sound in one object. The engine's callbacks each
// turn into a Report line, and `frames` ties those lines to a moment in the run. The tests parse
// these lines word for word, so a change of wording here needs the same change there.
class ProbeGame : public AbstractGame, public Callable {
public:
    explicit ProbeGame(Options chosen) : options(chosen) {}

    void GameConfigure(HINSTANCE instance) override {
        AbstractGame::GameConfigure(instance);
        GameEngine* engine = GameEngine::Instance();
        engine->SetTitle(String("Probe"));
        engine->SetWidth(160);
        engine->SetHeight(120);
        engine->EnableFrameLoop(options.frameLoop);
        if (options.frameKeys) {
            // Codes the string form would fold into the letters p and c.
            engine->SetWatchedKeyCodes({VK_F1, VK_NUMPAD3, 'P'});
        } else {
            // The list ends at the 0, as the String is built from a plain wide string.
            const wchar_t keys[] = {VK_LEFT, VK_ESCAPE, L'a', VK_SHIFT, 0};
            engine->SetWatchedKeys(String(keys));
        }
        Report("configure");
    }
    void GameBegin() override {
        // Starts the stopwatch at the beginning of the game, so the watch value in an update line
        // is the time since GameBegin.
        watch.Reset();
        // The first random number shows which seed the engine has set by now; two runs with one
        // seed print the same line.
        Report("begin rand " + std::to_string(std::rand()));
        if (options.timerMs > 0) {
            timer = std::make_unique<Timer>(options.timerMs, this);
            timer->Start();
        }
        if (options.sound) {
            sound = std::make_unique<Audio>(1, String("WAV"));
            // The listener is added before Play, so the end of the sound cannot come before there
            // is someone to tell. The length is reported for the test to work out when that end is
            // due.
            sound->AddListener(this);
            Report("sound length " + std::to_string(sound->GetLength()));
            sound->Play();
        }
        if (options.message) GameEngine::Instance()->ShowMessage(String("A box nobody sees"));
    }
    void GameUpdate(double seconds) override {
        // Counted before anything is reported, so the first update says 1. A callback that comes
        // ahead of frame n's update therefore still shows n - 1.
        ++frames;
        char line[160];
        std::snprintf(line, sizeof line, "update %ld %.9f watch %.9f tick %lu", frames.load(), seconds,
                      watch.GetElapsedTime(), static_cast<unsigned long>(platform::GetTickCount()));
        Report(line);
        // Play in GameBegin does not send the command by itself; this call in the first update
        // does, which is where the tests start counting the sound's length.
        if (sound) sound->SendNextCommand();
        if (options.frameKeys) ReportFrameKeys();
        // Compared for equality, so the request is made once. It comes after this frame's report,
        // and the run finishes with that frame counted.
        if (options.quitAt > 0 && frames == options.quitAt) GameEngine::Instance()->RequestQuit();
    }
    void GamePaint(RECT) override {
        // Without the frame loop there are no updates to count, so paints take their place; with
        // it, counting here too would advance the number twice a frame.
        if (!options.frameLoop) ++frames;
        GameEngine* engine = GameEngine::Instance();
        // A picture that shows the frame: a bar as long as the frame count, wrapping at the width.
        engine->FillWindow(255, 255, 255);
        engine->SetColor(COLOR(200, 40, 40, 255));
        // In frame 4 the bar covers columns 0 to 3, so a capture shows which frame it holds. At
        // frame 160 it starts again from nothing.
        engine->FillRect(0, 0, static_cast<int>(frames % 160), 20);
        engine->SetColor(COLOR(40, 40, 200, 255));
        // A 5 x 5 square with the pointer in its middle, as the right and bottom edges are not
        // painted.
        engine->FillRect(mouseX - 2, mouseY - 2, mouseX + 3, mouseY + 3);
        if (!options.frameLoop) Report("paint " + std::to_string(frames.load()));
    }
    void KeyStroke(wchar_t key) override {
        Report("key " + std::to_string(static_cast<int>(key)) + " frame " + std::to_string(frames.load()) + " shift " +
               std::to_string(GameEngine::Instance()->IsKeyHeld(VK_SHIFT)));
    }
    void KeyDownEvent(int key, bool isRepeat) override {
        // Silent without --frame-keys, so the key tests that read just the "key" lines get no
        // others.
        if (!options.frameKeys) return;
        Report("down " + std::to_string(key) + " repeat " + std::to_string(isRepeat) + " frame " +
               std::to_string(frames.load()));
    }
    void KeyUpEvent(int key) override {
        if (options.frameKeys) Report("up " + std::to_string(key) + " frame " + std::to_string(frames.load()));
    }
    void TextEvent(String text) override {
        if (options.frameKeys) Report("text " + text.ToUtf8() + " frame " + std::to_string(frames.load()));
    }
    void MouseMoveEvent(int x, int y, WPARAM flags) override {
        mouseX = x;
        mouseY = y;
        Report("move " + std::to_string(x) + " " + std::to_string(y) + " flags " + std::to_string(flags) + " frame " +
               std::to_string(frames.load()));
    }
    void MouseButtonEvent(bool left, bool down, int x, int y, WPARAM flags) override {
        Report(std::string("button ") + (left ? "left " : "right ") + (down ? "down " : "up ") + std::to_string(x) +
               " " + std::to_string(y) + " flags " + std::to_string(flags) + " frame " + std::to_string(frames.load()));
    }
    void MouseWheelEvent(int x, int y, int distance, WPARAM flags) override {
        Report("wheel " + std::to_string(distance) + " at " + std::to_string(x) + " " + std::to_string(y) + " flags " +
               std::to_string(flags) + " frame " + std::to_string(frames.load()));
    }
    // Timer thread for the timer, main thread for the sound.
    void HandleAction(Caller* caller) override {
        // Tells the two sources apart by address. Without a timer this compares with null, so a
        // sound's call goes to the other branch.
        if (caller == timer.get()) {
            Report("timer " + std::to_string(++ticks) + " frame " + std::to_string(frames.load()));
        } else {
            Report("sound ended frame " + std::to_string(frames.load()));
        }
    }
    void GameFinish() override {
        // Both are released before the closing line is written, while the members that
        // HandleAction uses still exist.
        timer.reset();
        sound.reset();
        Report("finish frames " + std::to_string(frames.load()));
    }

private:
    // Asks about each of the 256 key codes once per update. A key that went down and up within one
    // frame gives both a pressed and a released line, and no held line.
    void ReportFrameKeys() const {
        const GameEngine* engine = GameEngine::Instance();
        for (int key = 0; key < 256; ++key) {
            const std::string frame = " frame " + std::to_string(frames.load());
            if (engine->IsKeyPressed(key)) Report("pressed " + std::to_string(key) + frame);
            if (engine->IsKeyReleased(key)) Report("released " + std::to_string(key) + frame);
            if (engine->IsKeyDown(key)) Report("held " + std::to_string(key) + frame);
        }
    }

    Options options;
    // Atomic because the timer's thread reads it in HandleAction while the main thread counts.
    std::atomic<long> frames{0};
    std::atomic<int> ticks{0};
    // Starts outside the window, so no square shows until the first move.
    int mouseX = -10;
    int mouseY = -10;
    StopWatch watch;
    std::unique_ptr<Timer> timer;
    std::unique_ptr<Audio> sound;
};

// Arguments it does not know are passed over. An option that takes a value is ignored when it
// comes last, and text that is not a number becomes 0, which leaves the feature off.
Options Parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--no-frame-loop") options.frameLoop = false;
        if (argument == "--sound") options.sound = true;
        if (argument == "--message") options.message = true;
        if (argument == "--frame-keys") options.frameKeys = true;
        if (argument == "--timer" && i + 1 < argc) options.timerMs = std::atoi(argv[++i]);
        if (argument == "--quit-at" && i + 1 < argc) options.quitAt = std::atol(argv[++i]);
    }
    return options;
}

} // namespace

int main(int argc, char** argv) {
    GameEngine::Instance()->SetGame(new ProbeGame(Parse(argc, argv)));
    return GameEngine::Instance()->Run(platform::ProgramInstance(), 1);
}
