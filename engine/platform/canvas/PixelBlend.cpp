/*
 * Composites premultiplied pixels over a destination row: from a row of source pixels or one
 * repeated pixel, either of them optionally weakened by a coverage byte per pixel. BlendOver picks
 * the widest vector form the processor runs, and the vector loops leave their last few pixels to
 * scalar code, so both must round alike. The coverage functions go pixel by pixel, and LerpSolid
 * rounds by a rule of its own. Nothing is kept between calls but the result of the processor
 * check.
 */
#include "engine/platform/canvas/PixelBlend.h"

#include <algorithm>

#if defined(__x86_64__)
#include <immintrin.h>
#define ZUMVO_BLEND_X86 1
#endif

namespace platform {

namespace {

// d * a / 255, rounded as the SIMD forms below do it: t = d * a + 128, (t + t / 256) / 256.
constexpr std::uint32_t MultiplyChannel(std::uint32_t d, std::uint32_t a) {
    // Divides by 255 without a division. For d = 200 and a = 127, t is 25528, and (25528 + 99) >>
    // 8 gives 100, where the exact quotient is 99.6.
    const std::uint32_t t = d * a + 0x80;
    return (t + (t >> 8)) >> 8;
}

std::uint32_t OverOne(std::uint32_t s, std::uint32_t d) {
    const std::uint32_t inverse = 255 - (s >> 24);
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        // With source alpha 128 the inverse is 127, so a destination channel of 255 contributes
        // 127, and a source channel of 16 makes it 143. The sum passes 255 only when a source
        // channel is larger than its alpha, and is then capped so that it cannot spill into the
        // next channel.
        const std::uint32_t sum = ((s >> shift) & 0xFF) + MultiplyChannel((d >> shift) & 0xFF, inverse);
        out |= (sum > 255 ? 255u : sum) << shift;
    }
    return out;
}

void BlendOverScalar(const std::uint32_t* source, std::uint32_t* destination, int count) {
    for (int i = 0; i < count; ++i) {
        const std::uint32_t s = source[i];
        // Alpha is the top byte, so this comparison means alpha 255. A zero pixel can be skipped
        // because multiplying by 255 / 255 gives the destination back exactly; a pixel with zero
        // alpha but some colour still has to be added.
        if (s >= 0xFF000000u) {
            destination[i] = s;
        } else if (s != 0) {
            destination[i] = OverOne(s, destination[i]);
        }
    }
}

#ifdef ZUMVO_BLEND_X86

// Eight 16-bit lanes: the destination channels times the inverse alpha, divided by 255 as above.
__attribute__((target("avx2"))) __m256i Multiply16(__m256i d, __m256i a) {
    const __m256i t = _mm256_adds_epu16(_mm256_mullo_epi16(d, a), _mm256_set1_epi16(0x80));
    // The high half of t * 0x101 equals (t + t / 256) / 256. The largest t is 255 * 255 + 128 =
    // 65153, which still fits an unsigned 16-bit lane.
    return _mm256_mulhi_epu16(t, _mm256_set1_epi16(0x101));
}

// The inverse alpha of each pixel in all four of its 16-bit channel lanes.
__attribute__((target("avx2"))) __m256i InverseAlpha16(__m256i s16) {
    const __m256i alpha = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s16, 0xFF), 0xFF);
    // For values from 0 to 255, flipping the low eight bits is the same as 255 - alpha.
    return _mm256_xor_si256(alpha, _mm256_set1_epi16(0xFF));
}

__attribute__((target("avx2"))) void BlendOverAvx2(const std::uint32_t* source, std::uint32_t* destination, int count) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i alphaMask = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + i));
        if (_mm256_testz_si256(s, s)) continue;
        auto* out = reinterpret_cast<__m256i*>(destination + i);
        // True when all eight alphas are 255; the destination then need not be read.
        if (_mm256_testc_si256(s, alphaMask)) {
            _mm256_storeu_si256(out, s);
            continue;
        }
        const __m256i d = _mm256_loadu_si256(out);
        const __m256i sLow = _mm256_unpacklo_epi8(s, zero);
        const __m256i sHigh = _mm256_unpackhi_epi8(s, zero);
        const __m256i low = Multiply16(_mm256_unpacklo_epi8(d, zero), InverseAlpha16(sLow));
        const __m256i high = Multiply16(_mm256_unpackhi_epi8(d, zero), InverseAlpha16(sHigh));
        // Unpacking and packing both work within each 128-bit half, so the pixels return to their
        // original order. The saturating byte add matches the cap in OverOne.
        _mm256_storeu_si256(out, _mm256_adds_epu8(s, _mm256_packus_epi16(low, high)));
    }
    BlendOverScalar(source + i, destination + i, count - i);
}

// The same with four pixels at a time; SSE2 is there on every x86-64 processor.
__m128i Multiply16(__m128i d, __m128i a) {
    const __m128i t = _mm_adds_epu16(_mm_mullo_epi16(d, a), _mm_set1_epi16(0x80));
    return _mm_mulhi_epu16(t, _mm_set1_epi16(0x101));
}

__m128i InverseAlpha16(__m128i s16) {
    const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xFF), 0xFF);
    return _mm_xor_si128(alpha, _mm_set1_epi16(0xFF));
}

void BlendOverSse2(const std::uint32_t* source, std::uint32_t* destination, int count) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
        // SSE2 has no whole-register test, so the 16 byte comparisons are gathered into a mask,
        // where 0xFFFF means that all of them held.
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(s, zero)) == 0xFFFF) continue;
        auto* out = reinterpret_cast<__m128i*>(destination + i);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, alphaMask), alphaMask)) == 0xFFFF) {
            _mm_storeu_si128(out, s);
            continue;
        }
        const __m128i d = _mm_loadu_si128(out);
        const __m128i low = Multiply16(_mm_unpacklo_epi8(d, zero), InverseAlpha16(_mm_unpacklo_epi8(s, zero)));
        const __m128i high = Multiply16(_mm_unpackhi_epi8(d, zero), InverseAlpha16(_mm_unpackhi_epi8(s, zero)));
        _mm_storeu_si128(out, _mm_adds_epu8(s, _mm_packus_epi16(low, high)));
    }
    BlendOverScalar(source + i, destination + i, count - i);
}

__attribute__((target("avx2"))) void BlendOverSolidAvx2(std::uint32_t source, std::uint32_t* destination, int count) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i s = _mm256_set1_epi32(static_cast<int>(source));
    // All pixels are the same, so one unpacked half supplies the inverse alpha for both halves of
    // every destination block.
    const __m256i inverse = InverseAlpha16(_mm256_unpacklo_epi8(s, zero));
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        auto* out = reinterpret_cast<__m256i*>(destination + i);
        const __m256i d = _mm256_loadu_si256(out);
        const __m256i low = Multiply16(_mm256_unpacklo_epi8(d, zero), inverse);
        const __m256i high = Multiply16(_mm256_unpackhi_epi8(d, zero), inverse);
        _mm256_storeu_si256(out, _mm256_adds_epu8(s, _mm256_packus_epi16(low, high)));
    }
    for (; i < count; ++i) destination[i] = OverOne(source, destination[i]);
}

// Must be asked before any function marked for AVX2 is called, since those instructions fault on a
// processor without them. The answer is kept after the first call.
bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

#endif

} // namespace

void BlendOverSolid(std::uint32_t source, std::uint32_t* destination, int count) {
    if (source >= 0xFF000000u) {
        // A negative count becomes an empty range here, just as the loops below do nothing for it.
        std::fill(destination, destination + std::max(count, 0), source);
        return;
    }
    if (source == 0) return;
#ifdef ZUMVO_BLEND_X86
    if (HasAvx2()) {
        BlendOverSolidAvx2(source, destination, count);
        return;
    }
#endif
    for (int i = 0; i < count; ++i) destination[i] = OverOne(source, destination[i]);
}

namespace {

// Two channels at once (bits 0-7 and 16-23): x * a / 255 with Cairo's rounding constant.
constexpr std::uint32_t kChannelMask = 0x00FF00FF;
// Rounds slightly lower than the 128 in MultiplyChannel: a product of 128 gives 0 here but 1
// there. The two are therefore not interchangeable where exact pixels matter.
constexpr std::uint32_t kHalf = 0x007F007F;
constexpr std::uint32_t kMaskPlusOne = 0x01000100;

std::uint32_t MultiplyPair(std::uint32_t x, std::uint32_t a) {
    // Each half reaches at most 255 * 255 + 127 = 65152, so the lower channel never carries into
    // the upper one.
    const std::uint32_t t = (x & kChannelMask) * a + kHalf;
    return ((t + ((t >> 8) & kChannelMask)) >> 8) & kChannelMask;
}

std::uint32_t AddPair(std::uint32_t a, std::uint32_t b) {
    std::uint32_t t = a + b;
    // A half that overflowed has bit 8 set, and 0x100 - 1 = 0xFF then fills its low byte: 200 +
    // 100 = 0x12C becomes 0x1FF, masked to 255. Without overflow only bit 8 is set, which the mask
    // removes.
    t |= kMaskPlusOne - ((t >> 8) & kChannelMask);
    return t & kChannelMask;
}

// Handles red and blue in one pair, alpha and green in the other after a shift by 8. For s = 200,
// d = 100 and a = 64 a channel becomes 50 + 75 = 125.
std::uint32_t Lerp(std::uint32_t s, std::uint32_t a, std::uint32_t d) {
    return AddPair(MultiplyPair(s, a), MultiplyPair(d, 255 - a)) |
           AddPair(MultiplyPair(s >> 8, a), MultiplyPair(d >> 8, 255 - a)) << 8;
}

// Every channel x * a / 255, rounded to nearest.
std::uint32_t Scale(std::uint32_t s, std::uint32_t a) {
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) out |= MultiplyChannel((s >> shift) & 0xFF, a) << shift;
    return out;
}

} // namespace

void LerpSolid(std::uint32_t source, const std::uint8_t* coverage, std::uint32_t* destination, int count) {
    for (int i = 0; i < count; ++i) destination[i] = Lerp(source, coverage[i], destination[i]);
}

void BlendOverSolidMasked(std::uint32_t source, const std::uint8_t* coverage, std::uint32_t* destination, int count) {
    // Alpha is scaled along with the colours, so the pixel stays premultiplied and OverOne can use
    // it directly. Zero coverage leaves the destination unchanged.
    for (int i = 0; i < count; ++i) destination[i] = OverOne(Scale(source, coverage[i]), destination[i]);
}

void BlendOverMasked(const std::uint32_t* source, const std::uint8_t* coverage, std::uint32_t* destination, int count) {
    for (int i = 0; i < count; ++i) {
        const std::uint32_t s = Scale(source[i], coverage[i]);
        if (s != 0) destination[i] = OverOne(s, destination[i]);
    }
}

bool CanBlendWith(BlendForm form) {
    switch (form) {
    case BlendForm::OnePixel:
        return true;
#ifdef ZUMVO_BLEND_X86
    case BlendForm::FourPixels:
        return true;
    case BlendForm::EightPixels:
        return HasAvx2();
#else
    default:
        return false;
#endif
    }
    return false;
}

void BlendOverWith(BlendForm form, const std::uint32_t* source, std::uint32_t* destination, int count) {
    // Nothing is drawn for a form the processor cannot run, which keeps the AVX2 code from being
    // reached there.
    if (!CanBlendWith(form)) return;
    switch (form) {
#ifdef ZUMVO_BLEND_X86
    case BlendForm::EightPixels:
        BlendOverAvx2(source, destination, count);
        return;
    case BlendForm::FourPixels:
        BlendOverSse2(source, destination, count);
        return;
#endif
    default:
        BlendOverScalar(source, destination, count);
        return;
    }
}

void BlendOver(const std::uint32_t* source, std::uint32_t* destination, int count) {
#ifdef ZUMVO_BLEND_X86
    BlendOverWith(HasAvx2() ? BlendForm::EightPixels : BlendForm::FourPixels, source, destination, count);
#else
    BlendOverScalar(source, destination, count);
#endif
}

} // namespace platform
