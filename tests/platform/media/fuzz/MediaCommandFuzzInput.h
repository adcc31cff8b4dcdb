#pragma once
// One fuzz input through the sound-command parser. The first byte picks what the rest is (one
// character per byte): a whole command as any caller could send it, or the file name, alias and
// numbers that Audio puts into the commands it builds.

#include <cstddef>
#include <cstdint>

namespace testing_support {

/// Never crashes, hangs or reads outside the input. Returns 0, or 1 when the parser broke one of its
/// promises: a command it accepts reads back the same when written out again, the command that opens
/// a file either names exactly that file or is refused, and the numbers Audio writes are read back
/// unchanged. Runs the accepted commands that open nothing through the media layer too, where no
/// device is open, so they must all fail with the unknown-alias error.
int RunMediaCommandFuzzInput(const std::uint8_t* data, std::size_t size);

} // namespace testing_support
