/*
 * Lays out, measures and draws one line of control text with Pango and Cairo. Measuring and
 * drawing both go through Layout, which keeps one Pango layout together with the text it holds, so
 * repeated calls with the same text reuse it. The font is applied when that layout is created, and
 * therefore UseFont drops the layout whenever the font changes. The line height is cached
 * separately, with a negative value meaning not measured yet.
 */
#include "engine/platform/controls/ControlText.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cstdlib>

#include "engine/platform/Utf8.h"
#include "engine/platform/text/FontDescription.h"

namespace platform {

namespace {
// One Pango context for all controls; layouts need no surface to be measured.
PangoContext* SharedContext() {
    // Created on the first call and kept for the life of the program.
    static PangoContext* const context = pango_font_map_create_context(pango_cairo_font_map_get_default());
    return context;
}

bool SameFont(const LogicalFont& a, const LogicalFont& b) {
    return a.faceName == b.faceName && a.height == b.height && a.weight == b.weight && a.italic == b.italic &&
           a.underline == b.underline;
}
} // namespace

ControlText::~ControlText() { DropLayout(); }

bool ControlText::UseFont(HFONT newFont) {
    // A null handle means the default font. Descriptions are compared rather than handles, so a
    // new handle to an equal font costs no new layout.
    const LogicalFont wanted = newFont != nullptr ? newFont->description : LogicalFont{};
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
    // Pango counts positions in UTF-8 bytes, not characters. For "aé" the indices asked for are 0,
    // 1 and 3, the last one being the end of the text.
    int byteIndex = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        PangoRectangle position;
        pango_layout_index_to_pos(line, byteIndex, &position);
        // Pango gives right-to-left characters a negative width, so the smaller of the two edges
        // is the left one. PANGO_PIXELS rounds from 1024 units a pixel: 2560 becomes 3.
        offsets.push_back(PANGO_PIXELS(std::min(position.x, position.x + position.width)));
        if (i < text.size()) byteIndex += static_cast<int>(ToUtf8(text.substr(i, 1)).size());
    }
    return offsets;
}

int ControlText::LineHeight() const {
    if (lineHeight < 0) {
        // Measured on a line of its own so that the kept layout of the control's text stays.
        ControlText probe;
        // Set directly, since the probe has no layout yet that would need dropping.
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
    // The current point becomes the top left corner of the line, not its baseline.
    cairo_move_to(context, x, y);
    pango_cairo_show_layout(context, line);
}

// The returned layout belongs to this object: a call with other text changes it in place, and
// DropLayout releases it.
PangoLayout* ControlText::Layout(std::wstring_view text) const {
    if (layout != nullptr && laidOutText == text) return layout;
    if (layout == nullptr) {
        layout = pango_layout_new(SharedContext());
        const std::wstring& face = font.faceName.empty() ? std::wstring(kDefaultControlFace) : font.faceName;
        // The sign of the height is ignored: -16 and 16 both give size 16, and 0 gives the
        // default.
        const int size = font.height == 0 ? kDefaultControlTextSize : std::abs(font.height);
        const FontDescriptionPtr description =
            MakeFontDescription(face, static_cast<double>(size), font.weight >= FW_BOLD, font.italic);
        pango_layout_set_font_description(layout, description.get());
        if (font.underline) {
            PangoAttrList* const attributes = pango_attr_list_new();
            pango_attr_list_insert(attributes, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
            pango_layout_set_attributes(layout, attributes);
            // The layout holds its own reference to the list, so this one is released.
            pango_attr_list_unref(attributes);
        }
        // Keeps line breaks in the text from starting a second line.
        pango_layout_set_single_paragraph_mode(layout, TRUE);
    }
    laidOutText = std::wstring(text);
    const std::string utf8 = ToUtf8(text);
    pango_layout_set_text(layout, utf8.c_str(), static_cast<int>(utf8.size()));
    return layout;
}

void ControlText::DropLayout() const {
    if (layout != nullptr) g_object_unref(layout);
    // Layout builds anew on a null pointer, so this must follow the release.
    layout = nullptr;
    laidOutText.clear();
}

} // namespace platform
