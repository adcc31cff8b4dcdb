#pragma once
// Decoding of image files and in-memory image data into the canvas's pixel layout.

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "engine/platform/images/Image.h"

namespace platform {

/// Decodes the first frame of the image file at `path` (relative to the current directory; any format
/// SDL2_image reads: PNG, JPEG, BMP, GIF and more) into premultiplied ARGB32, alpha kept. When
/// targetWidth or targetHeight is non-zero the picture is then scaled to the size ScaledImageSize
/// gives, with a cubic filter. Returns nothing when the file is missing, unreadable or undecodable,
/// when it is not a regular file, when the path is empty or holds a NUL, or when a size is negative or
/// out of range. A picture larger than ImageHeader's limits is refused from its header, before
/// decoding, with one line on standard error naming its size. Main thread.
std::optional<Image> DecodeImageFile(std::wstring_view path, int targetWidth = 0, int targetHeight = 0);

/// Decodes the first frame of an image held whole in memory (for example an embedded resource), as
/// DecodeImageFile does without scaling. The bytes are read in place and not kept. Returns nothing for
/// empty or undecodable data, and for too large a picture as DecodeImageFile does. Main thread.
std::optional<Image> DecodeImageMemory(std::span<const std::byte> bytes);

/// Decodes the data with SDL2_image alone and drops the result: the library's own share of
/// DecodeImageMemory, which benchmarks compare the conversion against. Returns whether it decoded.
/// Main thread.
bool DecodeWithLibraryOnly(std::span<const std::byte> bytes);

} // namespace platform
