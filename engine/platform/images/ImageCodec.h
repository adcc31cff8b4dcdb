#pragma once
// The picture library behind the decoder: the one decoder of a format run on bytes whose header was
// checked, its result kept in the library's own layout until it is converted for the canvas. The
// implementation is on SDL2_image (engine/platform/sdl/ImageCodec.cpp).

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "engine/platform/images/Image.h"
#include "engine/platform/images/ImageHeader.h"

namespace platform {

/// One decoded picture, or the library's reason why there is none. One thread at a time.
class ImageCodec {
public:
    /// Decodes `bytes` with the decoder of `format` only, never one the data itself would choose.
    static ImageCodec Decode(std::span<const std::byte> bytes, ImageHeader::Format format);

    ImageCodec(ImageCodec&& other) noexcept = default;
    ImageCodec& operator=(ImageCodec&& other) noexcept = default;
    ImageCodec(const ImageCodec&) = delete;
    ImageCodec& operator=(const ImageCodec&) = delete;
    ~ImageCodec() = default;

    bool IsDecoded() const { return picture != nullptr; }
    /// The decoded size; 0 x 0 when nothing is decoded.
    int GetWidth() const { return width; }
    int GetHeight() const { return height; }
    /// Why the decoder failed, in the library's words.
    const std::string& GetProblem() const { return problem; }

    /// Lets the decoded picture go (one refused for its size).
    void Drop();

    /// The picture in premultiplied ARGB32, in the decoder's own buffer where its layout allows;
    /// nothing when none was decoded, a side is out of range or the conversion fails.
    std::optional<Image> TakePremultiplied();

private:
    using Picture = std::unique_ptr<void, void (*)(void*)>;
    explicit ImageCodec(Picture decoded, std::string reason);

    Picture picture;
    int width = 0;
    int height = 0;
    std::string problem;
};

} // namespace platform
