// Text: a font family from a font file, and labels sized with MeasureString before they are drawn,
// one in a box of its own size and one wrapped to a fixed width. The file given on the command line
// is used, or else one of Debian's DejaVu fonts, standing in for a file that ships with a game.
#include <memory>

#include "engine/core/GameEngine.h"
#include "engine/drawing/Font.h"
#include "engine/platform/ProgramInstance.h"

namespace {
String fontFile("/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf");
} // namespace

class TextGame : public AbstractGame {
public:
    void GameConfigure(HINSTANCE instance) override {
        AbstractGame::GameConfigure(instance);
        GameEngine::Instance()->SetTitle(String("Text"));
    }
    void GameBegin() override {
        // The family name is the one inside the file; a failed AddFontFile says why on standard error,
        // and the font then falls back to a similar family.
        added = GameEngine::Instance()->AddFontFile(fontFile);
        font = std::make_unique<Font>(String("DejaVu Serif"), 24.0f);
    }
    void GameFinish() override { font.reset(); }

    void GamePaint(RECT) override {
        GameEngine* engine = GameEngine::Instance();
        engine->FillWindow(250, 248, 240);
        engine->SetFont(font.get());
        Label(String(added ? "From the font file" : "The font file was not added"), DOUBLE2(40, 40), -1);
        Label(String("A longer label wraps at the width it is given, and its box grows downwards to hold "
                     "every line."),
              DOUBLE2(40, 140), 300);
        engine->SetDefaultFont();
    }

private:
    /// The text on a box of exactly its measured size (plus a margin), wrapped at `width` when positive.
    void Label(const String& text, DOUBLE2 topLeft, double width) {
        GameEngine* engine = GameEngine::Instance();
        const DOUBLE2 size = engine->MeasureString(text, width);
        engine->SetColor(COLOR(230, 210, 160, 255));
        engine->FillRect(topLeft.x - 6, topLeft.y - 6, topLeft.x + size.x + 6, topLeft.y + size.y + 6);
        engine->SetColor(COLOR(60, 40, 20, 255));
        const double right = width > 0 ? topLeft.x + width : topLeft.x + size.x + 1;
        engine->DrawString(text, topLeft, right, topLeft.y + size.y + 1);
    }

    std::unique_ptr<Font> font;
    bool added = false;
};

int main(int argc, char** argv) {
    if (argc > 1) fontFile = String(argv[1]);
    GameEngine::Instance()->SetGame(new TextGame());
    return GameEngine::Instance()->Run(platform::ProgramInstance(), 1);
}
