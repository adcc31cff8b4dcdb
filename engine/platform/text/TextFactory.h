#pragma once
// The text service: the font map that every text format and renderer of the program uses.

#include <memory>
#include <string>

struct _PangoFontMap;

namespace platform {

class TextFormat;
class TextRenderer;

/// Owns the program's font map (fontconfig fonts through Cairo). Main thread.
class TextFactory {
public:
    /// Null when the font map cannot be made.
    static std::unique_ptr<TextFactory> Create();

    ~TextFactory();
    TextFactory(const TextFactory&) = delete;
    TextFactory& operator=(const TextFactory&) = delete;

    /// See TextFormat::Create: null for an empty family or a size that is not positive and finite.
    std::unique_ptr<TextFormat> CreateTextFormat(const std::wstring& family, float size) const;
    /// The family of the font that text in `format` is drawn with: the asked-for family when the
    /// machine has it, else the one fontconfig substitutes. Empty when no font can be loaded.
    std::wstring GetUsedFamily(const TextFormat& format) const;
    /// A renderer with its own context and layout cache on this font map; null on failure.
    std::unique_ptr<TextRenderer> CreateRenderer() const;
    /// Makes the font map look its families up again, after fonts were added (FontFiles).
    void RefreshFonts() const;

private:
    struct FontMapDeleter {
        void operator()(_PangoFontMap* map) const;
    };

    explicit TextFactory(_PangoFontMap* fontMap);

    std::unique_ptr<_PangoFontMap, FontMapDeleter> fontMap;
};

} // namespace platform
