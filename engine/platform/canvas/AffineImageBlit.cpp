#include "engine/platform/canvas/AffineImageBlit.h"

#include <cairo.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <limits>

#include "engine/platform/canvas/PixelBlend.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace platform {

namespace {

// Cairo's path coordinates: 24.8 fixed point, rounded to nearest (ties to even).
constexpr double kFixedOne = 256.0;
// Pixman's: 16.16.
constexpr std::int64_t kPixmanOne = 65536;
constexpr std::int64_t kPixmanHalf = kPixmanOne / 2;
// The largest value Cairo lets into a pixman matrix.
constexpr double kPixmanMaxInt = 32767.0;
// Cairo's tolerance for a scale of one: one 24.8 unit.
constexpr double kScalingEpsilon = 1.0 / kFixedOne;
// Positions stay this far inside 32 bits, where pixman steps them.
constexpr std::int64_t kPositionLimit = std::int64_t{1} << 30;
constexpr std::int64_t kStepLimit = std::int64_t{1} << 26;

bool ToFixed(double value, std::int64_t& out) {
    const double scaled = value * kFixedOne;
    if (!(std::fabs(scaled) < 1e9)) return false;
    out = static_cast<std::int64_t>(std::nearbyint(scaled));
    return true;
}

bool ToPixmanFixed(double value, std::int64_t& out) {
    const double scaled = value * static_cast<double>(kPixmanOne);
    if (!(std::fabs(scaled) < 2e9)) return false;
    out = static_cast<std::int64_t>(std::nearbyint(scaled));
    return true;
}

bool IsIdentity(const cairo_matrix_t& m) {
    return m.xx == 1.0 && m.yx == 0.0 && m.xy == 0.0 && m.yy == 1.0 && m.x0 == 0.0 && m.y0 == 0.0;
}

bool HasUnityScale(const cairo_matrix_t& m) {
    const double det = m.xx * m.yy - m.yx * m.xy;
    if (std::fabs(det * det - 1.0) < kScalingEpsilon) {
        if (std::fabs(m.xy) < kScalingEpsilon && std::fabs(m.yx) < kScalingEpsilon) return true;
        if (std::fabs(m.xx) < kScalingEpsilon && std::fabs(m.yy) < kScalingEpsilon) return true;
    }
    return false;
}

// A pixman 2 x 3 affine matrix in 16.16.
struct PixmanMatrix {
    std::int64_t m[2][3];
};

// Pixman's point transform: each 16.16 coordinate split into its whole and fractional parts, the
// products of the fractional parts rounded once. False when the result leaves 32 bits.
bool TransformPoint(const PixmanMatrix& t, std::int64_t x, std::int64_t y, std::int64_t& outX, std::int64_t& outY) {
    std::int64_t out[2];
    for (int i = 0; i < 2; ++i) {
        const std::int64_t whole = t.m[i][0] * (x >> 16) + t.m[i][1] * (y >> 16) + t.m[i][2];
        const std::int64_t fraction = t.m[i][0] * (x & 0xFFFF) + t.m[i][1] * (y & 0xFFFF);
        out[i] = whole + ((fraction + 0x8000) >> 16);
        if (out[i] < std::numeric_limits<std::int32_t>::min() || out[i] > std::numeric_limits<std::int32_t>::max())
            return false;
    }
    outX = out[0];
    outY = out[1];
    return true;
}

// The pixman matrix Cairo makes of a pattern matrix, moved so that it agrees with the pattern matrix
// at (xc, yc) despite the rounding of its entries. False when Cairo would refuse it.
bool ToPixmanMatrix(const cairo_matrix_t& matrix, double xc, double yc, PixmanMatrix& out) {
    if (!ToPixmanFixed(matrix.xx, out.m[0][0]) || !ToPixmanFixed(matrix.xy, out.m[0][1]) ||
        !ToPixmanFixed(matrix.x0, out.m[0][2]) || !ToPixmanFixed(matrix.yx, out.m[1][0]) ||
        !ToPixmanFixed(matrix.yy, out.m[1][1]) || !ToPixmanFixed(matrix.y0, out.m[1][2]))
        return false;
    if (HasUnityScale(matrix)) return true;
    for (const double v : {matrix.xx, matrix.xy, matrix.x0, matrix.yx, matrix.yy, matrix.y0})
        if (std::fabs(v) > kPixmanMaxInt) return false;
    cairo_matrix_t inverse = matrix;
    if (cairo_matrix_invert(&inverse) != CAIRO_STATUS_SUCCESS) return true;
    for (int iteration = 0; iteration < 5; ++iteration) {
        std::int64_t fx = 0, fy = 0, tx = 0, ty = 0;
        if (!ToPixmanFixed(xc, fx) || !ToPixmanFixed(yc, fy)) return false;
        if (!TransformPoint(out, fx, fy, tx, ty)) return true;
        double x = static_cast<double>(tx) / static_cast<double>(kPixmanOne);
        double y = static_cast<double>(ty) / static_cast<double>(kPixmanOne);
        cairo_matrix_transform_point(&inverse, &x, &y);
        x -= xc;
        y -= yc;
        cairo_matrix_transform_distance(&matrix, &x, &y);
        std::int64_t dx = 0, dy = 0;
        if (!ToPixmanFixed(x, dx) || !ToPixmanFixed(y, dy)) return false;
        out.m[0][2] -= dx;
        out.m[1][2] -= dy;
        if (dx == 0 && dy == 0) return true;
    }
    return true;
}

// Cairo's split of a pattern matrix into a whole-pixel offset of the source and a pixman matrix whose
// translation is kept small. False when Cairo would refuse it.
bool ToPixmanMatrixAndOffset(const cairo_matrix_t& matrix, bool nearest, double xc, double yc, PixmanMatrix& out,
                             int& offsetX, int& offsetY) {
    offsetX = 0;
    offsetY = 0;
    const bool translation = matrix.xx == 1.0 && matrix.yx == 0.0 && matrix.xy == 0.0 && matrix.yy == 1.0;
    if (translation) {
        double tx = matrix.x0;
        double ty = matrix.y0;
        bool whole = true;
        if (tx != 0.0 || ty != 0.0) {
            if (nearest) {
                tx = std::ceil(tx - 0.5);
                ty = std::ceil(ty - 0.5);
            } else if (tx != std::floor(tx) || ty != std::floor(ty)) {
                whole = false;
            }
            if (whole && (std::fabs(tx) > kPixmanMaxInt || std::fabs(ty) > kPixmanMaxInt)) whole = false;
        }
        if (whole) {
            out = {{{kPixmanOne, 0, 0}, {0, kPixmanOne, 0}}};
            offsetX = static_cast<int>(std::lround(tx));
            offsetY = static_cast<int>(std::lround(ty));
            return true;
        }
    }
    cairo_matrix_t m = matrix;
    if (m.x0 != 0.0 || m.y0 != 0.0) {
        // Of the translations that keep the matrix's fixed point near the origin, the smallest.
        double tx = m.x0;
        double ty = m.y0;
        double norm = std::max(std::fabs(tx), std::fabs(ty));
        for (int i = -1; i < 2; i += 2) {
            for (int j = -1; j < 2; j += 2) {
                double den = (m.xx + i) * (m.yy + j) - m.xy * m.yx;
                if (std::fabs(den) < DBL_EPSILON) continue;
                double x = m.y0 * m.xy - m.x0 * (m.yy + j);
                double y = m.x0 * m.yx - m.y0 * (m.xx + i);
                den = 1 / den;
                x *= den;
                y *= den;
                const double newNorm = std::max(std::fabs(x), std::fabs(y));
                if (norm > newNorm) {
                    norm = newNorm;
                    tx = x;
                    ty = y;
                }
            }
        }
        tx = std::floor(tx);
        ty = std::floor(ty);
        if (!(std::fabs(tx) < 1e9) || !(std::fabs(ty) < 1e9)) return false;
        offsetX = static_cast<int>(-tx);
        offsetY = static_cast<int>(-ty);
        cairo_matrix_translate(&m, tx, ty);
    }
    return ToPixmanMatrix(m, xc, yc, out);
}

// floor(a * b / c) and the remainder, for c > 0.
void FlooredMulDivRem(std::int64_t a, std::int64_t b, std::int64_t c, std::int64_t& quo, std::int64_t& rem) {
    const std::int64_t product = a * b;
    quo = product / c;
    rem = product % c;
    if (rem < 0) {
        --quo;
        rem += c;
    }
}

// The whole pixel a 24.8 value rounds to, ties down.
constexpr std::int64_t RoundDown(std::int64_t fixed) { return (fixed + 127) >> 8; }

} // namespace

namespace {

std::uint32_t Bilinear(std::uint32_t tl, std::uint32_t tr, std::uint32_t bl, std::uint32_t br, std::uint32_t dx,
                       std::uint32_t dy) {
    // Pixman's weights: seven bits each way, the sum truncated.
    const std::uint32_t wtl = (128 - dx) * (128 - dy), wtr = dx * (128 - dy), wbl = (128 - dx) * dy, wbr = dx * dy;
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const std::uint32_t sum = ((tl >> shift) & 0xFF) * wtl + ((tr >> shift) & 0xFF) * wtr +
                                  ((bl >> shift) & 0xFF) * wbl + ((br >> shift) & 0xFF) * wbr;
        out |= (sum >> 14) << shift;
    }
    return out;
}

// A row of samples: positions start at (px, py) and step by (stepX, stepY), 16.16; pixels outside the
// picture repeat its edge pixels.
struct SampleRun {
    const std::uint32_t* pixels;
    std::int32_t rowLength; // pixels per row
    std::int32_t width;
    std::int32_t height;
    bool nearest;
    std::int32_t px, py, stepX, stepY;
};

void SampleOnePixel(const SampleRun& run, int from, int count, std::uint32_t* out) {
    std::int32_t px = run.px + from * run.stepX;
    std::int32_t py = run.py + from * run.stepY;
    const auto pixel = [&](std::int32_t sx, std::int32_t sy) {
        const std::ptrdiff_t cx = std::clamp(sx, 0, run.width - 1);
        const std::ptrdiff_t cy = std::clamp(sy, 0, run.height - 1);
        return run.pixels[cy * run.rowLength + cx];
    };
    if (run.nearest) {
        for (int i = from; i < count; ++i, px += run.stepX, py += run.stepY)
            out[i] = pixel((px - 1) >> 16, (py - 1) >> 16);
        return;
    }
    for (int i = from; i < count; ++i, px += run.stepX, py += run.stepY) {
        const std::int32_t x = px - static_cast<std::int32_t>(kPixmanHalf);
        const std::int32_t y = py - static_cast<std::int32_t>(kPixmanHalf);
        const auto dx = static_cast<std::uint32_t>((x >> 9) & 127);
        const auto dy = static_cast<std::uint32_t>((y >> 9) & 127);
        const std::int32_t x1 = x >> 16, y1 = y >> 16;
        out[i] = Bilinear(pixel(x1, y1), pixel(x1 + 1, y1), pixel(x1, y1 + 1), pixel(x1 + 1, y1 + 1), dx, dy);
    }
}

#if defined(__x86_64__)

// The picture with a border of its edge pixels all round: every bilinear sample then reads two
// neighbouring pixels of two neighbouring rows, wherever it falls.
void Pad(const ImagePixels& image, std::vector<std::uint32_t>& padded) {
    const int w = image.width, h = image.height;
    padded.resize(static_cast<std::size_t>(w + 2) * static_cast<std::size_t>(h + 2));
    const auto* base = reinterpret_cast<const unsigned char*>(image.pixels);
    std::uint32_t* out = padded.data();
    for (int y = -1; y <= h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(base + std::clamp(y, 0, h - 1) * image.stride);
        *out++ = row[0];
        out = std::copy(row, row + w, out);
        *out++ = row[w - 1];
    }
}

// A bilinear sample from two pixel pairs as pixman's SSE2 code weighs them: each column's two pixels by
// the vertical weights, then the two columns by the horizontal ones (the same exact sum as one pass,
// truncated alike).
std::uint32_t BilinearPairs(const std::uint32_t* top, const std::uint32_t* bottom, int dx, int dy) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i t = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(top)), zero);
    const __m128i b = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(bottom)), zero);
    const __m128i columns = _mm_add_epi16(_mm_mullo_epi16(t, _mm_set1_epi16(static_cast<short>(128 - dy))),
                                          _mm_mullo_epi16(b, _mm_set1_epi16(static_cast<short>(dy))));
    const __m128i pairs = _mm_unpacklo_epi16(columns, _mm_srli_si128(columns, 8));
    const __m128i weights = _mm_set1_epi32((dx << 16) | (128 - dx));
    const __m128i channels = _mm_srli_epi32(_mm_madd_epi16(pairs, weights), 14);
    const __m128i packed = _mm_packs_epi32(channels, channels);
    return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(packed, packed)));
}

// SampleOnePixel's samples from the padded picture.
void SamplePadded(const SampleRun& run, const std::uint32_t* padded, int count, std::uint32_t* out) {
    const std::ptrdiff_t rowLength = run.width + 2;
    std::int32_t px = run.px, py = run.py;
    if (run.nearest) {
        for (int i = 0; i < count; ++i, px += run.stepX, py += run.stepY) {
            const std::ptrdiff_t x = std::clamp((px - 1) >> 16, 0, run.width - 1) + 1;
            const std::ptrdiff_t y = std::clamp((py - 1) >> 16, 0, run.height - 1) + 1;
            out[i] = padded[y * rowLength + x];
        }
        return;
    }
    for (int i = 0; i < count; ++i, px += run.stepX, py += run.stepY) {
        const std::int32_t x = px - static_cast<std::int32_t>(kPixmanHalf);
        const std::int32_t y = py - static_cast<std::int32_t>(kPixmanHalf);
        // Beyond the border a sample reads border pixels only, as clamping both neighbours does.
        const std::ptrdiff_t column = std::clamp(x >> 16, -1, run.width - 1) + 1;
        const std::ptrdiff_t row = std::clamp(y >> 16, -1, run.height - 1) + 1;
        const std::uint32_t* top = padded + row * rowLength + column;
        out[i] = BilinearPairs(top, top + rowLength, (x >> 9) & 127, (y >> 9) & 127);
    }
}

// Eight samples at a time from the padded picture: the pixel pairs of four samples come in one
// gather per row; each column's two pixels are weighed by the vertical weights, then the two columns
// by the horizontal ones, as BilinearPairs does.
__attribute__((target("avx2"))) __m256i Spread(__m256i perPixel, int first) {
    // Each 128-bit lane gets one pixel's value in all its 32-bit slots: pixels first and first + 2.
    return _mm256_permutevar8x32_epi32(
        perPixel, _mm256_setr_epi32(first, first, first, first, first + 2, first + 2, first + 2, first + 2));
}

// Two samples, one per 128-bit lane, from their top and bottom pixel pairs as 16-bit channels.
__attribute__((target("avx2"))) __m256i WeighPairs(__m256i top, __m256i bottom, __m256i dyPair, __m256i dxPair,
                                                   int first) {
    const __m256i dy = Spread(dyPair, first);
    const __m256i columns = _mm256_add_epi16(_mm256_mullo_epi16(top, _mm256_sub_epi16(_mm256_set1_epi16(128), dy)),
                                             _mm256_mullo_epi16(bottom, dy));
    // Left and right column of each channel side by side.
    const __m256i order = _mm256_setr_epi8(0, 1, 8, 9, 2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15, 0, 1, 8, 9, 2, 3, 10,
                                           11, 4, 5, 12, 13, 6, 7, 14, 15);
    const __m256i pairs = _mm256_shuffle_epi8(columns, order);
    return _mm256_srli_epi32(_mm256_madd_epi16(pairs, Spread(dxPair, first)), 14);
}

// Four samples (pixels first to first + 3 of the eight) as 16-bit channels: pixels first and first + 1
// in the low lane, first + 2 and first + 3 in the high one.
__attribute__((target("avx2"))) __m256i FourSamples(const long long* base, __m256i index, __m256i rowLength,
                                                    __m256i dyPair, __m256i dxPair, int first) {
    const __m128i at = first == 0 ? _mm256_castsi256_si128(index) : _mm256_extracti128_si256(index, 1);
    const __m128i below = _mm_add_epi32(at, _mm256_castsi256_si128(rowLength));
    const __m256i top = _mm256_i32gather_epi64(base, at, 4);
    const __m256i bottom = _mm256_i32gather_epi64(base, below, 4);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i even =
        WeighPairs(_mm256_unpacklo_epi8(top, zero), _mm256_unpacklo_epi8(bottom, zero), dyPair, dxPair, first);
    const __m256i odd =
        WeighPairs(_mm256_unpackhi_epi8(top, zero), _mm256_unpackhi_epi8(bottom, zero), dyPair, dxPair, first + 1);
    return _mm256_packs_epi32(even, odd);
}

// Where eight samples at a time go: into a buffer, or straight "over" the target's pixels by the rule of
// BlendOver (s + d * (255 - source alpha) / 255, the product rounded, the sum saturated).
struct Output {
    std::uint32_t* samples;
    std::uint32_t* over;
};

__attribute__((target("avx2"))) __m256i Over(__m256i s, __m256i d) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i inverse = _mm256_set1_epi16(0xFF);
    const __m256i sLow = _mm256_unpacklo_epi8(s, zero), sHigh = _mm256_unpackhi_epi8(s, zero);
    const __m256i aLow = _mm256_xor_si256(_mm256_shufflehi_epi16(_mm256_shufflelo_epi16(sLow, 0xFF), 0xFF), inverse);
    const __m256i aHigh = _mm256_xor_si256(_mm256_shufflehi_epi16(_mm256_shufflelo_epi16(sHigh, 0xFF), 0xFF), inverse);
    const __m256i half = _mm256_set1_epi16(0x80), scale = _mm256_set1_epi16(0x101);
    const __m256i low =
        _mm256_mulhi_epu16(_mm256_adds_epu16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), aLow), half), scale);
    const __m256i high =
        _mm256_mulhi_epu16(_mm256_adds_epu16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), aHigh), half), scale);
    return _mm256_adds_epu8(s, _mm256_packus_epi16(low, high));
}

// The first `count` (at least one) of eight pixels at `at`; lanes past a run's end are computed but
// neither kept nor blended.
__attribute__((target("avx2"))) void Put(const Output& output, int at, int count, __m256i pixels) {
    if (output.over != nullptr) {
        auto* target = reinterpret_cast<int*>(output.over + at);
        if (count >= 8) {
            auto* whole = reinterpret_cast<__m256i*>(target);
            _mm256_storeu_si256(whole, Over(pixels, _mm256_loadu_si256(whole)));
            return;
        }
        const __m256i lanes = _mm256_cmpgt_epi32(_mm256_set1_epi32(count), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
        _mm256_maskstore_epi32(target, lanes, Over(pixels, _mm256_maskload_epi32(target, lanes)));
        return;
    }
    std::uint32_t* out = output.samples + at;
    if (count >= 8) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), pixels);
        return;
    }
    alignas(32) std::uint32_t lanes[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), pixels);
    std::copy(lanes, lanes + count, out);
}

// Two rows of 16-bit channels (the low or high four pixels of each lane) weighed by the vertical weights.
__attribute__((target("avx2"))) __m256i Columns(__m256i top, __m256i bottom, __m256i inverseDy, __m256i dy, bool high) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i t = high ? _mm256_unpackhi_epi8(top, zero) : _mm256_unpacklo_epi8(top, zero);
    const __m256i b = high ? _mm256_unpackhi_epi8(bottom, zero) : _mm256_unpacklo_epi8(bottom, zero);
    return _mm256_add_epi16(_mm256_mullo_epi16(t, inverseDy), _mm256_mullo_epi16(b, dy));
}

// The left and right columns weighed by the horizontal weights, as 32-bit channels.
__attribute__((target("avx2"))) __m256i Across(__m256i left, __m256i right, __m256i weights, bool high) {
    const __m256i pairs = high ? _mm256_unpackhi_epi16(left, right) : _mm256_unpacklo_epi16(left, right);
    return _mm256_srli_epi32(_mm256_madd_epi16(pairs, weights), 14);
}

// Samples one whole pixel apart along a row, all with the same weights (a picture moved between pixels,
// not scaled): each comes from the same two rows, the pixels in a row side by side. Returns how many were
// made, in blocks of eight that stay inside the padded picture.
__attribute__((target("avx2"))) int SampleAlongRow(const SampleRun& run, const std::uint32_t* padded, int count,
                                                   const Output& out) {
    const std::int32_t xs = run.px - static_cast<std::int32_t>(kPixmanHalf);
    const std::int32_t ys = run.py - static_cast<std::int32_t>(kPixmanHalf);
    const std::int32_t column = xs >> 16, row = ys >> 16;
    if (column < -1 || row < -1 || row > run.height - 1) return 0;
    // Blocks whose right-hand pixels stay inside the padded row.
    const int blocks = std::min(count, run.width - column) / 8;
    if (blocks <= 0) return 0;
    const int dx = (xs >> 9) & 127, dy = (ys >> 9) & 127;
    const __m256i dyWeight = _mm256_set1_epi16(static_cast<short>(dy));
    const __m256i inverseDy = _mm256_set1_epi16(static_cast<short>(128 - dy));
    const __m256i dxPair = _mm256_set1_epi32((dx << 16) | (128 - dx));
    const std::ptrdiff_t rowLength = run.width + 2;
    const std::uint32_t* top = padded + (row + 1) * rowLength + column + 1;
    const std::uint32_t* bottom = top + rowLength;
    for (int b = 0; b < blocks; ++b) {
        const auto* t = reinterpret_cast<const __m256i*>(top + 8 * b);
        const auto* tNext = reinterpret_cast<const __m256i*>(top + 8 * b + 1);
        const auto* u = reinterpret_cast<const __m256i*>(bottom + 8 * b);
        const auto* uNext = reinterpret_cast<const __m256i*>(bottom + 8 * b + 1);
        const __m256i tl = _mm256_loadu_si256(t), tr = _mm256_loadu_si256(tNext);
        const __m256i bl = _mm256_loadu_si256(u), br = _mm256_loadu_si256(uNext);
        const __m256i leftLow = Columns(tl, bl, inverseDy, dyWeight, false);
        const __m256i rightLow = Columns(tr, br, inverseDy, dyWeight, false);
        const __m256i leftHigh = Columns(tl, bl, inverseDy, dyWeight, true);
        const __m256i rightHigh = Columns(tr, br, inverseDy, dyWeight, true);
        const __m256i low =
            _mm256_packs_epi32(Across(leftLow, rightLow, dxPair, false), Across(leftLow, rightLow, dxPair, true));
        const __m256i high =
            _mm256_packs_epi32(Across(leftHigh, rightHigh, dxPair, false), Across(leftHigh, rightHigh, dxPair, true));
        Put(out, 8 * b, 8, _mm256_packus_epi16(low, high));
    }
    return blocks * 8;
}

__attribute__((target("avx2"))) void SampleEightPixels(const SampleRun& run, const std::uint32_t* padded, int count,
                                                       const Output& out) {
    if (!run.nearest && run.stepX == kPixmanOne && run.stepY == 0) {
        const int done = SampleAlongRow(run, padded, count, out);
        if (done > 0) {
            SampleRun rest = run;
            rest.px += done * run.stepX;
            const Output after{out.samples ? out.samples + done : nullptr, out.over ? out.over + done : nullptr};
            if (done < count) SampleEightPixels(rest, padded, count - done, after);
            return;
        }
    }
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    __m256i x = _mm256_add_epi32(_mm256_set1_epi32(run.px), _mm256_mullo_epi32(lanes, _mm256_set1_epi32(run.stepX)));
    __m256i y = _mm256_add_epi32(_mm256_set1_epi32(run.py), _mm256_mullo_epi32(lanes, _mm256_set1_epi32(run.stepY)));
    const __m256i stepX = _mm256_set1_epi32(run.stepX * 8), stepY = _mm256_set1_epi32(run.stepY * 8);
    const __m256i rowLength = _mm256_set1_epi32(run.width + 2);
    const __m256i one = _mm256_set1_epi32(1);
    if (run.nearest) {
        const __m256i maxX = _mm256_set1_epi32(run.width - 1), maxY = _mm256_set1_epi32(run.height - 1);
        const auto* base = reinterpret_cast<const int*>(padded);
        for (int i = 0; i < count; i += 8) {
            const __m256i sx = _mm256_min_epi32(
                _mm256_max_epi32(_mm256_srai_epi32(_mm256_sub_epi32(x, one), 16), _mm256_setzero_si256()), maxX);
            const __m256i sy = _mm256_min_epi32(
                _mm256_max_epi32(_mm256_srai_epi32(_mm256_sub_epi32(y, one), 16), _mm256_setzero_si256()), maxY);
            const __m256i index =
                _mm256_add_epi32(_mm256_mullo_epi32(_mm256_add_epi32(sy, one), rowLength), _mm256_add_epi32(sx, one));
            Put(out, i, count - i, _mm256_i32gather_epi32(base, index, 4));
            x = _mm256_add_epi32(x, stepX);
            y = _mm256_add_epi32(y, stepY);
        }
        return;
    }
    const __m256i half = _mm256_set1_epi32(static_cast<int>(kPixmanHalf));
    const __m256i sevenBits = _mm256_set1_epi32(127);
    const __m256i minusOne = _mm256_set1_epi32(-1);
    const __m256i lastX = _mm256_set1_epi32(run.width - 1), lastY = _mm256_set1_epi32(run.height - 1);
    const auto* base = reinterpret_cast<const long long*>(padded);
    for (int i = 0; i < count; i += 8) {
        const __m256i xs = _mm256_sub_epi32(x, half), ys = _mm256_sub_epi32(y, half);
        const __m256i dx = _mm256_and_si256(_mm256_srli_epi32(xs, 9), sevenBits);
        const __m256i dy = _mm256_and_si256(_mm256_srli_epi32(ys, 9), sevenBits);
        const __m256i dyPair = _mm256_or_si256(dy, _mm256_slli_epi32(dy, 16));
        const __m256i dxPair = _mm256_or_si256(_mm256_sub_epi32(_mm256_set1_epi32(128), dx), _mm256_slli_epi32(dx, 16));
        // Beyond the border a sample reads border pixels only, as clamping both neighbours does.
        const __m256i column = _mm256_min_epi32(_mm256_max_epi32(_mm256_srai_epi32(xs, 16), minusOne), lastX);
        const __m256i row = _mm256_min_epi32(_mm256_max_epi32(_mm256_srai_epi32(ys, 16), minusOne), lastY);
        const __m256i index =
            _mm256_add_epi32(_mm256_mullo_epi32(_mm256_add_epi32(row, one), rowLength), _mm256_add_epi32(column, one));
        const __m256i low = FourSamples(base, index, rowLength, dyPair, dxPair, 0);
        const __m256i high = FourSamples(base, index, rowLength, dyPair, dxPair, 4);
        // Lanes hold pixels (0 1 4 5 | 2 3 6 7); put them in order.
        const __m256i packed = _mm256_packus_epi16(low, high);
        Put(out, i, count - i, _mm256_permute4x64_epi64(packed, 0xD8));
        x = _mm256_add_epi32(x, stepX);
        y = _mm256_add_epi32(y, stepY);
    }
}

bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

// GCC 12 reports the deliberately undefined start of some AVX-512 intrinsics' results.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

// The spans of rows [first, first + 8 * groups) between their crossings down[r] and up[r], eight rows at a time,
// written from out on, one per row; true when one or more came out empty.
__attribute__((target("avx512f,avx512vl"))) bool WideSpans(const std::int64_t* down, const std::int64_t* up, int first,
                                                           int groups, int boxTop, int boxLeft, int boxRight,
                                                           SampleCells::Span* out) {
    const __m512i round = _mm512_set1_epi64(127);
    const __m512i left = _mm512_set1_epi64(boxLeft), right = _mm512_set1_epi64(boxRight);
    const __m256i rows = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    // Rows first to first + 7 as (y, x0, x1) one after another, from y in lanes 0-7, x0 in 8-15 and x1 in 16-23.
    const __m512i firstSixteen = _mm512_setr_epi32(0, 8, 16, 1, 9, 17, 2, 10, 18, 3, 11, 19, 4, 12, 20, 5);
    const __m512i lastEight = _mm512_setr_epi32(13, 21, 6, 14, 22, 7, 15, 23, 0, 0, 0, 0, 0, 0, 0, 0);
    __mmask8 filled = 0xFF;
    auto* to = reinterpret_cast<int*>(out);
    for (int g = 0, r = first; g < groups; ++g, r += 8, to += 24) {
        const __m512i d = _mm512_loadu_si512(down + r), u = _mm512_loadu_si512(up + r);
        const __m512i x0 =
            _mm512_max_epi64(_mm512_srai_epi64(_mm512_add_epi64(_mm512_min_epi64(d, u), round), 8), left);
        const __m512i x1 =
            _mm512_min_epi64(_mm512_srai_epi64(_mm512_add_epi64(_mm512_max_epi64(d, u), round), 8), right);
        filled &= _mm512_cmpgt_epi64_mask(x1, x0);
        const __m256i y = _mm256_add_epi32(_mm256_set1_epi32(boxTop + r), rows);
        const __m512i yAndX0 = _mm512_inserti64x4(_mm512_castsi256_si512(y), _mm512_cvtepi64_epi32(x0), 1);
        const __m512i x1s = _mm512_castsi256_si512(_mm512_cvtepi64_epi32(x1));
        _mm512_storeu_si512(to, _mm512_permutex2var_epi32(yAndX0, firstSixteen, x1s));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + 16),
                            _mm512_castsi512_si256(_mm512_permutex2var_epi32(yAndX0, lastEight, x1s)));
    }
    return filled != 0xFF;
}

#pragma GCC diagnostic pop

#endif

} // namespace

bool AffineImageBlit::Plan(const Request& request) {
    if (request.targetWidth <= 0 || request.targetHeight <= 0) return false;
    nearest = request.nearest;
    smooth = request.smoothEdges;
    tint = request.tint;
    return PlanShape(request) && PlanTransform(request);
}

bool AffineImageBlit::PlanShape(const Request& r) {
    cairo_matrix_t ctm;
    const Matrix3x2F& t = r.transform;
    cairo_matrix_init(&ctm, t._11, t._12, t._21, t._22, t._31, t._32);
    const double corners[4][2] = {
        {r.destLeft, r.destTop}, {r.destRight, r.destTop}, {r.destRight, r.destBottom}, {r.destLeft, r.destBottom}};
    std::int64_t px[4], py[4];
    for (int i = 0; i < 4; ++i) {
        double x = corners[i][0];
        double y = corners[i][1];
        cairo_matrix_transform_point(&ctm, &x, &y);
        if (!ToFixed(x, px[i]) || !ToFixed(y, py[i])) return false;
    }
    // A rectangle that has become a line or a point is Cairo's to refuse or draw.
    int turns = 0; // the corners turning one way, less those turning the other
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        const int k = (i + 2) % 4;
        const std::int64_t cross = (px[j] - px[i]) * (py[k] - py[j]) - (py[j] - py[i]) * (px[k] - px[j]);
        if (cross == 0) return false;
        turns += cross > 0 ? 1 : -1;
    }
    // Rounded to Cairo's fixed point, a thin parallelogram may come out crossed over itself.
    convex = turns == 4 || turns == -4;
    const std::int64_t minX = *std::min_element(px, px + 4), maxX = *std::max_element(px, px + 4);
    const std::int64_t minY = *std::min_element(py, py + 4), maxY = *std::max_element(py, py + 4);
    isBox = (py[0] == py[1] && px[1] == px[2] && py[2] == py[3] && px[3] == px[0]) ||
            (px[0] == px[1] && py[1] == py[2] && px[2] == px[3] && py[3] == py[0]);
    // The antialiased edges of a turned rectangle Cairo covers by rules of its own: Cairo draws those.
    if (!isBox && smooth) return false;
    if (isBox && !smooth) {
        // Cairo rounds an aliased box clip to whole pixels; the box covers them all.
        fixedBox[0] = RoundDown(minX) * 256;
        fixedBox[1] = RoundDown(minY) * 256;
        fixedBox[2] = RoundDown(maxX) * 256;
        fixedBox[3] = RoundDown(maxY) * 256;
    } else {
        fixedBox[0] = minX;
        fixedBox[1] = minY;
        fixedBox[2] = maxX;
        fixedBox[3] = maxY;
    }
    boxLeft = static_cast<int>(fixedBox[0] >> 8);
    boxTop = static_cast<int>(fixedBox[1] >> 8);
    boxRight = static_cast<int>((fixedBox[2] + 255) >> 8);
    boxBottom = static_cast<int>((fixedBox[3] + 255) >> 8);
    // Where the clip meets the target's edge, Cairo cuts it there: that is Cairo's to draw.
    if (boxLeft < 0 || boxTop < 0 || boxRight > r.targetWidth || boxBottom > r.targetHeight) return false;
    edgeCount = 0;
    if (!isBox) {
        for (int i = 0; i < 4; ++i) {
            const int j = (i + 1) % 4;
            if (py[i] == py[j]) continue;
            edges[edgeCount++] =
                py[i] < py[j] ? Edge{px[i], py[i], px[j], py[j], 1} : Edge{px[j], py[j], px[i], py[i], -1};
        }
    }
    return true;
}

bool AffineImageBlit::PlanTransform(const Request& r) {
    // The inverse of the canvas's transform as Cairo keeps it, taken through DrawImage's translate and
    // scale and the source's offset, with Cairo's own matrix functions so that every bit agrees.
    cairo_matrix_t inverse;
    const Matrix3x2F& t = r.transform;
    cairo_matrix_init(&inverse, t._11, t._12, t._21, t._22, t._31, t._32);
    if (IsIdentity(inverse)) {
        cairo_matrix_init_identity(&inverse);
    } else if (cairo_matrix_invert(&inverse) != CAIRO_STATUS_SUCCESS) {
        return false;
    }
    const double srcWidth = r.srcRight - r.srcLeft;
    const double srcHeight = r.srcBottom - r.srcTop;
    const double destWidth = r.destRight - r.destLeft;
    const double destHeight = r.destBottom - r.destTop;
    const double scaleX = destWidth / srcWidth;
    const double scaleY = destHeight / srcHeight;
    const double translateX = r.destLeft;
    const double translateY = r.destTop;
    cairo_matrix_t step;
    cairo_matrix_init_translate(&step, -translateX, -translateY);
    cairo_matrix_multiply(&inverse, &inverse, &step);
    cairo_matrix_init_scale(&step, 1 / scaleX, 1 / scaleY);
    cairo_matrix_multiply(&inverse, &inverse, &step);
    const double offsetX = -r.srcLeft;
    const double offsetY = -r.srcTop;
    cairo_matrix_t pattern;
    cairo_matrix_init_translate(&pattern, -offsetX, -offsetY);
    if (!IsIdentity(inverse)) cairo_matrix_multiply(&pattern, &inverse, &pattern);

    const double xc = boxLeft + (boxRight - boxLeft) / 2.;
    const double yc = boxTop + (boxBottom - boxTop) / 2.;
    PixmanMatrix matrix{};
    int sourceX = 0, sourceY = 0;
    if (!ToPixmanMatrixAndOffset(pattern, nearest, xc, yc, matrix, sourceX, sourceY)) return false;
    // Pixel (x, y) is sampled where pixman takes the centre of source pixel (x + sourceX, y + sourceY).
    const auto& m = matrix.m;
    posXX = m[0][0];
    posXY = m[0][1];
    posYX = m[1][0];
    posYY = m[1][1];
    posX0 = m[0][0] * sourceX + m[0][1] * sourceY + m[0][2] +
            ((m[0][0] * kPixmanHalf + m[0][1] * kPixmanHalf + 0x8000) >> 16);
    posY0 = m[1][0] * sourceX + m[1][1] * sourceY + m[1][2] +
            ((m[1][0] * kPixmanHalf + m[1][1] * kPixmanHalf + 0x8000) >> 16);
    // Positions that all fall on pixel centres make bilinear sampling pick single pixels.
    const auto whole = [](std::int64_t v) { return v % kPixmanOne == 0; };
    nearestSampling = nearest || (whole(posXX) && whole(posXY) && whole(posYX) && whole(posYY) &&
                                  whole(posX0 - kPixmanHalf) && whole(posY0 - kPixmanHalf));
    // Steps small enough that eight of them past a row's end stay inside 32 bits too.
    if (std::abs(posXX) >= kStepLimit || std::abs(posYX) >= kStepLimit) return false;
    for (const int x : {boxLeft, boxRight}) {
        for (const int y : {boxTop, boxBottom}) {
            if (std::abs(posXX * x + posXY * y + posX0) >= kPositionLimit ||
                std::abs(posYX * x + posYY * y + posY0) >= kPositionLimit)
                return false;
        }
    }
    // Positions are linear over the box, so its corners bound every sample's cell.
    std::int64_t left = std::numeric_limits<std::int64_t>::max(), right = std::numeric_limits<std::int64_t>::min();
    std::int64_t top = left, bottom = right;
    for (const std::int64_t x : {boxLeft, boxRight - 1}) {
        for (const std::int64_t y : {boxTop, boxBottom - 1}) {
            const std::int64_t column = (posXX * x + posXY * y + posX0 - kPixmanHalf) >> 16;
            const std::int64_t row = (posYX * x + posYY * y + posY0 - kPixmanHalf) >> 16;
            left = std::min(left, column);
            right = std::max(right, column);
            top = std::min(top, row);
            bottom = std::max(bottom, row);
        }
    }
    // Inside 32 bits: every position is (checked above).
    sampleCells = {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right), static_cast<int>(bottom)};
    return true;
}

void AffineImageBlit::StartEdges() {
    // One sample per row, just above the row's centre, with x floored; stepped down the rows exactly
    // as a whole part and a remainder.
    for (int i = 0; i < edgeCount; ++i) {
        const Edge& e = edges[i];
        ActiveEdge& a = active[i];
        a.dir = e.dir;
        const std::int64_t dx = e.x2 - e.x1;
        const std::int64_t dy = e.y2 - e.y1;
        a.top = RoundDown(e.y1);
        a.bottom = RoundDown(e.y2);
        FlooredMulDivRem(dx, 256, dy, a.stepQuo, a.stepRem);
        FlooredMulDivRem(a.top * 256 + 127 - e.y1, dx, dy, a.quo, a.rem);
        a.quo += e.x1;
        a.rem -= dy;
        a.dy = dy;
    }
}

void AffineImageBlit::BoxRow(int y) {
    const std::int64_t top = fixedBox[1], bottom = fixedBox[3];
    const std::int64_t left = fixedBox[0] - static_cast<std::int64_t>(boxLeft) * 256;
    const std::int64_t right = fixedBox[2] - static_cast<std::int64_t>(boxLeft) * 256;
    // The row's share of the box's height, in 1/256 pixel.
    std::int64_t c = 256;
    if ((top >> 8) == (bottom >> 8)) {
        c = bottom - top;
    } else if (y == (top >> 8)) {
        c = 256 - (top & 255);
    } else if (y == (bottom >> 8)) {
        c = bottom & 255;
    }
    int x1 = static_cast<int>(left >> 8);
    int x2 = static_cast<int>(right >> 8);
    coverageLeft = x1;
    if (x2 > x1) {
        if ((left & 255) != 0)
            coverage[static_cast<std::size_t>(x1++)] = static_cast<std::uint8_t>(c * (256 - (left & 255)) >> 8);
        for (int x = x1; x < x2; ++x) coverage[static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(c - (c >> 8));
        if ((right & 255) != 0)
            coverage[static_cast<std::size_t>(x2++)] = static_cast<std::uint8_t>(c * (right & 255) >> 8);
    } else {
        coverage[static_cast<std::size_t>(x2++)] = static_cast<std::uint8_t>(c * (right - left) >> 8);
    }
    coverageRight = x2;
}

bool AffineImageBlit::UsesCells() const {
    const bool cellForm = sampleForm == SampleForm::EightCells || sampleForm == SampleForm::SixteenCells;
    if (!cellForm || nearestSampling || (isBox && smooth)) return false;
    // A layout is four times the part of the picture it covers: a draw that would read a huge part of a
    // huge picture (one shrunk a long way) samples the picture as it is.
    constexpr std::int64_t kMostCells = std::int64_t{1} << 20;
    const int unbounded = std::numeric_limits<int>::max() / 2;
    const SampleCells::Region hull = CellsNeeded(unbounded, unbounded);
    return static_cast<std::int64_t>(hull.right - hull.left + 1) * (hull.bottom - hull.top + 1) <= kMostCells;
}

SampleCells::Region AffineImageBlit::CellsNeeded(int width, int height) const {
    const auto inside = [](int v, int last) { return std::clamp(v, -1, last); };
    const SampleCells::Region& all = sampleCells;
    return {inside(all.left, width - 1), inside(all.top, height - 1), inside(all.right, width - 1),
            inside(all.bottom, height - 1)};
}

void AffineImageBlit::Draw(const ImagePixels& image, std::uint32_t* pixels, int stride) {
    if (boxRight <= boxLeft || boxBottom <= boxTop) return;
    imageWidth = image.width;
    imageHeight = image.height;
    auto* base = reinterpret_cast<unsigned char*>(pixels);
    // The rows are far apart in the target and rarely cached: asking for all of them first lets the
    // memory fetch them side by side while the first rows are sampled.
    constexpr int kLinePixels = 16;
    const auto fetch = [&](int y, int x0, int x1) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(base + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = x0; x < x1; x += kLinePixels) __builtin_prefetch(row + x, 1);
        __builtin_prefetch(row + x1 - 1, 1);
    };
    if (!(isBox && smooth)) {
        if (isBox) {
            spans.clear();
            for (int y = boxTop; y < boxBottom; ++y) spans.push_back({y, boxLeft, boxRight});
        } else {
            PolygonSpans();
        }
        for (const SampleCells::Span& span : spans) fetch(span.y, span.x0, span.x1);
        if (UsesCells()) {
            const SampleCells& cells = cellCache.Find(
                image, tint, CellsNeeded(image.width, image.height),
                sampleForm == SampleForm::SixteenCells ? SampleCells::Form::Sixteen : SampleCells::Form::Eight);
            cells.Draw({posXX, posXY, posX0, posYX, posYY, posY0}, spans.data(), spans.size(), pixels, stride);
            return;
        }
    }
    const auto width = static_cast<std::size_t>(boxRight - boxLeft);
    samples.resize(width + 1);
#if defined(__x86_64__)
    if (sampleForm != SampleForm::OnePixel) Pad(image, padded);
#endif
    if (!(isBox && smooth)) {
        for (const SampleCells::Span& span : spans) {
            auto* row = reinterpret_cast<std::uint32_t*>(base + static_cast<std::ptrdiff_t>(span.y) * stride);
            CompositeRun(image, row, span.y, span.x0, span.x1, nullptr);
        }
        return;
    }
    coverage.assign(width + 1, 0);
    for (int y = boxTop; y < boxBottom; ++y) fetch(y, boxLeft, boxRight);
    for (int y = boxTop; y < boxBottom; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(base + static_cast<std::ptrdiff_t>(y) * stride);
        BoxRow(y);
        // Runs of whole pixels go over as they are, the partly covered ones scaled by their coverage.
        int x = coverageLeft;
        while (x < coverageRight) {
            const std::uint8_t c = coverage[static_cast<std::size_t>(x)];
            int end = x + 1;
            if (c == 255) {
                while (end < coverageRight && coverage[static_cast<std::size_t>(end)] == 255) ++end;
                CompositeRun(image, row, y, boxLeft + x, boxLeft + end, nullptr);
            } else if (c != 0) {
                while (end < coverageRight && coverage[static_cast<std::size_t>(end)] != 255 &&
                       coverage[static_cast<std::size_t>(end)] != 0)
                    ++end;
                CompositeRun(image, row, y, boxLeft + x, boxLeft + end, coverage.data() + x);
            } else {
                while (end < coverageRight && coverage[static_cast<std::size_t>(end)] == 0) ++end;
            }
            x = end;
        }
    }
}

void AffineImageBlit::PolygonSpans() {
    StartEdges();
    if (convex) {
        ConvexSpans();
        return;
    }
    // Each edge's crossings of its rows in a tight loop of its own, and which edges cross each row;
    // then each row's span between its crossings.
    const int rows = boxBottom - boxTop;
    const auto stride = static_cast<std::size_t>(rows);
    spans.clear();
    crossingX.resize(stride * 4);
    rowEdges.assign(stride, 0);
    for (int i = 0; i < edgeCount; ++i) {
        int first = 0, last = 0;
        WalkEdge(active[i], crossingX.data() + static_cast<std::size_t>(i) * stride, first, last);
        for (int r = first; r < last; ++r) rowEdges[static_cast<std::size_t>(r)] |= static_cast<std::uint8_t>(1u << i);
    }
    for (int r = 0; r < rows; ++r) {
        // The row's crossings in the edges' order, then sorted along the row (stable, as ties must be).
        std::int64_t xs[4];
        int dirs[4];
        int count = 0;
        for (unsigned crossing = rowEdges[static_cast<std::size_t>(r)]; crossing != 0; crossing &= crossing - 1) {
            const int i = std::countr_zero(crossing);
            xs[count] = crossingX[static_cast<std::size_t>(i) * stride + static_cast<std::size_t>(r)];
            dirs[count++] = active[i].dir;
        }
        const int y = boxTop + r;
        for (int i = 1; i < count; ++i) {
            for (int at = i; at > 0 && xs[at - 1] > xs[at]; --at) {
                std::swap(xs[at], xs[at - 1]);
                std::swap(dirs[at], dirs[at - 1]);
            }
        }
        // By the nonzero rule.
        int winding = 0;
        std::int64_t start = 0;
        for (int i = 0; i < count; ++i) {
            if (winding == 0) start = xs[i];
            winding += dirs[i];
            if (winding == 0) AddSpan(y, start, xs[i]);
        }
    }
}

void AffineImageBlit::ConvexSpans() {
    // From its top corner to its bottom one, a convex shape has one edge going down on one side and one
    // going up on the other across every row: the row's span lies between their two crossings.
    const int rows = boxBottom - boxTop;
    crossingX.resize(static_cast<std::size_t>(rows) * 2);
    std::int64_t* down = crossingX.data();
    std::int64_t* up = down + rows;
    int first = rows, last = 0;
    for (int i = 0; i < edgeCount; ++i) {
        int from = 0, to = 0;
        WalkEdge(active[i], active[i].dir > 0 ? down : up, from, to);
        first = std::min(first, from);
        last = std::max(last, to);
    }
    // A span for every row, sized without clearing first, so that only spans beyond the last draw's are made
    // anew; the rare rows with no pixel centre between their crossings are taken out at the end.
    spans.resize(static_cast<std::size_t>(std::max(0, last - first)));
    SampleCells::Span* out = spans.data();
    int r = first;
    bool emptyRows = false;
#if defined(__x86_64__)
    // Where the sampler runs AVX-512, so can this: eight rows at a time, then the rest one by one.
    if (sampleForm == SampleForm::SixteenCells) {
        const int groups = (last - first) / 8;
        emptyRows = WideSpans(down, up, first, groups, boxTop, boxLeft, boxRight, out);
        r += groups * 8;
    }
#endif
    for (; r < last; ++r) {
        const SampleCells::Span span = SpanBetween(boxTop + r, std::min(down[r], up[r]), std::max(down[r], up[r]));
        // Field by field: a span built whole on the stack is read back in one wider load, which waits
        // for its narrower stores.
        SampleCells::Span& to = out[r - first];
        to.y = span.y;
        to.x0 = span.x0;
        to.x1 = span.x1;
        emptyRows |= span.x1 <= span.x0;
    }
    if (emptyRows) std::erase_if(spans, [](const SampleCells::Span& span) { return span.x1 <= span.x0; });
}

namespace {

// An edge's crossing of a row as a whole part and a remainder, stepped down the rows by (quo, rem): the remainder
// kept in [-dy, 0), its carry into the whole part taken as a select rather than a branch the data decides.
struct Crossing {
    std::int64_t x, rem;
    void Step(std::int64_t quo, std::int64_t stepRem, std::int64_t dy) {
        const std::int64_t next = rem + stepRem;
        const bool carry = next >= 0;
        x += quo + carry;
        rem = carry ? next - dy : next;
    }
};

} // namespace

void AffineImageBlit::WalkEdge(const ActiveEdge& a, std::int64_t* xs, int& from, int& to) const {
    from = static_cast<int>(std::max<std::int64_t>(a.top, boxTop)) - boxTop;
    to = static_cast<int>(std::min<std::int64_t>(a.bottom, boxBottom)) - boxTop;
    const std::int64_t dy = a.dy;
    // The even and the odd rows on two chains of their own, each stepping two rows at a time: each step waits for
    // the one before it on its chain only.
    std::int64_t twoQuo = 2 * a.stepQuo, twoRem = 2 * a.stepRem;
    if (twoRem >= dy) {
        twoRem -= dy;
        ++twoQuo;
    }
    Crossing even{a.quo, a.rem};
    Crossing odd = even;
    odd.Step(a.stepQuo, a.stepRem, dy);
    int r = from;
    for (; r + 1 < to; r += 2) {
        xs[r] = even.x;
        xs[r + 1] = odd.x;
        even.Step(twoQuo, twoRem, dy);
        odd.Step(twoQuo, twoRem, dy);
    }
    if (r < to) xs[r] = even.x;
}

SampleCells::Span AffineImageBlit::SpanBetween(int y, std::int64_t from, std::int64_t to) const {
    // Whole pixels whose centres lie between the two crossings.
    const int x0 = static_cast<int>(std::max<std::int64_t>(RoundDown(from), boxLeft));
    const int x1 = static_cast<int>(std::min<std::int64_t>(RoundDown(to), boxRight));
    return {y, x0, x1};
}

void AffineImageBlit::AddSpan(int y, std::int64_t from, std::int64_t to) {
    const SampleCells::Span span = SpanBetween(y, from, to);
    if (span.x1 > span.x0) spans.push_back(span);
}

void AffineImageBlit::CompositeRun(const ImagePixels& image, std::uint32_t* row, int y, int x0, int x1,
                                   const std::uint8_t* cover) {
    std::uint32_t* out = samples.data();
    if (Sample(image, y, x0, x1 - x0, out, cover == nullptr ? row + x0 : nullptr)) return;
    if (cover == nullptr) {
        BlendOver(out, row + x0, x1 - x0);
    } else {
        BlendOverMasked(out, cover, row + x0, x1 - x0);
    }
}

bool AffineImageBlit::Sample(const ImagePixels& image, int y, int x0, int count, std::uint32_t* out,
                             std::uint32_t* over) const {
    // Positions stay inside 32 bits over the box (checked when planned), as pixman keeps them.
    const SampleRun run{image.pixels,
                        image.stride / 4,
                        imageWidth,
                        imageHeight,
                        nearestSampling,
                        static_cast<std::int32_t>(posXX * x0 + posXY * y + posX0),
                        static_cast<std::int32_t>(posYX * x0 + posYY * y + posY0),
                        static_cast<std::int32_t>(posXX),
                        static_cast<std::int32_t>(posYX)};
#if defined(__x86_64__)
    if (sampleForm == SampleForm::EightPixels || sampleForm == SampleForm::EightCells ||
        sampleForm == SampleForm::SixteenCells) {
        SampleEightPixels(run, padded.data(), count, Output{over != nullptr ? nullptr : out, over});
        return over != nullptr;
    }
    if (sampleForm == SampleForm::PixelPairs) {
        SamplePadded(run, padded.data(), count, out);
        return false;
    }
#endif
    SampleOnePixel(run, 0, count, out);
    return false;
}

bool AffineImageBlit::CanSampleWith(SampleForm form) {
#if defined(__x86_64__)
    switch (form) {
    case SampleForm::OnePixel:
    case SampleForm::PixelPairs:
        return true;
    case SampleForm::EightPixels:
        return HasAvx2();
    case SampleForm::EightCells:
        return SampleCells::CanDrawWith(SampleCells::Form::Eight);
    case SampleForm::SixteenCells:
        return SampleCells::CanDrawWith(SampleCells::Form::Sixteen);
    }
    return false;
#else
    return form == SampleForm::OnePixel;
#endif
}

AffineImageBlit::AffineImageBlit()
    : sampleForm(CanSampleWith(SampleForm::SixteenCells)  ? SampleForm::SixteenCells
                 : CanSampleWith(SampleForm::EightCells)  ? SampleForm::EightCells
                 : CanSampleWith(SampleForm::EightPixels) ? SampleForm::EightPixels
                 : CanSampleWith(SampleForm::PixelPairs)  ? SampleForm::PixelPairs
                                                          : SampleForm::OnePixel) {}

} // namespace platform
