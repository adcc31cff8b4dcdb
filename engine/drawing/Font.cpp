/*
 * Builds a text format through the engine's text factory and sets alignment on it. Construction
 * either yields a usable format, aligned left and top, or shows an error box and ends the program.
 * A format built for a family that the machine lacks still works, and a notice names the
 * substitute. The helpers above the class decide whether that notice is due and word the cause of
 * a failure.
 */
#include "engine/drawing/Font.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cwctype>
#include <set>
#include <string>

#include "engine/core/GameEngine.h"
#include "engine/platform/MessageBox.h"
#include "engine/platform/text/TextFactory.h"
#include "engine/platform/text/TextFormat.h"

namespace {

std::wstring Lower(std::wstring text) {
    std::transform(text.begin(), text.end(), text.begin(), [](wchar_t c) { return std::towlower(c); });
    return text;
}

// Names that stand for a kind of font rather than one family: any family fontconfig picks is right.
bool NamesAnyFamily(const std::wstring& family) {
    static const std::set<std::wstring> generic = {L"sans", L"sans-serif", L"serif",       L"monospace",
                                                   L"mono", L"cursive",    L"fantasy",     L"emoji",
                                                   L"math", L"system-ui",  L"ui-monospace"};
    // A comma marks a list of families, such as "Arial, sans", which has no single name to compare
    // with the one used.
    return generic.contains(Lower(family)) || family.find(L',') != std::wstring::npos;
}

// Says once per family, on standard error, that the machine lacks it and which family draws instead.
void ReportSubstitute(const platform::TextFactory& factory, const platform::TextFormat& format) {
    const std::wstring& asked = format.GetFamily();
    if (NamesAnyFamily(asked)) return;
    const std::wstring used = factory.GetUsedFamily(format);
    // Compared without regard to case, so asking for "arial" and getting "Arial" is no
    // substitution.
    if (used.empty() || Lower(used) == Lower(asked)) return;
    static std::set<std::wstring> reported;
    // The insertion fails for a family already in the set, so "Foo" and a later "FOO" give one
    // notice between them.
    if (!reported.insert(Lower(asked)).second) return;
    platform::WriteNotice(L"font family \"" + asked + L"\" is not installed: text uses \"" + used + L"\" instead");
}

std::wstring FailureCause(const std::wstring& family, float size, bool hasFactory) {
    if (!hasFactory) return L"the text service could not start";
    if (family.empty()) return L"the font family is empty";
    // NaN needs the finiteness test, since NaN <= 0 is false and would slip past the second one.
    if (!std::isfinite(size) || size <= 0.0f)
        return L"the size " + std::to_wstring(size) + L" is not a positive number";
    // Reached by elimination: the factory exists, the family is named and the size is positive and
    // finite, yet no format was made.
    return L"the size " + std::to_wstring(size) + L" is too small or too large";
}

} // namespace

Font::Font(String fontName, float size) : Font(fontName, size, true) {}

Font::Font(String fontName, float size, bool reportSubstitute) {
    const std::wstring family = fontName.ToWideText();
    const platform::TextFactory* factory = GameEngine::Instance()->GetTextFactory();
    if (factory != nullptr) textFormat = factory->CreateTextFormat(family, size);
    // A format exists only if the factory did, so the factory can be dereferenced here.
    if (textFormat && reportSubstitute) ReportSubstitute(*factory, *textFormat);
    if (!textFormat) {
        // The cause must be set before the box is shown, because it applies to the next message.
        platform::ExplainNextMessage(FailureCause(family, size, factory != nullptr));
        platform::ShowMessageBox(L"TEXTFORMAT BUILDING ERROR", family, platform::MessageKind::Error);
        std::exit(-1);
    }
    AlignLeft();
    AlignTop();
}

// The format keeps the alignment it came with; AlignLeft and AlignTop are not applied as in the
// other constructor. A null format is accepted, which is why each alignment method tests for it.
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
