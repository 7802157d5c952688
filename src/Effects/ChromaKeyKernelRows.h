// The row work of "chromaKeyKernel" (ChromaKeyKernel.h) in two sets of the same loops: portable ones, and
// AVX2 ones for processors that have it (their last few pixels of a row go to the portable loops). Pixels are
// read and written as 32-bit words with alpha in the top byte; the constants say which byte is which colour.
// The matte is a byte per pixel; the feathered matte ("alpha") a float 0...1 per pixel, exactly 1 where
// the subject is solid. The static functions are shared by both sets. Stateless; any thread.
#pragma once

#include "Effects/ChromaKeyKernelConstants.h"

#include <cstdint>

namespace tessaroy::effects {

struct ChromaKeyKernelRows {
    using Constants = ChromaKeyKernelConstants;
    enum class Coverage : std::uint8_t { none, partial, solid };
    // Columns [begin, end) of a matte row outside which it is 0 (most of a row of a screen is); empty when
    // all of it is.
    struct Extent {
        int begin = 0;
        int end = 0;
    };
    // Pixels per span of the composite: a span keyed out entirely (most of a screen) gives exactly the
    // background or transparent black, and a solid one needs no alpha worked out.
    static constexpr int spanPixels = 32;
    // The buffers `composite` works in, of a row's width: `alpha` written, `ones` all 1, `spans` one per
    // span.
    struct CompositeScratch {
        float* alpha;
        const float* ones;
        Coverage* spans;
    };

    // The matte of `width` pixels.
    void (*matte)(const std::uint32_t* in, std::uint8_t* matte, int width, const Constants& c);
    // Where a matte row of `width` is not 0.
    Extent (*extent)(const std::uint8_t* matte, int width);
    // `alpha` from the column sums of the feather window: `sums` holds `width` + 2 x `radius` sums, each of
    // 2 x `radius` + 1 matte rows, starting `radius` pixels left of the row (radius 0: the matte itself).
    void (*featherBox)(const std::uint16_t* sums, int radius, int width, float* alpha);
    // For each span of `spanPixels` of a row of `width` (the last one may be shorter), from the column sums
    // of its windows laid out as `featherBox` reads them: whether every alpha is 0, every alpha 1, or
    // neither.
    void (*coverage)(const std::uint16_t* sums, int radius, int width, Coverage* spans);
    // Despilled subject times `alpha`, premultiplied (no background).
    void (*subjectSpan)(
        const std::uint32_t* in, const float* alpha, std::uint32_t* out, int width, const Constants& c);
    // Despilled, light-wrapped subject over the background already in `out`.
    void (*behindSpan)(
        const std::uint32_t* in, const float* alpha, std::uint32_t* out, int width, const Constants& c);

    static const ChromaKeyKernelRows portable;
    static const ChromaKeyKernelRows avx2;
    // `avx2` where the processor has AVX2 and FMA, else `portable`.
    static const ChromaKeyKernelRows& forThisProcessor();

    // Square min (shrink) or max (grow) of `radius` around a row: `rows` are the 2 x `radius` + 1 matte rows
    // around it, top to bottom. `padded` holds `width` + 2 x `radius` bytes.
    static void shift(const std::uint8_t* const* rows, int radius, bool grow, int width, std::uint8_t* padded,
        std::uint8_t* out);
    // Column sums of the feather window for the next row: slid by one row (`leaving` out, `entering` in) when
    // `leaving` is given, only in the columns of `sliding` (both rows are 0 elsewhere), else added up afresh
    // from the 2 x `radius` + 1 `rows`. Fills `sums` as `featherBox` reads it.
    static void featherSums(const std::uint8_t* const* rows, const std::uint8_t* leaving,
        const std::uint8_t* entering, Extent sliding, int radius, int width, std::uint16_t* sums);
    // The output row from the feather's column `sums` of `radius`, over the background already in `out` when
    // `overBackground`: spans keyed out entirely keep the background (or are cleared), solid ones take the
    // subject as it is; the rest get their alpha worked out and go through this set's spans. `lit` holds the
    // columns where any row of the window has matte: spans whose windows lie outside it are keyed out.
    void composite(const std::uint32_t* in, const std::uint16_t* sums, int radius, Extent lit,
        const CompositeScratch& scratch, bool overBackground, std::uint32_t* out, int width,
        const Constants& c) const;
    // The matte as opaque grey.
    static void matteView(const float* alpha, std::uint32_t* out, int width);
    // 1 / `count`, rounded up so that a sum of `count` times it, clamped to 1, is exactly 1: the feather's
    // scale, which makes a solid window alpha 1.
    static float reciprocalUp(float count);
};

} // namespace tessaroy::effects
