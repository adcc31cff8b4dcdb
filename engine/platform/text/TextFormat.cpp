/*
 * Makes text formats from checked arguments and marks their changes. Create turns down unusable
 * sizes before asking for a description; the constructor then draws a fresh id, and each alignment
 * setter raises the revision, so id and revision together tell whether text laid out earlier still
 * fits.
 */
#include "engine/platform/text/TextFormat.h"

#include <pango/pango.h>

#include <atomic>
#include <cmath>
#include <utility>

namespace platform {

namespace {
std::uint64_t NextId() {
    // Counting starts at 1, so no format gets the id 0.
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}
} // namespace

std::unique_ptr<TextFormat> TextFormat::Create(const std::wstring& family, float size) {
    if (family.empty() || !std::isfinite(size) || size <= 0.0f) return nullptr;
    // Pango keeps sizes as integers in 1/1024 of a unit; anything smaller is no size at all.
    const double scaled = static_cast<double>(size) * PANGO_SCALE;
    // A size of 0.0005 scales to 0.512 and is refused; the upper bound keeps the scaled value
    // within a 32-bit int.
    if (scaled < 1.0 || scaled > 1e9) return nullptr;
    FontDescriptionPtr description = MakeFontDescription(family, static_cast<double>(size));
    if (!description) return nullptr;
    return std::unique_ptr<TextFormat>(new TextFormat(family, size, std::move(description)));
}

TextFormat::TextFormat(std::wstring familyName, float pixelSize, FontDescriptionPtr pango)
    : family(std::move(familyName)), size(pixelSize), description(std::move(pango)), id(NextId()) {}

TextFormat::~TextFormat() = default;

void TextFormat::SetTextAlignment(TextAlignment alignment) {
    textAlignment = alignment;
    // Raised even when the alignment stays the same; that costs at most a new layout.
    ++revision;
}

void TextFormat::SetParagraphAlignment(ParagraphAlignment alignment) {
    paragraphAlignment = alignment;
    ++revision;
}

} // namespace platform
