/*
 * Sets family, weight, style, stretch and size on a new Pango description and hands it over in a
 * smart pointer whose deleter gives it back to Pango.
 */
#include "engine/platform/text/FontDescription.h"

#include <pango/pango.h>

#include "engine/platform/Utf8.h"

namespace platform {

void FontDescriptionDeleter::operator()(PangoFontDescription* description) const {
    pango_font_description_free(description);
}

FontDescriptionPtr MakeFontDescription(std::wstring_view family, double pixelSize, bool bold, bool italic) {
    FontDescriptionPtr description(pango_font_description_new());
    if (!description) return nullptr;
    pango_font_description_set_family(description.get(), ToUtf8(family).c_str());
    pango_font_description_set_weight(description.get(), bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(description.get(), italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    pango_font_description_set_stretch(description.get(), PANGO_STRETCH_NORMAL);
    // An absolute size counts in device units times PANGO_SCALE (1024), so 16 pixels go in as
    // 16384 and the screen's resolution plays no part.
    pango_font_description_set_absolute_size(description.get(), pixelSize * PANGO_SCALE);
    return description;
}

} // namespace platform
