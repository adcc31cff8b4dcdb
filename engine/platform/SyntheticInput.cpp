/*
 * Cuts text into event-sized pieces, and counts them by repeating the same cut.
 */
#include "engine/platform/SyntheticInput.h"

namespace platform {

std::size_t SyntheticInput::TextPiece(std::string_view utf8) {
    if (utf8.size() <= kLongestTextPiece) return utf8.size();
    // Moves back while the first byte left out continues a character: one spanning bytes 30 to 32
    // gives 30.
    std::size_t length = kLongestTextPiece;
    while (length > 0 && (static_cast<unsigned char>(utf8[length]) & 0xC0) == 0x80) --length;
    return length;
}

std::size_t SyntheticInput::TextEvents(std::string_view utf8) {
    std::size_t count = 0;
    for (; !utf8.empty(); ++count) utf8.remove_prefix(TextPiece(utf8));
    return count;
}

} // namespace platform
