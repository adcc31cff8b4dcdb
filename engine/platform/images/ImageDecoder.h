#pragma once
// Decoding of image files and in-memory image data into the canvas's pixel layout.

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "engine/platform/images/Image.h"

namespace platform {

/// Decodes the first frame of the image file at `path` (relative to the current directory; PNG, JPEG,
/// GIF, BMP, WebP, QOI, PCX, PNM, and TGA when the name ends in .tga) into premultiplied ARGB32, alpha
/// kept. When targetWidth or targetHeight is non-zero the picture is then scaled to the size
/// ScaledImageSize gives, with a cubic filter. The format is read from the data, never from the name,
/// and its header is checked before any decoder runs: a picture larger than ImageHeader's limits, a
/// JPEG of more than ImageHeader::kMaxScans scans, a PNG whose image data runs on past its header's
/// size, and a format whose size cannot be read from its header (SVG, XCF, ICO, TIFF ...) are refused
/// undecoded. The file is read under FileGuard's rule (a regular file of at most
/// FileGuard::kMaxPicture bytes). Returns nothing when the path is empty or holds a NUL or a size is
/// negative or out of range; and, with one line on standard error naming the file and the cause, when
/// the file is refused, unreadable or undecodable. Main thread.
std::optional<Image> DecodeImageFile(std::wstring_view path, int targetWidth = 0, int targetHeight = 0);

/// Decodes the first frame of an image held whole in memory (for example an embedded resource), as
/// DecodeImageFile does without scaling (and without TGA, which has no signature). The bytes are read
/// in place and not kept. Returns nothing for empty or undecodable data, and for data refused as
/// DecodeImageFile refuses it, with the same line. Main thread.
std::optional<Image> DecodeImageMemory(std::span<const std::byte> bytes);

/// Decodes the data with SDL2_image alone (the decoder of the format its header names, unchecked) and
/// drops the result: the library's own share of DecodeImageMemory, which benchmarks compare the
/// conversion against. Returns whether it decoded.
/// Main thread.
bool DecodeWithLibraryOnly(std::span<const std::byte> bytes);

} // namespace platform
