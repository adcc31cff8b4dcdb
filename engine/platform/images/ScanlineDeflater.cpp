/*
 * Packs bytes into a zlib stream in one forward pass, and computes the CRC that PNG chunks need.
 * At each position the main loop measures how far the data repeats at two fixed distances, then
 * emits the longer repeat as a length and distance code, or a single literal. BitWriter joins the
 * codes into bytes, lowest bit first. Both distance codes are worked out once per call and the
 * literal and length codes once per process, so the loop only looks them up.
 */
#include "engine/platform/images/ScanlineDeflater.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace platform {

namespace {

constexpr std::size_t kShortestCopy = 3;
constexpr std::size_t kLongestCopy = 258;
constexpr std::size_t kWindow = 32768;

// The bits of a code as the stream carries them: Huffman codes go most significant bit first.
struct Bits {
    std::uint32_t value = 0;
    int count = 0;
};

// Mirrors the low `count` bits, so that a writer that sends the lowest bit first sends the code's
// top bit first: 110 becomes 011.
std::uint32_t Reversed(std::uint32_t code, int count) {
    std::uint32_t reversed = 0;
    for (int i = 0; i < count; ++i) reversed |= ((code >> i) & 1u) << (count - 1 - i);
    return reversed;
}

// The fixed literal/length code of a symbol 0 to 287.
Bits FixedCode(int symbol) {
    // Symbols below 256 are literal bytes, 256 ends the block and those from 257 stand for copy
    // lengths. Byte 65 becomes 0x30 + 65 = 0x71, reversed to 0x8E, in 8 bits.
    if (symbol < 144) return {Reversed(0x30 + symbol, 8), 8};
    if (symbol < 256) return {Reversed(0x190 + symbol - 144, 9), 9};
    if (symbol < 280) return {Reversed(symbol - 256, 7), 7};
    return {Reversed(0xC0 + symbol - 280, 8), 8};
}

constexpr std::array<int, 29> kLengthBase{3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                          31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<int, 29> kLengthExtra{0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                           2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<int, 30> kDistanceBase{1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                            33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                            1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<int, 30> kDistanceExtra{0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                             6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// A copy's length as its code followed by its extra bits.
Bits LengthBits(std::size_t length) {
    // Searching from the top gives 258 its own code with no extra bits, though base 227 with five
    // extra bits could reach it too. Length 20 stops at base 19, index 12: symbol 269 in 7 bits,
    // then 1 in two extra bits, 9 bits in all. The length must be at least 3, or the index runs
    // below zero.
    int index = static_cast<int>(kLengthBase.size()) - 1;
    while (kLengthBase[static_cast<std::size_t>(index)] > static_cast<int>(length)) --index;
    const Bits code = FixedCode(257 + index);
    const auto extra = static_cast<std::uint32_t>(length - static_cast<std::size_t>(kLengthBase[index]));
    return {code.value | (extra << code.count), code.count + kLengthExtra[static_cast<std::size_t>(index)]};
}

// A copy's distance: the fixed 5-bit code followed by its extra bits.
Bits DistanceBits(std::size_t distance) {
    // Only the code is reversed; extra bits go in plain order above it. Distance 31 stops at base
    // 25, index 9, leaving 6 in three extra bits, 8 bits in all. The distance must be 1 to 32768.
    int index = static_cast<int>(kDistanceBase.size()) - 1;
    while (kDistanceBase[static_cast<std::size_t>(index)] > static_cast<int>(distance)) --index;
    const auto extra = static_cast<std::uint32_t>(distance - static_cast<std::size_t>(kDistanceBase[index]));
    return {Reversed(static_cast<std::uint32_t>(index), 5) | (extra << 5),
            5 + kDistanceExtra[static_cast<std::size_t>(index)]};
}

// Gathers codes in a 64-bit word and passes on whole bytes. Fewer than 8 bits wait between calls,
// so even the longest code, 18 bits for a far distance, fits easily. A value must have no bits set
// above its count, since they would spill into the next code.
class BitWriter {
public:
    explicit BitWriter(std::vector<std::uint8_t>& out) : out(out) {}
    void Put(Bits bits) {
        pending |= static_cast<std::uint64_t>(bits.value) << count;
        count += bits.count;
        while (count >= 8) {
            out.push_back(static_cast<std::uint8_t>(pending));
            pending >>= 8;
            count -= 8;
        }
    }
    // Pads the last byte with zero bits; the checksum after the block has to start on a byte
    // boundary.
    void Finish() {
        if (count > 0) out.push_back(static_cast<std::uint8_t>(pending));
        pending = 0;
        count = 0;
    }

private:
    std::vector<std::uint8_t>& out;
    std::uint64_t pending = 0;
    int count = 0;
};

// Counts the bytes from `at` that equal those `distance` earlier, up to the longest copy or the
// end of the data. The two ranges may overlap: a run of one colour matches at a distance of one
// pixel, and deflate lets a copy read bytes it has just produced.
std::size_t MatchLength(const std::uint8_t* data, std::size_t at, std::size_t distance, std::size_t size) {
    // Zero marks a distance that is switched off; one beyond `at` would reach before the data, as
    // on the first line.
    if (distance == 0 || distance > at) return 0;
    const std::size_t limit = std::min(kLongestCopy, size - at);
    const std::uint8_t* here = data + at;
    const std::uint8_t* there = here - distance;
    std::size_t length = 0;
    // Eight bytes at a time while they agree, then byte by byte to the first difference.
    while (length + 8 <= limit) {
        std::uint64_t a = 0, b = 0;
        std::memcpy(&a, here + length, 8);
        std::memcpy(&b, there + length, 8);
        if (a != b) break;
        length += 8;
    }
    while (length < limit && here[length] == there[length]) ++length;
    return length;
}

std::uint32_t Adler32(const std::uint8_t* data, std::size_t size) {
    constexpr std::uint32_t kModulus = 65521;
    constexpr std::size_t kSpan = 5552; // the most bytes before the sums can overflow 32 bits
    std::uint32_t a = 1, b = 0;
    // Sums of no bytes stay at a = 1, b = 0, so empty input gives 1. The single byte 97 gives 98
    // in both halves.
    while (size > 0) {
        const std::size_t span = std::min(size, kSpan);
        for (std::size_t i = 0; i < span; ++i) {
            a += data[i];
            b += a;
        }
        a %= kModulus;
        b %= kModulus;
        data += span;
        size -= span;
    }
    return (b << 16) | a;
}

} // namespace

std::vector<std::uint8_t> DeflateScanlines(const std::uint8_t* data, std::size_t size, std::size_t pixelBytes,
                                           std::size_t lineBytes) {
    // Both tables are filled on the first call; the language makes that initialisation safe when
    // several threads arrive at once.
    static const auto literals = [] {
        std::array<Bits, 256> codes{};
        for (int i = 0; i < 256; ++i) codes[static_cast<std::size_t>(i)] = FixedCode(i);
        return codes;
    }();
    static const auto lengths = [] {
        std::array<Bits, kLongestCopy + 1> codes{};
        for (std::size_t i = kShortestCopy; i <= kLongestCopy; ++i) codes[i] = LengthBits(i);
        return codes;
    }();
    const std::size_t left = pixelBytes;
    const std::size_t above = lineBytes <= kWindow ? lineBytes : 0; // beyond the window: no copies from above
    const Bits leftBits = DistanceBits(left);
    const Bits aboveBits = above != 0 ? DistanceBits(above) : Bits{};

    std::vector<std::uint8_t> out;
    out.reserve(size / 8 + 64);
    out.push_back(0x78); // deflate, 32 KiB window
    // The two header bytes read as one big-endian number must divide by 31: 0x7801 is 30721, or 31
    // x 991.
    out.push_back(0x01); // fastest level, and the header's check bits
    BitWriter writer(out);
    writer.Put({0b011, 3}); // the final block, fixed codes
    std::size_t at = 0;
    while (at < size) {
        const std::size_t fromLeft = MatchLength(data, at, left, size);
        // A left match of full length cannot be beaten, so the second comparison is saved.
        const std::size_t fromAbove = fromLeft == kLongestCopy ? 0 : MatchLength(data, at, above, size);
        const std::size_t length = std::max(fromLeft, fromAbove);
        // Deflate has no code for copies shorter than three bytes, and the table's first three
        // entries are empty.
        if (length < kShortestCopy) {
            writer.Put(literals[data[at++]]);
            continue;
        }
        writer.Put(lengths[length]);
        // Ties go to the left. With copies from above switched off `fromAbove` is zero, so the
        // empty `aboveBits` is never written.
        writer.Put(fromLeft >= fromAbove ? leftBits : aboveBits);
        at += length;
    }
    writer.Put(FixedCode(256)); // end of block
    writer.Finish();
    // The checksum is of the uncompressed bytes and is stored high byte first, unlike the bit
    // stream before it.
    const std::uint32_t check = Adler32(data, size);
    for (const int shift : {24, 16, 8, 0}) out.push_back(static_cast<std::uint8_t>(check >> shift));
    return out;
}

// Inverting on entry and exit lets calls be chained: the next call's first inversion undoes this
// one's last, so feeding two pieces in turn equals one call over both. Each table entry holds the
// effect of eight single-bit steps, so a byte costs one lookup.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> entries{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            entries[n] = c;
        }
        return entries;
    }();
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFFu] ^ (crc >> 8);
    return ~crc;
}

} // namespace platform
