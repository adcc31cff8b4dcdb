#pragma once
// A zlib stream of PNG scanlines, packed the quick way: flat pictures of a game's frame repeat the pixel
// to the left or the one above far more than anything else, so only those two are looked for.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

/// Compresses `size` bytes of scanlines (each `lineBytes` long, filter byte included, pixels of
/// `pixelBytes`) into a zlib stream (RFC 1950) of one deflate block with the fixed codes (RFC 1951):
/// every byte is a literal or part of a copy of the pixel before it or of the line above it. Linear in
/// the size; the same input always gives the same bytes. Any thread.
std::vector<std::uint8_t> DeflateScanlines(const std::uint8_t* data, std::size_t size, std::size_t pixelBytes,
                                           std::size_t lineBytes);

/// The CRC-32 (ISO 3309, as PNG chunks carry it) of the bytes, continuing from `crc` (0 to start).
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0);

} // namespace platform
