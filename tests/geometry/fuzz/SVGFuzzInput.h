#pragma once
// One fuzz input through the SVG loader: the bytes as file text (one character per byte), then the
// attribute search, the transform and the path reader, as Load does, and the region built from it.

#include <cstddef>
#include <cstdint>

namespace testing_support {

// Never crashes, hangs or reads outside the input; returns 0.
int RunSvgFuzzInput(const std::uint8_t* data, std::size_t size);

} // namespace testing_support
