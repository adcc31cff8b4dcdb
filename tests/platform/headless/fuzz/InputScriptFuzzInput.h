#pragma once
// One fuzz input through the input-script parser, with the promises a parsed script keeps.

#include <cstddef>
#include <cstdint>

namespace testing_support {

// Parses the bytes as a script. Returns 0 when the parser kept its promises: a script that is read has
// frames from 1 that never go down, each event within its ranges and no frame of more events than the
// queue holds; a script that is refused says where ("s.txt:<line>: expected ...") and holds nothing.
// Any other value names the promise broken.
int RunInputScriptFuzzInput(const std::uint8_t* data, std::size_t size);

} // namespace testing_support
