// Measuring text with the current font, and fonts that a game brings in files or resources.
#include <string>

#include "engine/core/GameEngine.h"
#include "engine/drawing/Font.h"
#include "engine/platform/Diagnostics.h"
#include "engine/platform/Utf8.h"
#include "engine/platform/canvas/TextRenderer.h"
#include "engine/platform/record/FrameRecorder.h"
#include "engine/platform/record/ParallelReplay.h"
#include "engine/platform/resources/Resources.h"
#include "engine/platform/text/FontFiles.h"
#include "engine/platform/text/TextFactory.h"

namespace {
std::string Narrow(const String& text) { return platform::ToUtf8(text.ToWideText()); }
} // namespace

DOUBLE2 GameEngine::MeasureString(String text, double maxWidth) {
    if (!textRenderer) {
        platform::Diagnostics::Report("MeasureString: there is no window yet; the text is not measured");
        return DOUBLE2(0, 0);
    }
    const platform::TextFormat* format = currentFont ? currentFont->GetTextFormat() : nullptr;
    if (format == nullptr) return DOUBLE2(0, 0);
    const std::wstring_view wide(text.ToWideText(), static_cast<std::size_t>(text.GetLength()));
    const platform::TextExtent extent = textRenderer->Measure(wide, *format, maxWidth);
    return DOUBLE2(extent.width, extent.height);
}

void GameEngine::FontsChanged() {
    // Every font map that lays text out for the picture forgets what it resolved: the engine's and each
    // band's.
    if (textFactory) textFactory->RefreshFonts();
    if (bandReplay) bandReplay->RefreshFonts();
    // A family may now name another face: text recorded with the same font and words can look
    // different, so the next frame is drawn whole.
    if (frames) frames->InvalidateAll();
}

bool GameEngine::AddFontFile(String fileName) {
    std::string error;
    if (!platform::FontFiles::AddFile(Narrow(fileName), error)) {
        platform::Diagnostics::Report("AddFontFile: \"" + Narrow(fileName) + "\": " + error);
        return false;
    }
    FontsChanged();
    return true;
}

bool GameEngine::AddFontResource(int id, String type) {
    const auto bytes = platform::FindResource(id, type.ToWideText());
    std::string error = "no such resource";
    if (bytes && platform::FontFiles::AddData(*bytes, error)) {
        FontsChanged();
        return true;
    }
    platform::Diagnostics::Report("AddFontResource: " + std::to_string(id) + " \"" + Narrow(type) + "\": " + error);
    return false;
}
