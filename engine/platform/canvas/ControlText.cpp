#include "engine/platform/canvas/ControlText.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cstdlib>

#include "engine/platform/Utf8.h"

namespace platform {

namespace {
// One Pango context for all controls; layouts need no surface to be measured.
PangoContext* SharedContext() {
    static PangoContext* const context = pango_font_map_create_context(pango_cairo_font_map_get_default());
    return context;
}

bool SameFont(const LogicalFont& a, const LogicalFont& b) {
    return a.faceName == b.faceName && a.height == b.height && a.weight == b.weight && a.italic == b.italic &&
           a.underline == b.underline;
}
} // namespace

ControlText::~ControlText() { DropLayout(); }

bool ControlText::UseFont(HFONT newFont) { return UseFont(newFont != nullptr ? newFont->description : LogicalFont{}); }

bool ControlText::Uses(const LogicalFont& wanted) const { return SameFont(wanted, font); }

bool ControlText::UseFont(const LogicalFont& wanted) {
    if (SameFont(wanted, font)) return false;
    font = wanted;
    lineHeight = -1;
    DropLayout();
    return true;
}

std::vector<int> ControlText::CaretOffsets(std::wstring_view text) const {
    PangoLayout* const line = Layout(text);
    std::vector<int> offsets;
    offsets.reserve(text.size() + 1);
    int byteIndex = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        PangoRectangle position;
        pango_layout_index_to_pos(line, byteIndex, &position);
        offsets.push_back(PANGO_PIXELS(std::min(position.x, position.x + position.width)));
        if (i < text.size()) byteIndex += static_cast<int>(ToUtf8(text.substr(i, 1)).size());
    }
    return offsets;
}

int ControlText::LineHeight() const {
    if (lineHeight < 0) {
        // Measured on a line of its own so that the kept layout of the control's text stays.
        ControlText probe;
        probe.font = font;
        int width = 0;
        pango_layout_get_pixel_size(probe.Layout(L"Xg"), &width, &lineHeight);
    }
    return lineHeight;
}

int ControlText::Width(std::wstring_view text) const {
    int width = 0;
    int height = 0;
    pango_layout_get_pixel_size(Layout(text), &width, &height);
    return width;
}

void ControlText::Draw(cairo_t* context, std::wstring_view text, double x, double y) const {
    PangoLayout* const line = Layout(text);
    cairo_move_to(context, x, y);
    pango_cairo_show_layout(context, line);
}

PangoLayout* ControlText::Layout(std::wstring_view text) const {
    if (layout != nullptr && laidOutText == text) return layout;
    if (layout == nullptr) {
        layout = pango_layout_new(SharedContext());
        PangoFontDescription* const description = pango_font_description_new();
        const std::wstring& face = font.faceName.empty() ? std::wstring(kDefaultControlFace) : font.faceName;
        pango_font_description_set_family(description, ToUtf8(face).c_str());
        const int size = font.height == 0 ? kDefaultControlTextSize : std::abs(font.height);
        pango_font_description_set_absolute_size(description, static_cast<double>(size) * PANGO_SCALE);
        pango_font_description_set_weight(description,
                                          font.weight >= FW_BOLD ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
        pango_font_description_set_style(description, font.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
        pango_layout_set_font_description(layout, description);
        pango_font_description_free(description);
        if (font.underline) {
            PangoAttrList* const attributes = pango_attr_list_new();
            pango_attr_list_insert(attributes, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
            pango_layout_set_attributes(layout, attributes);
            pango_attr_list_unref(attributes);
        }
        pango_layout_set_single_paragraph_mode(layout, TRUE);
    }
    laidOutText = std::wstring(text);
    const std::string utf8 = ToUtf8(text);
    pango_layout_set_text(layout, utf8.c_str(), static_cast<int>(utf8.size()));
    return layout;
}

void ControlText::DropLayout() const {
    if (layout != nullptr) g_object_unref(layout);
    layout = nullptr;
    laidOutText.clear();
}

} // namespace platform
