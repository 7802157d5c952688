#include "Effects/ChromaKeyKernelRows.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <immintrin.h>
#include <utility>

namespace tessaroy::effects {

namespace {

using Constants = ChromaKeyKernelConstants;

const ChromaKeyKernelRows& portable = ChromaKeyKernelRows::portable;

[[gnu::target("avx2,fma")]] inline __m256 channel(__m256i pixels, int shift)
{
    return _mm256_cvtepi32_ps(_mm256_and_si256(_mm256_srli_epi32(pixels, shift), _mm256_set1_epi32(0xff)));
}

// Matte levels (0...255, one per 32-bit lane) from the smoothstepped key distance `a`, 0...1: stretched
// between the clip levels and rounded. A NaN gives 0.
[[gnu::target("avx2,fma")]] inline __m256i clippedLevels(__m256 a, __m256 clipScale, __m256 clipOffset)
{
    a = _mm256_fmsub_ps(a, clipScale, clipOffset);
    a = _mm256_min_ps(_mm256_max_ps(a, _mm256_set1_ps(0.5f)), _mm256_set1_ps(255.5f));
    return _mm256_cvttps_epi32(a);
}

// The portable matte eight pixels at a time: the distance comes from one reciprocal square root (refined by
// a Newton step) instead of a division and a square root. Most pixels are well inside the screen or the
// subject, where the matte is flat: eight such pixels are settled by comparing squares, with no root.
[[gnu::target("avx2,fma")]] void matteRow(
    const std::uint32_t* __restrict in, std::uint8_t* __restrict matte, int width, const Constants& c)
{
    // The distance weights go into the chroma coefficients, and the clip range's scale and the rounding
    // into one multiply-subtract.
    const float rootCb = std::sqrt(c.weightCb);
    const float rootCr = std::sqrt(c.weightCr);
    const __m256 cb0 = _mm256_set1_ps(c.cb[0] * rootCb), cb1 = _mm256_set1_ps(c.cb[1] * rootCb),
                 cb2 = _mm256_set1_ps(c.cb[2] * rootCb), keyCb = _mm256_set1_ps(c.keyCb * rootCb);
    const __m256 cr0 = _mm256_set1_ps(c.cr[0] * rootCr), cr1 = _mm256_set1_ps(c.cr[1] * rootCr),
                 cr2 = _mm256_set1_ps(c.cr[2] * rootCr), keyCr = _mm256_set1_ps(c.keyCr * rootCr);
    const __m256 invSoftness = _mm256_set1_ps(c.invSoftness);
    const __m256 strengthOffset = _mm256_set1_ps(c.strength * c.invSoftness);
    const __m256 clipScale = _mm256_set1_ps(c.invClipRange * 255);
    const __m256 clipOffset = _mm256_set1_ps(c.blackClip * c.invClipRange * 255 - 0.5f);
    const __m256 zero = _mm256_setzero_ps();
    const __m256 one = _mm256_set1_ps(1);
    const __m256 floor = _mm256_set1_ps(c.brightestFloor);
    const __m256 tiny = _mm256_set1_ps(1e-30f);
    // Squared distances (relative to the brightest channel) at or below which the matte is that of
    // distance 0, and at or above which that of distance 1; -1 where no distance is.
    const float solidDistance = c.strength + 1 / c.invSoftness;
    const __m256 keyedSquare = _mm256_set1_ps(c.strength >= 0 ? c.strength * c.strength : -1);
    const __m256 solidSquare = _mm256_set1_ps(solidDistance > 0 ? solidDistance * solidDistance : -1);
    const __m256i keyedLevels = clippedLevels(zero, clipScale, clipOffset);
    const __m256i solidLevels = clippedLevels(one, clipScale, clipOffset);
    const int whole = width & ~7;
    for (int x = 0; x < whole; x += 8) {
        const __m256i pixels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + x));
        const __m256 p0 = channel(pixels, 0);
        const __m256 p1 = channel(pixels, 8);
        const __m256 p2 = channel(pixels, 16);
        const __m256 brightest = _mm256_max_ps(_mm256_max_ps(p0, p1), _mm256_max_ps(p2, floor));
        // Chroma against the key's scaled to this pixel's brightest channel; the distance is
        // sqrt(q) / brightest = q / sqrt(q x brightest^2).
        const __m256 cb = _mm256_fnmadd_ps(
            keyCb, brightest, _mm256_fmadd_ps(cb0, p0, _mm256_fmadd_ps(cb1, p1, _mm256_mul_ps(cb2, p2))));
        const __m256 cr = _mm256_fnmadd_ps(
            keyCr, brightest, _mm256_fmadd_ps(cr0, p0, _mm256_fmadd_ps(cr1, p1, _mm256_mul_ps(cr2, p2))));
        const __m256 q = _mm256_fmadd_ps(cb, cb, _mm256_mul_ps(cr, cr));
        const __m256 brightestSquared = _mm256_mul_ps(brightest, brightest);
        const __m256 keyed = _mm256_cmp_ps(q, _mm256_mul_ps(keyedSquare, brightestSquared), _CMP_LE_OQ);
        const __m256 solid = _mm256_cmp_ps(q, _mm256_mul_ps(solidSquare, brightestSquared), _CMP_GE_OQ);
        __m256i levels;
        if (_mm256_movemask_ps(_mm256_or_ps(keyed, solid)) == 0xff) {
            levels = _mm256_blendv_epi8(keyedLevels, solidLevels, _mm256_castps_si256(solid));
        } else {
            const __m256 scaled = _mm256_max_ps(_mm256_mul_ps(q, brightestSquared), tiny);
            __m256 root = _mm256_rsqrt_ps(scaled);
            root = _mm256_mul_ps(root,
                _mm256_fnmadd_ps(_mm256_mul_ps(_mm256_set1_ps(0.5f), scaled), _mm256_mul_ps(root, root),
                    _mm256_set1_ps(1.5f)));
            const __m256 distance = _mm256_mul_ps(q, root);
            __m256 a = _mm256_fmsub_ps(distance, invSoftness, strengthOffset);
            a = _mm256_min_ps(_mm256_max_ps(a, zero), one);
            a = _mm256_mul_ps(_mm256_mul_ps(a, a), _mm256_fnmadd_ps(_mm256_set1_ps(2), a, _mm256_set1_ps(3)));
            levels = clippedLevels(a, clipScale, clipOffset);
        }
        const __m128i words
            = _mm_packus_epi32(_mm256_castsi256_si128(levels), _mm256_extracti128_si256(levels, 1));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(matte + x), _mm_packus_epi16(words, words));
    }
    if (whole < width)
        portable.matte(in + whole, matte + whole, width - whole, c);
}

// Sixteen pixels at a time in 16-bit lanes, spilling into 32-bit ones every 15 columns (15 x 17 x 255
// still fits 16 bits). One copy per radius, so that the column loop unrolls.
template<int Radius>
[[gnu::target("avx2,fma")]] void featherBoxOf(
    const std::uint16_t* __restrict sums, int width, float* __restrict alpha)
{
    constexpr int columnsPer16Bits = 15;
    constexpr int window = 2 * Radius + 1;
    const __m256 scale = _mm256_set1_ps(ChromaKeyKernelRows::reciprocalUp(255.0f * float(window * window)));
    const __m256 one = _mm256_set1_ps(1);
    const int whole = width & ~15;
    for (int x = 0; x < whole; x += 16) {
        __m256i low = _mm256_setzero_si256();
        __m256i high = _mm256_setzero_si256();
        for (int first = 0; first < window; first += columnsPer16Bits) {
            __m256i sum = _mm256_setzero_si256();
            for (int k = first; k < std::min(window, first + columnsPer16Bits); ++k)
                sum = _mm256_add_epi16(
                    sum, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(sums + x + k)));
            low = _mm256_add_epi32(low, _mm256_cvtepu16_epi32(_mm256_castsi256_si128(sum)));
            high = _mm256_add_epi32(high, _mm256_cvtepu16_epi32(_mm256_extracti128_si256(sum, 1)));
        }
        _mm256_storeu_ps(alpha + x, _mm256_min_ps(_mm256_mul_ps(_mm256_cvtepi32_ps(low), scale), one));
        _mm256_storeu_ps(alpha + x + 8, _mm256_min_ps(_mm256_mul_ps(_mm256_cvtepi32_ps(high), scale), one));
    }
    if (whole < width)
        portable.featherBox(sums + whole, Radius, width - whole, alpha + whole);
}

template<int... Radius>
constexpr auto featherBoxes(std::integer_sequence<int, Radius...>)
{
    return std::array {&featherBoxOf<Radius + 1>...};
}

void featherBoxRow(const std::uint16_t* sums, int radius, int width, float* alpha)
{
    static constexpr auto byRadius = featherBoxes(std::make_integer_sequence<int, 8>());
    byRadius[std::size_t(radius - 1)](sums, width, alpha);
}

// Spans of 32 pixels, four vectors; other lengths (a row's tail) go to the portable test.
[[gnu::target("avx2,fma")]] ChromaKeyKernelRows::Coverage coverageOf(const float* alpha, int count)
{
    if (count != 32)
        return portable.coverage(alpha, count);
    __m256 any = _mm256_setzero_ps();
    __m256 solid = _mm256_castsi256_ps(_mm256_set1_epi32(-1));
    for (int i = 0; i < 32; i += 8) {
        const __m256 a = _mm256_loadu_ps(alpha + i);
        any = _mm256_or_ps(any, a);
        solid = _mm256_and_ps(solid, _mm256_cmp_ps(a, _mm256_set1_ps(1), _CMP_GE_OQ));
    }
    using Coverage = ChromaKeyKernelRows::Coverage;
    // Alphas are never negative, so any bit set is an alpha above 0.
    if (_mm256_movemask_ps(solid) == 0xff)
        return Coverage::solid;
    return _mm256_testz_si256(_mm256_castps_si256(any), _mm256_castps_si256(any)) ? Coverage::none
                                                                                  : Coverage::partial;
}

[[gnu::target("avx2,fma")]] inline __m256 dot(const float (&k)[3], const __m256 (&v)[3])
{
    return _mm256_add_ps(
        _mm256_add_ps(_mm256_mul_ps(_mm256_set1_ps(k[0]), v[0]), _mm256_mul_ps(_mm256_set1_ps(k[1]), v[1])),
        _mm256_mul_ps(_mm256_set1_ps(k[2]), v[2]));
}

// The three colour channels of eight pixels and their alpha, spill taken out.
struct Subject {
    __m256 v[3];
    __m256 a;
};

[[gnu::target("avx2,fma")]] inline Subject despilled(__m256i pixels, const Constants& c)
{
    Subject s {{channel(pixels, 0), channel(pixels, 8), channel(pixels, 16)},
        _mm256_cvtepi32_ps(_mm256_srli_epi32(pixels, 24))};
    const __m256 spill
        = _mm256_max_ps(_mm256_sub_ps(dot(c.spill, s.v), _mm256_set1_ps(c.spillBias)), _mm256_setzero_ps());
    const __m256 removed = _mm256_mul_ps(_mm256_set1_ps(c.spillStrength), spill);
    for (int i = 0; i < 3; ++i)
        s.v[i] = _mm256_add_ps(s.v[i], _mm256_mul_ps(removed, _mm256_set1_ps(c.remove[i])));
    const __m256 desat = _mm256_mul_ps(
        _mm256_min_ps(_mm256_mul_ps(spill, _mm256_set1_ps(c.desatPerSpill)), _mm256_set1_ps(1)),
        _mm256_set1_ps(c.spillDesat));
    const __m256 y = dot(c.luma, s.v);
    // Pulled towards grey, within [0, alpha].
    for (int i = 0; i < 3; ++i)
        s.v[i] = _mm256_min_ps(
            _mm256_max_ps(
                _mm256_add_ps(s.v[i], _mm256_mul_ps(desat, _mm256_sub_ps(y, s.v[i]))), _mm256_setzero_ps()),
            s.a);
    return s;
}

[[gnu::target("avx2,fma")]] inline __m256i rounded(__m256 v)
{
    return _mm256_cvttps_epi32(_mm256_add_ps(v, _mm256_set1_ps(0.5f)));
}

// Four channel planes, in the order they sit in memory, rounded to bytes and interleaved into pixels. The
// saturating packs do the clamping to 0...255 (a NaN turns into 0).
[[gnu::target("avx2,fma")]] inline __m256i interleaved(
    __m256 first, __m256 second, __m256 third, __m256 fourth)
{
    const __m256i low = _mm256_packus_epi32(rounded(first), rounded(second));
    const __m256i high = _mm256_packus_epi32(rounded(third), rounded(fourth));
    // Per 128-bit lane: four bytes of each channel in turn, regrouped pixel by pixel.
    const __m256i order = _mm256_setr_epi8(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 0, 4, 8, 12,
        1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15);
    return _mm256_shuffle_epi8(_mm256_packus_epi16(low, high), order);
}

[[gnu::target("avx2,fma")]] void subjectSpanRow(const std::uint32_t* __restrict in,
    const float* __restrict alpha, std::uint32_t* __restrict out, int width, const Constants& c)
{
    const int whole = width & ~7;
    for (int x = 0; x < whole; x += 8) {
        const Subject s = despilled(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + x)), c);
        const __m256 matte = _mm256_loadu_ps(alpha + x);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x),
            interleaved(_mm256_mul_ps(s.v[0], matte), _mm256_mul_ps(s.v[1], matte),
                _mm256_mul_ps(s.v[2], matte), _mm256_mul_ps(s.a, matte)));
    }
    if (whole < width)
        portable.subjectSpan(in + whole, alpha + whole, out + whole, width - whole, c);
}

[[gnu::target("avx2,fma")]] void behindSpanRow(const std::uint32_t* __restrict in,
    const float* __restrict alpha, std::uint32_t* __restrict out, int width, const Constants& c)
{
    const __m256 lightWrap = _mm256_set1_ps(c.lightWrap);
    const int whole = width & ~7;
    for (int x = 0; x < whole; x += 8) {
        const Subject s = despilled(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + x)), c);
        const __m256 matte = _mm256_loadu_ps(alpha + x);
        const __m256i behindPixels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(out + x));
        const __m256 behind = _mm256_sub_ps(_mm256_set1_ps(1), matte);
        const __m256 wrap = _mm256_mul_ps(_mm256_mul_ps(lightWrap, matte), behind);
        __m256 mixed[3];
        for (int i = 0; i < 3; ++i) {
            const __m256 bg = channel(behindPixels, 8 * i);
            const __m256 lit = _mm256_add_ps(s.v[i], _mm256_mul_ps(wrap, _mm256_sub_ps(bg, s.v[i])));
            mixed[i] = _mm256_add_ps(_mm256_mul_ps(lit, matte), _mm256_mul_ps(bg, behind));
        }
        const __m256 bgA = _mm256_cvtepi32_ps(_mm256_srli_epi32(behindPixels, 24));
        const __m256 outA = _mm256_add_ps(_mm256_mul_ps(s.a, matte), _mm256_mul_ps(bgA, behind));
        _mm256_storeu_si256(
            reinterpret_cast<__m256i*>(out + x), interleaved(mixed[0], mixed[1], mixed[2], outA));
    }
    if (whole < width)
        portable.behindSpan(in + whole, alpha + whole, out + whole, width - whole, c);
}

} // namespace

const ChromaKeyKernelRows ChromaKeyKernelRows::avx2 = {.matte = &matteRow,
    .featherBox = &featherBoxRow,
    .coverage = &coverageOf,
    .subjectSpan = &subjectSpanRow,
    .behindSpan = &behindSpanRow};

} // namespace tessaroy::effects
