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
    const auto rowPass = hasAvx2() ? rowPassAvx2 : rowPassPortable;
    platform::parallelRows(height, [&](int rowBegin, int rowEnd) {
        std::vector<const std::uint8_t*> rows(std::size_t(2 * radius + 1));
        std::vector<std::int16_t> padded(std::size_t(count + 8 * radius));
        std::int16_t* middle = padded.data() + 4 * radius;
        for (int y = rowBegin; y < rowEnd; ++y) {
            for (int k = -radius; k <= radius; ++k)
                rows[std::size_t(k + radius)] = input.ptr<std::uint8_t>(std::clamp(y + k, 0, height - 1));
            columnPass(rows.data(), count, columnWeights_, middle);
            for (int x = 1; x <= radius; ++x) {
                std::copy_n(middle, 4, middle - 4 * x);
                std::copy_n(middle + count - 4, 4, middle + count - 4 + 4 * x);
            }
            rowPass(padded.data(), count, rowWeights_, output.ptr<std::uint8_t>(y));
        }
    });
}

} // namespace tessaroy::effects
