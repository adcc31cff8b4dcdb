// Measuring text with the current font, and fonts that a game brings in files or resources.
#include <string>

#include "engine/core/GameEngine.h"
#include "engine/drawing/Font.h"
#include "engine/platform/Diagnostics.h"
#include "engine/platform/Utf8.h"
#include "engine/platform/canvas/TextRenderer.h"
#include "engine/platform/record/PaintCycle.h"
#include "engine/platform/resources/Resources.h"
#include "engine/platform/text/FontFiles.h"

namespace {
// Measures text and registers fonts, working with the paint cycle, which exists only once there is
// a window. Measuring needs its text renderer and fails without it; adding a font does not, and
// only tells the paint cycle about the change when there is one. Failures are reported to the
// diagnostics with names converted to UTF-8.
std::string Narrow(const String& text) { return platform::ToUtf8(text.ToWideText()); }
} // namespace

DOUBLE2 GameEngine::MeasureString(String text, double maxWidth) {
    platform::TextRenderer* textRenderer = paintCycle ? paintCycle->GetTextRenderer() : nullptr;
    if (!textRenderer) {
        platform::Diagnostics::Report("MeasureString: there is no window yet; the text is not measured");
        return DOUBLE2(0, 0);
    }
    // Without a current font the result is also 0 by 0, but nothing is reported.
    const platform::TextFormat* format = currentFont ? currentFont->GetTextFormat() : nullptr;
    if (format == nullptr) return DOUBLE2(0, 0);
    const std::wstring_view wide(text.ToWideText(), static_cast<std::size_t>(text.GetLength()));
    const platform::TextExtent extent = textRenderer->Measure(wide, *format, maxWidth);
    return DOUBLE2(extent.width, extent.height);
}

bool GameEngine::AddFontFile(String fileName) {
    std::string error;
    if (!platform::FontFiles::AddFile(Narrow(fileName), error)) {
        platform::Diagnostics::Report("AddFontFile: \"" + Narrow(fileName) + "\": " + error);
        return false;
    }
    // Told only after a successful add; a failed one returns above and leaves the paint cycle
    // undisturbed.
    if (paintCycle) paintCycle->FontsChanged();
    return true;
}

bool GameEngine::AddFontResource(int id, String type) {
    const auto bytes = platform::FindResource(id, type.ToWideText());
    // This text stands when the lookup finds nothing, because AddData is then not called;
    // otherwise AddData receives it to fill with its own reason.
    std::string error = "no such resource";
    if (bytes && platform::FontFiles::AddData(*bytes, error)) {
        if (paintCycle) paintCycle->FontsChanged();
        return true;
    }
    platform::Diagnostics::Report("AddFontResource: " + std::to_string(id) + " \"" + Narrow(type) + "\": " + error);
    return false;
}
