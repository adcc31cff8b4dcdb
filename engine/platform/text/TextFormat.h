#pragma once
// A font and the alignment of text in its layout box.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/platform/text/FontDescription.h"

namespace platform {

enum class TextAlignment { Leading = 0, Trailing = 1, Center = 2 };
enum class ParagraphAlignment { Near = 0, Far = 1, Center = 2 };

/// A family (kept as requested; missing families fall back through fontconfig), a size in pixels,
/// normal weight, style and stretch, and the two alignments (leading and near when made). Each
/// format has an identity that no other format ever shares and a revision that grows with every
/// alignment change, so laid-out text can be kept between frames. Main thread.
class TextFormat {
public:
    /// Null for an empty family name or a size that is not a positive finite number.
    static std::unique_ptr<TextFormat> Create(const std::wstring& family, float size);

    ~TextFormat();
    TextFormat(const TextFormat&) = delete;
    TextFormat& operator=(const TextFormat&) = delete;

    const std::wstring& GetFamily() const { return family; }
    float GetSize() const { return size; }
    TextAlignment GetTextAlignment() const { return textAlignment; }
    ParagraphAlignment GetParagraphAlignment() const { return paragraphAlignment; }
    void SetTextAlignment(TextAlignment alignment);
    void SetParagraphAlignment(ParagraphAlignment alignment);

    std::uint64_t GetId() const { return id; }
    std::uint64_t GetRevision() const { return revision; }
    const _PangoFontDescription* GetDescription() const { return description.get(); }

private:
    TextFormat(std::wstring familyName, float pixelSize, FontDescriptionPtr pango);

    std::wstring family;
    float size;
    FontDescriptionPtr description;
    TextAlignment textAlignment = TextAlignment::Leading;
    ParagraphAlignment paragraphAlignment = ParagraphAlignment::Near;
    std::uint64_t id;
    std::uint64_t revision = 0;
};

} // namespace platform
