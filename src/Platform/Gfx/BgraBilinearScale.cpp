#include "Platform/Gfx/BgraBilinearScale.h"

#include <immintrin.h>
#include <libyuv/planar_functions.h>
#include <libyuv/scale_argb.h>
#include <libyuv/scale_row.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>
#include <vector>

namespace tessaroy::platform {

namespace {

constexpr int stepColumns = 8;

// Where each target column takes its two source pixels and their weights, for one pair of widths.
struct ColumnPlan {
    int sourceWidth = 0;
    int targetWidth = 0;
    int x = 0;
    int dx = 0;
    // Per step of eight columns from the left: the first one's source column, the others' columns
    // after it, and the weight pairs of columns 0, 1, 4, 5 and of 2, 3, 6, 7 (the unpacked halves).
    std::vector<std::int32_t> firsts;
    std::vector<std::array<std::int32_t, stepColumns>> offsets;
    std::vector<std::array<std::uint8_t, 32>> lowWeights;
    std::vector<std::array<std::uint8_t, 32>> highWeights;

    int vectorColumns() const { return int(firsts.size()) * stepColumns; }
};

// libyuv's fraction of a column: the top seven bits of the position's fraction.
int columnFraction(int position)
{
    return (position >> 9) & 0x7f;
}

ColumnPlan planColumns(int sourceWidth, int targetWidth, int x, int dx)
{
    ColumnPlan plan {sourceWidth, targetWidth, x, dx, {}, {}, {}, {}};
    for (int column = 0; column + stepColumns <= targetWidth; column += stepColumns) {
        const int first = (x + column * dx) >> 16;
        // Both loads of eight pixels, from `first` and from the one after it, stay inside the row.
        if (first + stepColumns >= sourceWidth)
            break;
        std::array<std::int32_t, stepColumns> offset {};
        std::array<std::uint8_t, 32> low {}, high {};
        for (int k = 0; k < stepColumns; ++k) {
            const int position = x + (column + k) * dx;
            offset[std::size_t(k)] = (position >> 16) - first;
            const int fraction = columnFraction(position);
            auto& weights = (k & 2) ? high : low;
            const std::size_t at = std::size_t((k & 4) ? 16 : 0) + std::size_t(k & 1) * 8;
            for (std::size_t channel = 0; channel < 4; ++channel) {
                weights[at + 2 * channel] = std::uint8_t(fraction ^ 0x7f);
                weights[at + 2 * channel + 1] = std::uint8_t(fraction);
            }
        }
        plan.firsts.push_back(first);
        plan.offsets.push_back(offset);
        plan.lowWeights.push_back(low);
        plan.highWeights.push_back(high);
    }
    return plan;
}

[[gnu::target("avx2")]] inline __m256i load(const void* at)
{
    return _mm256_loadu_si256(static_cast<const __m256i*>(at));
}

// One source row filtered to the target's width, as libyuv's SSSE3 column filter does it.
[[gnu::target("avx2")]] void filterColumns(const ColumnPlan& plan, const std::uint8_t* row, std::uint8_t* out)
{
    for (std::size_t step = 0; step < plan.firsts.size(); ++step) {
        const std::uint8_t* at = row + std::size_t(plan.firsts[step]) * 4;
        const __m256i index = load(plan.offsets[step].data());
        const __m256i left = _mm256_permutevar8x32_epi32(load(at), index);
        const __m256i right = _mm256_permutevar8x32_epi32(load(at + 4), index);
        const __m256i low
            = _mm256_maddubs_epi16(_mm256_unpacklo_epi8(left, right), load(plan.lowWeights[step].data()));
        const __m256i high
            = _mm256_maddubs_epi16(_mm256_unpackhi_epi8(left, right), load(plan.highWeights[step].data()));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + step * 32),
            _mm256_packus_epi16(_mm256_srli_epi16(low, 7), _mm256_srli_epi16(high, 7)));
    }
    for (int column = plan.vectorColumns(); column < plan.targetWidth; ++column) {
        const int position = plan.x + column * plan.dx;
        const int fraction = columnFraction(position);
        const std::uint8_t* from = row + std::size_t(position >> 16) * 4;
        for (std::size_t channel = 0; channel < 4; ++channel)
            out[std::size_t(column) * 4 + channel]
                = std::uint8_t((from[channel] * (fraction ^ 0x7f) + from[channel + 4] * fraction) >> 7);
    }
}

// The last plan this thread made, and its two filtered source rows of the rows under way.
struct Scratch {
    ColumnPlan plan;
    std::array<int, 2> rows {-1, -1};
    std::array<std::vector<std::uint8_t>, 2> filtered;
};

bool enlargesBothWays(int sourceWidth, int sourceHeight, int targetWidth, int targetHeight)
{
    return sourceWidth >= 2 && sourceHeight >= 2 && targetWidth > sourceWidth && targetHeight > sourceHeight
        && sourceWidth < 32768 && targetWidth <= 32768 && targetHeight <= 32768;
}

} // namespace

void scaleBgraBilinearRows(const std::uint8_t* source, int sourceStride, int sourceWidth, int sourceHeight,
    std::uint8_t* target, int targetStride, int targetWidth, int targetHeight, int rowBegin, int rowEnd)
{
    static const bool hasAvx2 = __builtin_cpu_supports("avx2");
    if (rowBegin >= rowEnd)
        return;
    int x = 0, y = 0, dx = 0, dy = 0;
    if (enlargesBothWays(sourceWidth, sourceHeight, targetWidth, targetHeight))
        libyuv::ScaleSlope(
            sourceWidth, sourceHeight, targetWidth, targetHeight, libyuv::kFilterBilinear, &x, &y, &dx, &dy);
    if (!hasAvx2 || dx <= 0 || dx >= 0x10000 || dy <= 0 || dy >= 0x10000 || x < 0 || y < 0) {
        libyuv::ARGBScaleClip(source, sourceStride, sourceWidth, sourceHeight, target, targetStride,
            targetWidth, targetHeight, 0, rowBegin, targetWidth, rowEnd - rowBegin, libyuv::kFilterBilinear);
        return;
    }
    thread_local Scratch scratch;
    ColumnPlan& plan = scratch.plan;
    if (plan.sourceWidth != sourceWidth || plan.targetWidth != targetWidth || plan.x != x || plan.dx != dx)
        plan = planColumns(sourceWidth, targetWidth, x, dx);
    // The source's pixels may have changed since the last call: nothing filtered then is used again.
    scratch.rows = {-1, -1};
    for (auto& row : scratch.filtered)
        row.resize(std::size_t(targetWidth) * 4);
    const auto filtered = [&](int slot, int sourceRow) {
        if (scratch.rows[std::size_t(slot)] != sourceRow) {
            filterColumns(plan, source + std::size_t(sourceStride) * std::size_t(sourceRow),
                scratch.filtered[std::size_t(slot)].data());
            scratch.rows[std::size_t(slot)] = sourceRow;
        }
        return scratch.filtered[std::size_t(slot)].data();
    };
    const std::int64_t lastPosition = std::int64_t(sourceHeight - 1) << 16;
    for (int row = rowBegin; row < rowEnd; ++row) {
        const int position = int(std::min(std::int64_t(y) + std::int64_t(row) * dy, lastPosition));
        const int upper = position >> 16;
        const int lower = std::min(upper + 1, sourceHeight - 1);
        // The row that was the lower one becomes the upper one: only the new lower row is filtered.
        if (scratch.rows[1] == upper && scratch.rows[0] != upper) {
            std::swap(scratch.rows[0], scratch.rows[1]);
            std::swap(scratch.filtered[0], scratch.filtered[1]);
        }
        const std::uint8_t* top = filtered(0, upper);
        const std::uint8_t* bottom = filtered(1, lower);
        libyuv::ARGBInterpolate(top, 0, bottom, 0, target + std::size_t(targetStride) * std::size_t(row), 0,
            targetWidth, 1, (position >> 8) & 255);
    }
}

} // namespace tessaroy::platform
