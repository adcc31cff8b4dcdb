#include "engine/platform/canvas/TextRenderer.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/platform/Utf8.h"
#include "engine/platform/canvas/Canvas.h"
#include "engine/platform/canvas/SolidBrush.h"
#include "engine/platform/text/TextFormat.h"

namespace platform {

namespace {

// Wider boxes than this gain nothing visible and would overflow Pango's integer units.
constexpr double kMaxLayoutWidth = 1 << 20;

PangoAlignment ToPango(TextAlignment alignment) {
    switch (alignment) {
    case TextAlignment::Trailing:
        return PANGO_ALIGN_RIGHT;
    case TextAlignment::Center:
        return PANGO_ALIGN_CENTER;
    case TextAlignment::Leading:
        break;
    }
    return PANGO_ALIGN_LEFT;
}

double BlockOffset(ParagraphAlignment alignment, double boxHeight, double textHeight) {
    switch (alignment) {
    case ParagraphAlignment::Far:
        return boxHeight - textHeight;
    case ParagraphAlignment::Center:
        return (boxHeight - textHeight) / 2;
    case ParagraphAlignment::Near:
        break;
    }
    return 0;
}

// A character carries at most this many combining marks when laid out; the rest are left out. Real
// text never has more (it is the stream-safe limit of Unicode normalisation), and the shaper places
// each mark by looking back over the marks before it, so a long run costs its length squared.
constexpr int kMostMarks = 30;

// A long text is measured in chunks of this many paragraphs, each laid out on its own: a layout's cost
// grows faster than its paragraph count.
constexpr std::size_t kParagraphsAtOnce = 64;

std::string LayoutText(std::wstring_view text) {
    std::wstring kept;
    int marks = 0;
    std::size_t from = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<gunichar>(text[i]);
        if (!g_unichar_ismark(c)) {
            // Invisible format characters between marks do not end their run.
            if (g_unichar_type(c) != G_UNICODE_FORMAT) marks = 0;
            continue;
        }
        if (++marks <= kMostMarks) continue;
        kept.append(text.substr(from, i - from));
        from = i + 1;
    }
    if (from == 0) return ToUtf8(text);
    kept.append(text.substr(from));
    return ToUtf8(kept);
}

// The length of the paragraph separator at `i` (\r\n, \r, \n or U+2029), 0 when there is none.
std::size_t SeparatorAt(std::wstring_view text, std::size_t i) {
    if (text[i] == L'\r') return i + 1 < text.size() && text[i + 1] == L'\n' ? 2 : 1;
    return text[i] == L'\n' || text[i] == L'\u2029' ? 1 : 0;
}

// The width of a line in Pango units, summed in 64 bits: a line's own extents are an int, which a
// line wider than 2^31 / 1024 pixels overflows.
long long LineWidth(const PangoLayoutLine* line) {
    long long width = 0;
    for (const GSList* run = line->runs; run != nullptr; run = run->next) {
        const PangoGlyphString* glyphs = static_cast<const PangoGlyphItem*>(run->data)->glyphs;
        for (int i = 0; i < glyphs->num_glyphs; ++i) width += glyphs->glyphs[i].geometry.width;
    }
    return width;
}

// The widest line and the lines' height, in Pango units.
void AddExtent(PangoLayout* layout, long long& width, long long& height) {
    for (const GSList* item = pango_layout_get_lines_readonly(layout); item != nullptr; item = item->next) {
        auto* const line = static_cast<PangoLayoutLine*>(item->data);
        PangoRectangle logical;
        pango_layout_line_get_extents(line, nullptr, &logical);
        width = std::max(width, LineWidth(line));
        height += logical.height;
    }
}

} // namespace

void TextRenderer::LayoutReleaser::operator()(PangoLayout* layout) const { g_object_unref(layout); }

void TextRenderer::ContextDeleter::operator()(PangoContext* c) const { g_object_unref(c); }

std::unique_ptr<TextRenderer> TextRenderer::Create(PangoFontMap* fontMap) {
    if (fontMap == nullptr) return nullptr;
    PangoContext* context = pango_font_map_create_context(fontMap);
    if (context == nullptr) return nullptr;
    // Unhinted outlines and metrics: positions follow the design, as with natural measuring, and
    // layouts do not depend on where on the pixel grid they land.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    return std::unique_ptr<TextRenderer>(new TextRenderer(context));
}

TextRenderer::TextRenderer(PangoContext* c) : context(c) {}

TextRenderer::~TextRenderer() = default;

PangoLayout* TextRenderer::MakeLayout(std::wstring_view text, const TextFormat& format, int width) const {
    PangoLayout* layout = pango_layout_new(context.get());
    const std::string utf8 = LayoutText(text);
    pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.size()));
    pango_layout_set_font_description(layout, format.GetDescription());
    pango_layout_set_width(layout, width);
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    pango_layout_set_alignment(layout, ToPango(format.GetTextAlignment()));
    return layout;
}

void TextRenderer::MatchContext(cairo_t* cr) {
    cairo_matrix_t matrix;
    cairo_get_matrix(cr, &matrix);
    const double linear[4] = {matrix.xx, matrix.yx, matrix.xy, matrix.yy};
    const void* target = cairo_get_target(cr);
    // Besides these, the update reads only the font options: the context's own, fixed at creation,
    // merged with the target's, which belong to the target.
    if (target == matchedTarget && std::equal(std::begin(linear), std::end(linear), std::begin(matchedMatrix))) return;
    pango_cairo_update_context(cr, context.get());
    matchedTarget = target;
    std::copy(std::begin(linear), std::end(linear), std::begin(matchedMatrix));
}

void TextRenderer::DrawText(Canvas& canvas, const std::wstring& text, const TextFormat& format, float left, float top,
                            float right, float bottom, const SolidBrush& brush) {
    if (text.empty() || !canvas.HasUsableTransform()) return;
    if (!std::isfinite(left) || !std::isfinite(top) || !std::isfinite(right) || !std::isfinite(bottom)) return;
    const double boxWidth = static_cast<double>(right) - static_cast<double>(left);
    const double boxHeight = static_cast<double>(bottom) - static_cast<double>(top);
    if (boxWidth <= 0 || boxHeight <= 0) return;

    cairo_t* cr = canvas.GetContext();
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) return;
    MatchContext(cr);
    const int width = pango_units_from_double(std::min(boxWidth, kMaxLayoutWidth));

    OwnedLayout uncached;
    PangoLayout* const layout = LayoutFor(text, format, width, uncached);

    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    const double textHeight = pango_units_to_double(logical.height);

    const ColorF color = brush.GetColor();
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, left, top, boxWidth, boxHeight);
    cairo_clip(cr);
    cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha);
    cairo_move_to(cr, left,
                  static_cast<double>(top) + BlockOffset(format.GetParagraphAlignment(), boxHeight, textHeight));
    pango_cairo_show_layout(cr, layout);
    cairo_restore(cr);
}

PangoLayout* TextRenderer::LayoutFor(std::wstring_view text, const TextFormat& format, int width,
                                     OwnedLayout& uncached) {
    if (!caching) {
        uncached.reset(MakeLayout(text, format, width));
        return uncached.get();
    }
    const LayoutCache::Key key{format.GetId(), format.GetRevision(), width, text};
    PangoLayout* layout = cache.Find(key);
    if (layout == nullptr) {
        layout = MakeLayout(text, format, width);
        cache.Insert(key, layout);
    }
    return layout;
}

TextExtent TextRenderer::Measure(std::wstring_view text, const TextFormat& format, double maxWidth) {
    if (text.empty()) return {};
    // The same width in Pango units as DrawText's for a box of maxWidth, so both find one layout.
    const int width =
        maxWidth > 0 && std::isfinite(maxWidth)
            ? pango_units_from_double(std::min(static_cast<double>(static_cast<float>(maxWidth)), kMaxLayoutWidth))
            : -1;
    long long widest = 0;
    long long height = 0;
    // The paragraphs in chunks, each chunk without the separator after it: Pango lays paragraphs out
    // one by one, so the chunks' lines are the whole text's lines.
    std::size_t start = 0;
    std::size_t paragraphs = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::size_t separator = SeparatorAt(text, i);
        if (separator == 0 || ++paragraphs < kParagraphsAtOnce) {
            i += separator > 1 ? separator - 1 : 0;
            continue;
        }
        const OwnedLayout chunk(MakeLayout(text.substr(start, i - start), format, width));
        AddExtent(chunk.get(), widest, height);
        i += separator - 1;
        start = i + 1;
        paragraphs = 0;
    }
    if (start == 0) {
        // A text of few paragraphs is one layout, kept for drawing it.
        OwnedLayout uncached;
        AddExtent(LayoutFor(text, format, width, uncached), widest, height);
    } else {
        const OwnedLayout last(MakeLayout(text.substr(start), format, width));
        AddExtent(last.get(), widest, height);
    }
    return {static_cast<double>(widest) / PANGO_SCALE, static_cast<double>(height) / PANGO_SCALE};
}

} // namespace platform
