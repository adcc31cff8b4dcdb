#include "engine/platform/canvas/SampleCells.h"

#include <algorithm>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace platform {

namespace {

constexpr std::int32_t kHalf = 0x8000; // half a pixel in 16.16

#if defined(__x86_64__)

#define ZUMVO_AVX2 __attribute__((target("avx2"), always_inline)) inline
#define ZUMVO_AVX512 __attribute__((target("avx512f,avx512bw,avx512vl"), always_inline)) inline

bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

bool HasAvx512() {
    static const bool has =
        __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl");
    return has;
}

// A cell from its two pixel pairs side by side, [top pair, bottom pair]: channel by channel, each byte's
// top bit flipped.
ZUMVO_AVX2 __m256i Arrange(__m256i pairs) {
    const __m256i order = _mm256_setr_epi8(0, 8, 4, 12, 1, 9, 5, 13, 2, 10, 6, 14, 3, 11, 7, 15, 0, 8, 4, 12, 1, 9, 5,
                                           13, 2, 10, 6, 14, 3, 11, 7, 15);
    return _mm256_xor_si256(_mm256_shuffle_epi8(pairs, order), _mm256_set1_epi8(static_cast<char>(0x80)));
}

// Cells tinted: each byte's top bit put back, the channel's factor applied by PixelTint's rule, the bit
// flipped again.
__attribute__((target("avx2"))) void TintCells(const std::uint32_t* in, std::uint32_t* out, std::size_t count,
                                               const PixelTint& tint) {
    const auto f = [](std::uint32_t v) { return static_cast<short>(v); };
    const short b = f(tint.blue), g = f(tint.green), r = f(tint.red), a = f(tint.alpha);
    // A cell's bytes are blue four times, then green, red and alpha.
    const __m256i low = _mm256_setr_epi16(b, b, b, b, g, g, g, g, b, b, b, b, g, g, g, g);
    const __m256i high = _mm256_setr_epi16(r, r, r, r, a, a, a, a, r, r, r, r, a, a, a, a);
    const __m256i flip = _mm256_set1_epi8(static_cast<char>(0x80)), half = _mm256_set1_epi16(128);
    const __m256i zero = _mm256_setzero_si256();
    const auto scale = [&](__m256i channels, __m256i factors) __attribute__((target("avx2"))) {
        return _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(channels, factors), half), 8);
    };
    // Two at a time: layouts hold an even number of cells.
    for (std::size_t i = 0; i < count; i += 2) {
        const __m256i cells = _mm256_xor_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + 4 * i)), flip);
        const __m256i tinted = _mm256_packus_epi16(scale(_mm256_unpacklo_epi8(cells, zero), low),
                                                   scale(_mm256_unpackhi_epi8(cells, zero), high));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 4 * i), _mm256_xor_si256(tinted, flip));
    }
}

ZUMVO_AVX2 __m256i Load8(const std::uint32_t* pixels) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixels));
}

// One row of cells from the tinted picture rows above and below, each holding the cells' columns and
// the one after them, and readable eight pixels past that.
__attribute__((target("avx2"))) void BuildRow(const std::uint32_t* top, const std::uint32_t* bottom, int count,
                                              std::uint32_t* out) {
    int c = 0;
    for (; c + 8 <= count; c += 8, out += 32) {
        // Lanes hold cells (c, c + 4), (c + 1, c + 5), (c + 2, c + 6), (c + 3, c + 7).
        const __m256i t = Load8(top + c), tNext = Load8(top + c + 1);
        const __m256i b = Load8(bottom + c), bNext = Load8(bottom + c + 1);
        const __m256i tLow = _mm256_unpacklo_epi32(t, tNext), tHigh = _mm256_unpackhi_epi32(t, tNext);
        const __m256i bLow = _mm256_unpacklo_epi32(b, bNext), bHigh = _mm256_unpackhi_epi32(b, bNext);
        const __m256i c0 = Arrange(_mm256_unpacklo_epi64(tLow, bLow)), c1 = Arrange(_mm256_unpackhi_epi64(tLow, bLow));
        const __m256i c2 = Arrange(_mm256_unpacklo_epi64(tHigh, bHigh));
        const __m256i c3 = Arrange(_mm256_unpackhi_epi64(tHigh, bHigh));
        auto* to = reinterpret_cast<__m256i*>(out);
        _mm256_storeu_si256(to, _mm256_permute2x128_si256(c0, c1, 0x20));
        _mm256_storeu_si256(to + 1, _mm256_permute2x128_si256(c2, c3, 0x20));
        _mm256_storeu_si256(to + 2, _mm256_permute2x128_si256(c0, c1, 0x31));
        _mm256_storeu_si256(to + 3, _mm256_permute2x128_si256(c2, c3, 0x31));
    }
    const __m128i order = _mm_setr_epi8(0, 8, 4, 12, 1, 9, 5, 13, 2, 10, 6, 14, 3, 11, 7, 15);
    const __m128i flip = _mm_set1_epi8(static_cast<char>(0x80));
    for (; c < count; ++c, out += 4) {
        const __m128i above = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(top + c));
        const __m128i below = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(bottom + c));
        const __m128i cell = _mm_shuffle_epi8(_mm_unpacklo_epi64(above, below), order);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_xor_si128(cell, flip));
    }
}

// d * (255 - source alpha) / 255 rounded, on 16-bit channels.
ZUMVO_AVX2 __m256i Blend8(__m256i source16, __m256i target16) {
    const __m256i alphas = _mm256_setr_epi8(6, -1, 6, -1, 6, -1, 6, -1, 14, -1, 14, -1, 14, -1, 14, -1, 6, -1, 6, -1, 6,
                                            -1, 6, -1, 14, -1, 14, -1, 14, -1, 14, -1);
    const __m256i a = _mm256_xor_si256(_mm256_shuffle_epi8(source16, alphas), _mm256_set1_epi16(0xFF));
    return _mm256_mulhi_epu16(_mm256_adds_epu16(_mm256_mullo_epi16(target16, a), _mm256_set1_epi16(0x80)),
                              _mm256_set1_epi16(0x101));
}

// "Over" of premultiplied pixels, by BlendOver's rule: s + d * (255 - source alpha) / 255, the product
// rounded, the sum saturated.
ZUMVO_AVX2 __m256i Over8(__m256i s, __m256i d) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i low = Blend8(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero));
    const __m256i high = Blend8(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero));
    return _mm256_adds_epu8(s, _mm256_packus_epi16(low, high));
}

// GCC 12's AVX-512 intrinsics start some results from a deliberately undefined value, which its own
// flow analysis then reports.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

ZUMVO_AVX512 __m512i Over16(__m512i s, __m512i d) {
    const __m512i zero = _mm512_setzero_si512();
    // Each pixel's 255 - alpha spread over its four channels as words, straight from the inverted bytes, in the
    // order the target's bytes are unpacked in.
    const __m512i lowAlphas =
        _mm512_broadcast_i32x4(_mm_setr_epi8(3, -1, 3, -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1));
    const __m512i highAlphas =
        _mm512_broadcast_i32x4(_mm_setr_epi8(11, -1, 11, -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1));
    const __m512i half = _mm512_set1_epi16(0x80), scale = _mm512_set1_epi16(0x101);
    const __m512i inverse = _mm512_xor_si512(s, _mm512_set1_epi32(-1));
    const __m512i aLow = _mm512_shuffle_epi8(inverse, lowAlphas);
    const __m512i aHigh = _mm512_shuffle_epi8(inverse, highAlphas);
    const __m512i low =
        _mm512_mulhi_epu16(_mm512_adds_epu16(_mm512_mullo_epi16(_mm512_unpacklo_epi8(d, zero), aLow), half), scale);
    const __m512i high =
        _mm512_mulhi_epu16(_mm512_adds_epu16(_mm512_mullo_epi16(_mm512_unpackhi_epi8(d, zero), aHigh), half), scale);
    return _mm512_adds_epu8(s, _mm512_packus_epi16(low, high));
}

// A span's target row, and where its first pixel's top-left cell pixel lies in the picture, 16.16.
struct SpanStart {
    std::uint32_t* row;
    std::int32_t x, y;
};

SpanStart StartOf(const SampleCells::Mapping& m, const SampleCells::Span& span, unsigned char* base,
                  std::ptrdiff_t stride) {
    return {reinterpret_cast<std::uint32_t*>(base + span.y * stride),
            static_cast<std::int32_t>(m.xx * span.x0 + m.xy * span.y + m.x0) - kHalf,
            static_cast<std::int32_t>(m.yx * span.x0 + m.yy * span.y + m.y0) - kHalf};
}

// What every span of a draw shares: where the cells are and how a position finds its cell.
struct CellSource {
    const unsigned char* cells;
    std::int32_t left, top, right, bottom; // the cells' region
    std::int32_t rowBytes;
};

// Samples k and k + 4 (one per 128-bit lane) from their cells as 32-bit channels, 128 too small: the
// flipped top bits make each column's weighed sum 128 * 128 too small, and the whole sum 2^21. Lane L of
// the weights holds samples 4L to 4L + 3, so each sample's weights are spread over its lane within it.
template <int k>
ZUMVO_AVX2 __m256i WeighTwo(const unsigned char* cells, const std::uint32_t* at, __m256i wy, __m256i wx) {
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cells + at[k]));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cells + at[k + 4]));
    const __m256i cell = _mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1);
    const __m256i columns = _mm256_maddubs_epi16(_mm256_shuffle_epi32(wy, k * 0x55), cell);
    return _mm256_srai_epi32(_mm256_madd_epi16(columns, _mm256_shuffle_epi32(wx, k * 0x55)), 14);
}

// Samples k, k + 4, k + 8 and k + 12 (one per 128-bit lane), the same way.
template <int k>
ZUMVO_AVX512 __m512i WeighFour(const unsigned char* cells, const std::uint32_t* at, __m512i wy, __m512i wx) {
    const auto load = [&](int i) __attribute__((target("avx2"))) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(cells + at[i]));
    };
    __m512i cell = _mm512_zextsi128_si512(load(k));
    cell = _mm512_inserti32x4(cell, load(k + 4), 1);
    cell = _mm512_inserti32x4(cell, load(k + 8), 2);
    cell = _mm512_inserti32x4(cell, load(k + 12), 3);
    constexpr auto spread = static_cast<_MM_PERM_ENUM>(k * 0x55);
    const __m512i columns = _mm512_maddubs_epi16(_mm512_shuffle_epi32(wy, spread), cell);
    return _mm512_srai_epi32(_mm512_madd_epi16(columns, _mm512_shuffle_epi32(wx, spread)), 14);
}

// Where a lane's sample is read and how it is weighed: the cell's byte offset, the row weights as bytes
// (128 - dy, dy, 128 - dy, dy) and the column weights as words (128 - dx, dx), pixman's seven bits each.
struct Lanes8 {
    __m256i offset, wy, wx;
};

ZUMVO_AVX2 Lanes8 Place8(const CellSource& source, __m256i x, __m256i y) {
    const __m256i column = _mm256_min_epi32(_mm256_max_epi32(_mm256_srai_epi32(x, 16), _mm256_set1_epi32(source.left)),
                                            _mm256_set1_epi32(source.right));
    const __m256i row = _mm256_min_epi32(_mm256_max_epi32(_mm256_srai_epi32(y, 16), _mm256_set1_epi32(source.top)),
                                         _mm256_set1_epi32(source.bottom));
    const __m256i origin = _mm256_set1_epi32(source.top * source.rowBytes + source.left * 16);
    const __m256i offset = _mm256_sub_epi32(
        _mm256_add_epi32(_mm256_mullo_epi32(row, _mm256_set1_epi32(source.rowBytes)), _mm256_slli_epi32(column, 4)),
        origin);
    const __m256i seven = _mm256_set1_epi32(127);
    const __m256i dx = _mm256_and_si256(_mm256_srli_epi32(x, 9), seven);
    const __m256i dy = _mm256_and_si256(_mm256_srli_epi32(y, 9), seven);
    return {offset,
            _mm256_add_epi32(_mm256_mullo_epi32(dy, _mm256_set1_epi32(0x00FF00FF)), _mm256_set1_epi32(0x00800080)),
            _mm256_add_epi32(_mm256_mullo_epi32(dx, _mm256_set1_epi32(0x0000FFFF)), _mm256_set1_epi32(0x80))};
}

__attribute__((target("avx2"))) void DrawEight(const CellSource& source, const SampleCells::Mapping& m,
                                               const SampleCells::Span* spans, std::size_t count, std::uint32_t* pixels,
                                               std::ptrdiff_t stride) {
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const auto xx = static_cast<std::int32_t>(m.xx), yx = static_cast<std::int32_t>(m.yx);
    const __m256i laneX = _mm256_mullo_epi32(lanes, _mm256_set1_epi32(xx));
    const __m256i laneY = _mm256_mullo_epi32(lanes, _mm256_set1_epi32(yx));
    const __m256i stepX = _mm256_set1_epi32(xx * 8), stepY = _mm256_set1_epi32(yx * 8);
    const __m256i flip = _mm256_set1_epi8(static_cast<char>(0x80));
    auto* base = reinterpret_cast<unsigned char*>(pixels);
    for (std::size_t s = 0; s < count; ++s) {
        const SampleCells::Span& span = spans[s];
        const SpanStart start = StartOf(m, span, base, stride);
        std::uint32_t* row = start.row;
        __m256i x = _mm256_add_epi32(_mm256_set1_epi32(start.x), laneX);
        __m256i y = _mm256_add_epi32(_mm256_set1_epi32(start.y), laneY);
        for (int at = span.x0; at < span.x1; at += 8) {
            const Lanes8 l = Place8(source, x, y);
            alignas(32) std::uint32_t offsets[8];
            _mm256_store_si256(reinterpret_cast<__m256i*>(offsets), l.offset);
            const unsigned char* cells = source.cells;
            // Samples k and k + 4 share a register, so that packing leaves the eight in order.
            const __m256i s0 = WeighTwo<0>(cells, offsets, l.wy, l.wx);
            const __m256i s1 = WeighTwo<1>(cells, offsets, l.wy, l.wx);
            const __m256i s2 = WeighTwo<2>(cells, offsets, l.wy, l.wx);
            const __m256i s3 = WeighTwo<3>(cells, offsets, l.wy, l.wx);
            const __m256i samples =
                _mm256_xor_si256(_mm256_packs_epi16(_mm256_packs_epi32(s0, s1), _mm256_packs_epi32(s2, s3)), flip);
            x = _mm256_add_epi32(x, stepX);
            y = _mm256_add_epi32(y, stepY);
            auto* target = row + at;
            if (span.x1 - at >= 8) {
                auto* whole = reinterpret_cast<__m256i*>(target);
                _mm256_storeu_si256(whole, Over8(samples, _mm256_loadu_si256(whole)));
            } else {
                const __m256i keep = _mm256_cmpgt_epi32(_mm256_set1_epi32(span.x1 - at), lanes);
                auto* part = reinterpret_cast<int*>(target);
                _mm256_maskstore_epi32(part, keep, Over8(samples, _mm256_maskload_epi32(part, keep)));
            }
        }
    }
}

// Sixteen samples at a time from the cells, as 32-bit pixels in lane order.
class SixteenSampler {
public:
    ZUMVO_AVX512 SixteenSampler(const CellSource& source)
        : cells(source.cells), left(_mm512_set1_epi32(source.left)), right(_mm512_set1_epi32(source.right)),
          top(_mm512_set1_epi32(source.top)), bottom(_mm512_set1_epi32(source.bottom)),
          rowBytes(_mm512_set1_epi32(source.rowBytes)),
          origin(_mm512_set1_epi32(source.top * source.rowBytes + source.left * 16)) {}

    /// The samples at positions (x, y), each lane's top-left cell pixel in 16.16.
    ZUMVO_AVX512 __m512i Sample(__m512i x, __m512i y) const {
        const __m512i seven = _mm512_set1_epi32(127);
        const __m512i column = _mm512_min_epi32(_mm512_max_epi32(_mm512_srai_epi32(x, 16), left), right);
        const __m512i cellRow = _mm512_min_epi32(_mm512_max_epi32(_mm512_srai_epi32(y, 16), top), bottom);
        const __m512i offset = _mm512_sub_epi32(
            _mm512_add_epi32(_mm512_mullo_epi32(cellRow, rowBytes), _mm512_slli_epi32(column, 4)), origin);
        const __m512i dx = _mm512_and_si512(_mm512_srli_epi32(x, 9), seven);
        const __m512i dy = _mm512_and_si512(_mm512_srli_epi32(y, 9), seven);
        const __m512i wy =
            _mm512_add_epi32(_mm512_mullo_epi32(dy, _mm512_set1_epi32(0x00FF00FF)), _mm512_set1_epi32(0x00800080));
        const __m512i wx =
            _mm512_add_epi32(_mm512_mullo_epi32(dx, _mm512_set1_epi32(0x0000FFFF)), _mm512_set1_epi32(0x80));
        alignas(64) std::uint32_t offsets[16];
        _mm512_store_si512(offsets, offset);
        // Read back from memory by the loads below: taken out of the register one at a time, as the compiler
        // would otherwise do, each costs a shuffle or two, and the block measured slower.
        asm volatile("" : "+m"(offsets));
        // Samples k, k + 4, k + 8 and k + 12 share a register, so that packing leaves the sixteen in order.
        const __m512i s0 = WeighFour<0>(cells, offsets, wy, wx);
        const __m512i s1 = WeighFour<1>(cells, offsets, wy, wx);
        const __m512i s2 = WeighFour<2>(cells, offsets, wy, wx);
        const __m512i s3 = WeighFour<3>(cells, offsets, wy, wx);
        return _mm512_xor_si512(_mm512_packs_epi16(_mm512_packs_epi32(s0, s1), _mm512_packs_epi32(s2, s3)),
                                _mm512_set1_epi8(static_cast<char>(0x80)));
    }

private:
    const unsigned char* cells;
    __m512i left, right, top, bottom, rowBytes, origin;
};

// The last pixels of spans, fewer than a block's: two that fit in one block are sampled together, the second in
// the lanes after the first, so that a turned sprite's short ends do not cost a block each.
class SixteenTails {
public:
    ZUMVO_AVX512 SixteenTails(const SixteenSampler& from, std::int32_t stepX, std::int32_t stepY)
        : sampler(from), xx(stepX), yx(stepY) {}

    /// Adds `length` pixels (1 to 15) from `target` on, sampled at (x, y) lane by lane.
    ZUMVO_AVX512 void Add(std::uint32_t* target, int length, __m512i x, __m512i y) {
        if (waiting + length > 16) Flush();
        // Lanes [waiting, waiting + length) take the new pixels, their positions shifted up by `waiting` lanes.
        const auto lanes = static_cast<__mmask16>(((1u << (waiting + length)) - 1) & ~((1u << waiting) - 1));
        tailX = _mm512_mask_sub_epi32(tailX, lanes, x, _mm512_set1_epi32(waiting * xx));
        tailY = _mm512_mask_sub_epi32(tailY, lanes, y, _mm512_set1_epi32(waiting * yx));
        if (waiting == 0) {
            first = target;
            waiting = length;
            return;
        }
        // Two parts: the first from lane 0, the second addressed as if it began `waiting` pixels before it.
        const auto firstLanes = static_cast<__mmask16>((1u << waiting) - 1);
        std::uint32_t* second = target - waiting;
        const __m512i under = _mm512_mask_loadu_epi32(_mm512_maskz_loadu_epi32(firstLanes, first), lanes, second);
        const __m512i over = Over16(sampler.Sample(tailX, tailY), under);
        _mm512_mask_storeu_epi32(first, firstLanes, over);
        _mm512_mask_storeu_epi32(second, lanes, over);
        waiting = 0;
    }

    /// Draws a tail still waiting for a partner.
    ZUMVO_AVX512 void Flush() {
        if (waiting == 0) return;
        const auto keep = static_cast<__mmask16>((1u << waiting) - 1);
        _mm512_mask_storeu_epi32(first, keep,
                                 Over16(sampler.Sample(tailX, tailY), _mm512_maskz_loadu_epi32(keep, first)));
        waiting = 0;
    }

private:
    const SixteenSampler& sampler;
    std::int32_t xx, yx;
    __m512i tailX = _mm512_setzero_si512(), tailY = _mm512_setzero_si512();
    std::uint32_t* first = nullptr;
    int waiting = 0;
};

__attribute__((target("avx512f,avx512bw,avx512vl"))) void DrawSixteen(const CellSource& source,
                                                                      const SampleCells::Mapping& m,
                                                                      const SampleCells::Span* spans, std::size_t count,
                                                                      std::uint32_t* pixels, std::ptrdiff_t stride) {
    const __m512i lanes = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    const auto xx = static_cast<std::int32_t>(m.xx), yx = static_cast<std::int32_t>(m.yx);
    const __m512i laneX = _mm512_mullo_epi32(lanes, _mm512_set1_epi32(xx));
    const __m512i laneY = _mm512_mullo_epi32(lanes, _mm512_set1_epi32(yx));
    const __m512i stepX = _mm512_set1_epi32(xx * 16), stepY = _mm512_set1_epi32(yx * 16);
    const SixteenSampler sampler(source);
    SixteenTails tails(sampler, xx, yx);
    auto* base = reinterpret_cast<unsigned char*>(pixels);
    for (std::size_t s = 0; s < count; ++s) {
        const SampleCells::Span& span = spans[s];
        const SpanStart start = StartOf(m, span, base, stride);
        __m512i x = _mm512_add_epi32(_mm512_set1_epi32(start.x), laneX);
        __m512i y = _mm512_add_epi32(_mm512_set1_epi32(start.y), laneY);
        const int end = span.x1;
        int at = span.x0;
        for (; end - at >= 16; at += 16) {
            std::uint32_t* target = start.row + at;
            _mm512_storeu_si512(target, Over16(sampler.Sample(x, y), _mm512_loadu_si512(target)));
            x = _mm512_add_epi32(x, stepX);
            y = _mm512_add_epi32(y, stepY);
        }
        if (at < end) tails.Add(start.row + at, end - at, x, y);
    }
    tails.Flush();
}

#pragma GCC diagnostic pop

#endif

} // namespace

SampleCells::SampleCells() : form(CanDrawWith(Form::Sixteen) ? Form::Sixteen : Form::Eight) {}

bool SampleCells::CanDrawWith(Form use) {
#if defined(__x86_64__)
    return use == Form::Sixteen ? HasAvx2() && HasAvx512() : HasAvx2();
#else
    (void)use;
    return false;
#endif
}

bool SampleCells::Hold(const ImagePixels& image, const PixelTint& with, const Region& region) const {
    return picture.stamp.IsKnown() && image.stamp == picture.stamp && image.pixels == picture.pixels &&
           image.width == picture.width && image.height == picture.height && image.stride == picture.stride &&
           with == tint && built.Contains(region);
}

void SampleCells::Release() {
    cells.clear();
    cells.shrink_to_fit();
    picture = {};
    built = {0, 0, -1, -1};
}

void SampleCells::Tint(const SampleCells& plain, const PixelTint& with) {
    picture = plain.picture;
    tint = with;
    built = plain.built;
    cells.resize(plain.cells.size());
#if defined(__x86_64__)
    TintCells(plain.cells.data(), cells.data(), cells.size() / 4, with);
#endif
}

void SampleCells::Build(const ImagePixels& image, const PixelTint& with, Region region) {
    picture = image;
    tint = with;
    built = region;
#if defined(__x86_64__)
    const int columns = region.right - region.left + 1;
    // An even number of cells, so that they can be tinted two at a time.
    cells.resize((region.Count() + 1) / 2 * 8);
    // The picture's rows under and over each row of cells, tinted, from the cells' first column to one
    // past their last, edge pixels repeated.
    std::vector<std::uint32_t> above(static_cast<std::size_t>(columns) + 9), below(above.size());
    const auto* base = reinterpret_cast<const unsigned char*>(image.pixels);
    const auto tintedRow = [&](int y, std::vector<std::uint32_t>& out) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(base + std::clamp(y, 0, image.height - 1) * image.stride);
        // Pixels region.left to region.left + columns: the picture's own ones tinted straight from its
        // row, the repeated edge pixels beyond it (one at either end at most) tinted one by one.
        const int count = columns + 1;
        const int inside = std::max(0, -region.left);
        const int beyond = std::min(count, image.width - region.left);
        tint.ApplyToRow(row + region.left + inside, out.data() + inside, beyond - inside);
        for (int i = 0; i < inside; ++i) out[static_cast<std::size_t>(i)] = tint.Apply(row[0]);
        for (int i = beyond; i < count; ++i) out[static_cast<std::size_t>(i)] = tint.Apply(row[image.width - 1]);
    };
    std::uint32_t* out = cells.data();
    tintedRow(region.top, above);
    for (int r = region.top; r <= region.bottom; ++r, out += static_cast<std::ptrdiff_t>(columns) * 4) {
        tintedRow(r + 1, below);
        BuildRow(above.data(), below.data(), columns, out);
        above.swap(below);
    }
#endif
}

void SampleCells::Draw(const Mapping& mapping, const Span* spans, std::size_t count, std::uint32_t* pixels,
                       std::ptrdiff_t stride) const {
#if defined(__x86_64__)
    const int columns = built.right - built.left + 1;
    const CellSource cellSource{reinterpret_cast<const unsigned char*>(cells.data()),
                                built.left,
                                built.top,
                                built.right,
                                built.bottom,
                                columns * 16};
    if (form == Form::Sixteen) {
        DrawSixteen(cellSource, mapping, spans, count, pixels, stride);
    } else {
        DrawEight(cellSource, mapping, spans, count, pixels, stride);
    }
#else
    (void)mapping;
    (void)spans;
    (void)count;
    (void)pixels;
    (void)stride;
#endif
}

} // namespace platform
