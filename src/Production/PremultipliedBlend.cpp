#include "Production/PremultipliedBlend.h"

#include <algorithm>

#include <immintrin.h>

namespace tessaroy::production {

namespace {

// Four pixels of a source and of a target, each channel in a 16-bit lane. The division by 255 is a
// multiply by 0x8081 and a shift by 23, exact for every dividend below 2^16 (the largest here is
// 255 x 255 + 127); the saturating pack afterwards does the clamp to 255.
struct PremultipliedBlendWords {
    __m256i fade;

    [[gnu::target("avx2")]] __m256i over(__m256i from, __m256i to) const
    {
        // Per 128-bit lane: the alpha word of each of its two pixels into all four of that pixel's words.
        const __m256i alphaOfEach = _mm256_setr_epi8(6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15,
            6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15);
        const __m256i faded = _mm256_srli_epi16(_mm256_mullo_epi16(from, fade), 8);
        const __m256i alpha = _mm256_shuffle_epi8(faded, alphaOfEach);
        const __m256i kept = _mm256_add_epi16(
            _mm256_mullo_epi16(to, _mm256_sub_epi16(_mm256_set1_epi16(255), alpha)), _mm256_set1_epi16(127));
        const __m256i quotient
            = _mm256_srli_epi16(_mm256_mulhi_epu16(kept, _mm256_set1_epi16(std::int16_t(0x8081))), 7);
        return _mm256_blendv_epi8(
            _mm256_add_epi16(faded, quotient), to, _mm256_cmpeq_epi16(alpha, _mm256_setzero_si256()));
    }
};

[[gnu::target("avx2")]] void blendOverAvx2(
    const std::uint32_t* source, std::uint32_t* target, int count, unsigned opacity)
{
    const PremultipliedBlendWords words {_mm256_set1_epi16(std::int16_t(opacity))};
    const __m256i zero = _mm256_setzero_si256();
    const __m256i alphaBits = _mm256_set1_epi32(std::int32_t(0xff000000u));
    const bool full = opacity >= 256;
    const int whole = count & ~7;
    for (int x = 0; x < whole; x += 8) {
        const __m256i from = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + x));
        // Eight clear pixels leave the target as it is; eight solid ones at full opacity replace it (the
        // arithmetic gives their words exactly). Most of a camera, a keyed screen or a title is either.
        if (_mm256_testz_si256(from, alphaBits))
            continue;
        if (full && _mm256_testc_si256(from, alphaBits)) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(target + x), from);
            continue;
        }
        const __m256i to = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(target + x));
        const __m256i low = words.over(_mm256_unpacklo_epi8(from, zero), _mm256_unpacklo_epi8(to, zero));
        const __m256i high = words.over(_mm256_unpackhi_epi8(from, zero), _mm256_unpackhi_epi8(to, zero));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(target + x), _mm256_packus_epi16(low, high));
    }
    blendPremultipliedOverPlain(source + whole, target + whole, count - whole, opacity);
}

} // namespace

void blendPremultipliedOverPlain(
    const std::uint32_t* source, std::uint32_t* target, int count, unsigned opacity)
{
    for (int i = 0; i < count; ++i) {
        const std::uint32_t s = source[i];
        const unsigned alpha = ((s >> 24) * opacity) >> 8;
        if (alpha == 0)
            continue;
        const unsigned keep = 255 - alpha;
        const std::uint32_t d = target[i];
        std::uint32_t out = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            const unsigned sc = (((s >> shift) & 0xff) * opacity) >> 8;
            const unsigned dc = (d >> shift) & 0xff;
            out |= std::min(255u, sc + (dc * keep + 127) / 255) << shift;
        }
        target[i] = out;
    }
}

void blendPremultipliedOver(const std::uint32_t* source, std::uint32_t* target, int count, unsigned opacity)
{
    static const bool hasAvx2 = __builtin_cpu_supports("avx2");
    if (hasAvx2)
        blendOverAvx2(source, target, count, opacity);
    else
        blendPremultipliedOverPlain(source, target, count, opacity);
}

} // namespace tessaroy::production
