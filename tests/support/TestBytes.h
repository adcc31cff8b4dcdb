/*
 * Builds byte vectors from numbers, text and runs of zeros, which Join puts one after another in
 * argument order.
 */
#pragma once
// Byte strings for building files by hand in tests: headers, chunks, garbage.

#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

namespace testing_support {

inline std::vector<std::byte> Bytes(std::initializer_list<int> values) {
    std::vector<std::byte> out;
    // The cast keeps the low eight bits, so both 0x1FF and -1 become 0xFF.
    for (const int v : values) out.push_back(static_cast<std::byte>(v));
    return out;
}

inline std::vector<std::byte> Text(const std::string& text) {
    std::vector<std::byte> out;
    // Zeros inside the text are copied, but no terminating zero is added.
    for (const char c : text) out.push_back(static_cast<std::byte>(c));
    return out;
}

inline std::vector<std::byte> Join(std::initializer_list<std::vector<std::byte>> parts) {
    std::vector<std::byte> out;
    for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

inline std::vector<std::byte> Zeros(std::size_t count) { return std::vector<std::byte>(count); }

} // namespace testing_support
