// Controls: a text box for a name and a button that greets it. Enter in the box greets too; Tab moves
// between the two, Escape hands the keys back to the game. Each event is also reported on standard
// output.
#include <cstdio>
#include <memory>
#include <string>

#include "engine/core/GameEngine.h"
#include "engine/events/Button.h"
#include "engine/events/TextBox.h"
#include "engine/platform/ProgramInstance.h"
#include "engine/platform/Utf8.h"

class ControlsGame : public AbstractGame, public Callable {
public:
    void GameConfigure(HINSTANCE instance) override {
        AbstractGame::GameConfigure(instance);
        GameEngine* engine = GameEngine::Instance();
        engine->SetTitle(String("Controls"));
        engine->SetWidth(400);
        engine->SetHeight(160);
    }

    void GameBegin() override {
        // Controls are children of the window, so they are made once it exists.
        nameBox = std::make_unique<TextBox>(String("World"));
        nameBox->SetBounds(20, 20, 240, 30);
        nameBox->SetFont(String("Sans"), false, false, false, 16);
        nameBox->AddListener(this);
        nameBox->Show();

        greetButton = std::make_unique<Button>(String("Greet"));
        greetButton->SetBounds(270, 20, 110, 30);
        greetButton->SetFont(String("Sans"), true, false, false, 15);
        greetButton->AddListener(this);
        greetButton->Show();
        Report("ready");
    }

    void HandleAction(Caller* caller) override {
        if (caller == greetButton.get()) ++clicks;
        greeting = String("Hello, ") + nameBox->GetText() + "!";
        Report(
            (caller == greetButton.get() ? std::string("clicked ") + std::to_string(clicks) : std::string("entered")) +
            " " + platform::ToUtf8(nameBox->GetText().ToWideText()));
        GameEngine::Instance()->RequestRepaint();
    }

    void GamePaint(RECT) override {
        GameEngine* engine = GameEngine::Instance();
        engine->FillWindow(222, 228, 234);
        engine->SetColor(COLOR(40, 44, 52, 255));
        engine->DrawString(greeting, 20, 80, 380, 140);
    }

    void GameFinish() override {
        // The controls go before the window does.
        greetButton.reset();
        nameBox.reset();
    }

private:
    static void Report(const std::string& line) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    }

    std::unique_ptr<TextBox> nameBox;
    std::unique_ptr<Button> greetButton;
    String greeting{"Type a name, then press Enter or Greet."};
    int clicks = 0;
};

int main() {
    GameEngine::Instance()->SetGame(new ControlsGame());
    return GameEngine::Instance()->Run(platform::ProgramInstance(), 1);
}
