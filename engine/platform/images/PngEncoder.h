#pragma once
// PNG encoding of the canvas's pixels, fast enough to capture frames as a game runs.

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

/// Encodes width x height premultiplied ARGB32 pixels (Cairo's layout, rows `stride` bytes apart) as
/// PNG bytes: 8-bit RGB when every pixel is opaque, else 8-bit RGBA with the colour divided back out of
/// the alpha. Filterless rows packed by DeflateScanlines: a frame of flat colours packs well and takes
/// a millisecond or two. The same pixels always give the same bytes (no time or text chunks).
/// Returns nothing (empty) for a null picture, a side below 1 or a stride shorter than one row.
/// Any thread.
std::vector<std::uint8_t> EncodePng(const std::uint32_t* pixels, int width, int height, int stride);

/// Encodes as EncodePng does and writes the bytes to `path`, replacing the file. False when the picture
/// is not encodable or the file cannot be written, and when `path` is not a regular file (a FIFO, a
/// device or a directory is never opened to write into; see FileGuard::WriteWhole). Any thread.
bool WritePngFile(const std::string& path, const std::uint32_t* pixels, int width, int height, int stride);
/// As above, with the cause of a failure in `problem` ("not a regular file (a FIFO), so not written").
bool WritePngFile(const std::string& path, const std::uint32_t* pixels, int width, int height, int stride,
                  std::string& problem);

} // namespace platform
