#pragma once
// How the paint record keeps the arguments of a drawing call: each parameter type of the drawing calls
// has a kept form (a value, or an index into the record's resources), a comparison of two kept forms and
// the way back to an argument for the replay.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/platform/canvas/CanvasPath.h"
#include "engine/platform/canvas/DrawingTarget.h"
#include "engine/platform/text/TextFormat.h"

namespace platform {

/// What a frame's calls refer to: texts, paths, pictures and control fonts, kept between frames so that
/// their storage is reused (only the first counts are in use).
struct RecordedResources {
    std::vector<std::wstring> texts;
    std::size_t textCount = 0;
    std::vector<CanvasPath> paths;
    std::size_t pathCount = 0;
    std::vector<ImagePixels> images;
    std::vector<LogicalFont> fonts;

    void Clear() {
        textCount = 0;
        pathCount = 0;
        images.clear();
        fonts.clear();
    }
};

// The kept forms of the parameter types that are not kept as they are.
struct KeptBrush {
    ColorF color;
};
struct KeptPath {
    std::uint32_t index;
};
struct KeptImage {
    std::uint32_t index;
};
struct KeptText {
    std::uint32_t index;
};
struct KeptFormat {
    const TextFormat* format; // referred to: it must live until the record has been replayed
    ContentStamp stamp;
};
struct KeptFont {
    std::uint32_t index;
};
/// A control line's name: it changes no pixel, so it is never compared.
struct KeptLine {
    std::uint64_t line;
};

// Keeping an argument. A parameter type without a kept form of its own fails to compile here.
template <typename T> void Keep(RecordedResources&, const T&) = delete;
inline float Keep(RecordedResources&, float value) { return value; }
inline Point2F Keep(RecordedResources&, Point2F value) { return value; }
inline ColorF Keep(RecordedResources&, ColorF value) { return value; }
inline InterpolationMode Keep(RecordedResources&, InterpolationMode value) { return value; }
inline KeptBrush Keep(RecordedResources&, const SolidBrush& brush) { return {brush.GetColor()}; }
inline KeptLine Keep(RecordedResources&, std::uint64_t line) { return {line}; }
inline KeptFormat Keep(RecordedResources&, const TextFormat& format) {
    return {&format, ContentStamp{format.GetId(), format.GetRevision()}};
}
inline KeptText Keep(RecordedResources& kept, std::wstring_view text) {
    if (kept.textCount == kept.texts.size()) kept.texts.emplace_back();
    kept.texts[kept.textCount].assign(text);
    return {static_cast<std::uint32_t>(kept.textCount++)};
}
inline KeptPath Keep(RecordedResources& kept, const CanvasPath& path) {
    if (kept.pathCount == kept.paths.size()) {
        kept.paths.push_back(path);
    } else {
        kept.paths[kept.pathCount] = path;
    }
    return {static_cast<std::uint32_t>(kept.pathCount++)};
}
inline KeptImage Keep(RecordedResources& kept, const ImagePixels& image) {
    kept.images.push_back(image);
    return {static_cast<std::uint32_t>(kept.images.size() - 1)};
}
inline KeptFont Keep(RecordedResources& kept, const LogicalFont& font) {
    kept.fonts.push_back(font);
    return {static_cast<std::uint32_t>(kept.fonts.size() - 1)};
}

// The argument again, for the replay.
template <typename T> const T& Use(const RecordedResources&, const T& value) { return value; }
inline SolidBrush Use(const RecordedResources&, const KeptBrush& brush) { return SolidBrush(brush.color); }
inline std::uint64_t Use(const RecordedResources&, const KeptLine& line) { return line.line; }
inline const TextFormat& Use(const RecordedResources&, const KeptFormat& format) { return *format.format; }
inline const std::wstring& Use(const RecordedResources& kept, const KeptText& text) { return kept.texts[text.index]; }
inline const CanvasPath& Use(const RecordedResources& kept, const KeptPath& path) { return kept.paths[path.index]; }
inline const ImagePixels& Use(const RecordedResources& kept, const KeptImage& image) {
    return kept.images[image.index];
}
inline const LogicalFont& Use(const RecordedResources& kept, const KeptFont& font) { return kept.fonts[font.index]; }

/// Whether two kept arguments draw alike: floats bit for bit, pictures and formats only by a known stamp.
bool SameKept(const RecordedResources& a, const RecordedResources& b, float x, float y);
bool SameKept(const RecordedResources& a, const RecordedResources& b, Point2F x, Point2F y);
bool SameKept(const RecordedResources& a, const RecordedResources& b, const ColorF& x, const ColorF& y);
bool SameKept(const RecordedResources& a, const RecordedResources& b, InterpolationMode x, InterpolationMode y);
bool SameKept(const RecordedResources& a, const RecordedResources& b, const KeptBrush& x, const KeptBrush& y);
bool SameKept(const RecordedResources& a, const RecordedResources& b, const KeptLine& x, const KeptLine& y);
bool SameKept(const RecordedResources& a, const RecordedResources& b, const KeptFormat& x, const KeptFormat& y);
bool SameKept(const RecordedResources& a, const RecordedResources& b, const KeptText& x, const KeptText& y);
bool SameKept(const RecordedResources& a, const RecordedResources& b, const KeptPath& x, const KeptPath& y);
bool SameKept(const RecordedResources& a, const RecordedResources& b, const KeptImage& x, const KeptImage& y);
bool SameKept(const RecordedResources& a, const RecordedResources& b, const KeptFont& x, const KeptFont& y);

/// The kept arguments of a drawing call: one kept form per parameter.
template <typename Call> struct KeptArguments;
template <typename... Parameters> struct KeptArguments<void (DrawingTarget::*)(Parameters...)> {
    using Type = std::tuple<decltype(Keep(std::declval<RecordedResources&>(), std::declval<Parameters>()))...>;
};

/// Whether every kept argument of one call draws as the other's.
template <typename... Kept>
bool SameArguments(const RecordedResources& a, const RecordedResources& b, const std::tuple<Kept...>& x,
                   const std::tuple<Kept...>& y) {
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
        return (SameKept(a, b, std::get<I>(x), std::get<I>(y)) && ...);
    }
    (std::index_sequence_for<Kept...>{});
}

} // namespace platform
