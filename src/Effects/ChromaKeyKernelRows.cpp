/*
 * Turns pixels into matte bytes, grows or shrinks and feathers them, and blends the subject, one
 * row at a time. The box feather is split in two: column sums are kept in 16 bits and can slide
 * from row to row, and the sum across them is taken in float only where alphas are wanted. The
 * composite first sorts the row into spans that are empty, solid or mixed, judging by the column
 * sums alone, so that only mixed spans pay for the horizontal sum and the blend. The loops that
 * vary by processor are reached through a table of function pointers, and callers supply all the
 * buffers.
 */
#include "Effects/ChromaKeyKernelRows.h"

#include "Effects/PixelMath.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace tessaroy::effects {

namespace {

using Constants = ChromaKeyKernelConstants;

// The loops read and write whole 32-bit words so that every value is 32 bits wide and GCC vectorises them
// eight pixels at a time.
inline float channel(std::uint32_t pixel, int shift)
{
    // The value is at most 255, so the signed cast changes nothing, and AVX2 converts signed but
    // not unsigned integers to float.
    return float(std::int32_t((pixel >> shift) & 0xffu));
}

inline std::uint32_t byteOf(float v)
{
    // Adding 0.5 before truncating rounds to nearest, and 255.5 still truncates to 255, so the
    // result can be shifted into a pixel without touching its neighbours.
    return std::uint32_t(std::int32_t(clamped(v, 0.0f, 255.0f) + 0.5f));
}

[[gnu::target_clones("arch=x86-64-v3", "default")]] void matteRow(
    const std::uint32_t* __restrict in, std::uint8_t* __restrict matte, int width, const Constants& constants)
{
    // A copy, so that the byte stores cannot alias the constants.
    const Constants c = constants;
    for (int x = 0; x < width; ++x) {
        const float p0 = channel(in[x], 0);
        const float p1 = channel(in[x], 8);
        const float p2 = channel(in[x], 16);
        // The floor is above zero, so a black pixel does not divide by zero; its chroma is simply
        // 0.
        const float scale = 1 / maxf(maxf(p0, p1), maxf(p2, c.brightestFloor));
        const float cb = (c.cb[0] * p0 + c.cb[1] * p1 + c.cb[2] * p2) * scale - c.keyCb;
        const float cr = (c.cr[0] * p0 + c.cr[1] * p1 + c.cr[2] * p2) * scale - c.keyCr;
        // The key colour itself lies at distance 0. With balance 0.5 a grey pixel lies at 1,
        // provided the key's chroma is above the floor set in the constants.
        const float distance = std::sqrt(c.weightCb * cb * cb + c.weightCr * cr * cr);
        // With strength 0.2 and softness 0.4, distance 0.3 gives 0.25, which smoothstep turns into
        // 0.15625. Clips of 0.1 and 0.9 stretch that to about 0.07, stored as 18.
        float a = clamped((distance - c.strength) * c.invSoftness, 0.0f, 1.0f);
        a = a * a * (3 - 2 * a);
        const float level = clamped((a - c.blackClip) * c.invClipRange, 0.0f, 1.0f) * 255;
        matte[x] = std::uint8_t(std::int32_t(level + 0.5f));
    }
}

[[gnu::target_clones("arch=x86-64-v3", "default")]] void featherBoxRow(
    const std::uint16_t* __restrict sums, int radius, int width, float* __restrict alpha)
{
    const int window = 2 * radius + 1;
    const float scale = ChromaKeyKernelRows::reciprocalUp(255.0f * float(window * window));
    // `sums` carries `radius` extra entries in front, so entries x to x + 2 * radius are centred
    // on column x. At radius 8 the total can reach 17 * 17 * 255 = 73695: too much for 16 bits,
    // but exact in float.
    for (int x = 0; x < width; ++x)
        alpha[x] = float(std::int32_t(sums[x]));
    for (int k = 1; k < window; ++k)
        for (int x = 0; x < width; ++x)
            alpha[x] += float(std::int32_t(sums[x + k]));
    for (int x = 0; x < width; ++x)
        alpha[x] = minf(alpha[x] * scale, 1.0f);
}

// The subject with its spill taken out: `v` its three colour channels in, out.
inline void despill(float (&v)[3], float a, const Constants& c)
{
    // The coefficients add up to zero, so greys have no spill; chroma pointing away from the key
    // gives a negative value and is cut to 0.
    const float spill = maxf(c.spill[0] * v[0] + c.spill[1] * v[1] + c.spill[2] * v[2] - c.spillBias, 0.0f);
    const float removed = c.spillStrength * spill;
    for (int i = 0; i < 3; ++i)
        v[i] += removed * c.remove[i];
    // Spill one spill unit past the bias reaches the full `spillDesat`; more pulls no harder.
    const float desat = minf(spill * c.desatPerSpill, 1.0f) * c.spillDesat;
    const float y = c.luma[0] * v[0] + c.luma[1] * v[1] + c.luma[2] * v[2];
    // The upper bound is the pixel's own alpha, which premultiplied colour may not exceed.
    for (int i = 0; i < 3; ++i)
        v[i] = clamped(v[i] + desat * (y - v[i]), 0.0f, a);
}

// `Behind`: over the background already in `out`, light-wrapped; else premultiplied.
template<bool Behind>
[[gnu::target_clones("arch=x86-64-v3", "default")]] void spanRow(const std::uint32_t* __restrict in,
    const float* __restrict alpha, std::uint32_t* __restrict out, int width, const Constants& c)
{
    for (int x = 0; x < width; ++x) {
        float v[3] = {channel(in[x], 0), channel(in[x], 8), channel(in[x], 16)};
        const float a = channel(in[x], 24);
        despill(v, a, c);
        const float matte = alpha[x];
        if constexpr (!Behind) {
            out[x] = byteOf(v[0] * matte) | (byteOf(v[1] * matte) << 8) | (byteOf(v[2] * matte) << 16)
                | (byteOf(a * matte) << 24);
            continue;
        }
        const float behind = 1 - matte;
        // `lightWrap` is already multiplied by 4, so at full setting the factor is 1 for matte 0.5
        // and 0.75 for matte 0.25, and it vanishes at 0 and 1.
        const float wrap = c.lightWrap * matte * behind;
        // The background has to be read before the word is stored, since both are the same pixel
        // of `out`.
        const std::uint32_t background = out[x];
        std::uint32_t word = byteOf(a * matte + channel(background, 24) * behind) << 24;
        for (int i = 0; i < 3; ++i) {
            const float bg = channel(background, 8 * i);
            const float lit = v[i] + wrap * (bg - v[i]);
            word |= byteOf(lit * matte + bg * behind) << (8 * i);
        }
        out[x] = word;
    }
}

using Coverage = ChromaKeyKernelRows::Coverage;

[[gnu::target_clones("arch=x86-64-v3", "default")]] void coverageOf(
    const std::uint16_t* sums, int radius, int width, Coverage* spans)
{
    // A span's alphas are all 0 exactly when every column sum of its windows is 0, and all 1 exactly when
    // every one is full: the feather's scale is rounded up so that only a full window reaches 1.
    const auto full = std::uint16_t(255 * (2 * radius + 1));
    for (int x = 0; x < width; x += ChromaKeyKernelRows::spanPixels) {
        // The windows of a span's pixels reach `radius` columns past either side, so neighbouring
        // spans test overlapping sums.
        const int count = std::min(ChromaKeyKernelRows::spanPixels, width - x) + 2 * radius;
        int any = 0;
        int all = 1;
        for (int i = x; i < x + count; ++i) {
            any |= sums[i];
            all &= sums[i] == full;
        }
        *spans++ = all ? Coverage::solid : any ? Coverage::partial : Coverage::none;
    }
}

ChromaKeyKernelRows::Extent extentOf(const std::uint8_t* matte, int width)
{
    // memcpy reads eight bytes at any alignment without breaking the aliasing rules.
    const auto zeroWord = [matte](int x) {
        std::uint64_t word;
        std::memcpy(&word, matte + x, sizeof word);
        return word == 0;
    };
    int begin = 0;
    while (begin + 8 <= width && zeroWord(begin))
        begin += 8;
    while (begin < width && matte[begin] == 0)
        ++begin;
    // Besides reporting an empty row, this guarantees a non-zero byte at `begin`, on which the
    // unbounded loop at the end stops.
    if (begin == width)
        return {};
    // For 20 columns with matte only at 9 and 12, `begin` skips one word and one byte to 9. The
    // word at 12 is not zero, so `end` steps back bytewise to 13.
    int end = width;
    while (end - 8 >= begin && zeroWord(end - 8))
        end -= 8;
    while (matte[end - 1] == 0)
        --end;
    return {begin, end};
}

} // namespace

const ChromaKeyKernelRows ChromaKeyKernelRows::portable = {.matte = &matteRow,
    .extent = &extentOf,
    .featherBox = &featherBoxRow,
    .coverage = &coverageOf,
    .subjectSpan = &spanRow<false>,
    .behindSpan = &spanRow<true>};

const ChromaKeyKernelRows& ChromaKeyKernelRows::forThisProcessor()
{
    // Both features are required before the AVX2 table is chosen; the test runs once and its
    // result is kept.
    static const bool avx2Supported = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    return avx2Supported ? avx2 : portable;
}

[[gnu::target_clones("arch=x86-64-v3", "default")]] void ChromaKeyKernelRows::shift(
    const std::uint8_t* const* rows, int radius, bool grow, int width, std::uint8_t* __restrict padded,
    std::uint8_t* __restrict out)
{
    const auto pick
        = [grow](std::uint8_t a, std::uint8_t b) { return grow ? std::max(a, b) : std::min(a, b); };
    // The extreme over a square is the extreme along x of the extremes of its columns, so two
    // passes of 2 * radius + 1 steps replace one over the whole square.
    std::uint8_t* column = padded + radius;
    std::copy_n(rows[0], width, column);
    for (int k = 1; k <= 2 * radius; ++k) {
        const std::uint8_t* row = rows[k];
        for (int x = 0; x < width; ++x)
            column[x] = pick(column[x], row[x]);
    }
    // Repeating the edge values keeps the border from being treated as keyed out or solid. It
    // needs the finished column pass and a width of at least 1.
    std::fill_n(padded, radius, column[0]);
    std::fill_n(column + width, radius, column[width - 1]);
    std::copy_n(padded, width, out);
    // `padded` starts `radius` columns early, so the window is centred on x: at radius 1, growing
    // 0 0 255 0 gives 0 255 255 255.
    for (int k = 1; k <= 2 * radius; ++k)
        for (int x = 0; x < width; ++x)
            out[x] = pick(out[x], padded[x + k]);
}

[[gnu::target_clones("arch=x86-64-v3", "default")]] void ChromaKeyKernelRows::featherSums(
    const std::uint8_t* const* rows, const std::uint8_t* leaving, const std::uint8_t* entering,
    Extent sliding, int radius, int width, std::uint16_t* __restrict sums)
{
    std::uint16_t* column = sums + radius;
    // A leaving row means `sums` still holds the previous row's values. `sliding` must cover every
    // column where either row has matte; elsewhere both are 0 and the sum stands.
    if (leaving) {
        // Wrapping 16-bit arithmetic: the sums themselves never exceed 17 x 255.
        for (int x = sliding.begin; x < sliding.end; ++x)
            column[x] = std::uint16_t(column[x] + entering[x] - leaving[x]);
    } else {
        std::fill_n(column, width, std::uint16_t(0));
        for (int k = 0; k <= 2 * radius; ++k) {
            const std::uint8_t* row = rows[k];
            for (int x = 0; x < width; ++x)
                column[x] = std::uint16_t(column[x] + row[x]);
        }
    }
    // The padding is renewed after a slide too, because the edge columns may have changed.
    std::fill_n(sums, radius, column[0]);
    std::fill_n(column + width, radius, column[width - 1]);
}

void ChromaKeyKernelRows::composite(const std::uint32_t* in, const std::uint16_t* sums, int radius,
    Extent lit, const CompositeScratch& scratch, bool overBackground, std::uint32_t* out, int width,
    const Constants& c) const
{
    // Span s reads the sums of columns [32 s - radius, 32 s + 32 + radius): only those near `lit` can be
    // other than keyed out.
    const int spanCount = (width + spanPixels - 1) / spanPixels;
    // The division truncates, so a spare span is added in front. For matte in [100, 140) with
    // radius 8, first is 92 / 32 - 1 = 1 and last is 148 / 32 + 1 = 5: spans 1 to 4 are examined.
    // An empty `lit` leaves none.
    const int first = lit.begin < lit.end ? std::max(0, (lit.begin - radius) / spanPixels - 1) : spanCount;
    const int last
        = lit.begin < lit.end ? std::min(spanCount, (lit.end + radius) / spanPixels + 1) : spanCount;
    std::fill_n(scratch.spans, first, Coverage::none);
    if (first < last)
        coverage(sums + first * spanPixels, radius, std::min(width, last * spanPixels) - first * spanPixels,
            scratch.spans + first);
    std::fill(scratch.spans + last, scratch.spans + spanCount, Coverage::none);
    // How a span is drawn; neighbouring spans drawn alike go in one call, which gives the same pixels
    // (the span loops work pixel by pixel) without a call per span.
    enum class Drawing { kept, cleared, solid, subject, behind };
    const auto drawingOf = [&](int x) {
        switch (scratch.spans[x / spanPixels]) {
        case Coverage::none:
            return overBackground ? Drawing::kept : Drawing::cleared;
        case Coverage::solid:
            return Drawing::solid;
        case Coverage::partial:
            break;
        }
        return overBackground ? Drawing::behind : Drawing::subject;
    };
    for (int x = 0; x < width;) {
        const Drawing drawing = drawingOf(x);
        int end = std::min(width, x + spanPixels);
        while (end < width && drawingOf(end) == drawing)
            end = std::min(width, end + spanPixels);
        const int run = end - x;
        if (drawing == Drawing::cleared) {
            std::fill_n(out + x, run, 0u);
        } else if (drawing == Drawing::solid) {
            // At matte 1 the light wrap and the background's share are both 0, so the subject loop
            // gives the same pixel without reading `out`.
            subjectSpan(in + x, scratch.ones + x, out + x, run, c);
        } else if (drawing != Drawing::kept) {
            featherBox(sums + x, radius, run, scratch.alpha + x);
            (drawing == Drawing::subject ? subjectSpan : behindSpan)(
                in + x, scratch.alpha + x, out + x, run, c);
        }
        x = end;
    }
}

float ChromaKeyKernelRows::reciprocalUp(float count)
{
    // The nearest float to 1 / count may lie below the true value and leave a full window just
    // under 1; the next one up cannot. The feather caps the overshoot at 1, and a total one short
    // of 73695 still stays below it.
    return std::nextafter(1 / count, 2.0f);
}

[[gnu::target_clones("arch=x86-64-v3", "default")]] void ChromaKeyKernelRows::matteView(
    const float* __restrict alpha, std::uint32_t* __restrict out, int width)
{
    for (int x = 0; x < width; ++x) {
        // The same level goes into all three colour bytes, so channel order does not matter: alpha
        // 0.5 gives 0xff808080.
        const std::uint32_t level = byteOf(alpha[x] * 255);
        out[x] = level | (level << 8) | (level << 16) | 0xff000000u;
    }
}

} // namespace tessaroy::effects
