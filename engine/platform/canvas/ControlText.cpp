#include "engine/platform/canvas/ControlText.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cstdlib>

#include "engine/platform/Utf8.h"
#include "engine/platform/text/FontDescription.h"

namespace platform {

namespace {
// Pieces hold kMinPiece to kMaxPiece characters (the last one fewer), cut after a space where one is
// near: long enough that a line has few of them, short enough that laying one out again is cheap.
constexpr std::size_t kMinPiece = 64;
constexpr std::size_t kMaxPiece = 256;

// One Pango context for all controls; layouts need no surface to be measured.
PangoContext* SharedContext() {
    static PangoContext* const context = pango_font_map_create_context(pango_cairo_font_map_get_default());
    return context;
}

bool SameFont(const LogicalFont& a, const LogicalFont& b) {
    return a.faceName == b.faceName && a.height == b.height && a.weight == b.weight && a.italic == b.italic &&
           a.underline == b.underline;
}

// Pango units to whole pixels, rounded as PANGO_PIXELS does.
int ToPixels(long long units) { return static_cast<int>((units + PANGO_SCALE / 2) >> 10); }

// Where a piece of the text from `from` ends: at most kMaxPiece on, after the last space past
// kMinPiece if there is one, and not just before a combining mark unless a run of marks fills the
// piece (then the run is cut into pieces of kMinPiece: the shaper's cost grows with the square of a
// run of marks, and a piece of one character each would make a row of thousands).
std::size_t PieceEnd(std::wstring_view text, std::size_t from) {
    if (text.size() - from <= kMaxPiece) return text.size();
    std::size_t end = from + kMaxPiece;
    for (std::size_t i = end; i > from + kMinPiece; --i) {
        if (text[i - 1] == L' ') {
            end = i;
            break;
        }
    }
    while (end > from + kMinPiece && g_unichar_ismark(static_cast<gunichar>(text[end]))) --end;
    return g_unichar_ismark(static_cast<gunichar>(text[end])) ? from + kMinPiece : end;
}
} // namespace

void ControlText::LayoutRelease::operator()(PangoLayout* layout) const { g_object_unref(layout); }

ControlText::~ControlText() { DropPieces(); }

bool ControlText::UseFont(HFONT newFont) { return UseFont(newFont != nullptr ? newFont->description : LogicalFont{}); }

bool ControlText::UseFont(const LogicalFont& wanted) {
    if (SameFont(wanted, font)) return false;
    font = wanted;
    lineHeight = -1;
    DropPieces();
    return true;
}

std::vector<int> ControlText::CaretOffsets(std::wstring_view text) const {
    Sync(text);
    std::vector<int> offsets;
    offsets.reserve(text.size() + 1);
    long long pieceX = 0;
    for (const Piece& piece : pieces) {
        for (std::size_t i = 0; i < piece.text.size(); ++i)
            offsets.push_back(ToPixels(pieceX + XInPiece(piece, static_cast<int>(i))));
        pieceX += piece.width;
    }
    offsets.push_back(pieces.empty() ? 0
                                     : ToPixels(pieceX - pieces.back().width +
                                                XInPiece(pieces.back(), static_cast<int>(pieces.back().text.size()))));
    return offsets;
}

int ControlText::CaretX(std::wstring_view text, int position) const {
    Sync(text);
    if (pieces.empty()) return 0;
    int start = 0;
    long long pieceX = 0;
    const std::size_t index = Locate(std::clamp(position, 0, static_cast<int>(text.size())), start, pieceX);
    return ToPixels(pieceX + XInPiece(pieces[index], std::clamp(position, 0, static_cast<int>(text.size())) - start));
}

int ControlText::PositionAt(std::wstring_view text, int x) const {
    Sync(text);
    const int size = static_cast<int>(text.size());
    if (pieces.empty() || x <= 0) return 0;
    const long long target = static_cast<long long>(x) * PANGO_SCALE;
    int candidate = size;
    int start = 0;
    long long pieceX = 0;
    for (const Piece& piece : pieces) {
        if (target < pieceX + piece.width) {
            int index = 0;
            int trailing = 0;
            pango_layout_xy_to_index(piece.layout.get(), static_cast<int>(target - pieceX), 0, &index, &trailing);
            const char* const bytes = piece.utf8.c_str();
            candidate = start + static_cast<int>(g_utf8_pointer_to_offset(bytes, bytes + index)) + trailing;
            break;
        }
        start += static_cast<int>(piece.text.size());
        pieceX += piece.width;
    }
    // The nearest caret in whole pixels, the lower one on a tie, as a search of every position finds.
    auto distance = [&](int position) { return std::llabs(static_cast<long long>(CaretX(text, position)) - x); };
    candidate = std::clamp(candidate, 0, size);
    while (candidate > 0 && distance(candidate - 1) <= distance(candidate)) --candidate;
    while (candidate < size && distance(candidate + 1) < distance(candidate)) ++candidate;
    return candidate;
}

int ControlText::LineHeight() const {
    if (lineHeight < 0) {
        PangoLayout* const probe = NewLayout("Xg");
        int width = 0;
        pango_layout_get_pixel_size(probe, &width, &lineHeight);
        g_object_unref(probe);
    }
    return lineHeight;
}

void ControlText::Draw(cairo_t* context, std::wstring_view text, double x, double y) const {
    Sync(text);
    double clipLeft = 0, clipTop = 0, clipRight = 0, clipBottom = 0;
    cairo_clip_extents(context, &clipLeft, &clipTop, &clipRight, &clipBottom);
    // Glyphs may overhang their piece (italics); a line's height of margin covers that.
    const double margin = LineHeight();
    long long pieceX = 0;
    for (const Piece& piece : pieces) {
        const double left = x + static_cast<double>(pieceX) / PANGO_SCALE;
        const double right = left + static_cast<double>(piece.width) / PANGO_SCALE;
        pieceX += piece.width;
        if (right < clipLeft - margin || left > clipRight + margin) continue;
        cairo_move_to(context, left, y);
        pango_cairo_show_layout(context, piece.layout.get());
    }
}

void ControlText::Sync(std::wstring_view text) const {
    if (text == laidOutText) return;
    const std::wstring_view old = laidOutText;
    const std::size_t shorter = std::min(old.size(), text.size());
    std::size_t prefix = 0;
    while (prefix < shorter && old[prefix] == text[prefix]) ++prefix;
    std::size_t suffix = 0;
    while (suffix < shorter - prefix && old[old.size() - 1 - suffix] == text[text.size() - 1 - suffix]) ++suffix;
    // The pieces that hold the changed part of the old text: from the one at `prefix` to the one at
    // its last changed character (the same one for a pure insertion).
    std::size_t first = pieces.size(), last = pieces.size();
    std::size_t firstStart = old.size(), lastEnd = old.size(), start = 0;
    const std::size_t changedEnd = std::max(old.size() - suffix, prefix + 1);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const std::size_t end = start + pieces[i].text.size();
        if (first == pieces.size() && (end > prefix || i + 1 == pieces.size())) {
            first = i;
            firstStart = start;
        }
        if (first != pieces.size() && (end >= changedEnd || i + 1 == pieces.size())) {
            last = i;
            lastEnd = end;
            break;
        }
        start = end;
    }
    if (pieces.empty()) first = last = 0, firstStart = lastEnd = 0;
    std::size_t count = pieces.empty() ? 0 : last - first + 1;
    // A small remainder joins its neighbour, so that edits never leave a row of tiny pieces.
    if (count > 0 && lastEnd - firstStart < kMinPiece && last + 1 < pieces.size()) {
        lastEnd += pieces[last + 1].text.size();
        ++count;
    }
    const std::size_t newEnd = lastEnd + text.size() - old.size();
    Rebuild(first, count, text.substr(firstStart, newEnd - firstStart));
    laidOutText.assign(text);
}

void ControlText::Rebuild(std::size_t first, std::size_t count, std::wstring_view replacement) const {
    std::vector<Piece> made;
    for (std::size_t from = 0; from < replacement.size();) {
        const std::size_t end = PieceEnd(replacement, from);
        made.push_back(MakePiece(replacement.substr(from, end - from)));
        from = end;
    }
    const auto at = pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(first),
                                 pieces.begin() + static_cast<std::ptrdiff_t>(first + count));
    pieces.insert(at, std::make_move_iterator(made.begin()), std::make_move_iterator(made.end()));
}

ControlText::Piece ControlText::MakePiece(std::wstring_view text) const {
    Piece piece;
    piece.text = std::wstring(text);
    piece.utf8 = ToUtf8(text);
    piece.layout.reset(NewLayout(piece.utf8));
    int height = 0;
    pango_layout_get_size(piece.layout.get(), &piece.width, &height);
    return piece;
}

PangoLayout* ControlText::NewLayout(const std::string& utf8) const {
    PangoLayout* const layout = pango_layout_new(SharedContext());
    const std::wstring& face = font.faceName.empty() ? std::wstring(kDefaultControlFace) : font.faceName;
    // Widened before the sign is dropped: INT_MIN has no positive int.
    const long long height = font.height;
    const long long size =
        height == 0 ? kDefaultControlTextSize : std::min<long long>(std::llabs(height), kMaxControlTextSize);
    const FontDescriptionPtr description =
        MakeFontDescription(face, static_cast<double>(size), font.weight >= FW_BOLD, font.italic);
    pango_layout_set_font_description(layout, description.get());
    if (font.underline) {
        PangoAttrList* const attributes = pango_attr_list_new();
        pango_attr_list_insert(attributes, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
        pango_layout_set_attributes(layout, attributes);
        pango_attr_list_unref(attributes);
    }
    pango_layout_set_single_paragraph_mode(layout, TRUE);
    pango_layout_set_text(layout, utf8.c_str(), static_cast<int>(utf8.size()));
    return layout;
}

std::size_t ControlText::Locate(int position, int& pieceStart, long long& pieceX) const {
    pieceStart = 0;
    pieceX = 0;
    for (std::size_t i = 0; i + 1 < pieces.size(); ++i) {
        const int length = static_cast<int>(pieces[i].text.size());
        if (position < pieceStart + length) return i;
        pieceStart += length;
        pieceX += pieces[i].width;
    }
    return pieces.size() - 1;
}

int ControlText::XInPiece(const Piece& piece, int offset) const {
    const char* const bytes = piece.utf8.c_str();
    const int index = static_cast<int>(g_utf8_offset_to_pointer(bytes, offset) - bytes);
    PangoRectangle position;
    pango_layout_index_to_pos(piece.layout.get(), index, &position);
    return std::min(position.x, position.x + position.width);
}

void ControlText::DropPieces() const {
    pieces.clear();
    laidOutText.clear();
}

} // namespace platform
