#pragma once
// PNG files written byte by byte, so that tests can make pictures of any claimed size cheaply.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace testing_support {

/// A valid PNG of a width x height black-and-white picture (one bit a pixel, all black); a big one
/// is small on disk because its rows compress to almost nothing.
std::vector<std::byte> BlackPng(std::uint32_t width, std::uint32_t height);

/// BlackPng's picture whose image data goes on for `extraRows` more rows than its header's height.
std::vector<std::byte> OverlongPng(std::uint32_t width, std::uint32_t height, std::uint32_t extraRows);

/// A PNG whose header claims width x height but whose data holds a single empty row.
std::vector<std::byte> ClaimingPng(std::uint32_t width, std::uint32_t height);

} // namespace testing_support
