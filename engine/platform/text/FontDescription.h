#pragma once
// The one place where a font becomes a Pango font description, for drawn text and control text alike.

#include <memory>
#include <string_view>

struct _PangoFontDescription;

namespace platform {

struct FontDescriptionDeleter {
    void operator()(_PangoFontDescription* description) const;
};
using FontDescriptionPtr = std::unique_ptr<_PangoFontDescription, FontDescriptionDeleter>;

/// A description of the family (kept as given; fontconfig picks a fallback for a missing one) at an
/// absolute size of `pixelSize` pixels, bold or normal weight, italic or normal style, normal stretch.
/// The caller checks the size (Pango keeps it in 1/1024 pixel). Null only when Pango cannot allocate.
/// Main thread.
FontDescriptionPtr MakeFontDescription(std::wstring_view family, double pixelSize, bool bold = false,
                                       bool italic = false);

} // namespace platform
