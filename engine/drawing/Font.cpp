#include "engine/drawing/Font.h"

#include <cstdlib>

#include "engine/core/GameEngine.h"
#include "engine/platform/MessageBox.h"
#include "engine/platform/text/TextFactory.h"
#include "engine/platform/text/TextFormat.h"

Font::Font(String fontName, float size) {
    const std::wstring family = fontName.ToWideText();
    const platform::TextFactory* factory = GameEngine::Instance()->GetDWriteFactory();
    if (factory != nullptr) textFormat = factory->CreateTextFormat(family, size);
    if (!textFormat) {
        platform::ShowMessageBox(L"TEXTFORMAT BUILDING ERROR", family, platform::MessageKind::Error);
        std::exit(-1);
    }
    AlignLeft();
    AlignTop();
}

Font::Font(platform::TextFormat* format) : textFormat(format) {}

Font::~Font() = default;

void Font::AlignLeft() {
    if (textFormat) textFormat->SetTextAlignment(platform::TextAlignment::Leading);
}

void Font::AlignRight() {
    if (textFormat) textFormat->SetTextAlignment(platform::TextAlignment::Trailing);
}

void Font::CenterHorizontally() {
    if (textFormat) textFormat->SetTextAlignment(platform::TextAlignment::Center);
}

void Font::AlignTop() {
    if (textFormat) textFormat->SetParagraphAlignment(platform::ParagraphAlignment::Near);
}

void Font::AlignBottom() {
    if (textFormat) textFormat->SetParagraphAlignment(platform::ParagraphAlignment::Far);
}

void Font::CenterVertically() {
    if (textFormat) textFormat->SetParagraphAlignment(platform::ParagraphAlignment::Center);
}
