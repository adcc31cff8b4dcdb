/*
 * Assembles one-bit greyscale PNG files from a signature and three chunks. The size in the header
 * and the number of deflated rows are passed separately, and that is how the public functions
 * differ: the rows match the header, run past it, or amount to one row without pixels.
 */
#include "tests/support/TestPng.h"

#include <zlib.h>

#include <string>

namespace testing_support {

namespace {

void Put32(std::vector<std::byte>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::byte>((v >> shift) & 0xFF));
}

void Chunk(std::vector<std::byte>& out, const char* type, const std::vector<std::byte>& data) {
    // The length counts the data alone, without the type or the checksum.
    Put32(out, static_cast<std::uint32_t>(data.size()));
    // The checksum covers the type and the data but not the length, so those two are gathered in
    // one buffer first.
    std::vector<std::byte> body;
    for (int i = 0; i < 4; ++i) body.push_back(static_cast<std::byte>(type[i]));
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    Put32(out, static_cast<std::uint32_t>(
                   crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

std::vector<std::byte> Png(std::uint32_t width, std::uint32_t height, const std::vector<std::byte>& idat) {
    std::vector<std::byte> out;
    for (const int c : {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A}) out.push_back(static_cast<std::byte>(c));
    std::vector<std::byte> header;
    Put32(header, width);
    Put32(header, height);
    for (const int c : {1, 0, 0, 0, 0}) header.push_back(static_cast<std::byte>(c)); // 1 bit grey
    Chunk(out, "IHDR", header);
    Chunk(out, "IDAT", idat);
    Chunk(out, "IEND", {});
    return out;
}

// Deflates `rows` rows of (1 + rowBytes) zero bytes, a row at a time.
std::vector<std::byte> Deflated(std::size_t rowBytes, std::uint32_t rows) {
    z_stream stream{};
    deflateInit(&stream, Z_BEST_SPEED);
    // The extra byte is the filter type that leads every PNG row; zero means unfiltered.
    const std::string row(rowBytes + 1, '\0');
    std::vector<std::byte> out;
    std::vector<unsigned char> buffer(1 << 16);
    // Runs once more than there are rows: the last pass feeds no input and asks for Z_FINISH,
    // which ends the stream properly even when rows is 0.
    for (std::uint32_t r = 0; r <= rows; ++r) {
        const bool last = r == rows;
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(row.data()));
        stream.avail_in = last ? 0 : static_cast<uInt>(row.size());
        // A completely filled buffer may mean that more output is waiting, so deflate is called
        // until it leaves room.
        do {
            stream.next_out = buffer.data();
            stream.avail_out = static_cast<uInt>(buffer.size());
            deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            for (std::size_t i = 0; i < buffer.size() - stream.avail_out; ++i)
                out.push_back(static_cast<std::byte>(buffer[i]));
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    return out;
}

} // namespace

std::vector<std::byte> BlackPng(std::uint32_t width, std::uint32_t height) {
    // Rounds up to whole bytes of eight pixels: a width of 10 needs (10 + 7) / 8 = 2 bytes a row.
    return Png(width, height, Deflated((width + 7) / 8, height));
}

std::vector<std::byte> OverlongPng(std::uint32_t width, std::uint32_t height, std::uint32_t extraRows) {
    return Png(width, height, Deflated((width + 7) / 8, height + extraRows));
}

std::vector<std::byte> ClaimingPng(std::uint32_t width, std::uint32_t height) {
    return Png(width, height, Deflated(0, 1));
}

} // namespace testing_support
