#include "tests/support/TestFonts.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

namespace testing_support {

namespace {

constexpr char kSourceFamily[] = "DejaVu Sans Mono";
static_assert(sizeof(kSourceFamily) == sizeof(kRenamedMonoFamily), "names are replaced in place");

std::uint32_t ReadBig(const std::vector<char>& bytes, std::size_t at, int count) {
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

/// Replaces every occurrence of `from` by `to` (the same length) in [begin, end); returns the count.
int ReplaceAll(std::vector<char>& bytes, std::size_t begin, std::size_t end, const std::vector<char>& from,
               const std::vector<char>& to) {
    int count = 0;
    auto it = bytes.begin() + static_cast<std::ptrdiff_t>(begin);
    const auto last = bytes.begin() + static_cast<std::ptrdiff_t>(end);
    while ((it = std::search(it, last, from.begin(), from.end())) != last) {
        std::copy(to.begin(), to.end(), it);
        it += static_cast<std::ptrdiff_t>(from.size());
        ++count;
    }
    return count;
}

std::vector<char> Bytes(const char* text, bool utf16) {
    std::vector<char> out;
    for (const char* c = text; *c != '\0'; ++c) {
        if (utf16) out.push_back('\0'); // the name table's Unicode names are UTF-16, big-endian
        out.push_back(*c);
    }
    return out;
}

} // namespace

bool MakeRenamedMonoFont(const std::filesystem::path& target) {
    std::ifstream in(kMonoSource, std::ios::binary);
    std::vector<char> font{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (font.size() < 12) return false;
    // The table directory follows the 12-byte header: 16 bytes a table (tag, checksum, offset, length).
    // FreeType does not check the checksums, so the name table is changed in place.
    const std::uint32_t tables = ReadBig(font, 4, 2);
    int replaced = 0;
    for (std::uint32_t i = 0; i < tables; ++i) {
        const std::size_t record = 12 + 16 * static_cast<std::size_t>(i);
        if (record + 16 > font.size()) return false;
        if (std::string(&font[record], 4) != "name") continue;
        const std::size_t offset = ReadBig(font, record + 8, 4);
        const std::size_t length = ReadBig(font, record + 12, 4);
        if (offset + length > font.size()) return false;
        for (const bool utf16 : {false, true})
            replaced += ReplaceAll(font, offset, offset + length, Bytes(kSourceFamily, utf16),
                                   Bytes(kRenamedMonoFamily, utf16));
    }
    if (replaced == 0) return false;
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out.write(font.data(), static_cast<std::streamsize>(font.size()));
    return static_cast<bool>(out);
}

} // namespace testing_support
