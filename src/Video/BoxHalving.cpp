/*
 * Shrinks BGRA pictures to a half or a quarter by averaging blocks of pixels. halveBgraRows picks
 * the widest vector loop the processor supports, or libyuv, and the vector loops leave the pixels
 * that do not fill a step to halveTail. quarterBgraRows runs the halving twice through a small
 * buffer of its thread. All paths must round alike, so a change to the arithmetic in one has to be
 * made in the others. Target rows depend on no other target row, so a picture can be split into
 * row ranges.
 */
#include "Video/BoxHalving.h"

#include <immintrin.h>
#include <libyuv/scale_argb.h>

#include <vector>

namespace tessaroy::video {

namespace {

// libyuv's rounding: up, once per pair of rows and once per pair of columns.
inline std::uint8_t halvingAverage(int a, int b)
{
    return std::uint8_t((a + b + 1) >> 1);
}

// Target pixels [from, width) of a row as libyuv's row loops leave them: whole groups of four by the
// same pairwise averages, the last few by the exact mean of four.
void halveTail(const std::uint8_t* top, const std::uint8_t* bottom, std::uint8_t* out, int width, int from)
{
    // The two roundings differ: for 0 and 0 above 1 and 0 the pairwise way gives 1, the exact mean
    // 0. At width 10, pixels 0 to 7 count as paired and 8 and 9 take the exact mean, wherever the
    // vector loop stopped.
    const int paired = width & ~3;
    for (int x = from; x < width; ++x)
        for (int c = 0; c < 4; ++c) {
            // Target pixel x covers source pixels 2 x and 2 x + 1, which start at byte 8 x; the
            // second one lies 4 bytes on.
            const std::size_t first = std::size_t(x) * 8 + std::size_t(c);
            const int a = top[first], b = bottom[first], d = top[first + 4], e = bottom[first + 4];
            out[std::size_t(x) * 4 + std::size_t(c)] = x < paired
                ? halvingAverage(halvingAverage(a, b), halvingAverage(d, e))
                : std::uint8_t((a + b + d + e + 2) >> 2);
        }
}

// Sixteen target pixels a step, the rest by halveTail.
[[gnu::target("avx512f,avx512bw")]] void halveRowsAvx512(const std::uint8_t* source, std::size_t sourceStride,
    std::uint8_t* target, std::size_t targetStride, int width, int rowBegin, int rowEnd)
{
    // Each 32-bit element is one pixel. Indices 0 to 15 pick from the left register and 16 to 31
    // from the right, so the result is already in picture order.
    const __m512i even = _mm512_setr_epi32(0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30);
    const __m512i odd = _mm512_setr_epi32(1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31);
    // Only full steps are loaded, 32 source pixels each, so no load runs past the row. At width 22
    // the loop makes pixels 0 to 15 and halveTail makes 16 to 21.
    const int whole = width & ~15;
    for (int y = rowBegin; y < rowEnd; ++y) {
        const std::uint8_t* top = source + sourceStride * std::size_t(2 * y);
        const std::uint8_t* bottom = top + sourceStride;
        std::uint8_t* out = target + targetStride * std::size_t(y);
        for (int x = 0; x < whole; x += 16) {
            const std::size_t at = std::size_t(x) * 8;
            // Rows are averaged before columns, and the order shows in the rounding: 1 and 1 above
            // 0 and 2 give 1 and 2, then 2, while columns first would give 1 and 1, then 1.
            const __m512i left
                = _mm512_avg_epu8(_mm512_loadu_si512(top + at), _mm512_loadu_si512(bottom + at));
            const __m512i right
                = _mm512_avg_epu8(_mm512_loadu_si512(top + at + 64), _mm512_loadu_si512(bottom + at + 64));
            _mm512_storeu_si512(out + std::size_t(x) * 4,
                _mm512_avg_epu8(_mm512_permutex2var_epi32(left, even, right),
                    _mm512_permutex2var_epi32(left, odd, right)));
        }
        halveTail(top, bottom, out, width, whole);
    }
}

// The cast to float only changes the type, not the bits, because the shuffle that takes pixels
// from two registers is a float instruction.
[[gnu::target("avx2")]] inline __m256 averageRows(const std::uint8_t* top, const std::uint8_t* bottom)
{
    return _mm256_castsi256_ps(_mm256_avg_epu8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(top)),
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bottom))));
}

// Eight target pixels a step, the rest by halveTail.
[[gnu::target("avx2")]] void halveRowsAvx2(const std::uint8_t* source, std::size_t sourceStride,
    std::uint8_t* target, std::size_t targetStride, int width, int rowBegin, int rowEnd)
{
    const int whole = width & ~7;
    for (int y = rowBegin; y < rowEnd; ++y) {
        const std::uint8_t* top = source + sourceStride * std::size_t(2 * y);
        const std::uint8_t* bottom = top + sourceStride;
        std::uint8_t* out = target + targetStride * std::size_t(y);
        for (int x = 0; x < whole; x += 8) {
            const std::size_t at = std::size_t(x) * 8;
            const __m256 left = averageRows(top + at, bottom + at);
            const __m256 right = averageRows(top + at + 32, bottom + at + 32);
            // Per lane the even and the odd pixels of both halves; the lanes' halves are put in order after.
            const __m256i even = _mm256_castps_si256(_mm256_shuffle_ps(left, right, _MM_SHUFFLE(2, 0, 2, 0)));
            const __m256i odd = _mm256_castps_si256(_mm256_shuffle_ps(left, right, _MM_SHUFFLE(3, 1, 3, 1)));
            // With source pixels L0 to L7 and R0 to R7, the average holds the pairs from L0-L3,
            // R0-R3, L4-L7, R4-R7 in that order; swapping the two middle 64-bit parts puts all of
            // the left half before the right.
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + std::size_t(x) * 4),
                _mm256_permute4x64_epi64(_mm256_avg_epu8(even, odd), _MM_SHUFFLE(3, 1, 2, 0)));
        }
        halveTail(top, bottom, out, width, whole);
    }
}

} // namespace

void halveBgraRows(const std::uint8_t* source, std::size_t sourceStride, std::uint8_t* target,
    std::size_t targetStride, int width, int rowBegin, int rowEnd)
{
    // Asked once and kept. The vector functions are built for instructions the processor may lack,
    // so neither may be called without its check.
    static const bool hasAvx512 = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
    static const bool hasAvx2 = __builtin_cpu_supports("avx2");
    // Keeps empty ranges from libyuv too, where a negative height would mean a flipped picture.
    if (rowBegin >= rowEnd || width <= 0)
        return;
    if (hasAvx512) {
        halveRowsAvx512(source, sourceStride, target, targetStride, width, rowBegin, rowEnd);
        return;
    }
    if (hasAvx2) {
        halveRowsAvx2(source, sourceStride, target, targetStride, width, rowBegin, rowEnd);
        return;
    }
    const int rows = rowEnd - rowBegin;
    // libyuv gets the row range as a picture of its own, so both pointers are moved to its first
    // row. The strides must fit an int.
    libyuv::ARGBScale(source + sourceStride * std::size_t(2 * rowBegin), int(sourceStride), 2 * width,
        2 * rows, target + targetStride * std::size_t(rowBegin), int(targetStride), width, rows,
        libyuv::kFilterBox);
}

void quarterBgraRows(const std::uint8_t* source, std::size_t sourceStride, std::uint8_t* target,
    std::size_t targetStride, int width, int rowBegin, int rowEnd)
{
    if (rowBegin >= rowEnd || width <= 0)
        return;
    // Kept per thread: two halved rows a target row.
    thread_local std::vector<std::uint8_t> halved;
    // A halved row has 2 * width pixels of 4 bytes. Old contents need no clearing, since both rows
    // are rewritten for every target row.
    const std::size_t halvedStride = std::size_t(width) * 8;
    halved.resize(2 * halvedStride);
    for (int y = rowBegin; y < rowEnd; ++y) {
        // For y = 3 this reads source rows 12 to 15 into buffer rows 0 and 1, which the second
        // call merges into target row 3.
        halveBgraRows(source + sourceStride * std::size_t(4 * y), sourceStride, halved.data(), halvedStride,
            2 * width, 0, 2);
        halveBgraRows(
            halved.data(), halvedStride, target + targetStride * std::size_t(y), targetStride, width, 0, 1);
    }
}

} // namespace tessaroy::video
