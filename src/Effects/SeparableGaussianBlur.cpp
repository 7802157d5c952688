#include "Effects/SeparableGaussianBlur.h"

#include "Platform/Gfx/WorkerPool.h"

#include <opencv2/imgproc.hpp>

#include <immintrin.h>

#include <algorithm>
#include <cmath>

namespace tessaroy::effects {

namespace {

// Fixed point, rounded per tap so the errors of many taps do not pile up one way: the column pass turns
// bytes into 1/64 steps, the row pass those into 1/128 steps, which round to bytes.
std::int16_t roundedProduct(std::int32_t value, std::int16_t weight)
{
    return std::int16_t((value * weight + 0x4000) >> 15);
}

// Down the columns: `rows[k]` is the input row k - radius away (borders already replicated).
void columnPassPortable(
    const std::uint8_t* const* rows, int count, const std::vector<std::int16_t>& weights, std::int16_t* out)
{
    const int radius = int(weights.size()) - 1;
    for (int i = 0; i < count; ++i) {
        std::int16_t sum = roundedProduct(std::int32_t(rows[radius][i]) << 7, weights[0]);
        for (int k = 1; k <= radius; ++k)
            sum = std::int16_t(sum
                + roundedProduct((std::int32_t(rows[radius - k][i]) + rows[radius + k][i]) << 6, weights[k]));
        out[i] = sum;
    }
}

// Two neighbouring output rows at once: `rows[k]` is the input row k - radius away from the first, the
// last one row below the second's reach.
void columnPairPortable(const std::uint8_t* const* rows, int count, const std::vector<std::int16_t>& weights,
    std::int16_t* first, std::int16_t* second)
{
    columnPassPortable(rows, count, weights, first);
    columnPassPortable(rows + 1, count, weights, second);
}

// Along the rows: `padded` holds the column pass with `radius` pixels replicated at each end.
void rowPassPortable(
    const std::int16_t* padded, int count, const std::vector<std::int16_t>& weights, std::uint8_t* out)
{
    const int radius = int(weights.size()) - 1;
    for (int i = 0; i < count; ++i) {
        const std::int16_t* centre = padded + 4 * radius + i;
        std::int32_t sum = roundedProduct(std::int32_t(centre[0]) * 2, weights[0]);
        for (int k = 1; k <= radius; ++k)
            sum += roundedProduct(std::int32_t(centre[-4 * k]) + centre[4 * k], weights[k]);
        out[i] = std::uint8_t(std::clamp((sum + 64) >> 7, 0, 255));
    }
}

[[gnu::target("avx2")]] inline __m256i loadBytes(const std::uint8_t* at)
{
    return _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)));
}

[[gnu::target("avx2")]] inline __m256i loadValues(const std::int16_t* at)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
}

[[gnu::target("avx2")]] void columnPassAvx2(
    const std::uint8_t* const* rows, int count, const std::vector<std::int16_t>& weights, std::int16_t* out)
{
    const int radius = int(weights.size()) - 1;
    int i = 0;
    for (; i + 16 <= count; i += 16) {
        __m256i sum = _mm256_mulhrs_epi16(
            _mm256_slli_epi16(loadBytes(rows[radius] + i), 7), _mm256_set1_epi16(weights[0]));
        for (int k = 1; k <= radius; ++k) {
            const __m256i pair
                = _mm256_add_epi16(loadBytes(rows[radius - k] + i), loadBytes(rows[radius + k] + i));
            sum = _mm256_add_epi16(
                sum, _mm256_mulhrs_epi16(_mm256_slli_epi16(pair, 6), _mm256_set1_epi16(weights[k])));
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), sum);
    }
    if (i < count) {
        std::vector<const std::uint8_t*> rest(rows, rows + 2 * radius + 1);
        for (const std::uint8_t*& row : rest)
            row += i;
        columnPassPortable(rest.data(), count - i, weights, out + i);
    }
}

[[gnu::target("avx2")]] inline __m256i widened(const std::uint8_t* at)
{
    return _mm256_slli_epi16(loadBytes(at), 6);
}

// As columnPairPortable; the two rows share their loads, each input row read once for both.
[[gnu::target("avx2")]] void columnPairAvx2(const std::uint8_t* const* rows, int count,
    const std::vector<std::int16_t>& weights, std::int16_t* first, std::int16_t* second)
{
    const int radius = int(weights.size()) - 1;
    int i = 0;
    for (; i + 16 <= count; i += 16) {
        // The nearer ends of the pairs of a tap are the farther ends of the pairs one tap nearer.
        __m256i above = widened(rows[radius] + i);
        __m256i below = widened(rows[radius + 1] + i);
        const __m256i centreWeight = _mm256_set1_epi16(weights[0]);
        __m256i sumFirst = _mm256_mulhrs_epi16(_mm256_add_epi16(above, above), centreWeight);
        __m256i sumSecond = _mm256_mulhrs_epi16(_mm256_add_epi16(below, below), centreWeight);
        for (int k = 1; k <= radius; ++k) {
            const __m256i weight = _mm256_set1_epi16(weights[k]);
            const __m256i farAbove = widened(rows[radius - k] + i);
            const __m256i farBelow = widened(rows[radius + 1 + k] + i);
            sumFirst
                = _mm256_add_epi16(sumFirst, _mm256_mulhrs_epi16(_mm256_add_epi16(farAbove, below), weight));
            sumSecond
                = _mm256_add_epi16(sumSecond, _mm256_mulhrs_epi16(_mm256_add_epi16(above, farBelow), weight));
            above = farAbove;
            below = farBelow;
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(first + i), sumFirst);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(second + i), sumSecond);
    }
    if (i < count) {
        std::vector<const std::uint8_t*> rest(rows, rows + 2 * radius + 2);
        for (const std::uint8_t*& row : rest)
            row += i;
        columnPairPortable(rest.data(), count - i, weights, first + i, second + i);
    }
}

[[gnu::target("avx2")]] void rowPassAvx2(
    const std::int16_t* padded, int count, const std::vector<std::int16_t>& weights, std::uint8_t* out)
{
    const int radius = int(weights.size()) - 1;
    int i = 0;
    for (; i + 16 <= count; i += 16) {
        const std::int16_t* centre = padded + 4 * radius + i;
        __m256i sum
            = _mm256_mulhrs_epi16(_mm256_slli_epi16(loadValues(centre), 1), _mm256_set1_epi16(weights[0]));
        for (int k = 1; k <= radius; ++k) {
            const __m256i pair = _mm256_add_epi16(loadValues(centre - 4 * k), loadValues(centre + 4 * k));
            sum = _mm256_add_epi16(sum, _mm256_mulhrs_epi16(pair, _mm256_set1_epi16(weights[k])));
        }
        const __m256i bytes = _mm256_srai_epi16(_mm256_adds_epi16(sum, _mm256_set1_epi16(64)), 7);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
            _mm_packus_epi16(_mm256_castsi256_si128(bytes), _mm256_extracti128_si256(bytes, 1)));
    }
    if (i < count)
        rowPassPortable(padded + i, count - i, weights, out + i);
}

bool hasAvx2()
{
    static const bool supported = __builtin_cpu_supports("avx2");
    return supported;
}

} // namespace

SeparableGaussianBlur::SeparableGaussianBlur(double sigma)
{
    // OpenCV's size for 8-bit images: three sigmas each side.
    const int size = cvRound(sigma * 3 * 2 + 1) | 1;
    const cv::Mat taps = cv::getGaussianKernel(size, sigma, CV_64F);
    const int radius = size / 2;
    columnWeights_.resize(std::size_t(radius) + 1);
    std::int32_t outer = 0;
    for (int k = 1; k <= radius; ++k) {
        const auto weight = std::int16_t(std::min(std::lround(taps.at<double>(radius + k) * 32768), 16384L));
        columnWeights_[std::size_t(k)] = weight;
        outer += weight;
    }
    // The centre takes what the others leave, so the weights sum to one exactly and flat areas stay flat.
    columnWeights_[0] = std::int16_t(std::clamp(16384 - outer, 0, 16384));
    rowWeights_.resize(columnWeights_.size());
    for (std::size_t k = 0; k < columnWeights_.size(); ++k)
        rowWeights_[k] = std::int16_t(std::min(2 * std::int32_t(columnWeights_[k]), 32767));
}

void SeparableGaussianBlur::apply(const cv::Mat& input, cv::Mat& output) const
{
    const int height = input.rows;
    const int count = input.cols * 4;
    const int radius = this->radius();
    const auto columnPass = hasAvx2() ? columnPassAvx2 : columnPassPortable;
    const auto columnPair = hasAvx2() ? columnPairAvx2 : columnPairPortable;
    const auto rowPass = hasAvx2() ? rowPassAvx2 : rowPassPortable;
    platform::parallelRows(height, [&](int rowBegin, int rowEnd) {
        std::vector<const std::uint8_t*> rows(std::size_t(2 * radius + 2));
        std::vector<std::int16_t> padded[2];
        for (auto& buffer : padded)
            buffer.resize(std::size_t(count + 8 * radius));
        for (int y = rowBegin; y < rowEnd; y += 2) {
            const int outputs = std::min(2, rowEnd - y);
            for (int k = -radius; k <= radius + 1; ++k)
                rows[std::size_t(k + radius)] = input.ptr<std::uint8_t>(std::clamp(y + k, 0, height - 1));
            std::int16_t* middles[2] {padded[0].data() + 4 * radius, padded[1].data() + 4 * radius};
            if (outputs == 2)
                columnPair(rows.data(), count, columnWeights_, middles[0], middles[1]);
            else
                columnPass(rows.data(), count, columnWeights_, middles[0]);
            for (int r = 0; r < outputs; ++r) {
                std::int16_t* middle = middles[r];
                for (int x = 1; x <= radius; ++x) {
                    std::copy_n(middle, 4, middle - 4 * x);
                    std::copy_n(middle + count - 4, 4, middle + count - 4 + 4 * x);
                }
                rowPass(padded[r].data(), count, rowWeights_, output.ptr<std::uint8_t>(y + r));
            }
        }
    });
}

} // namespace tessaroy::effects
