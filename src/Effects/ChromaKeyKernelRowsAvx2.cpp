#include "Effects/ChromaKeyKernelRows.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <immintrin.h>
#include <initializer_list>
#include <numbers>
#include <optional>
#include <utility>

namespace tessaroy::effects {

namespace {

using Constants = ChromaKeyKernelConstants;

const ChromaKeyKernelRows& portable = ChromaKeyKernelRows::portable;

[[gnu::target("avx2,fma")]] inline __m256 channel(__m256i pixels, int shift)
{
    return _mm256_cvtepi32_ps(_mm256_and_si256(_mm256_srli_epi32(pixels, shift), _mm256_set1_epi32(0xff)));
}

// The chroma coefficients with the distance weights folded in: a pixel's chroma against the key, in byte
// units, is coefficient[0...2] . channels - coefficient[3] x brightest channel, and the distance relative to
// the brightest channel the length of (Cb, Cr) divided by it.
struct WeightedChroma {
    float cb[4], cr[4];

    explicit WeightedChroma(const Constants& c)
    {
        const float rootCb = std::sqrt(c.weightCb);
        const float rootCr = std::sqrt(c.weightCr);
        for (int i = 0; i < 3; ++i) {
            cb[i] = c.cb[i] * rootCb;
            cr[i] = c.cr[i] * rootCr;
        }
        cb[3] = c.keyCb * rootCb;
        cr[3] = c.keyCr * rootCr;
    }
};

// The portable matte eight pixels at a time: the distance comes from one reciprocal square root (refined by
// a Newton step) instead of a division and a square root.
struct PreciseMatte {
    __m256 cb[4], cr[4];
    __m256 invSoftness, strengthOffset, clipScale, clipOffset, floor;

    [[gnu::target("avx2,fma")]] PreciseMatte(const Constants& c, const WeightedChroma& w)
    {
        for (int i = 0; i < 4; ++i) {
            cb[i] = _mm256_set1_ps(w.cb[i]);
            cr[i] = _mm256_set1_ps(w.cr[i]);
        }
        invSoftness = _mm256_set1_ps(c.invSoftness);
        strengthOffset = _mm256_set1_ps(c.strength * c.invSoftness);
        // The clip range's scale and the rounding in one multiply-subtract.
        clipScale = _mm256_set1_ps(c.invClipRange * 255);
        clipOffset = _mm256_set1_ps(c.blackClip * c.invClipRange * 255 - 0.5f);
        floor = _mm256_set1_ps(c.brightestFloor);
    }

    // Levels of the smoothstepped distance `a` (0...1), one per 32-bit lane; a NaN gives 0.
    [[gnu::target("avx2,fma")]] __m256i clipped(__m256 a) const
    {
        a = _mm256_fmsub_ps(a, clipScale, clipOffset);
        a = _mm256_min_ps(_mm256_max_ps(a, _mm256_set1_ps(0.5f)), _mm256_set1_ps(255.5f));
        return _mm256_cvttps_epi32(a);
    }

    [[gnu::target("avx2,fma")]] __m256i levels(__m256i pixels) const
    {
        const __m256 p0 = channel(pixels, 0);
        const __m256 p1 = channel(pixels, 8);
        const __m256 p2 = channel(pixels, 16);
        const __m256 brightest = _mm256_max_ps(_mm256_max_ps(p0, p1), _mm256_max_ps(p2, floor));
        // The distance is sqrt(q) / brightest = q / sqrt(q x brightest^2).
        const __m256 chromaCb = _mm256_fnmadd_ps(cb[3], brightest,
            _mm256_fmadd_ps(cb[0], p0, _mm256_fmadd_ps(cb[1], p1, _mm256_mul_ps(cb[2], p2))));
        const __m256 chromaCr = _mm256_fnmadd_ps(cr[3], brightest,
            _mm256_fmadd_ps(cr[0], p0, _mm256_fmadd_ps(cr[1], p1, _mm256_mul_ps(cr[2], p2))));
        const __m256 q = _mm256_fmadd_ps(chromaCb, chromaCb, _mm256_mul_ps(chromaCr, chromaCr));
        const __m256 scaled
            = _mm256_max_ps(_mm256_mul_ps(q, _mm256_mul_ps(brightest, brightest)), _mm256_set1_ps(1e-30f));
        __m256 root = _mm256_rsqrt_ps(scaled);
        root = _mm256_mul_ps(root,
            _mm256_fnmadd_ps(_mm256_mul_ps(_mm256_set1_ps(0.5f), scaled), _mm256_mul_ps(root, root),
                _mm256_set1_ps(1.5f)));
        const __m256 distance = _mm256_mul_ps(q, root);
        __m256 a = _mm256_fmsub_ps(distance, invSoftness, strengthOffset);
        a = _mm256_min_ps(_mm256_max_ps(a, _mm256_setzero_ps()), _mm256_set1_ps(1));
        a = _mm256_mul_ps(_mm256_mul_ps(a, a), _mm256_fnmadd_ps(_mm256_set1_ps(2), a, _mm256_set1_ps(3)));
        return clipped(a);
    }
};

// Most pixels lie well inside the screen (distance at most strength) or the subject (at least strength +
// softness), where the matte is flat. This settles sixteen of them at once in 16-bit fixed point, without a
// division or a root: the distance is bounded by the octagon norm max(|Cb|, |Cr|, (|Cb| + |Cr|) / sqrt 2),
// which lies between cos(pi / 8) and 1 times it, compared with the two distances times the brightest
// channel. Channels are held as value x 128 and the chroma as value x `scale`, chosen so that no sum
// saturates; the margin covers the rounding of every step, so a pixel near either edge is left to
// `PreciseMatte` and the flat levels come out exactly as it would give them.
struct FlatMatte {
    static constexpr int margin = 12;
    __m256i cb[4], cr[4];
    __m256i keyedScale, solidScale, floor, keyedLevel, solidLevel;
    bool usable = false;

    [[gnu::target("avx2,fma")]] FlatMatte(
        const Constants& c, const WeightedChroma& w, const PreciseMatte& precise)
    {
        const float solidDistance = c.strength + 1 / c.invSoftness;
        float cbSum = 0, crSum = 0;
        for (int i = 0; i < 4; ++i) {
            cbSum += std::abs(w.cb[i]);
            crSum += std::abs(w.cr[i]);
        }
        // Each product is at most 128 x 255 x coefficient x scale / 128; their sum and the solid distance
        // (times 255) must stay below 2^15.
        const float scale = std::min({120 / solidDistance, 127 / cbSum, 127 / crSum});
        usable = std::isfinite(c.strength) && solidDistance > 0 && std::isfinite(scale) && scale >= 1;
        if (!usable)
            return;
        // _mm256_mulhrs_epi16(value x 128, k) is value x k / 256.
        const auto fixed = [scale](float v) { return std::int16_t(std::lround(v * scale * 256)); };
        for (int i = 0; i < 3; ++i) {
            cb[i] = _mm256_set1_epi16(fixed(w.cb[i]));
            cr[i] = _mm256_set1_epi16(fixed(w.cr[i]));
        }
        cb[3] = _mm256_set1_epi16(fixed(-w.cb[3]));
        cr[3] = _mm256_set1_epi16(fixed(-w.cr[3]));
        keyedScale
            = _mm256_set1_epi16(fixed(std::max(c.strength, 0.0f) * std::cos(std::numbers::pi_v<float> / 8)));
        solidScale = _mm256_set1_epi16(fixed(solidDistance));
        floor = _mm256_set1_epi16(std::int16_t(std::lround(c.brightestFloor * 128)));
        keyedLevel
            = _mm256_set1_epi16(std::int16_t(_mm256_cvtsi256_si32(precise.clipped(_mm256_setzero_ps()))));
        solidLevel
            = _mm256_set1_epi16(std::int16_t(_mm256_cvtsi256_si32(precise.clipped(_mm256_set1_ps(1)))));
    }

    [[gnu::target("avx2,fma")]] static __m256i magnitude(__m256i v)
    {
        return _mm256_max_epi16(v, _mm256_subs_epi16(_mm256_setzero_si256(), v));
    }

    [[gnu::target("avx2,fma")]] __m256i chroma(
        const __m256i (&k)[4], const __m256i (&p)[3], __m256i brightest) const
    {
        return _mm256_add_epi16(
            _mm256_add_epi16(_mm256_mulhrs_epi16(p[0], k[0]), _mm256_mulhrs_epi16(p[1], k[1])),
            _mm256_add_epi16(_mm256_mulhrs_epi16(p[2], k[2]), _mm256_mulhrs_epi16(brightest, k[3])));
    }

    // The matte of pixels `first` and the eight after them as 16 bytes, if all are flat.
    [[gnu::target("avx2,fma")]] bool levels(__m256i first, __m256i second, __m128i& bytes) const
    {
        // Per 128-bit lane: channel bytes 0 and 1 of four pixels into the high bytes of 16-bit words, and
        // channel byte 2.
        const __m256i spread01 = _mm256_setr_epi8(-1, 0, -1, 4, -1, 8, -1, 12, -1, 1, -1, 5, -1, 9, -1, 13,
            -1, 0, -1, 4, -1, 8, -1, 12, -1, 1, -1, 5, -1, 9, -1, 13);
        const __m256i spread2 = _mm256_setr_epi8(-1, 2, -1, 6, -1, 10, -1, 14, -1, -1, -1, -1, -1, -1, -1, -1,
            -1, 2, -1, 6, -1, 10, -1, 14, -1, -1, -1, -1, -1, -1, -1, -1);
        const __m256i first01 = _mm256_shuffle_epi8(first, spread01);
        const __m256i second01 = _mm256_shuffle_epi8(second, spread01);
        // Lane 0 holds pixels 0-3 of each input, lane 1 pixels 4-7.
        const __m256i p[3] = {_mm256_srli_epi16(_mm256_unpacklo_epi64(first01, second01), 1),
            _mm256_srli_epi16(_mm256_unpackhi_epi64(first01, second01), 1),
            _mm256_srli_epi16(_mm256_unpacklo_epi64(
                                  _mm256_shuffle_epi8(first, spread2), _mm256_shuffle_epi8(second, spread2)),
                1)};
        const __m256i brightest
            = _mm256_max_epi16(_mm256_max_epi16(p[0], p[1]), _mm256_max_epi16(p[2], floor));
        const __m256i absCb = magnitude(chroma(cb, p, brightest));
        const __m256i absCr = magnitude(chroma(cr, p, brightest));
        // (|Cb| + |Cr|) / sqrt 2 as their mean times sqrt 2, saturating where it is far beyond any edge.
        const __m256i mean = _mm256_avg_epu16(absCb, absCr);
        const __m256i diagonal = _mm256_adds_epi16(mean, _mm256_mulhrs_epi16(mean, _mm256_set1_epi16(13573)));
        const __m256i octagon = _mm256_max_epi16(_mm256_max_epi16(absCb, absCr), diagonal);
        const __m256i keyedEdge
            = _mm256_subs_epi16(_mm256_mulhrs_epi16(brightest, keyedScale), _mm256_set1_epi16(margin));
        const __m256i solidEdge
            = _mm256_adds_epi16(_mm256_mulhrs_epi16(brightest, solidScale), _mm256_set1_epi16(margin));
        const __m256i keyed = _mm256_cmpgt_epi16(keyedEdge, octagon);
        const __m256i solid = _mm256_cmpgt_epi16(octagon, solidEdge);
        if (_mm256_movemask_epi8(_mm256_or_si256(keyed, solid)) != -1)
            return false;
        const __m256i packed
            = _mm256_packus_epi16(_mm256_blendv_epi8(keyedLevel, solidLevel, solid), _mm256_setzero_si256());
        // Dwords 0 and 4 hold the first input's pixels 0-3 and 4-7, dwords 1 and 5 the second's.
        bytes = _mm256_castsi256_si128(
            _mm256_permutevar8x32_epi32(packed, _mm256_setr_epi32(0, 4, 1, 5, 0, 0, 0, 0)));
        return true;
    }
};

[[gnu::target("avx2,fma")]] void storeLevels(std::uint8_t* to, __m256i levels)
{
    const __m128i words
        = _mm_packus_epi32(_mm256_castsi256_si128(levels), _mm256_extracti128_si256(levels, 1));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(to), _mm_packus_epi16(words, words));
}

// The matte's vectors for one set of constants: worked out once per frame and thread, not per row (a
// square root, a division and a cosine among them).
struct MatteSetup {
    Constants constants;
    WeightedChroma weighted;
    PreciseMatte precise;
    FlatMatte flat;

    [[gnu::target("avx2,fma")]] explicit MatteSetup(const Constants& c)
        : constants(c)
        , weighted(c)
        , precise(c, weighted)
        , flat(c, weighted, precise)
    {
    }

    [[gnu::target("avx2,fma")]] static const MatteSetup& of(const Constants& c)
    {
        thread_local std::optional<MatteSetup> kept;
        // The constants are all floats: equal bytes are equal constants.
        if (!kept || std::memcmp(&kept->constants, &c, sizeof c) != 0)
            kept.emplace(c);
        return *kept;
    }
};

[[gnu::target("avx2,fma")]] void matteRow(
    const std::uint32_t* __restrict in, std::uint8_t* __restrict matte, int width, const Constants& c)
{
    const MatteSetup& setup = MatteSetup::of(c);
    const PreciseMatte& precise = setup.precise;
    const FlatMatte& flat = setup.flat;
    int x = 0;
    if (flat.usable) {
        for (; x + 16 <= width; x += 16) {
            // The matte is the first to read each row of the frame, and the processor's own prefetch stops
            // at every 4 KiB page: a line 2 KiB ahead is asked for in time (the composite of the row reads it
            // again from cache). A prefetch past the frame's end is harmless.
            _mm_prefetch(
                reinterpret_cast<const char*>(reinterpret_cast<std::uintptr_t>(in + x) + 2048), _MM_HINT_T0);
            const __m256i first = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + x));
            const __m256i second = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + x + 8));
            __m128i bytes;
            if (flat.levels(first, second, bytes)) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(matte + x), bytes);
            } else {
                storeLevels(matte + x, precise.levels(first));
                storeLevels(matte + x + 8, precise.levels(second));
            }
        }
    }
    for (; x + 8 <= width; x += 8)
        storeLevels(matte + x, precise.levels(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + x))));
    if (x < width)
        portable.matte(in + x, matte + x, width - x, c);
}

// Sixteen pixels at a time in 16-bit lanes, spilling into 32-bit ones every 15 columns (15 x 17 x 255
// still fits 16 bits). One copy per radius, so that the column loop unrolls.
[[gnu::target("avx2,fma")]] inline bool zeroAt(const std::uint8_t* bytes)
{
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes));
    return _mm256_testz_si256(v, v);
}

// Thirty-two bytes at a time from either end; what is left at the ends goes to the portable scan.
[[gnu::target("avx2,fma")]] ChromaKeyKernelRows::Extent extentOf(const std::uint8_t* matte, int width)
{
    int begin = 0;
    while (begin + 32 <= width && zeroAt(matte + begin))
        begin += 32;
    int end = width;
    while (end - 32 >= begin && zeroAt(matte + end - 32))
        end -= 32;
    const ChromaKeyKernelRows::Extent inside = portable.extent(matte + begin, end - begin);
    if (inside.begin >= inside.end)
        return {};
    return {begin + inside.begin, begin + inside.end};
}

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
    return std::array {&featherBoxOf<Radius>...};
}

void featherBoxRow(const std::uint16_t* sums, int radius, int width, float* alpha)
{
    static constexpr auto byRadius = featherBoxes(std::make_integer_sequence<int, 9>());
    byRadius[std::size_t(radius)](sums, width, alpha);
}

// A span's sums sixteen at a time, the last sixteen overlapping the others; a span of fewer than sixteen
// sums (the tail of a narrow frame) goes to the portable test.
[[gnu::target("avx2,fma")]] void coverageOf(
    const std::uint16_t* sums, int radius, int width, ChromaKeyKernelRows::Coverage* spans)
{
    using Coverage = ChromaKeyKernelRows::Coverage;
    const auto fullSum = std::uint16_t(255 * (2 * radius + 1));
    const __m256i full = _mm256_set1_epi16(std::int16_t(fullSum));
    for (int x = 0; x < width; x += ChromaKeyKernelRows::spanPixels) {
        const int pixels = std::min(ChromaKeyKernelRows::spanPixels, width - x);
        const int count = pixels + 2 * radius;
        if (count < 16) {
            portable.coverage(sums + x, radius, pixels, spans++);
            continue;
        }
        __m256i any = _mm256_setzero_si256();
        __m256i notFull = _mm256_setzero_si256();
        for (int i = x;; i = std::min(i + 16, x + count - 16)) {
            const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(sums + i));
            any = _mm256_or_si256(any, v);
            notFull = _mm256_or_si256(notFull, _mm256_xor_si256(v, full));
            if (i == x + count - 16)
                break;
        }
        *spans++ = _mm256_testz_si256(notFull, notFull) ? Coverage::solid
            : _mm256_testz_si256(any, any)              ? Coverage::none
                                                        : Coverage::partial;
    }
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

// The spill of eight pixels' colour channels before it is held at 0 (a NaN counts as none).
[[gnu::target("avx2,fma")]] inline __m256 spillOf(const __m256 (&v)[3], const Constants& c)
{
    return _mm256_sub_ps(dot(c.spill, v), _mm256_set1_ps(c.spillBias));
}

[[gnu::target("avx2,fma")]] inline Subject despilled(__m256i pixels, const Constants& c)
{
    Subject s {{channel(pixels, 0), channel(pixels, 8), channel(pixels, 16)},
        _mm256_cvtepi32_ps(_mm256_srli_epi32(pixels, 24))};
    const __m256 spill = _mm256_max_ps(spillOf(s.v, c), _mm256_setzero_ps());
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

// Whether a solid, opaque pixel without spill comes out of `despilled` and the premultiplication exactly as
// it went in: every step then adds or scales by zero, which holds while the constants are finite.
bool spillFreeIsUnchanged(const Constants& c)
{
    const auto finite = [](std::initializer_list<float> values) {
        return std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); });
    };
    return finite({c.spillStrength, c.remove[0], c.remove[1], c.remove[2], c.desatPerSpill, c.spillDesat,
        c.luma[0], c.luma[1], c.luma[2]});
}

// Eight pixels that `spillFreeIsUnchanged` covers: matte 1, alpha 255 and no spill in every one. Most of a
// subject in front of a screen is of its opposite colour, so has none.
[[gnu::target("avx2,fma")]] bool unchangedBySubjectSpan(__m256i pixels, __m256 matte, const Constants& c)
{
    const __m256i alphaBits = _mm256_set1_epi32(std::int32_t(0xff000000u));
    if (_mm256_movemask_ps(_mm256_cmp_ps(matte, _mm256_set1_ps(1), _CMP_EQ_OQ)) != 0xff
        || !_mm256_testc_si256(pixels, alphaBits))
        return false;
    const __m256 v[3] = {channel(pixels, 0), channel(pixels, 8), channel(pixels, 16)};
    return _mm256_movemask_ps(_mm256_cmp_ps(spillOf(v, c), _mm256_setzero_ps(), _CMP_GT_OQ)) == 0;
}

[[gnu::target("avx2,fma")]] void subjectSpanRow(const std::uint32_t* __restrict in,
    const float* __restrict alpha, std::uint32_t* __restrict out, int width, const Constants& c)
{
    const bool mayKeepPixels = spillFreeIsUnchanged(c);
    const int whole = width & ~7;
    for (int x = 0; x < whole; x += 8) {
        const __m256i pixels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + x));
        const __m256 matte = _mm256_loadu_ps(alpha + x);
        if (mayKeepPixels && unchangedBySubjectSpan(pixels, matte, c)) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), pixels);
            continue;
        }
        const Subject s = despilled(pixels, c);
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
    .extent = &extentOf,
    .featherBox = &featherBoxRow,
    .coverage = &coverageOf,
    .subjectSpan = &subjectSpanRow,
    .behindSpan = &behindSpanRow};

} // namespace tessaroy::effects
