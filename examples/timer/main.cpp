// Timer: a 250 ms timer counts ticks through the game as its listener; the frame loop shows the count
// beside the time the frames have measured, so the two clocks can be compared.
#include <atomic>
#include <memory>

#include "engine/core/GameEngine.h"
#include "engine/events/Timer.h"
#include "engine/platform/ProgramInstance.h"

namespace {
constexpr int kTickMilliseconds = 250;
}

class TimerGame : public AbstractGame, public Callable {
public:
    void GameConfigure(HINSTANCE instance) override {
        AbstractGame::GameConfigure(instance);
        GameEngine* engine = GameEngine::Instance();
        engine->SetTitle(String("Timer"));
        engine->SetWidth(400);
        engine->SetHeight(140);
        engine->EnableFrameLoop(true);
    }

    void GameBegin() override {
        ticker = std::make_unique<Timer>(kTickMilliseconds, this);
        ticker->Start();
    }

    // Runs on the timer's own thread while GamePaint may be reading the count.
    void HandleAction(Caller*) override { ticks.fetch_add(1, std::memory_order_relaxed); }

    void GameUpdate(double seconds) override { frameSeconds += seconds; }

    void GamePaint(RECT) override {
        GameEngine* engine = GameEngine::Instance();
        engine->FillWindow(250, 246, 232);
        const int count = ticks.load(std::memory_order_relaxed);
        engine->SetColor(COLOR(60, 50, 30, 255));
        engine->DrawString(String("Ticks: ").SetPrecision(2) + count + "\r\nTimer time: " +
                               count * kTickMilliseconds / 1000.0 + " s\r\nFrame time: " + frameSeconds + " s",
                           20, 20, -1, -1);
        // One step of the bar per tick, wrapping every 4 seconds.
        engine->SetColor(COLOR(220, 120, 40, 255));
        engine->FillRect(20, 100, 20 + 22 * (count % 16 + 1), 120);
    }

    // Stops the timer while the whole game is alive; a notification under way finishes first.
    void GameFinish() override { ticker.reset(); }

private:
    std::atomic<int> ticks{0};
    double frameSeconds = 0;
    std::unique_ptr<Timer> ticker;
};

int main() {
    GameEngine::Instance()->SetGame(new TimerGame());
    return GameEngine::Instance()->Run(platform::ProgramInstance(), 1);
}
