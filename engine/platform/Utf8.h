#pragma once
// Conversions between the engine's wide text and the UTF-8 the libraries speak.

#include <string>
#include <string_view>

namespace platform {

/// Encodes wide text as UTF-8; code points that are not valid become U+FFFD.
std::string ToUtf8(std::wstring_view text);

/// Decodes UTF-8; malformed sequences become U+FFFD, one per offending byte.
std::wstring FromUtf8(std::string_view text);

} // namespace platform
