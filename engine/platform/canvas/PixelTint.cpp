/*
 * Turns a floating-point tint into whole-number weights and multiplies rows of premultiplied
 * pixels by them. The vector loop takes blocks of four and Apply finishes the row, so both must
 * keep the same rounding.
 */
#include "engine/platform/canvas/PixelTint.h"

#include <algorithm>
#include <cmath>

#if defined(__x86_64__)
#include <emmintrin.h>
#endif

namespace platform {

namespace {

std::uint32_t Fixed(float factor) {
    return static_cast<std::uint32_t>(std::lround(std::clamp(factor, 0.0f, 1.0f) * 256.0f));
}

} // namespace

PixelTint PixelTint::Of(ColorF tint) {
    // Alpha is clamped before it weighs the colours; white at alpha 0.5 gives 128 for all four
    // factors.
    const float a = std::clamp(tint.alpha, 0.0f, 1.0f);
    return {Fixed(a), Fixed(tint.red * a), Fixed(tint.green * a), Fixed(tint.blue * a)};
}

void PixelTint::ApplyToRow(const std::uint32_t* in, std::uint32_t* out, int count) const {
    int x = 0;
#if defined(__x86_64__)
    // Four at a time in SSE2 (there on every x86-64 processor), by the same rule.
    const auto f = [](std::uint32_t v) { return static_cast<short>(v); };
    // Blue comes first because it is a pixel's lowest byte in memory.
    const __m128i weights = _mm_setr_epi16(f(blue), f(green), f(red), f(alpha), f(blue), f(green), f(red), f(alpha));
    const __m128i half = _mm_set1_epi16(128);
    const __m128i zero = _mm_setzero_si128();
    const auto scale = [&](__m128i channels) {
        // The largest sum, 255 * 256 + 128 = 65408, fits 16 unsigned bits, so the shift must be
        // the logical one.
        return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(channels, weights), half), 8);
    };
    for (; x + 4 <= count; x += 4) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
        const __m128i tinted = _mm_packus_epi16(scale(_mm_unpacklo_epi8(p, zero)), scale(_mm_unpackhi_epi8(p, zero)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), tinted);
    }
#endif
    for (; x < count; ++x) out[x] = Apply(in[x]);
}

} // namespace platform
