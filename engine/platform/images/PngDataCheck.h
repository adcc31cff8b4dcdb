#pragma once
// A bound on the work of decoding a PNG: its image data must not inflate to more than its header's size.

#include <cstddef>
#include <span>

namespace platform {

/// Whether the compressed image data (the IDAT chunks) of the PNG file `png` inflates to no more than
/// the rows its header's size, colours and interlacing need, with a little to spare. Data that runs
/// on past that (which the decoder would go on inflating, however long) gives false. Data that cannot
/// be measured (no header, damaged or cut short) gives true: the decoder refuses it on its own. The
/// work is bounded by the header's size and the file's length. Pure computation; any thread.
bool IsPngDataWithinHeader(std::span<const std::byte> png);

} // namespace platform
