#include "engine/platform/text/TextFormat.h"

#include <pango/pango.h>

#include <atomic>
#include <cmath>

#include "engine/platform/Utf8.h"

namespace platform {

namespace {
std::uint64_t NextId() {
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}
} // namespace

void TextFormat::DescriptionDeleter::operator()(PangoFontDescription* d) const { pango_font_description_free(d); }

std::unique_ptr<TextFormat> TextFormat::Create(const std::wstring& family, float size) {
    if (family.empty() || !std::isfinite(size) || size <= 0.0f) return nullptr;
    // Pango keeps sizes as integers in 1/1024 of a unit; anything smaller is no size at all.
    const double scaled = static_cast<double>(size) * PANGO_SCALE;
    if (scaled < 1.0 || scaled > 1e9) return nullptr;
    PangoFontDescription* description = pango_font_description_new();
    if (description == nullptr) return nullptr;
    pango_font_description_set_family(description, ToUtf8(family).c_str());
    pango_font_description_set_weight(description, PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(description, PANGO_STYLE_NORMAL);
    pango_font_description_set_stretch(description, PANGO_STRETCH_NORMAL);
    pango_font_description_set_absolute_size(description, scaled);
    return std::unique_ptr<TextFormat>(new TextFormat(family, size, description));
}

TextFormat::TextFormat(std::wstring family, float size, PangoFontDescription* description)
    : family(std::move(family)), size(size), description(description), id(NextId()) {}

TextFormat::~TextFormat() = default;

void TextFormat::SetTextAlignment(TextAlignment alignment) {
    textAlignment = alignment;
    ++revision;
}

void TextFormat::SetParagraphAlignment(ParagraphAlignment alignment) {
    paragraphAlignment = alignment;
    ++revision;
}

} // namespace platform
