#include "engine/platform/text/TextFactory.h"

#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include "engine/platform/Utf8.h"
#include "engine/platform/canvas/TextRenderer.h"
#include "engine/platform/text/TextFormat.h"

namespace platform {

void TextFactory::FontMapDeleter::operator()(PangoFontMap* map) const { g_object_unref(map); }

std::unique_ptr<TextFactory> TextFactory::Create() {
    // The font configuration is loaded here, on the caller's thread. Left to the font map, it is loaded
    // on a thread of Pango's that reads the environment for a while after this returns, and a game or
    // test changing a variable meanwhile (setenv moves the table getenv walks) crashes it.
    FcInit();
    PangoFontMap* map = pango_cairo_font_map_new();
    if (map == nullptr) return nullptr;
    return std::unique_ptr<TextFactory>(new TextFactory(map));
}

TextFactory::TextFactory(PangoFontMap* map) : fontMap(map) {}

TextFactory::~TextFactory() = default;

std::unique_ptr<TextFormat> TextFactory::CreateTextFormat(const std::wstring& family, float size) const {
    return TextFormat::Create(family, size);
}

std::wstring TextFactory::GetUsedFamily(const TextFormat& format) const {
    PangoContext* context = pango_font_map_create_context(fontMap.get());
    if (context == nullptr) return L"";
    std::wstring used;
    if (PangoFont* font = pango_font_map_load_font(fontMap.get(), context, format.GetDescription())) {
        PangoFontDescription* description = pango_font_describe(font);
        if (const char* family = description ? pango_font_description_get_family(description) : nullptr) {
            used = FromUtf8(family);
        }
        if (description) pango_font_description_free(description);
        g_object_unref(font);
    }
    g_object_unref(context);
    return used;
}

std::unique_ptr<TextRenderer> TextFactory::CreateRenderer() const { return TextRenderer::Create(fontMap.get()); }

void TextFactory::RefreshFonts() const {
    if (PANGO_IS_FC_FONT_MAP(fontMap.get())) pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(fontMap.get()));
}

} // namespace platform
