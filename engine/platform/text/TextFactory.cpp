#include "engine/platform/text/TextFactory.h"

#include <pango/pangocairo.h>

#include "engine/platform/canvas/TextRenderer.h"
#include "engine/platform/text/TextFormat.h"

namespace platform {

void TextFactory::FontMapDeleter::operator()(PangoFontMap* map) const { g_object_unref(map); }

std::unique_ptr<TextFactory> TextFactory::Create() {
    PangoFontMap* map = pango_cairo_font_map_new();
    if (map == nullptr) return nullptr;
    return std::unique_ptr<TextFactory>(new TextFactory(map));
}

TextFactory::TextFactory(PangoFontMap* map) : fontMap(map) {}

TextFactory::~TextFactory() = default;

std::unique_ptr<TextFormat> TextFactory::CreateTextFormat(const std::wstring& family, float size) const {
    return TextFormat::Create(family, size);
}

std::unique_ptr<TextRenderer> TextFactory::CreateRenderer() const { return TextRenderer::Create(fontMap.get()); }

} // namespace platform
