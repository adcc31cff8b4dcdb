#pragma once
// A font for DrawString: a family, a size and the alignment of text in its box.

#include <memory>

#include "engine/types/String.h"

namespace platform {
class TextFormat;
}

/// Wraps one text format. Weight, style and stretch are normal; a new font is aligned left and top.
/// A font that cannot be made ends the program. Main thread.
class Font {
public:
    /// The family (kept as asked for; a family the machine lacks falls back to a similar one) at
    /// `size` pixels. On failure (empty family, size not a positive finite number) shows an error box
    /// with the family as its text and "TEXTFORMAT BUILDING ERROR" as its caption, then exit(-1). A
    /// family the machine lacks is named once on standard error, with the family drawn instead.
    Font(String fontName, float size);
    /// Takes over a text format made elsewhere; the font deletes it.
    explicit Font(platform::TextFormat* textFormat);
    virtual ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// The wrapped format (still owned by the font); null only when made from a null format.
    platform::TextFormat* GetTextFormat() const { return textFormat.get(); }

    /// Text starts at the box's left edge.
    void AlignLeft();
    /// Text ends at the box's right edge.
    void AlignRight();
    /// Text is centred between the box's left and right.
    void CenterHorizontally();
    /// Text starts at the box's top.
    void AlignTop();
    /// Text ends at the box's bottom.
    void AlignBottom();
    /// Text is centred between the box's top and bottom.
    void CenterVertically();

private:
    friend class GameEngine;
    /// As the public constructor; the engine's own default font does not report a substitute family.
    Font(String fontName, float size, bool reportSubstitute);

    std::unique_ptr<platform::TextFormat> textFormat;
};
